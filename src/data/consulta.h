#pragma once

#include "data/errorbasedatos.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Running statements on the shared connection. Every value from a control or a cell is
// bound, never spliced into the text.

// Why a statement or a transaction failed, for a caller that cannot report it at once through
// ejecutar() (it is painting, say).
ErrorBaseDatos errorDe(const QSqlError &error);

// A statement prepared on the shared connection with its values bound in order.
QSqlQuery preparar(const QString &sql, const QVariantList &valores = {});

// The same, with DECIMAL values read back as the server's own digits ("12.50"), not as a
// double: prices stay exact, an amount read twice compares equal as text, and no cell pays for
// a conversion to double and back.
QSqlQuery prepararDecimalesExactos(const QString &sql, const QVariantList &valores = {});

// Runs a prepared statement. When the server refuses it, reports the error through the data
// layer's informer (the screens show it) and returns false; a lost connection is opened again
// before the next action.
bool ejecutar(QSqlQuery &q);

// Prepares, binds and runs in one step; the query is returned for reading its rows.
bool ejecutar(QSqlQuery &q, const QString &sql, const QVariantList &valores);

// Statements that belong together: rolled back when the guard goes out of scope without
// confirmar().
class Transaccion {
public:
    Transaccion();
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;

    bool iniciada() const { return m_iniciada; }
    // Commits; reports the error and returns false when the server refuses.
    bool confirmar();

private:
    bool m_iniciada = false;
    bool m_terminada = false;
};

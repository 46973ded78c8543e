#pragma once

#include "data/ajustes.h"
#include "data/errorbasedatos.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

class QThread;

// The upgrade of a database left by the shop's old program, one statement per table: a table
// that is not InnoDB becomes InnoDB (so a sale or a delivery is saved whole or not at all), its
// text becomes utf8mb4 (every character kept: the server's latin1 is Windows' cp1252, with €
// at 0x80), and usuarios.pass is widened to hold a password hash. Numbers, money and dates keep
// their types and values, every row its id, every table its AUTO_INCREMENT. A table that
// already has all this gets no statement, so running the upgrade again changes nothing.
//
// scripts/actualizar-base.sh does the same for a shop's administrator.

struct PasoActualizacion {
    QString tabla;
    QString sentencia;
};

// What must not change when a table is rebuilt: its rows (a checksum of every column of every
// row, texts compared as characters, not as bytes) and its next id.
struct HuellaTabla {
    qint64 filas = 0;
    QString suma;
    QVariant autoIncremento;

    bool operator==(const HuellaTabla &otra) const = default;
};

namespace ActualizacionBase {

// The statements the connected database needs, from a fresh look at its tables. Empty when
// there is nothing to change (or on failure: error is then set).
QList<PasoActualizacion> plan(ErrorBaseDatos *error);

// The user the server knows this connection as, as a grant names it: 'nodrel'@'%'.
QString usuarioActual();

// The steps whose table this connection's user may not alter. A server that cannot be asked
// leaves the question to the statements themselves: none is returned.
QList<PasoActualizacion> sinPermiso(const QList<PasoActualizacion> &pasos);

// The table's rows and next id, on the given connection.
std::optional<HuellaTabla> huella(QSqlDatabase db, const QString &tabla, ErrorBaseDatos *error);

} // namespace ActualizacionBase

// Runs the steps on a connection of its own, in a thread of its own, so that the window that
// shows the progress keeps painting while a large table is rebuilt. Before and after each
// statement the table's rows are compared; the first difference or refusal stops the rest.
class EjecucionActualizacion : public QObject {
    Q_OBJECT

public:
    struct Resultado {
        bool bien = false;
        int paso = -1; // the step that failed; -1 before any
        ErrorBaseDatos error;
        // The statement ran but the table's rows or next id are not what they were.
        std::optional<HuellaTabla> antes;
        std::optional<HuellaTabla> despues;
    };

    explicit EjecucionActualizacion(QObject *padre = nullptr);
    // A statement the server is running is let finish: a rebuild cut short by the client
    // would leave the person not knowing what was done.
    ~EjecucionActualizacion() override;

    void comenzar(const AjustesBaseDatos &parametros, const QList<PasoActualizacion> &pasos);
    bool enCurso() const;
    Resultado resultado() const { return m_resultado; }

signals:
    // From the thread that runs the steps; delivered to the windows' thread.
    void pasoComenzado(int indice);
    void pasoTerminado(int indice, qint64 filas);
    // Every step ran or one failed: resultado() says which.
    void terminada();

private:
    void ejecutar(const AjustesBaseDatos &parametros, const QList<PasoActualizacion> &pasos);
    bool ejecutarPasos(QSqlDatabase db, const QList<PasoActualizacion> &pasos);

    QThread *m_hilo = nullptr;
    Resultado m_resultado;
};

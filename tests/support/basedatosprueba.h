#pragma once

#include "data/servidorprivado.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

// One private MariaDB server per test program, in a temporary folder, with the shop's six
// tables; the shared connection of the program points at it.
class BaseDatosPrueba {
public:
    BaseDatosPrueba();
    ~BaseDatosPrueba();

    // Starts the server, loads the schema and opens the shared connection.
    bool iniciar();
    QString error() const { return m_error; }

    // Empties the six tables (before each case) and resets the shared key and the clock.
    void vaciarTablas();

    QString carpeta() const { return m_carpeta.path(); }
    ServidorPrivado &servidor() { return *m_servidor; }

private:
    QTemporaryDir m_carpeta;
    std::unique_ptr<ServidorPrivado> m_servidor;
    QString m_error;
};

// The first value a statement on the shared connection reads, as text. When it reads no row or
// the server refuses it, a text that says so with the server's error, for the comparison that
// fails to show.
QString valor(const QString &sql, const QVariantList &valores = {});

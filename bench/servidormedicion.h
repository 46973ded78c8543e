#pragma once

// The database a benchmark measures on: a private server of its own in a temporary folder, the
// tables filled many rows per statement, and the bare statements a list is compared with.

#include "medicion.h"

#include "data/module1.h"
#include "data/servidorprivado.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <algorithm>
#include <optional>

namespace Medicion {

// A private server in a temporary folder, with the shared connection open on it. Its folder
// holds the settings file, so the person's own settings play no part. When the object goes,
// also while a failure unwinds, the connection is closed, the server stopped and the folder
// removed.
class ServidorDeMedicion {
public:
    ServidorDeMedicion()
        // A short folder keeps the server's socket path well under the unix limit.
        : m_carpeta(QStringLiteral("/tmp/nodrel-bench-XXXXXX"))
    {
        comprobar(m_carpeta.isValid(), QStringLiteral("No se pudo crear la carpeta temporal."));
        qputenv("NODREL_SETTINGS",
                (m_carpeta.path() + QStringLiteral("/nodrel.ini")).toLocal8Bit());
        m_servidor.emplace(m_carpeta.path() + QStringLiteral("/servidor"));
        if (!m_servidor->iniciar())
            fallar(m_servidor->ultimoError());
        AjustesBaseDatos parametros;
        parametros.socket = m_servidor->socket();
        parametros.usuario = m_servidor->usuario();
        Module1::configurar(parametros);
        if (!Module1::conexion().Conectar())
            fallar(Module1::conexion().ultimoError());
    }

    ~ServidorDeMedicion() { Module1::conexion().Cerrar(); }

    ServidorDeMedicion(const ServidorDeMedicion &) = delete;
    ServidorDeMedicion &operator=(const ServidorDeMedicion &) = delete;

private:
    QTemporaryDir m_carpeta;
    std::optional<ServidorPrivado> m_servidor;
};

// Adds rows desde to hasta - 1 to the table, several hundred per statement: the first column
// is the key the server gives (NULL), and valores(i) the other columns of row i.
template <class Valores>
void insertarEnLotes(const QString &tabla, int columnas, int desde, int hasta, Valores valores)
{
    constexpr int kFilasPorInsert = 500;
    QSqlQuery q(Module1::conexion().db());
    QString fila = QStringLiteral("(NULL");
    for (int c = 1; c < columnas; ++c)
        fila += QStringLiteral(",?");
    fila += u')';
    int preparadas = 0;
    for (int i = desde; i < hasta;) {
        const int filas = std::min(kFilasPorInsert, hasta - i);
        if (filas != preparadas) {
            q.prepare(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" VALUES ") +
                      QStringList(filas, fila).join(u','));
            preparadas = filas;
        }
        int indice = 0;
        for (int k = 0; k < filas; ++k, ++i) {
            for (const QVariant &valor : valores(i))
                q.bindValue(indice++, valor);
        }
        if (!q.exec())
            fallar(q.lastError().text());
    }
}

// What a statement costs bare, the yardstick of a list: prepared, executed, every row fetched
// and each of its columns read.
struct ConsultaMedida {
    double ms = 0;
    int filas = 0;
};

inline ConsultaMedida medirConsulta(const QString &sql, const QVariantList &valores, int columnas)
{
    ConsultaMedida m;
    QElapsedTimer t;
    t.start();
    QSqlQuery q(Module1::conexion().db());
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        fallar(q.lastError().text());
    while (q.next()) {
        for (int c = 0; c < columnas; ++c)
            q.value(c);
        ++m.filas;
    }
    m.ms = milisegundos(t);
    return m;
}

// Fresh statistics for a table just filled, so that the server plans the measured statements
// as it would on a table that has settled.
inline void analizar(const QString &tabla)
{
    QSqlQuery analisis(Module1::conexion().db());
    comprobar(analisis.exec(QStringLiteral("ANALYZE TABLE ") + tabla), analisis.lastError().text());
}

} // namespace Medicion

/*
 * Builds a key lookup for paged lists and reads keys back. prepararFilasPorClave makes one IN
 * statement with one marker per key through the caller's preparation. leerClaves collects the id
 * column of a statement already run.
 */
#include "data/filasporclave.h"

#include <QSqlRecord>

#include <algorithm>

QSqlQuery prepararFilasPorClave(const QString &tabla, std::span<const int> claves,
                                Preparacion preparacion)
{
    QString marcas;
    QVariantList valores;
    valores.reserve(qsizetype(claves.size()));
    for (int clave : claves) {
        // Keys {4, 9, 12} give "?,?,?", so the text reads … WHERE id IN (?,?,?).
        marcas += marcas.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        valores.append(clave);
    }
    return preparacion(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE id IN (") +
                           marcas + u')',
                       valores);
}

// The column is looked up once: a search over the shop's whole history reads thousands of keys.
QVector<int> leerClaves(QSqlQuery &q)
{
    QVector<int> claves;
    // size() is -1 when the driver cannot tell the row count, hence the floor at 0.
    claves.reserve(std::max(q.size(), 0));
    const int columnaId = q.record().indexOf(QStringLiteral("id"));
    while (q.next())
        claves.append(q.value(columnaId).toInt());
    // finish() releases the result set once every key is read.
    q.finish();
    return claves;
}

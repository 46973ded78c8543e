#include "data/stock.h"

#include "data/consulta.h"

#include <QSqlQuery>

namespace Stock {

// The write and the read-back in one transaction: the part's row stays locked between them,
// so the stock read is the one this unit left, not one another workstation wrote after it.
Toma tomarUnidad(int id)
{
    Toma toma;
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return toma;
    QSqlQuery q;
    if (!ejecutar(q, QStringLiteral("UPDATE articulos SET stock=stock-1 WHERE id=?"), {id}))
        return toma;
    if (q.numRowsAffected() == 0) {
        toma.resultado = Resultado::NoExiste;
        return toma;
    }
    if (!ejecutar(q, QStringLiteral("SELECT stock FROM articulos WHERE id=?"), {id}))
        return toma;
    if (!q.next()) {
        toma.resultado = Resultado::NoExiste;
        return toma;
    }
    const qint64 stock = q.value(QStringLiteral("stock")).toLongLong();
    q.finish();
    if (!transaccion.confirmar())
        return toma;
    toma.resultado = Resultado::Hecho;
    toma.stock = stock;
    return toma;
}

Resultado devolverUnidad(int id)
{
    QSqlQuery q;
    if (!ejecutar(q, QStringLiteral("UPDATE articulos SET stock=stock+1 WHERE id=?"), {id}))
        return Resultado::Rechazado;
    return q.numRowsAffected() == 0 ? Resultado::NoExiste : Resultado::Hecho;
}

Resultado devolverUnidades(const QList<int> &ids, QList<int> *borrados)
{
    if (ids.isEmpty())
        return Resultado::Hecho;
    QList<int> faltan;
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return Resultado::Rechazado;
    QSqlQuery q = preparar(QStringLiteral("UPDATE articulos SET stock=stock+1 WHERE id=?"));
    for (int id : ids) {
        q.bindValue(0, id);
        if (!ejecutar(q))
            return Resultado::Rechazado;
        if (q.numRowsAffected() == 0)
            faltan << id;
    }
    if (!transaccion.confirmar())
        return Resultado::Rechazado;
    if (borrados)
        *borrados = faltan;
    return Resultado::Hecho;
}

} // namespace Stock

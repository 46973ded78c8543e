/*
 * Stores test parts through the shared connection and, on screens, selects a part by name in the
 * Grid1 stock list and clicks a button.
 */
#include "articulosprueba.h"

#include "pantallaprueba.h"

#include "data/module1.h"
#include "ui/common/grilla.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace ArticulosPrueba {

QString insertar(const Parte &p)
{
    QSqlQuery q(Module1::conexion().db());
    // Values bind by position, so their order must follow the table's columns after the
    // server-assigned key.
    q.prepare(QStringLiteral("INSERT INTO articulos VALUES (NULL,?,?,?,?,?,?)"));
    for (const QVariant &v :
         QVariantList{p.codigo, p.nombre, p.costo, p.venta, p.stock, p.stockmin})
        q.addBindValue(v);
    if (!q.exec())
        qFatal("insertar: %s", qPrintable(q.lastError().text()));
    return q.lastInsertId().toString();
}

QString insertarParte(qint64 codigo, const QString &nombre, double venta, int stock)
{
    // For venta 20: cost 10, minimum stock 1.
    return insertar({codigo, nombre, venta / 2, venta, stock, 1});
}

Grilla *stock(QWidget *pantalla)
{
    return PantallaPrueba::control<Grilla>(pantalla, "Grid1");
}

void tomarDelStock(QWidget *pantalla, const QString &nombre, const char *boton)
{
    // indexOf gives the first row with that name, or -1; a failed QVERIFY2 returns before any
    // click.
    const int fila = int(PantallaPrueba::columnaDe(stock(pantalla), 1).indexOf(nombre));
    QVERIFY2(fila >= 0, qPrintable(nombre));
    stock(pantalla)->setFilaActual(fila);
    PantallaPrueba::clic(pantalla, boton);
}

} // namespace ArticulosPrueba

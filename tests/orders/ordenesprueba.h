#pragma once

// What both order test programs do: drive the order list as a person would, and talk to the
// server as a second workstation.

#include "data/module1.h"
#include "ui/common/grilla.h"
#include "ui/common/pantallas.h"
#include "ui/orders/buscar.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QtTest>

namespace OrdenesPrueba {

inline Grilla *grilla(Buscar *b)
{
    return b->findChild<Grilla *>(QStringLiteral("Grid1"));
}

// The list as the main menu opens it, shown on screen.
inline Buscar *abrirLista()
{
    Buscar *b = Pantallas::abrir<Buscar>();
    Pantallas::mostrar(b);
    if (!QTest::qWaitForWindowExposed(b))
        qWarning("la lista no se mostró");
    return b;
}

inline QStringList columna(Buscar *b, int c)
{
    QStringList textos;
    for (int f = 0; f < grilla(b)->filas(); ++f)
        textos << grilla(b)->texto(f, c);
    return textos;
}

inline int filaDeOrden(Buscar *b, const QString &norden)
{
    return int(columna(b, 0).indexOf(norden));
}

// What a person's double-click on a row delivers: press, release, double-click, release.
inline void dobleClicEnFila(Buscar *b, int fila)
{
    Grilla *g = grilla(b);
    g->scrollTo(g->model()->index(fila, 2));
    const QPoint punto = g->visualRect(g->model()->index(fila, 2)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, punto);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, punto);
}

// A second workstation: its own connection to the same server, named so that several can
// exist; the caller removes it with QSqlDatabase::removeDatabase when done.
inline QSqlDatabase otraComputadora(const QString &nombre)
{
    const AjustesBaseDatos &p = Module1::parametros();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
    db.setDatabaseName(p.base);
    db.setUserName(p.usuario);
    db.setPassword(p.clave);
    db.setHostName(QStringLiteral("localhost"));
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + p.socket);
    db.open();
    return db;
}

} // namespace OrdenesPrueba

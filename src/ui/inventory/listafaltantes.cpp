#include "ui/inventory/listafaltantes.h"

#include "data/consulta.h"
#include "data/reloj.h"
#include "ui/common/impresion/impresora.h"
#include "ui/common/impresion/papelblanco.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace ListaFaltantes {

namespace {

using I = ItemImpresion;

// Plain paper: each part with its minimum beside its stock, under labelled columns at 10 points.
bool imprimirEnBlanco(QSqlQuery &q)
{
    constexpr int kDetalle = 13;
    constexpr int kStock = 46;
    constexpr int kMinimo = 55;

    Impresora &p = impresora();
    PapelBlanco::encabezado(QStringLiteral("Artículos por debajo del stock mínimo"), 43,
                            Reloj::hoy().toString(QStringLiteral("dd/MM/yyyy")));
    p.imprimir({I::texto(QString())});
    p.imprimir({I::texto(QStringLiteral("Código")), I::tab(kDetalle),
                I::texto(QStringLiteral("Detalle")), I::tab(kStock),
                I::texto(QStringLiteral("Stock")), I::tab(kMinimo),
                I::texto(QStringLiteral("Mínimo"))});
    PapelBlanco::raya();

    const QSqlRecord registro = q.record();
    const int codigo = registro.indexOf(QStringLiteral("codigo"));
    const int nombre = registro.indexOf(QStringLiteral("nombre"));
    const int stock = registro.indexOf(QStringLiteral("stock"));
    const int minimo = registro.indexOf(QStringLiteral("stockmin"));
    int cuantos = 0;
    while (q.next()) {
        p.imprimir({I::valor(q.value(codigo)), I::tab(kDetalle), I::valor(q.value(nombre)),
                    I::tab(kStock), I::valor(q.value(stock)), I::tab(kMinimo),
                    I::valor(q.value(minimo))});
        ++cuantos;
    }
    q.finish();
    PapelBlanco::raya();
    p.imprimir(
        {I::texto(cuantos == 0   ? QStringLiteral("Ningún artículo por reponer.")
                  : cuantos == 1 ? QStringLiteral("1 artículo por reponer.")
                                 : QStringLiteral("%1 artículos por reponer.").arg(cuantos))});
    return p.finDocumento();
}

} // namespace

bool imprimir()
{
    // Read before printing: a refused query leaves no half document behind. A part whose stock
    // or minimum is empty (NULL) is not below it, and the rows come as the server keeps them.
    QSqlQuery q;
    if (!ejecutar(q, QStringLiteral("SELECT * FROM articulos WHERE stock < stockmin"), {}))
        return false;
    if (PapelBlanco::elegido())
        return imprimirEnBlanco(q);

    Impresora &p = impresora();
    p.setFuente(QStringLiteral("VERDANA"));
    p.setTamano(12);

    p.lineasVacias(1);
    p.imprimir({I::tab(10), I::texto(QStringLiteral("Articulos por debajo del Stock mínimo") +
                                     Reloj::hoy().toString(QStringLiteral("dd/MM/yyyy")))});
    p.lineasVacias(3);
    p.imprimir({I::tab(4), I::texto(QStringLiteral("Lista de Repuestos Faltantes"))});
    p.imprimir(
        {I::texto(QStringLiteral(" Código           Detalle                      Stock        "))});
    p.imprimir({I::texto(QString(60, u'-'))});

    const QSqlRecord registro = q.record();
    const int codigo = registro.indexOf(QStringLiteral("codigo"));
    const int nombre = registro.indexOf(QStringLiteral("nombre"));
    const int stock = registro.indexOf(QStringLiteral("stock"));
    while (q.next()) {
        // A name that reaches column 40 pushes the stock to column 40 of the next line.
        p.imprimir({I::tab(3), I::valor(q.value(codigo)), I::tab(15), I::valor(q.value(nombre)),
                    I::tab(40), I::valor(q.value(stock))});
    }
    q.finish();
    return p.finDocumento();
}

} // namespace ListaFaltantes

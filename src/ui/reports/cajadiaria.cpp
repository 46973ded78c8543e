#include "ui/reports/cajadiaria.h"

#include "data/consulta.h"
#include "ui/common/impresion/impresora.h"
#include "ui/common/impresion/papelblanco.h"

#include <QList>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace {

using I = ItemImpresion;

// The lines of the day's counter sales, in the order they were rung up.
const QString kVentas = QStringLiteral(
    "SELECT ventaxarticulo.cantidad, articulos.preciovta, articulos.nombre, articulos.preciocto "
    "FROM articulos, ventas, ventaxarticulo WHERE articulos.id = ventaxarticulo.id_articulo "
    "AND ventaxarticulo.id_venta = ventas.id AND ventas.fecha=? "
    "ORDER BY ventas.id, ventaxarticulo.id");

// Every unit of a line counts at the part's sale price; a day without sales adds up to 0.
const QString kTotalVentas = QStringLiteral(
    "SELECT COALESCE(SUM(articulos.preciovta * ventaxarticulo.cantidad), 0) AS total "
    "FROM articulos, ventas, ventaxarticulo WHERE articulos.id = ventaxarticulo.id_articulo "
    "AND ventaxarticulo.id_venta = ventas.id AND ventas.fecha=?");

// A repair counts on the day it was finished, once its order has been handed back.
const QString kReparaciones =
    QStringLiteral("SELECT * FROM reparaciones WHERE fecha=? AND estado='Entregada' ORDER BY id");

const QString kTotalReparaciones = QStringLiteral(
    "SELECT COALESCE(SUM(precio), 0) AS total, COALESCE(SUM(mano_obra), 0) AS total1 "
    "FROM reparaciones WHERE fecha=? AND estado='Entregada'");

const QString kEncabezadoVentas =
    QStringLiteral(" Cantidad  Detalle                                                Precio");
const QString kEncabezadoReparaciones =
    QStringLiteral(" N° Orden                   Precio           M. Obra ");

// The values as the database gives them: each is printed by its type.
struct LineaVenta {
    QVariant cantidad;
    QVariant nombre;
    QVariant precio;
};

struct LineaReparacion {
    QVariant norden;
    QVariant precio;
    QVariant manoObra;
};

struct Dia {
    QList<LineaVenta> ventas;
    QVariant totalVentas;
    QList<LineaReparacion> reparaciones;
    QVariant totalPrecio;
    QVariant totalManoObra;
};

std::optional<Dia> leer(const QDate &fecha)
{
    // One snapshot for the four queries: a sale saved at another workstation while the report
    // is read cannot make a total disagree with the lines above it.
    Transaccion lectura;
    if (!lectura.iniciada())
        return std::nullopt;

    Dia d;
    QSqlQuery q;
    if (!ejecutar(q, kVentas, {fecha}))
        return std::nullopt;
    while (q.next())
        d.ventas.append({q.value("cantidad"), q.value("nombre"), q.value("preciovta")});

    // A sum without GROUP BY always gives its one row.
    if (!ejecutar(q, kTotalVentas, {fecha}))
        return std::nullopt;
    q.next();
    d.totalVentas = q.value("total");

    if (!ejecutar(q, kReparaciones, {fecha}))
        return std::nullopt;
    while (q.next())
        d.reparaciones.append({q.value("norden"), q.value("precio"), q.value("mano_obra")});

    if (!ejecutar(q, kTotalReparaciones, {fecha}))
        return std::nullopt;
    q.next();
    d.totalPrecio = q.value("total");
    d.totalManoObra = q.value("total1");
    return d;
}

void raya(int largo)
{
    impresora().imprimir({I::texto(QString(largo, u'-'))});
}

// Plain paper: both sections under labelled columns at 10 points, each total under its column.
bool imprimirEnBlanco(const Dia &d, const QString &diaVisto)
{
    constexpr int kDetalle = 12;
    constexpr int kPrecio = 50;
    constexpr int kPrecioReparacion = 22;
    constexpr int kManoObra = 40;

    Impresora &p = impresora();
    PapelBlanco::encabezado(QStringLiteral("Caja Diaria"), 43, diaVisto);
    impresora().lineasVacias(1);

    p.setTamano(11);
    p.imprimir({I::texto(QStringLiteral("Repuestos Vendidos"))});
    p.setTamano(10);
    p.imprimir({I::texto(QStringLiteral("Cantidad")), I::tab(kDetalle),
                I::texto(QStringLiteral("Detalle")), I::tab(kPrecio),
                I::texto(QStringLiteral("Precio c/u"))});
    PapelBlanco::raya();
    for (const LineaVenta &v : d.ventas)
        p.imprimir({I::valor(v.cantidad), I::tab(kDetalle), I::valor(v.nombre), I::tab(kPrecio),
                    I::valor(v.precio)});
    if (d.ventas.isEmpty())
        p.imprimir({I::tab(kDetalle), I::texto(QStringLiteral("Sin ventas."))});
    PapelBlanco::raya();
    p.imprimir({I::tab(kDetalle), I::texto(QStringLiteral("Total vendido:")), I::tab(kPrecio),
                I::valor(d.totalVentas)});
    impresora().lineasVacias(2);

    p.setTamano(11);
    p.imprimir({I::texto(QStringLiteral("Repuestos Utilizados en Reparaciones"))});
    p.setTamano(10);
    p.imprimir({I::texto(QStringLiteral("N° Orden")), I::tab(kPrecioReparacion),
                I::texto(QStringLiteral("Repuestos")), I::tab(kManoObra),
                I::texto(QStringLiteral("Mano de Obra"))});
    PapelBlanco::raya();
    for (const LineaReparacion &r : d.reparaciones)
        p.imprimir({I::valor(r.norden), I::tab(kPrecioReparacion), I::valor(r.precio),
                    I::tab(kManoObra), I::valor(r.manoObra)});
    if (d.reparaciones.isEmpty())
        p.imprimir({I::tab(kDetalle), I::texto(QStringLiteral("Sin reparaciones entregadas."))});
    PapelBlanco::raya();
    p.imprimir({I::texto(QStringLiteral("Totales:")), I::tab(kPrecioReparacion),
                I::valor(d.totalPrecio), I::tab(kManoObra), I::valor(d.totalManoObra)});
    return p.finDocumento();
}

} // namespace

bool CajaDiaria::imprimir() const
{
    const std::optional<Dia> d = leer(fecha);
    if (!d)
        return false;
    if (PapelBlanco::elegido())
        return imprimirEnBlanco(*d, dia + u'/' + mes + u'/' + anio);

    Impresora &p = impresora();
    p.setFuente(QStringLiteral("VERDANA"));
    p.setTamano(12);
    impresora().lineasVacias(1);
    p.imprimir(
        {I::tab(10), I::texto(QStringLiteral("Caja Diaria  ") + dia + u'-' + mes + u'-' + anio)});
    impresora().lineasVacias(3);

    p.imprimir({I::tab(4), I::texto(QStringLiteral("Repuestos Vendidos"))});
    p.imprimir({I::texto(kEncabezadoVentas)});
    raya(74);
    // The price is the part's sale price as the catalogue holds it today.
    for (const LineaVenta &v : d->ventas)
        p.imprimir({I::tab(3), I::valor(v.cantidad), I::tab(8), I::valor(v.nombre), I::tab(60),
                    I::valor(v.precio)});
    raya(74);
    p.imprimir({I::tab(52), I::texto(QStringLiteral("Total: ") + I::textoDeValor(d->totalVentas))});
    impresora().lineasVacias(3);

    p.imprimir({I::tab(4), I::texto(QStringLiteral("Repuestos Utilizados en Reparaciones"))});
    p.imprimir({I::texto(kEncabezadoReparaciones)});
    raya(52);
    for (const LineaReparacion &r : d->reparaciones)
        p.imprimir({I::tab(3), I::valor(r.norden), I::tab(25), I::valor(r.precio), I::tab(45),
                    I::valor(r.manoObra)});
    raya(52);
    // Left open: the end of the document ends it.
    p.imprimir({I::tab(25), I::valor(d->totalPrecio), I::tab(45), I::valor(d->totalManoObra)},
               true);
    return p.finDocumento();
}

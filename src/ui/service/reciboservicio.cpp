/*
 * Prints the repair receipt in one of two layouts. When plain paper is chosen, the PapelBlanco
 * heading and rules frame a table at the fixed columns below. Otherwise a Verdana layout with its
 * own tab stops and type sizes is used. Either way each line goes to the shared printer, and the
 * result of finDocumento is what imprimir returns.
 */
#include "ui/service/reciboservicio.h"

#include "ui/common/impresion/impresora.h"
#include "ui/common/impresion/papelblanco.h"

namespace {

using I = ItemImpresion;

// Plain paper: the columns of the parts at 10 points, the amounts under the prices.
constexpr int kDetalle = 12;
constexpr int kPrecio = 52;
constexpr int kEtiquetaImporte = 34;

// The amount labels start at kEtiquetaImporte, left of the price column, so each label ends before
// its amount lines up under the prices at kPrecio.
bool imprimirEnBlanco(const ReciboServicio &r)
{
    Impresora &p = impresora();
    PapelBlanco::encabezado(r.titulo);
    impresora().lineasVacias(1);
    p.imprimir(
        {I::texto(r.orden), I::tab(30),
         I::texto(QStringLiteral("Fecha de Entrega: ") + r.diae + u'/' + r.mese + u'/' + r.anioe)});
    impresora().lineasVacias(1);
    p.imprimir({I::texto(QStringLiteral("Código")), I::tab(kDetalle),
                I::texto(QStringLiteral("Detalle")), I::tab(kPrecio),
                I::texto(QStringLiteral("Precio"))});
    PapelBlanco::raya();
    for (const ReciboServicio::Repuesto &repuesto : r.repuestos) {
        p.imprimir({I::texto(repuesto.codigo), I::tab(kDetalle), I::texto(repuesto.nombre),
                    I::tab(kPrecio), I::texto(repuesto.precio)});
    }
    // An empty parts list still prints a line between the two rules, so the receipt says there
    // were none rather than showing an empty table.
    if (r.repuestos.isEmpty())
        p.imprimir({I::tab(kDetalle), I::texto(QStringLiteral("Sin repuestos."))});
    PapelBlanco::raya();
    p.imprimir({I::tab(kEtiquetaImporte), I::texto(QStringLiteral("Total repuestos:")),
                I::tab(kPrecio), I::texto(QStringLiteral("$ ") + r.total)});
    p.imprimir({I::tab(kEtiquetaImporte), I::texto(QStringLiteral("Mano de Obra:")),
                I::tab(kPrecio), I::texto(QStringLiteral("$ ") + r.manoObra)});
    return p.finDocumento();
}

} // namespace

bool ReciboServicio::imprimir() const
{
    // Plain paper takes the other layout and returns its result; nothing below runs then.
    if (PapelBlanco::elegido())
        return imprimirEnBlanco(*this);

    Impresora &p = impresora();
    p.setFuente(QStringLiteral("VERDANA"));
    p.setTamano(12);
    impresora().lineasVacias(1);
    p.imprimir({I::tab(15), I::texto(titulo)});
    p.setTamano(10);
    impresora().lineasVacias(1);
    p.imprimir(
        {I::tab(4), I::texto(orden), I::tab(25),
         I::texto(QStringLiteral("Fecha de Entrega: ") + diae + u'-' + mese + u'-' + anioe)});
    impresora().lineasVacias(2);
    p.imprimir({I::tab(4), I::texto(QStringLiteral("Codigo")), I::tab(14),
                I::texto(QStringLiteral("Detalle")), I::tab(60),
                I::texto(QStringLiteral("Precio"))});
    impresora().lineasVacias(1);
    for (const Repuesto &r : repuestos) {
        p.imprimir({I::tab(4), I::texto(r.codigo), I::tab(14), I::texto(r.nombre), I::tab(60),
                    I::texto(r.precio)});
    }
    impresora().lineasVacias(1);
    // The total is printed at 14 points, and the size goes back to 10 for the labour line.
    p.setTamano(14);
    p.imprimir({I::tab(35), I::texto(QStringLiteral("Total: $ ") + total)});
    p.setTamano(10);
    p.imprimir({I::tab(26), I::texto(QStringLiteral("Mano de Obra: $ ") + manoObra)});
    return p.finDocumento();
}

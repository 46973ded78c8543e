#include "ui/orders/ticketorden.h"

#include "ui/common/impresion/impresora.h"
#include "ui/common/impresion/papelblanco.h"

namespace {

using I = ItemImpresion;

constexpr int kAnchoTrozo = 50;

// Slice n (from 1) of a long text cut into pieces of 50 characters; empty past the end, so
// that the line is still printed and the lines below keep their place on the form. A line
// break typed in the remarks counts as a character and prints as a blank: the form has no
// room for the text to move down.
QString trozo(const QString &texto, int n)
{
    QString parte = texto.mid((n - 1) * kAnchoTrozo, kAnchoTrozo);
    for (QChar &c : parte) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return parte;
}

// "7  11  04": the day and month as their boxes show them, and the year's last two digits.
QString lineaFecha(const QString &dia, const QString &mes, const QString &anio)
{
    return dia + QStringLiteral("  ") + mes + QStringLiteral("  ") + anio.right(2);
}

void enColumna(int columna, const QString &texto)
{
    impresora().imprimir({I::tab(columna), I::texto(texto)});
}

// Lines 1 to 36, common to both documents.
void cuerpo(const TicketOrden &t)
{
    Impresora &p = impresora();
    p.setFuente(QStringLiteral("VERDANA"));
    p.setTamano(10);
    impresora().lineasVacias(5);
    enColumna(56, QStringLiteral("Orden ") + t.orden);
    impresora().lineasVacias(5);
    p.imprimir({I::tab(18), I::texto(t.apellido), I::tab(63), I::texto(t.telefono)});
    p.imprimir({I::tab(18), I::texto(t.domicilio), I::tab(63), I::texto(t.localidad)});
    impresora().lineasVacias(3);
    p.imprimir({I::tab(32), I::texto(t.marca), I::tab(63), I::texto(t.nMaquina)});
    impresora().lineasVacias(1);
    p.imprimir({I::tab(32), I::texto(t.tipoMaquina), I::tab(70), I::texto(t.nSuplemento)});
    impresora().lineasVacias(2);
    // The service has four lines on the form, the remarks two; the rest is not printed.
    for (int n = 1; n <= 4; ++n)
        enColumna(7, trozo(t.reparacion, n));
    impresora().lineasVacias(2);
    for (int n = 1; n <= 2; ++n)
        enColumna(7, trozo(t.observaciones, n));
    impresora().lineasVacias(3);
    p.setTamano(11);
    enColumna(8, lineaFecha(t.dia, t.mes, t.anio) + QStringLiteral("       ") + t.precio);
    impresora().lineasVacias(2);
    enColumna(8, lineaFecha(t.diae, t.mese, t.anioe));
}

// Plain paper: the same order with its labels, under the shop's heading. Columns at 10 points:
// a label, its value at 13, and a second pair from column 37.
constexpr int kValor = 13;
constexpr int kEtiqueta2 = 37;
constexpr int kValor2 = 52;
constexpr int kAnchoTexto = PapelBlanco::kColumnas - 2;

void par(const QString &etiqueta, const QString &valor, const QString &etiqueta2,
         const QString &valor2)
{
    impresora().imprimir({I::texto(etiqueta), I::tab(kValor), I::texto(valor), I::tab(kEtiqueta2),
                          I::texto(etiqueta2), I::tab(kValor2), I::texto(valor2)});
}

// A long text under its label, wrapped at blanks and indented; a line shows that it is empty.
void parrafo(const QString &etiqueta, const QString &texto)
{
    impresora().imprimir({I::texto(etiqueta)});
    QStringList lineas = PapelBlanco::renglones(texto, kAnchoTexto);
    if (lineas.isEmpty())
        lineas << QStringLiteral("-");
    for (const QString &linea : std::as_const(lineas))
        enColumna(3, linea);
}

QString fechaEnBlanco(const QString &dia, const QString &mes, const QString &anio)
{
    return dia + u'/' + mes + u'/' + anio;
}

void cuerpoEnBlanco(const TicketOrden &t)
{
    Impresora &p = impresora();
    PapelBlanco::encabezado(QStringLiteral("Orden de Trabajo"), 40, t.orden);
    impresora().lineasVacias(1);
    par(QStringLiteral("Cliente:"), t.apellido, QStringLiteral("Teléfono:"), t.telefono);
    par(QStringLiteral("Domicilio:"), t.domicilio, QStringLiteral("Localidad:"), t.localidad);
    impresora().lineasVacias(1);
    par(QStringLiteral("Máquina:"), t.marca, QStringLiteral("Máquina N°:"), t.nMaquina);
    par(QStringLiteral("Tipo:"), t.tipoMaquina, QStringLiteral("Suplemento:"), t.nSuplemento);
    impresora().lineasVacias(1);
    parrafo(QStringLiteral("Reparación:"), t.reparacion);
    parrafo(QStringLiteral("Observaciones:"), t.observaciones);
    impresora().lineasVacias(1);
    p.imprimir({I::texto(QStringLiteral("Recibida:")), I::tab(kValor),
                I::texto(fechaEnBlanco(t.dia, t.mes, t.anio)), I::tab(kEtiqueta2),
                I::texto(QStringLiteral("Entrega:")), I::tab(kValor2),
                I::texto(fechaEnBlanco(t.diae, t.mese, t.anioe))});
    p.setTamano(11);
    p.imprimir({I::texto(QStringLiteral("Precio: ")), I::texto(t.precio)});
}

bool imprimirEnBlanco(const TicketOrden &t)
{
    Impresora &p = impresora();
    cuerpoEnBlanco(t);
    if (!p.finDocumento())
        return false;

    cuerpoEnBlanco(t);
    // The stub the customer takes, below a line to cut along.
    p.setTamano(10);
    impresora().lineasVacias(1);
    p.imprimir({I::texto(QStringLiteral("- ").repeated(PapelBlanco::kColumnas / 2).trimmed())});
    p.imprimir({I::texto(QStringLiteral("Orden ") + t.orden)});
    par(QStringLiteral("Apellido:"), t.apellido, QStringLiteral("Máquina N°:"), t.nMaquina);
    p.imprimir({I::texto(QStringLiteral("Dirección:")), I::tab(kValor), I::texto(t.domicilio)});
    return p.finDocumento();
}

} // namespace

bool TicketOrden::imprimir() const
{
    if (PapelBlanco::elegido())
        return imprimirEnBlanco(*this);

    Impresora &p = impresora();

    cuerpo(*this);
    if (!p.finDocumento())
        return false;

    cuerpo(*this);
    impresora().lineasVacias(3);
    // The stub: the name line is continued, so the tab of the next call finds the position
    // past column 7 and starts the machine number on a line of its own.
    p.imprimir({I::tab(7), I::texto(QStringLiteral("Apellido:") + apellido)}, true);
    p.imprimir({I::tab(7), I::texto(QStringLiteral("Maquina N°:") + nMaquina)});
    p.imprimir({I::tab(7), I::texto(QStringLiteral("Direccion:") + domicilio)}, true);
    p.imprimir({I::texto(QString())});
    p.setTamano(9);
    enColumna(56, QStringLiteral("Orden ") + orden);
    return p.finDocumento();
}

#include "ui/orders/ticketorden.h"

#include "ui/common/impresora.h"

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

void vacias(int cuantas)
{
    for (int i = 0; i < cuantas; ++i)
        impresora().imprimir({I::texto(QString())});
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
    vacias(5);
    enColumna(56, QStringLiteral("Orden ") + t.orden);
    vacias(5);
    p.imprimir({I::tab(18), I::texto(t.apellido), I::tab(63), I::texto(t.telefono)});
    p.imprimir({I::tab(18), I::texto(t.domicilio), I::tab(63), I::texto(t.localidad)});
    vacias(3);
    p.imprimir({I::tab(32), I::texto(t.marca), I::tab(63), I::texto(t.nMaquina)});
    vacias(1);
    p.imprimir({I::tab(32), I::texto(t.tipoMaquina), I::tab(70), I::texto(t.nSuplemento)});
    vacias(2);
    // The service has four lines on the form, the remarks two; the rest is not printed.
    for (int n = 1; n <= 4; ++n)
        enColumna(7, trozo(t.reparacion, n));
    vacias(2);
    for (int n = 1; n <= 2; ++n)
        enColumna(7, trozo(t.observaciones, n));
    vacias(3);
    p.setTamano(11);
    enColumna(8, lineaFecha(t.dia, t.mes, t.anio) + QStringLiteral("       ") + t.precio);
    vacias(2);
    enColumna(8, lineaFecha(t.diae, t.mese, t.anioe));
}

} // namespace

bool TicketOrden::imprimir() const
{
    Impresora &p = impresora();

    cuerpo(*this);
    if (!p.finDocumento())
        return false;

    cuerpo(*this);
    vacias(3);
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

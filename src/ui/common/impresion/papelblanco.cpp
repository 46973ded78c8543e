/*
 * Prints the parts shared by plain-paper documents through the shared printer, and wraps free text
 * into lines. encabezado changes the printer's font and size as a side effect, so the lines after
 * it print in Verdana at 10 points.
 */
#include "ui/common/impresion/papelblanco.h"

#include "data/ajustes.h"
#include "ui/common/impresion/impresora.h"

#include <QRegularExpression>

namespace PapelBlanco {

using I = ItemImpresion;

bool elegido()
{
    return Ajustes::cargar().impresion.papel == AjustesImpresion::Papel::Blanco;
}

void membrete(const AjustesTaller &taller)
{
    Impresora &p = impresora();
    const QString nombre = taller.nombre.trimmed();
    QStringList datos;
    if (!taller.direccion.trimmed().isEmpty())
        datos << taller.direccion.trimmed();
    if (!taller.telefono.trimmed().isEmpty())
        datos << QStringLiteral("Tel. ") + taller.telefono.trimmed();
    if (!nombre.isEmpty()) {
        p.setTamano(14);
        p.imprimir({I::texto(nombre)});
    }
    p.setTamano(10);
    if (!datos.isEmpty())
        p.imprimir({I::texto(datos.join(QStringLiteral(" - ")))});
    if (!nombre.isEmpty() || !datos.isEmpty()) {
        raya();
        p.imprimir({I::texto(QString())});
    }
}

void membrete()
{
    membrete(Ajustes::cargar().taller);
}

namespace {

void conTitulo(const QList<ItemImpresion> &titulo)
{
    Impresora &p = impresora();
    p.setFuente(QStringLiteral("VERDANA"));
    membrete();
    p.setTamano(12);
    p.imprimir(titulo);
    p.setTamano(10);
}

} // namespace

void encabezado(const QString &titulo)
{
    conTitulo(QList<ItemImpresion>{I::texto(titulo)});
}

void encabezado(const QString &titulo, int tab, const QString &valor)
{
    conTitulo(QList<ItemImpresion>{I::texto(titulo), I::tab(tab), I::texto(valor)});
}

void raya()
{
    // Underscores are as wide as a column, so the rule ends where the widest line does.
    impresora().imprimir({I::texto(QString(kColumnas, u'_'))});
}

QStringList renglones(const QString &texto, int ancho)
{
    // CRLF counts as one break, so "a\r\nb" gives two paragraphs with no empty one between them; a
    // lone CR or LF and the Unicode line and paragraph separators also split.
    static const QRegularExpression saltos(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    QStringList lineas;
    for (const QString &parrafo : texto.split(saltos)) {
        QString linea;
        for (QString palabra : parrafo.split(u' ', Qt::SkipEmptyParts)) {
            // The 1 is the blank that joins the word. Example with ancho 10: "abc" followed by
            // "defgh" is 3 + 1 + 5 = 9 and fits; a further "ij" would make 12, so it starts a new
            // line.
            if (!linea.isEmpty() && linea.size() + 1 + palabra.size() <= ancho) {
                linea += u' ' + palabra;
                continue;
            }
            if (!linea.isEmpty())
                lineas << linea;
            // Example with ancho 4: "abcdefghij" gives "abcd" and "efgh", and "ij" stays open as
            // the start of the next line.
            while (palabra.size() > ancho) {
                lineas << palabra.left(ancho);
                palabra = palabra.mid(ancho);
            }
            linea = palabra;
        }
        // An empty paragraph adds no line, so blank lines typed in the text are dropped.
        if (!linea.isEmpty())
            lineas << linea;
    }
    return lineas;
}

} // namespace PapelBlanco

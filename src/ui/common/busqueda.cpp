/*
 * Finds a field's search column by scanning the field table, escapes typed text into a prefix
 * pattern, and widens a title label's letter spacing so the last title lines up with its grid
 * column.
 */
#include "ui/common/busqueda.h"

#include "ui/common/geometria.h"

#include <QFontMetricsF>
#include <QLabel>

namespace Busqueda {

QString columna(std::span<const Campo> campos, const QString &nombre)
{
    for (const Campo &campo : campos) {
        if (campo.nombre == nombre)
            return campo.columna;
    }
    return {};
}

QString patron(QString texto)
{
    texto.replace(u'\\', QStringLiteral("\\\\"));
    return texto + u'%';
}

void alinearTitulos(QLabel *titulos, std::span<const int> anchos)
{
    int ultima = -1;
    for (int c = 0; c < int(anchos.size()); ++c) {
        if (anchos[c] > 0)
            ultima = c;
    }
    // The titles are set apart by runs of blanks; a title itself may hold one ("P. Venta").
    const QString texto = titulos->text();
    // Everything up to and including the last double blank comes before the last title.
    const qsizetype separacion = texto.lastIndexOf(QStringLiteral("  "));
    // With only the first column shown, or no double blank in the titles, there is nothing to
    // align.
    if (ultima <= 0 || separacion < 0)
        return;
    const QString antesDeLaUltima = texto.left(separacion + 2);
    double destino = 1; // the grid's frame
    for (int c = 0; c < ultima; ++c)
        destino += twipsAPixeles(anchos[c]);
    const double natural = QFontMetricsF(titulos->font()).horizontalAdvance(antesDeLaUltima);
    if (natural >= destino)
        return;
    QFont f = titulos->font();
    // The gap is shared by every character before the last title: a 180 px target, 160 px natural
    // width and 40 characters add 0.5 px per letter.
    f.setLetterSpacing(QFont::AbsoluteSpacing, (destino - natural) / antesDeLaUltima.size());
    titulos->setFont(f);
}

} // namespace Busqueda

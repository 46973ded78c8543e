#pragma once

#include <QString>

#include <span>

class QLabel;

// The prefix search of the lists that follow every keystroke (the order list and the stock
// list): the column a field name searches, the pattern the typed text becomes, and the column
// titles drawn above the list's grid.
namespace Busqueda {

// A field as the search box shows it, and the stored column it searches.
struct Campo {
    QString nombre;
    QString columna;
};

// The column searched for a field name, compared exactly as the box shows it; empty for a name
// the list does not know (a text typed over the box). A searched column comes only from the
// list's fixed table, never from typed text.
QString columna(std::span<const Campo> campos, const QString &nombre);

// A prefix search on what was typed. "%" and "_" keep their meaning as wildcards, as the shop
// has always used them; a backslash, which the server would take as an escape, is searched as
// itself.
QString patron(QString texto);

// The column titles drawn by a label above a grid were spaced for the shop's own fonts. Where
// another face draws them shorter, the letters move apart evenly until the title of the last
// shown column stands over that column, which keeps every title near its own column. anchos:
// the grid's widths in twips; the label starts where the grid does.
void alinearTitulos(QLabel *titulos, std::span<const int> anchos);

} // namespace Busqueda

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct AjustesTaller;

// What the documents share on plain paper, where no pre-printed form gives the shop's name,
// the labels and the lines: the heading with the shop's name, address and phone, the rules
// and the wrapping of long texts. A plain-paper document keeps to 64 columns at 10 points, so
// it reads the same on A4 and on half a sheet.
namespace PapelBlanco {

constexpr int kColumnas = 64;

// True when the settings ask for plain paper; read again for every document.
bool elegido();

// The shop's name at 14 points, its address and phone at 10 and a rule under them; what the
// settings leave empty is left out (all of it: no heading at all). Leaves the size at 10.
void membrete(const AjustesTaller &taller);
void membrete();

// The start of every plain-paper document: the heading (membrete) in Verdana, then the
// document's title at 12 points, with the value that tells this copy apart (the order's
// number, the day) at column tab in the second form. Leaves the size at 10.
void encabezado(const QString &titulo);
void encabezado(const QString &titulo, int tab, const QString &valor);

// A rule across the width of the page at the size in force, as a line of its own.
void raya();

// The text cut into lines of at most ancho characters, at blanks where it can and at the line
// breaks typed in it; a word longer than a line is cut. No line for an empty text.
QStringList renglones(const QString &texto, int ancho);

} // namespace PapelBlanco

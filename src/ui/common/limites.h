#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// Boxes that take only what their column can store, so that a text too long or a number too
// big is refused as it is typed or pasted instead of by the server when the form is saved. The
// limit is the one of the connected database (an old database with shorter columns keeps its
// own); when it is not known the box is left as it is and the server still has the last word.
namespace Limites {

// A single-line box stored in that column.
// - Text column: at most as many characters as the column holds, counted as the server counts
//   them (an emoji is one character, though two units in a QString). What a paste brings
//   beyond that is cut off its end; a key typed into a full box does nothing. A TEXT column,
//   whose limit is in bytes, is measured in UTF-8 bytes.
// - Number column: the box is read as the number it begins with (Conversiones::numeroInicial,
//   so "150 pesos" is still a price); a keystroke or a paste that would make that number too
//   big for the column is refused, and the box keeps what it had. Any other text is allowed.
void limitar(QLineEdit *caja, const QString &tabla, const QString &columna);

// An editable combo box: its line edit, as above.
void limitar(QComboBox *combo, const QString &tabla, const QString &columna);

// A multi-line box (remarks): the bytes of its TEXT column. What a paste brings beyond that
// is cut off its end.
void limitar(QPlainTextEdit *caja, const QString &tabla, const QString &columna);

} // namespace Limites

#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>

class QComboBox;
class QLineEdit;

// A control of a form: its objectName is its given name (tests and other screens find it by
// that name) and its font is the one the form gives it. Extra arguments go to the control's
// constructor before the parent, e.g. the caption of a label or a button.
template <class T, class... Argumentos>
T *crearControl(QWidget *formulario, const char *nombre, const QFont &fuente,
                Argumentos &&...argumentos)
{
    auto *control = new T(std::forward<Argumentos>(argumentos)..., formulario);
    control->setObjectName(QString::fromLatin1(nombre));
    control->setFont(fuente);
    return control;
}

// Every combo box takes typed text besides its list, and what it shows is what the program
// uses: no completion that would turn "adm" into "Admin" unasked, no typed text added to the
// list, and only a pick from the list counts as a pick (left to itself the box also reports
// one when typed text equals an entry and the box is left or Enter is pressed).
QComboBox *crearComboEditable(QWidget *formulario, const char *nombre, const QFont &fuente,
                              const QStringList &lista = {});

// The numbers from desde to hasta as texts of the given number of digits, leading zeros
// included: the lists of the day, month and year boxes ("01" to "31", "2004" to "2010").
QStringList listaNumerada(int desde, int hasta, int cifras);

// Shows a text in a combo box set by the program: its list entry when the list has it,
// otherwise the text alone (a day proposed as "5" next to the list's "05").
void mostrarEnCombo(QComboBox *combo, const QString &texto);

// A password box: every typed character shows as "*", as the shop's forms did, not as the
// style's dot.
QLineEdit *crearCajaDeClave(QWidget *formulario, const char *nombre, const QFont &fuente);

/*
 * Builds a form's editable combo boxes and password boxes through crearControl, so each gets its
 * name and font, and writes the zero-padded lists for date boxes.
 */
#include "ui/common/controles.h"

#include <QComboBox>
#include <QLineEdit>

QComboBox *crearComboEditable(QWidget *formulario, const char *nombre, const QFont &fuente,
                              const QStringList &lista)
{
    auto *combo = crearControl<QComboBox>(formulario, nombre, fuente);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // Cuts the combo's own response to editingFinished, which would match typed text to an entry
    // and report a pick when the box is left.
    QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
    combo->addItems(lista);
    return combo;
}

QStringList listaNumerada(int desde, int hasta, int cifras)
{
    QStringList lista;
    for (int n = desde; n <= hasta; ++n)
        lista << QStringLiteral("%1").arg(n, cifras, 10, QLatin1Char('0'));
    return lista;
}

void mostrarEnCombo(QComboBox *combo, const QString &texto)
{
    // Without an exact, case-sensitive entry, findText gives -1 and the selection clears;
    // setEditText then shows the text by itself.
    combo->setCurrentIndex(combo->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive));
    combo->setEditText(texto);
}

QLineEdit *crearCajaDeClave(QWidget *formulario, const char *nombre, const QFont &fuente)
{
    auto *caja = crearControl<QLineEdit>(formulario, nombre, fuente);
    caja->setEchoMode(QLineEdit::Password);
    caja->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    return caja;
}

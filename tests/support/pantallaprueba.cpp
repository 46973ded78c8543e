/*
 * Drives screens through Qt Test input events on controls found by object name, and reads grid
 * columns cell by cell.
 */
#include "pantallaprueba.h"

#include "teclado.h"

#include "ui/common/grilla.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace PantallaPrueba {

void clic(QWidget *pantalla, const char *boton)
{
    QTest::mouseClick(control<QPushButton>(pantalla, boton), Qt::LeftButton);
}

void escribir(QWidget *pantalla, const char *caja, const QString &texto)
{
    auto *c = control<QLineEdit>(pantalla, caja);
    // Selecting all then Delete empties the box with key events before typing.
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Delete);
    teclear(c, texto);
}

QStringList columnaDe(const Grilla *grilla, int columna)
{
    QStringList textos;
    for (int f = 0; f < grilla->filas(); ++f)
        textos << grilla->texto(f, columna);
    return textos;
}

} // namespace PantallaPrueba

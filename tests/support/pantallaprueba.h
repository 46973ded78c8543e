#pragma once

// Driving a screen as a person does: its controls found by their given names, clicks on its
// buttons, typing over its boxes, and its grids read back.

#include <QStringList>
#include <QWidget>

class Grilla;

namespace PantallaPrueba {

// The screen's control of this name; a missing one ends the test program, naming it.
template <class T> T *control(QWidget *pantalla, const char *nombre)
{
    auto *c = pantalla->findChild<T *>(QLatin1String(nombre));
    if (!c)
        qFatal("La pantalla no tiene el control %s", nombre);
    return c;
}

void clic(QWidget *pantalla, const char *boton);

// Replaces a box's text as a person does: selects it all, deletes it and types the new text.
void escribir(QWidget *pantalla, const char *caja, const QString &texto);

// The texts of one column of a grid, top row first.
QStringList columnaDe(const Grilla *grilla, int columna);

} // namespace PantallaPrueba

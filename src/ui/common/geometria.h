#pragma once

#include <QFont>
#include <QString>

#include <span>

class QWidget;

// The shop's forms were drawn in twips (1/1440 inch). Every screen keeps its controls'
// places as one table in those units and lets these helpers turn them into pixels, 15 twips
// to the pixel, as on the screens the forms were drawn for.
struct ControlGeometry {
    const char *nombre; // the control's objectName
    int left;
    int top;
    int width;
    int height;
};

int twipsAPixeles(int twips);

// Places one control; all four values in twips.
void colocar(QWidget *control, int left, int top, int width, int height);

// Places every control of the table, looked up by objectName among the form's descendants.
// A name that matches nothing is reported with qWarning and skipped.
void colocarControles(QWidget *formulario, std::span<const ControlGeometry> tabla);

// Fixes the window's client area (without its frame) to the form's size in twips.
void fijarAreaCliente(QWidget *ventana, int anchoTwips, int altoTwips);

// The installed family for a font the forms and documents ask for. Verdana, Tahoma and
// MS Sans Serif come with Windows, not with Debian: where they are missing, DejaVu Sans
// stands in, being of the same broad humanist shape. Other names are returned unchanged.
QString familiaDisponible(const QString &familia);

QFont fuente(const QString &familia, double puntos, bool negrita = false);

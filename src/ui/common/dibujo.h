#pragma once

#include <QPixmap>
#include <QString>

// The screens' pictures are SVG files in the resources: drawn once, at the window's pixel
// ratio, on white, at the picture's own size.
QPixmap dibujarFondo(const QString &recurso, qreal escala = 1.0);

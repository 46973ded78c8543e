/*
 * Registers the resources, then draws the SVG at its default size onto a white pixmap scaled by
 * escala, using logical coordinates.
 */
#include "ui/common/dibujo.h"

#include "recursos.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap dibujarFondo(const QString &recurso, qreal escala)
{
    inicializarRecursos();
    QSvgRenderer dibujo(recurso);
    QPixmap imagen(dibujo.defaultSize() * escala);
    imagen.setDevicePixelRatio(escala);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    dibujo.render(&pintor, QRectF(QPointF(0, 0), dibujo.defaultSize()));
    return imagen;
}

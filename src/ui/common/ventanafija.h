#pragma once

#include "ui/common/dibujo.h"
#include "ui/common/geometria.h"

#include <QPainter>
#include <QPixmap>
#include <QString>

class QPaintEvent;
class QWidget;

// A window with the client area its form was drawn with, fixed, in twips, and the form's picture
// drawn behind its controls. Over QWidget it is the base of every screen (Formulario); the login
// and the cash report window take it over QDialog, and the start-up picture paints its own.
template <class Ventana> class VentanaFija : public Ventana {
protected:
    // fondo: the SVG picture in the resources drawn behind the controls; empty for none.
    VentanaFija(int anchoTwips, int altoTwips, const QString &fondo, QWidget *padre)
        : Ventana(padre)
    {
        fijarAreaCliente(this, anchoTwips, altoTwips);
        if (!fondo.isEmpty())
            m_fondo = dibujarFondo(fondo, this->devicePixelRatioF());
    }

    const QPixmap &fondo() const { return m_fondo; }

    void paintEvent(QPaintEvent *) override
    {
        if (m_fondo.isNull())
            return;
        QPainter pintor(this);
        pintor.drawPixmap(0, 0, m_fondo);
    }

private:
    QPixmap m_fondo;
};

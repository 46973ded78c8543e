/*
 * Builds the frame shared by the shop's screens. VentanaFija gives the fixed-size window and its
 * background, and this code sets the form name and caption. Its helpers create named children with
 * a font, place them from a twips table and chain the tab order. Controls must exist before
 * colocar, which finds them by name.
 */
#include "ui/common/formulario.h"

#include "ui/common/controles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Formulario::Formulario(const char *nombre, const QString &titulo, int anchoTwips, int altoTwips,
                       const QString &fondo, QWidget *padre)
    : VentanaFija(anchoTwips, altoTwips, fondo, padre)
{
    setObjectName(QString::fromLatin1(nombre));
    // The window system adds the program's name: "Buscar Orden de Trabajo — Nodrel".
    setWindowTitle(titulo);
}

QLabel *Formulario::etiqueta(const char *nombre, const QString &texto, const QFont &fuente)
{
    return crearControl<QLabel>(this, nombre, fuente, texto);
}

QPushButton *Formulario::boton(const char *nombre, const QString &texto, const QFont &fuente)
{
    return crearControl<QPushButton>(this, nombre, fuente, texto);
}

QLineEdit *Formulario::caja(const char *nombre, const QFont &fuente)
{
    return crearControl<QLineEdit>(this, nombre, fuente);
}

void Formulario::colocar(std::span<const ControlGeometry> tabla)
{
    colocarControles(this, tabla);
}

void Formulario::ordenDeTabulacion(std::initializer_list<QWidget *> orden)
{
    // Each neighbouring pair is linked once, so n widgets make n-1 setTabOrder calls; an empty or
    // one-widget list changes nothing.
    QWidget *anterior = nullptr;
    for (QWidget *w : orden) {
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
}

#pragma once

#include "ui/common/geometria.h"
#include "ui/common/ventanafija.h"

#include <QString>
#include <QWidget>

#include <span>

class QFont;
class QLabel;
class QLineEdit;
class QPushButton;

// What every screen of the shop has in common: its form name as objectName, its caption, a
// client area of fixed size in twips, a drawn background, and controls placed from a table of
// twips. A screen derives from it and keeps only its own controls, their table and its slots.
class Formulario : public VentanaFija<QWidget> {
    Q_OBJECT

public:
    // fondo: the SVG picture in the resources drawn behind the controls; empty for none.
    Formulario(const char *nombre, const QString &titulo, int anchoTwips, int altoTwips,
               const QString &fondo, QWidget *padre = nullptr);

protected:
    // Controls of this form with their given name and font.
    QLabel *etiqueta(const char *nombre, const QString &texto, const QFont &fuente);
    QPushButton *boton(const char *nombre, const QString &texto, const QFont &fuente);
    QLineEdit *caja(const char *nombre, const QFont &fuente);

    // Places the controls of the table (twips) among this form's children.
    void colocar(std::span<const ControlGeometry> tabla);

    // The tab order: each widget after the one before it in the list.
    void ordenDeTabulacion(std::initializer_list<QWidget *> orden);
};

#pragma once

#include "ui/common/formulario.h"

class Grilla;
class QLabel;
class QPushButton;

// The stock journal of one part, newest first: every unit taken out, put back, sold, used in a
// repair, adjusted in the catalogue or returned after an interrupted screen, with the document
// it belongs to, the person and the workstation, and the stock it left. The catalogue opens it
// for the part picked in its list, so whoever counts the shelf can see where each unit went.
class Movimientos : public Formulario {
    Q_OBJECT

public:
    static constexpr auto kNombre = "movimientos";

    // The grid's columns.
    static constexpr int kColumnaFecha = 0;
    static constexpr int kColumnaTipo = 1;
    static constexpr int kColumnaCantidad = 2;
    static constexpr int kColumnaStock = 3;
    static constexpr int kColumnaDocumento = 4;
    static constexpr int kColumnaUsuario = 5;
    static constexpr int kColumnaEquipo = 6;
    static constexpr int kColumnas = 7;

    explicit Movimientos(QWidget *padre = nullptr);

    // Lists the movements of the part with this key; the heading names the part as the catalogue
    // shows it. False when the server refused (the person was told); the list is then empty.
    bool mostrarArticulo(int id, const QString &codigo, const QString &nombre);

    // The words a stored kind of movement is shown with; an unknown kind shows as stored.
    static QString textoDelTipo(const QString &tipo);

private:
    QLabel *Label1;
    Grilla *Grid1;
    QLabel *Label3;
    QPushButton *Command1;
};

#pragma once

#include "ui/common/formulario.h"

class Grilla;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// User administration: the people who may log in, with their group. Lists the users, adds
// one from the three input fields and deletes the one picked in the list. Passwords are
// stored only as hashes and never shown.
class Usuarios : public Formulario {
    Q_OBJECT

public:
    static constexpr auto kNombre = "usuarios";

    explicit Usuarios(QWidget *padre = nullptr);

    // The labels of a user's fields, for the database errors that name them.
    static void registrarEtiquetas();

public slots:
    // Rebuilds the list and empties the input fields and the picked key.
    void actualizar();

private slots:
    void agregar();
    void eliminar();

private:
    QLabel *Label6;
    Grilla *Grid1;
    QLabel *Label7;
    QPushButton *Command3;
    QLabel *Label5;
    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *Text1;
    QLabel *Label3;
    QLineEdit *Text3;
    QLabel *Label4;
    QComboBox *Combo3;
    QPushButton *Command2;
    QPushButton *Command1;
};

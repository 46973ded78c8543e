#pragma once

#include "ui/common/formulario.h"

class Grilla;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The order list: the work orders found by a prefix search on one field, pending ones only or
// all, rebuilt on every keystroke. Its buttons deliver, finish or delete the order of the current
// row; a double-click opens it in the work order editor.
class Buscar : public Formulario {
    Q_OBJECT

public:
    static constexpr auto kNombre = "buscar";

    explicit Buscar(QWidget *padre = nullptr);

    // The label of an order's state, for the database errors that name it.
    static void registrarEtiquetas();

    // "Borrar Orden" is there only for the group "Admin"; the main menu decides each time it
    // opens the list.
    void mostrarBorrarOrden(bool visible);

public slots:
    // Rebuilds the list from the database with the field, the search text and the option the
    // screen shows. Other screens call it after changing an order.
    void buscar();

private slots:
    void borrarOrden();
    void entregarOrden();
    void terminarOrden();
    void abrirEnEditor();

private:
    void crearControles();
    int filaElegida() const;
    // Runs an action of AccionesOrden on the order of the current row, by its key and number,
    // and rebuilds the list when the action says so.
    using AccionSobreOrden = bool (*)(const QString &id, const QString &norden, QWidget *padre);
    void cambiarOrdenElegida(AccionSobreOrden accion);

    QLabel *Label1;
    QComboBox *Combo1;
    QLineEdit *buscar1;
    QRadioButton *Option1;
    QRadioButton *Option2;
    QLabel *Label2;
    Grilla *Grid1;
    QPushButton *Command5;
    QPushButton *Command4;
    QPushButton *Command2;
    QPushButton *Command1;
};

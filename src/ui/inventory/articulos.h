#pragma once

#include "ui/common/formulario.h"
#include "ui/inventory/articuloelegido.h"

class Grilla;
class ListaArticulos;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The parts catalogue: the spare parts found by a prefix search on one field, a row of fields
// where a part picked in the list is changed or a new one typed, and the printed list of parts
// below their minimum stock. While a cost is typed, the sale price is proposed with the markup
// percentage.
//
// The part picked in the list is the screen's own (ArticuloElegido): "Guardar/Modificar" updates
// it, or adds a new part when none is picked. Module1::idactual is still set to its key for the
// screens that read it, but never decides which part is written or deleted.
class Articulos : public Formulario {
    Q_OBJECT

public:
    static constexpr auto kNombre = "articulos";

    explicit Articulos(QWidget *padre = nullptr);

    // The labels of a part's fields, for the database errors that name them.
    static void registrarEtiquetas();

public slots:
    // Rebuilds the list with the search the screen shows, then empties the fields and forgets
    // the picked part.
    void actualizar();

    // Empties the fields of a part; the percentage and the picked part stay.
    void borracampos();

private slots:
    void elegirArticulo();
    void proponerPrecioVenta();
    void guardar();
    void borrarArticulo();
    void imprimirFaltantes();
    void verMovimientos();

private:
    void crearControles();
    bool insertarArticulo();

    QLabel *Label7;
    QComboBox *Combo1;
    QLabel *Label9;
    QLabel *Label8;
    QLineEdit *buscar1;
    QLabel *Label6;
    Grilla *Grid1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *stockmi;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label10;
    QLineEdit *codigo;
    QLineEdit *descripcion;
    QLineEdit *stock;
    QLineEdit *stockmin;
    QLineEdit *preciocto;
    QLineEdit *Preciovta;
    QLineEdit *porcent;
    QPushButton *Command5;
    QPushButton *Command6;
    QPushButton *Command3;
    QPushButton *Command2;
    QPushButton *Command4;
    QPushButton *Command1;

    ListaArticulos *m_lista;
    ArticuloElegido m_elegido;
};

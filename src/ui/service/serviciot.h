#pragma once

#include "ui/common/formulario.h"

class Grilla;
class ListaArticulos;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SeleccionArticulos;
struct OrdenListada;
struct ReciboServicio;

// Repair completion: the spare parts a repair used, picked from the stock list one unit at a
// time (each leaves the stock at once), and the labour; then the order is finished, with or
// without the printed receipt, or everything goes back to the stock.
//
// The order comes from the order list ("Terminar Orden"); the screen never reads it itself.
// Picked units go back to the stock whenever the screen closes without finishing the order:
// "Cancelar y Volver", its frame, or the end of the program.
class Serviciot : public Formulario {
    Q_OBJECT

public:
    static constexpr auto kNombre = "serviciot";

    explicit Serviciot(QWidget *padre = nullptr);

    // The labels of the repair's amounts, for the database errors that name them.
    static void registrarEtiquetas();

    // The order "Terminar Orden" hands over: its key, its number (added to the caption after
    // what the caption already says) and its promised date. The parts already picked stay.
    void recibirOrden(const OrdenListada &orden);

public slots:
    // Refills the stock list with the search the screen shows.
    void actualizar();

protected:
    void closeEvent(QCloseEvent *evento) override;

private slots:
    void agregar();
    void quitar();
    void quitarTodos();
    void imprimirYTerminar();
    void terminarYVolver();
    void cancelarYVolver();

private:
    void crearControles();
    ReciboServicio recibo() const;
    void terminar(const QString &estadoReparacion);

    QLabel *Label5;
    QLabel *Label2;
    QLineEdit *Text3;
    QLineEdit *Text4;
    QLabel *Label11;
    Grilla *Grid2;
    QLabel *Label10;
    QLineEdit *Text2;
    QLabel *Label1;
    QLineEdit *Text1;
    QLabel *Label16;
    QComboBox *diae;
    QComboBox *mese;
    QComboBox *anioe;
    QPushButton *Command1;
    QLabel *Label3;
    QPushButton *Command2;
    QLabel *Label4;
    QPushButton *Command5;
    QLabel *Label6;
    QLabel *Label7;
    QComboBox *Combo1;
    QLabel *Label9;
    QLabel *Label8;
    QLineEdit *buscar1;
    QLabel *Label12;
    Grilla *Grid1;
    QPushButton *Command4;
    QPushButton *Command6;
    QPushButton *Command3;

    ListaArticulos *m_lista;
    SeleccionArticulos *m_seleccion;
    // The order was finished: the picked units are the repair's, and closing keeps them out.
    bool m_terminada = false;
};

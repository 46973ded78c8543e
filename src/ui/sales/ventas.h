#pragma once

#include "ui/common/formulario.h"

#include <QList>
#include <QString>

class Grilla;
class ListaArticulos;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SeleccionArticulos;

// A counter sale: the parts sold, picked from the stock list one unit at a time (each leaves
// the stock at once), and the amount charged. "Guardar Venta" stores the sale with one line per
// unit; "Salir sin Guardar" puts every unit back.
//
// The units taken stay out of the stock only while the sale is on screen or once it is saved:
// however the screen closes without saving ("Salir sin Guardar", its frame, "SALIR", the end of
// the program), they go back.
class Ventas : public Formulario {
    Q_OBJECT

public:
    static constexpr auto kNombre = "ventas";

    explicit Ventas(QWidget *padre = nullptr);

    // The label of the sale's amount, for the database errors that name it.
    static void registrarEtiquetas();

public slots:
    // Refills the stock list with the search the screen shows; the sale is left as it is.
    void actualizar();

protected:
    void closeEvent(QCloseEvent *evento) override;

private slots:
    void agregar();
    void borrar();
    void guardar();
    void salirSinGuardar();

private:
    // A sale as one attempt to save it wrote it: enough to tell it from any other sale when it
    // has to be found again.
    struct VentaEscrita {
        int id = 0;
        QString fecha;        // as stored, yyyy-mm-dd
        QString importe;      // as stored
        QList<int> articulos; // one per line, in the order of the lines
    };
    enum class Guardado { Hecho, Rechazado, Dudoso };

    void crearControles();
    Guardado escribir(VentaEscrita &venta);
    bool borrarIntentosDudosos();
    bool deshacer();

    QLabel *Label11;
    Grilla *Grid2;
    QLabel *Label7;
    QComboBox *Combo1;
    QLabel *Label9;
    QLabel *Label8;
    QLineEdit *buscar1;
    QLabel *Label12;
    Grilla *Grid1;
    QPushButton *Command2;
    QPushButton *Command3;
    QLabel *Label10;
    QLineEdit *Text2;
    QPushButton *Command4;
    QPushButton *Command1;

    ListaArticulos *m_lista;
    SeleccionArticulos *m_seleccion;
    // The sale was stored: its units are sold, and closing keeps them out of the stock.
    bool m_guardada = false;
    // Saves whose commit got no answer (the connection broke while the server committed): each
    // may or may not be stored. The next save replaces them and leaving removes them, so the
    // sale is never stored twice nor left stored with its units back on the shelf.
    QList<VentaEscrita> m_sinRespuesta;
};

#pragma once

#include "data/stock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

class Grilla;
class ListaArticulos;
class QFont;
class QLabel;
class QLineEdit;
class QWidget;

// The parts a repair used or a counter sale sells, picked one unit at a time from the stock
// list: the grid of the picked units with its running total. Each unit leaves the stock in the
// database when it is picked and goes back when it is put back, so the stock the shop sees is
// always what is still on the shelves. Made by the screen over its own controls, where its form
// puts them.
//
// A unit is taken and put back against the stock stored at that moment (Stock), so the stock
// each row shows is what the database held right after its unit was taken. Each click carries
// a key made before its first try: when its answer is lost, clicking again reuses the key and
// the database tells whether the first try was stored, so nothing is taken or put back twice;
// any other action first asks the database about that click and shows its outcome.
class SeleccionArticulos : public QObject {
    Q_OBJECT

public:
    // The picked units' grid: one row per unit, a part picked twice is in two rows.
    static constexpr int kColumnaCodigo = 0;
    static constexpr int kColumnaNombre = 1;
    static constexpr int kColumnaPrecio = 2; // the sale price
    static constexpr int kColumnaId = 3;
    static constexpr int kColumnaStock = 4; // the stock stored once this unit was taken
    static constexpr int kColumnas = 5;

    // The stock list the units are picked from, the same on every picking screen: code, name,
    // stock, cost, sale price, and the part's key, hidden.
    static constexpr int kAnchosStock[] = {700, 3500, 500, 500, 500, 0};

    // That list's column titles (Label12) and grid (Grid1), made on the screen with its font;
    // the screen places them.
    static void crearListaDeStock(QWidget *pantalla, const QFont &fuente, QLabel *&Label12,
                                  Grilla *&Grid1);

    // lista, stock: the stock list and its grid; elegidos: the picked units, with kColumnas
    // columns whose widths in twips (anchos) are set at every pick; total: the box with the
    // running total, which the person may also type over; pantalla: the screen, which owns the
    // messages; tipoDocumento: what the screen makes ("venta", "reparacion"), as the open
    // documents name it.
    SeleccionArticulos(ListaArticulos *lista, Grilla *stock, Grilla *elegidos, QLineEdit *total,
                       std::span<const int, kColumnas> anchos, QWidget *pantalla,
                       const QString &tipoDocumento);

    // This screen's pending sale or repair, as the stock journal and the open documents name it:
    // the screen closes it in the transaction that uses the units for good.
    const QString &documento() const { return m_documento; }

    // Takes one unit of the stock list's current row: out of the stock, into the picked units
    // as their new current row, its price added to the total. Nothing happens with an empty
    // stock list. False when nothing was taken (the person was told why).
    bool agregar();

    // Puts the picked units' current row back into the stock and takes its price off the total;
    // the only row put back leaves the total at "0". With no row picked, the total becomes "0".
    // False when the unit could not go back (the person was told) and its row stays.
    bool quitar();

    // Puts every picked unit back into the stock together, and the total becomes "0". With no
    // row picked nothing changes. False when they could not go back (the person was told): then
    // none went back and every row stays.
    bool quitarTodos();

    // Finds out from the database what became of a take or a return whose answer was lost, and
    // shows it in the picked units. The screen calls it before it uses the units for good.
    // False when the database could not be asked (the person was told).
    bool aclararPendiente();

    // The picked units are used for good (the repair was finished, the sale saved): the grid
    // forgets them, and they stay out of the stock.
    void olvidar();

    // No unit picked, and no click whose outcome is still unknown (that one may have taken a
    // unit, which quitarTodos() puts back).
    bool vacia() const;

    // The parts of the picked units, one entry per unit, first picked first.
    QList<int> ids() const;

signals:
    // The stored stock changed (or may have): the screen refreshes its stock list now, before
    // this unit goes on, so connect it directly.
    void stockCambiado();

    // A unit of this part went back to the stock (the sale screen remembers the part).
    void unidadDevuelta(const QString &id);

private:
    // A click whose answer was lost.
    struct Pendiente {
        enum class Tipo { Toma, Devolucion, DevolucionTodas };
        Tipo tipo;
        Stock::Operacion operacion;
        int id;             // the part (-1 for every unit)
        int fila;           // the picked row put back; the rows for every unit; -1 for a take
        QStringList celdas; // a take: the row the unit is listed with
    };

    // The key for this click: a retry of the click whose answer was lost (same kind, part and
    // row) keeps that click's key; any other click first settles it. Nothing when it could not
    // be settled (the person was told).
    std::optional<Stock::Operacion> operacionPara(Pendiente::Tipo tipo, int id, int fila);
    void listar(const QStringList &celdas, qint64 stock);
    void quitarDevuelta(int fila);
    void vaciarDevueltas();
    void sumarAlTotal(double importe);
    void elegirEnStock(int fila, const QString &id);
    void vaciar();
    void avisarBorrados(const QStringList &nombres, bool devolviendo);

    ListaArticulos *m_lista;
    Grilla *m_stock;
    Grilla *m_elegidos;
    QLineEdit *m_total;
    QList<int> m_anchos;
    QWidget *m_pantalla;
    // This screen's pending sale or repair, as the stock journal names it.
    QString m_documento;
    QString m_tipoDocumento;
    std::optional<Pendiente> m_pendiente;
};

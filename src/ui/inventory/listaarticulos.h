#pragma once

#include "ui/common/filaspaginadas.h"

#include <QObject>
#include <QStringList>

#include <span>

class Grilla;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QWidget;

// The stock list that the catalogue, the repair completion screen and the counter sale show:
// the spare parts whose chosen field begins with the typed text, ordered by that field, with
// the search controls that drive it. Each screen makes its own controls where its form puts
// them and hands them over; this unit fills the grid and tells the screen when the person
// changed the search, so the screen rebuilds its list its own way (the catalogue also clears its
// fields).
//
// The list follows every keystroke over the shop's whole catalogue. A search reads the first
// screen of parts with their cells and, when there are more, the keys of all of them; the grid
// reads the cells of the other rows a page at a time as it shows them (or as a screen reads
// them). So a keystroke costs about the same for twenty parts as for twenty thousand.
class ListaArticulos : public QObject {
    Q_OBJECT

public:
    // The grid's columns, the same on every screen; a screen whose grid has fewer columns
    // simply does not show the last ones.
    static constexpr int kColumnaCodigo = 0;
    static constexpr int kColumnaNombre = 1;
    static constexpr int kColumnaStock = 2;
    static constexpr int kColumnaPrecioCosto = 3;
    static constexpr int kColumnaPrecioVenta = 4;
    static constexpr int kColumnaId = 5;
    static constexpr int kColumnaStockMinimo = 6;
    static constexpr int kColumnas = 7;

    // The fields offered in the search box's list; the first one is the box's starting text.
    static QStringList camposDeBusqueda();

    // The search controls, made on the form with its font and named as every form that lists
    // parts names them: "Buscar por:" (Label7), the field box (Combo1) on its first field,
    // "Ingrese" (Label9) followed by that field (Label8), and the search text (buscar1). The
    // form places them with its own table.
    static void crearBusqueda(QWidget *formulario, const QFont &fuente, QLabel *&Label7,
                              QComboBox *&Combo1, QLabel *&Label9, QLabel *&Label8,
                              QLineEdit *&buscar1);

    // The list's grid (Grid1), one column per width in twips, under its column titles, which
    // are spaced to those widths.
    static Grilla *crearGrilla(QWidget *formulario, const QFont &fuente, QLabel *titulos,
                               std::span<const int> anchos);

    // campo: the search field box; texto: the search text box; campoElegido: the label after
    // "Ingrese" that repeats the picked field. anchos: the grid's column widths in twips, set
    // at every refill.
    ListaArticulos(Grilla *grilla, QComboBox *campo, QLineEdit *texto, QLabel *campoElegido,
                   std::span<const int> anchos, QObject *padre);

    // Refills the grid from the database with the field and the text the boxes show. A field
    // the list does not know lists nothing. False when the server refused the search (the
    // person was told) and the grid stays empty.
    bool llenar();

    // A row's part as an action reads it: read now if the grid has not shown it yet.
    using Fila = FilasPaginadas::Fila;
    Fila leerFila(int fila);

signals:
    // The person typed in the search text or picked a field from the list. When a field was
    // picked, the label after "Ingrese" takes its name after the screen has handled this.
    void busquedaCambiada();

private:
    void campoElegidoDeLaLista();
    void vaciar();

    Grilla *m_grilla;
    QComboBox *m_campo;
    QLineEdit *m_texto;
    QLabel *m_campoElegido;
    QList<int> m_anchos;
};

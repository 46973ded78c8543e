#pragma once

#include "ui/common/filaspaginadas.h"

// The rows of the order list, read a page at a time as the grid shows them (FilasPaginadas):
// a search gives the keys of every matching order at once, and the thirty cells of an order
// are read and turned into text only when the grid paints its row or an action reads it. So a
// keystroke costs the keys of the shop's whole history, not the text of every one of its
// orders.
class FilasOrdenes : public FilasPaginadas {
public:
    static constexpr int kColumnas = 30;

    // The grid's columns that the order actions read back. The cells hold the stored values
    // as text: dates as dd/mm/yyyy, numbers in plain decimal form.
    static constexpr int kColumnaNorden = 0;
    static constexpr int kColumnaFechaRecepcion = 1;
    static constexpr int kColumnaApellido = 2;
    static constexpr int kColumnaDomicilio = 3;
    static constexpr int kColumnaNMaquina = 4;
    static constexpr int kColumnaMarca = 5;
    static constexpr int kColumnaReparacion = 6;
    static constexpr int kColumnaPrecio = 7;
    static constexpr int kColumnaPrioridad = 9;
    static constexpr int kColumnaId = 10;
    static constexpr int kColumnaLocalidad = 11;
    static constexpr int kColumnaTelefono = 12;
    static constexpr int kColumnaTipoMaquina = 13;
    static constexpr int kColumnaNSuplemento = 14;
    static constexpr int kColumnaFechaEntrega = 15;
    static constexpr int kColumnaPrimerAccesorio = 17; // tapa; the other eleven follow
    static constexpr int kColumnaObservaciones = 29;

    FilasOrdenes();
};

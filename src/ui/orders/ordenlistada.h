#pragma once

#include <QString>

#include <array>

class Grilla;

// A stored work order as a row of the order list holds it: what the editor shows when the
// row is double-clicked (the mirror of TicketOrden, which is what the editor prints).
struct OrdenListada {
    QString id; // the key; "Guardar" updates the row with this key
    QString norden;
    QString apellido;
    QString telefono;
    QString domicilio;
    QString localidad;
    QString marca;
    QString nMaquina;
    QString tipoMaquina;
    QString nSuplemento;
    QString reparacion;
    QString observaciones;
    QString fechaRecepcion; // dd/mm/yyyy, or empty
    QString fechaEntrega;   // dd/mm/yyyy, or empty
    QString precio;
    QString prioridad;
    // tapa, base, brazo, bobina, mueble, disco, lampara, reostato, prensatela, carretelillos,
    // funda and chapa: 0 not ticked, 1 ticked, 2 greyed.
    std::array<int, 12> accesorios{};

    // The order of a row of the order list, read from its cells.
    static OrdenListada deFila(const Grilla &grilla, int fila);
};

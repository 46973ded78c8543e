#pragma once

#include <QString>

#include <array>

// A stored work order as the order list shows it: what the editor shows when its row is
// double-clicked (the mirror of TicketOrden, which is what the editor prints), and what the
// repair completion screen takes from the row whose order it finishes.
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

    // What the person is told when the order with this number was deleted from another
    // screen or workstation since it was listed.
    static QString textoBorrada(const QString &norden);
};

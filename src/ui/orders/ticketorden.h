#pragma once

#include <QString>

// The work order's ticket: two copies of the order on the shop's pre-printed forms, the
// second with a stub (name, machine number, address and the order number once more) that
// the customer takes home. Made only from what the editor shows, so an order can be printed
// before it is saved; each field lands on a fixed line and column of the form. On plain paper
// the same documents carry their labels and the shop's heading instead.
struct TicketOrden {
    QString orden;    // the caption of the number, "N°: 42"
    QString apellido; // customer's name
    QString telefono;
    QString domicilio;
    QString localidad;
    QString marca;    // brand and model
    QString nMaquina; // machine number
    QString tipoMaquina;
    QString nSuplemento; // printed even when the editor hides it
    QString reparacion;  // service to perform
    QString observaciones;
    QString dia, mes, anio;    // date received, as the boxes show it
    QString diae, mese, anioe; // promised date
    QString precio;            // as typed, words included

    // Sends both documents to the shared printer. When the printer refuses one, the error
    // has been shown and false is returned; the second document is then not printed.
    bool imprimir() const;
};

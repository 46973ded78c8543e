#pragma once

#include <QDate>
#include <QString>

// The day's cash summary, "Caja Diaria": the spare parts sold over the counter on one day with
// their total, then the repairs finished that day and already delivered, with the totals of
// their parts and their labour. It is only printed, never shown or stored; on plain paper with
// the shop's heading and labelled columns.
struct CajaDiaria {
    QDate fecha;            // the day whose sales and repairs are listed
    QString dia, mes, anio; // the day as its boxes show it, for the heading

    // Reads the whole day first and then prints it as one document, so a query the server
    // refuses leaves no half-printed page. False when a query or the printer failed; the
    // error has been shown.
    bool imprimir() const;
};

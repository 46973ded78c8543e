#pragma once

#include <QList>
#include <QString>

// The repair receipt: the order, its promised date, the parts used with their prices, the parts
// total and the labour. Made from what the repair completion screen shows, texts as typed; on
// plain paper with the shop's heading and its lines.
struct ReciboServicio {
    struct Repuesto {
        QString codigo;
        QString nombre;
        QString precio;
    };

    QString titulo;            // "Registro  de Servicio Técnico"
    QString orden;             // the caption with the number, "Orden N°42"
    QString diae, mese, anioe; // promised date, as the boxes show it
    QList<Repuesto> repuestos;
    QString total;    // the parts total, as typed
    QString manoObra; // the labour, as typed

    // Sends the receipt to the shared printer. When the printer refuses it, the error has
    // been shown and false is returned.
    bool imprimir() const;
};

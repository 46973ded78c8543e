#pragma once

#include "ui/common/grilla.h"

#include <QHash>
#include <QString>
#include <QVector>

// The rows of the order list. A search gives the keys of every matching order at once; the
// thirty cells of an order are read and turned into text only when the grid paints its row
// or an action reads it, a page of orders at a time. So a keystroke costs the keys of the
// shop's whole history, not the text of every one of its orders.
//
// Rows keep the order of the keys. An order deleted from another workstation after the
// search shows empty cells but for its key.
class FilasOrdenes : public Grilla::Fuente {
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

    explicit FilasOrdenes(QVector<int> ids);
    ~FilasOrdenes() override;

    int filas() const override;
    QString texto(int fila, int columna) override;

    // Reads the page holding the row, if it was not read yet. A refused statement is shown
    // at once: the caller is handling an event, not painting. False when it was refused.
    bool cargar(int fila);

private:
    struct Pagina {
        QVector<QString> celdas; // kColumnas per row
        quint64 uso = 0;
    };

    const Pagina *pagina(int fila);
    bool leerPagina(int numero, bool informarAhora);
    void olvidarPaginasViejas();

    QVector<int> m_ids;
    QHash<int, Pagina> m_paginas;
    quint64 m_usos = 0;
    // A page that could not be read while painting is not asked for again: the error was
    // shown once, and the next search starts over.
    bool m_fallo = false;
};

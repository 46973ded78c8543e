#pragma once

#include "ui/common/grilla.h"

#include <QHash>
#include <QMetaType>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <span>

// The rows of a list that follows a search over a whole table (the order list, the stock list).
// A search gives the keys of every matching row at once; the cells of a row are read and turned
// into text only when the grid paints it or an action reads it, a page of rows at a time, and
// only the pages seen lately are kept. So a keystroke costs the keys of the whole table, not the
// text of every one of its rows.
//
// Rows keep the order of the keys. A row deleted from another workstation after the search shows
// empty cells but for its key.
class FilasPaginadas : public Grilla::Fuente {
public:
    // A stored value as its cell shows it; never called for NULL, whose cell is the empty text.
    // tipo: the column's type as the result declares it, which tells a DECIMAL read as exact
    // digits (its value comes as text) from a text column.
    using FormatoCelda = QString (*)(const QVariant &valor, QMetaType tipo);

    // The statement that reads the rows of these keys whole, in any order, prepared.
    using LecturaPorClaves = QSqlQuery (*)(std::span<const int> claves);

    // Where a list's rows come from and how they show.
    struct Origen {
        std::span<const QString> columnas; // the stored column of each of the grid's columns
        int columnaClave;                  // the grid's column holding the key, the stored "id"
        FormatoCelda formato;
        LecturaPorClaves pagina;
    };

    // A statement of a search, prepared only when it is run.
    using Sentencia = std::function<QSqlQuery()>;

    // A screen shows about twenty-five rows; a page covers a couple of screens of scrolling.
    static constexpr int kFilasPorPagina = 64;

    explicit FilasPaginadas(const Origen &origen);

    // Runs a search and takes the rows it found, with their first page read: where a refused
    // statement can be shown, as the person is typing, not the grid painting. claves: the key of
    // every row found, in the list's order. primeraPagina, when given: the first kFilasPorPagina
    // rows whole, in the same order; then the keys are asked for only when it comes back full.
    // False when the server refused (the person was told); the rows are then of no use.
    bool buscar(const Sentencia &claves, const Sentencia &primeraPagina = {});

    int filas() const override;
    QString texto(int fila, int columna) override;

    // A row as an action reads it.
    enum class Fila {
        Leida,
        Borrada,   // deleted since the search, or outside the list: the row shows only its key
        Rechazada, // the server refused to read it; the person was told
    };

    // Reads the page holding the row now, if it was not read yet. A refused statement is shown
    // at once: the caller is handling an event, not painting.
    Fila leer(int fila);

    // The same for a caller that only needs the row's cells in hand: false when the statement
    // was refused. A row outside the list needs nothing.
    bool cargar(int fila);

private:
    struct Pagina {
        QVector<QString> celdas; // one row after another, every column of each
        quint64 uso = 0;
    };

    // The rows of a result in its order: their keys, and their cells one row after another.
    struct Leidas {
        QVector<int> claves;
        QVector<QString> celdas;
    };

    int columnas() const { return int(m_origen.columnas.size()); }
    const Pagina *pagina(int fila);
    bool leerPagina(int numero, bool informarAhora);
    Leidas leerResultado(QSqlQuery &q) const;
    void guardarPagina(int numero, const Leidas &leidas, bool soloCompleta);
    void olvidarPaginasViejas();

    Origen m_origen;
    QVector<int> m_ids;
    QHash<int, Pagina> m_paginas;
    quint64 m_usos = 0;
    // A page that could not be read while painting is not asked for again: the error was
    // shown once, and the next search starts over.
    bool m_fallo = false;
};

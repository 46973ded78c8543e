#pragma once

#include <QString>
#include <QVariant>

// One piece of a printed line: a tab to a character column, or a text. A value read from a
// database column becomes its printed text when the item is made.
struct ItemImpresion {
    enum class Tipo { Tab, Texto };

    // Moves to character column n (1 is the left margin); when the line is already past it,
    // to column n of the next line.
    static ItemImpresion tab(int columna);
    // Printed unchanged.
    static ItemImpresion texto(const QString &texto);
    // A column's value printed by its type: a number with one blank before it (where a minus
    // sign goes) and one after, "." as the decimal point (" 12 ", " 3.5 ", "-2 "); a text
    // unchanged; a date as year-month-day; SQL NULL as the word Null.
    static ItemImpresion valor(const QVariant &valorBase);

    // The printed form of valor() alone, for callers that build texts from values.
    static QString textoDeValor(const QVariant &valorBase);

    Tipo tipo = Tipo::Texto;
    int columna = 1;   // for Tab
    QString contenido; // for Texto

    bool operator==(const ItemImpresion &) const = default;
};

#pragma once

#include <QList>

// The stock of the spare parts as the repair completion and the counter sale change it, one
// unit at a time. Every change takes or adds one against the value stored at that moment, never
// against a value a screen showed: a screen opened long ago, or a second workstation selling
// the same part, cannot make units appear or vanish.
namespace Stock {

enum class Resultado {
    Hecho,
    // The part was deleted from another screen or workstation; nothing changed.
    NoExiste,
    // The server refused, or the connection is gone: reported through the data layer's
    // informer, and nothing changed.
    Rechazado,
};

struct Toma {
    Resultado resultado = Resultado::Rechazado;
    // What is stored once the unit was taken (when Hecho): what the person sees in the list
    // right after, whoever else took units before.
    qint64 stock = 0;
};

// Takes one unit of the part out (stock - 1) and reads back the stored stock, together. The
// stock may go below 0: a part sold before it was counted in.
Toma tomarUnidad(int id);

// Puts one unit of the part back (stock + 1).
Resultado devolverUnidad(int id);

// Puts one unit back for each entry of ids (a part taken twice is there twice) in one
// transaction: all go back, or none. A part deleted meanwhile has nowhere to go back to: it is
// skipped and added to borrados (once per unit). Rechazado when anything else failed; then no
// unit went back.
Resultado devolverUnidades(const QList<int> &ids, QList<int> *borrados = nullptr);

} // namespace Stock

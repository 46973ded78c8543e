#pragma once

#include "data/stock.h"

#include <QList>
#include <QString>

class QWidget;

// Units left taken by a sale or a repair screen that ended without finishing (the program
// killed, the computer switched off): they go back to stock at the next start of the same
// workstation, and the person is told once.
namespace Recuperacion {

// At start, before the menu is used: puts the units back (Stock::recuperarInterrumpidos), writes
// each document's units to the log and, when any came back, tells the person which.
void alIniciar(QWidget *menu);

// What the person is told: how many units of which parts went back, in the order first taken.
QString texto(const QList<Stock::DocumentoRecuperado> &documentos);

} // namespace Recuperacion

#pragma once

#include <QString>

struct OrdenListada;
class QWidget;

// What the order list does with the order of a row. Each action works with the row's cells,
// not with a fresh read of the order; the list rebuilds itself afterwards where the action
// says so.
namespace AccionesOrden {

// Asks "Desea borrar la Orden de Tranajo?" and deletes the order on Yes, leaving its key in
// idactual. True when the list must be rebuilt: after either answer, also when the order had
// already been deleted elsewhere (the person is told), but not after a refused statement (its
// error was shown).
bool borrar(const QString &id, const QString &norden, QWidget *padre);

// The order and its repair records become "Entregada", together or not at all. True when the
// list must be rebuilt: both were stored, or the order had already been deleted elsewhere and
// nothing was written (the person is told).
bool entregar(const QString &id, const QString &norden, QWidget *padre);

// Opens the work order editor with the order, and makes its "Guardar" update that order.
void abrirEnEditor(const OrdenListada &orden);

// Opens the repair completion screen for the order. A screen already open for another order
// keeps its picked parts and takes this order's key, number and promised date.
void terminar(const OrdenListada &orden);

// Tells that the order with this number was deleted from another screen or workstation since
// it was listed.
void avisarOrdenBorrada(const QString &norden, QWidget *padre);

} // namespace AccionesOrden

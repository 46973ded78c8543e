#pragma once

#include <QString>

class Grilla;
class QWidget;

// What the order list does with the order of a row. Each action reads the row's cells, not
// the database; the list rebuilds itself afterwards where the action says so.
namespace AccionesOrden {

// Asks "Desea borrar la Orden de Tranajo?" and deletes the order on Yes, leaving its key in
// idactual. True when the list must be rebuilt: after either answer, but not after a refused
// statement (its error was shown).
bool borrar(const QString &id, QWidget *padre);

// The order and its repair records become "Entregada", together or not at all. True when both
// were stored.
bool entregar(const QString &id, const QString &norden);

// Opens the work order editor with the order of the row, and makes its "Guardar" update that
// order.
void abrirEnEditor(const Grilla &grilla, int fila);

} // namespace AccionesOrden

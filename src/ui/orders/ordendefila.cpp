/*
 * Builds an OrdenListada from one row of the order grid. Each text field takes its column's cell
 * as it is, and the accessory flags come from consecutive columns starting at
 * kColumnaPrimerAccesorio, where any cell other than 1 or 2 becomes 0.
 */
#include "ui/orders/ordendefila.h"

#include "ui/common/grilla.h"
#include "ui/orders/filasordenes.h"

namespace {

// A stored accessory flag: 1 ticked, 2 greyed; anything else (0, or a cell that is not a
// whole number) not ticked.
int accesorio(const QString &celda)
{
    bool esNumero = false;
    // Blanks are trimmed first, so " 2 " reads as 2, while "1.5" or an empty cell leaves esNumero
    // false and yields 0.
    const int valor = celda.trimmed().toInt(&esNumero);
    return esNumero && (valor == 1 || valor == 2) ? valor : 0;
}

} // namespace

OrdenListada ordenDeFila(const Grilla &grilla, int fila)
{
    using F = FilasOrdenes;
    const auto celda = [&grilla, fila](int columna) { return grilla.texto(fila, columna); };
    OrdenListada o;
    o.id = celda(F::kColumnaId);
    o.norden = celda(F::kColumnaNorden);
    o.apellido = celda(F::kColumnaApellido);
    o.telefono = celda(F::kColumnaTelefono);
    o.domicilio = celda(F::kColumnaDomicilio);
    o.localidad = celda(F::kColumnaLocalidad);
    o.marca = celda(F::kColumnaMarca);
    o.nMaquina = celda(F::kColumnaNMaquina);
    o.tipoMaquina = celda(F::kColumnaTipoMaquina);
    o.nSuplemento = celda(F::kColumnaNSuplemento);
    o.reparacion = celda(F::kColumnaReparacion);
    o.observaciones = celda(F::kColumnaObservaciones);
    o.fechaRecepcion = celda(F::kColumnaFechaRecepcion);
    o.fechaEntrega = celda(F::kColumnaFechaEntrega);
    o.precio = celda(F::kColumnaPrecio);
    o.prioridad = celda(F::kColumnaPrioridad);
    // The array's 12 slots set how many accessory columns are read: slot i comes from column
    // kColumnaPrimerAccesorio + i.
    for (int i = 0; i < int(o.accesorios.size()); ++i)
        o.accesorios[i] = accesorio(celda(F::kColumnaPrimerAccesorio + i));
    return o;
}

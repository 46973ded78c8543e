#include "ui/shell/etiquetascampos.h"

#include "ui/inventory/articulos.h"
#include "ui/orders/buscar.h"
#include "ui/orders/nuevaorden.h"
#include "ui/sales/ventas.h"
#include "ui/service/serviciot.h"
#include "ui/users/usuarios.h"

void registrarEtiquetasDeCampos()
{
    // An error from a screen that shows no field of that column's name takes the label of the
    // first one registered: the order's price before the repair's, the user's name before the
    // part's.
    Nuevaorden::registrarEtiquetas();
    Buscar::registrarEtiquetas();
    Usuarios::registrarEtiquetas();
    Articulos::registrarEtiquetas();
    Serviciot::registrarEtiquetas();
    Ventas::registrarEtiquetas();
}

#pragma once

class QWidget;

// The main menu's commands that ask for a login first, with the access rules of each group.
// Only the group "Admin", letter case included, gets more than the others; every other group
// and a cancelled login are treated alike.
namespace ComandosProtegidos {

// "Buscar Orden de Trabajo": the login; every outcome reaches the order list, whose
// "Borrar Orden" button follows muestraBorrarOrden(), also on a list that is already open.
void buscarOrdenDeTrabajo(QWidget *menu);

// Whether the order list shows "Borrar Orden" after the last login: only for "Admin".
bool muestraBorrarOrden();

// "Stock de Repuestos": login; the parts catalogue only for "Admin".
void stockDeRepuestos(QWidget *menu);

// "Administración de Usuarios": login; the user screen only for "Admin".
void administracionDeUsuarios(QWidget *menu);

} // namespace ComandosProtegidos

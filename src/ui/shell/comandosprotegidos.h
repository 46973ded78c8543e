#pragma once

class QWidget;

// The main menu's commands that ask for a login first, with the access rules of each group.
namespace ComandosProtegidos {

// "Buscar Orden de Trabajo": login, then the order list; "Borrar Orden" only for "Admin".
void buscarOrdenDeTrabajo(QWidget *menu);

// "Stock de Repuestos": login; the parts catalogue only for "Admin".
void stockDeRepuestos(QWidget *menu);

// "Administración de Usuarios": login; the user screen only for "Admin".
void administracionDeUsuarios(QWidget *menu);

} // namespace ComandosProtegidos

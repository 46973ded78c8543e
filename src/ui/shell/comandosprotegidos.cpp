#include "ui/shell/comandosprotegidos.h"

#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/inventory/articulos.h"
#include "ui/orders/buscar.h"
#include "ui/shell/actualizacion.h"
#include "ui/shell/login.h"
#include "ui/users/usuarios.h"

namespace ComandosProtegidos {
namespace {

// Shows the login and waits for it. However the window closes, Login::grupo then holds the
// group to apply.
void pedirLogin(QWidget *menu)
{
    Login dlg(menu);
    // An Admin who logs in is offered, once per start, the upgrade of a database left by the
    // shop's old program.
    if (dlg.exec() == QDialog::Accepted && Login::grupo == QStringLiteral("Admin"))
        Actualizacion::ofrecer(menu);
}

bool esAdministrador()
{
    return Login::grupo == QStringLiteral("Admin");
}

void negarAcceso(QWidget *menu)
{
    Mensajes::informacion(QStringLiteral("No esta autorizado para entrar a este sector"),
                          Mensajes::kTituloPrograma, Mensajes::Icono::Ninguno, menu);
}

} // namespace

void buscarOrdenDeTrabajo(QWidget *menu)
{
    pedirLogin(menu);
    // Everybody reaches the list, even after a cancelled login; only deleting depends on the
    // group.
    auto *lista = Pantallas::abrir<Buscar>();
    lista->mostrarBorrarOrden(muestraBorrarOrden());
    Pantallas::mostrar(lista);
    lista->buscar();
}

bool muestraBorrarOrden()
{
    return esAdministrador();
}

void stockDeRepuestos(QWidget *menu)
{
    pedirLogin(menu);
    if (!esAdministrador()) {
        negarAcceso(menu);
        return;
    }
    // Opening fills the list; the menu refreshes it once more when the screen is shown.
    auto *articulos = Pantallas::abrir<Articulos>();
    Pantallas::mostrar(articulos);
    articulos->actualizar();
}

void administracionDeUsuarios(QWidget *menu)
{
    pedirLogin(menu);
    if (!esAdministrador()) {
        negarAcceso(menu);
        return;
    }
    auto *usuarios = Pantallas::abrir<Usuarios>();
    Pantallas::mostrar(usuarios);
    usuarios->actualizar();
}

} // namespace ComandosProtegidos

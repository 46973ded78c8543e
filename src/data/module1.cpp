#include "data/module1.h"

#include "ui/common/mensajes.h"

namespace Module1 {
namespace {
AjustesBaseDatos &parametrosActuales()
{
    static AjustesBaseDatos p;
    return p;
}
} // namespace

Class1 &conexion()
{
    static Class1 instancia;
    return instancia;
}

void configurar(const AjustesBaseDatos &nuevos)
{
    parametrosActuales() = nuevos;
}

const AjustesBaseDatos &parametros()
{
    return parametrosActuales();
}

bool abrir_conexion()
{
    if (conexion().Conectar())
        return true;
    Mensajes::error(conexion().ultimoNumeroError(),
                    QStringLiteral("No se pudo abrir la base de datos.\n") +
                        conexion().ultimoError());
    return false;
}

} // namespace Module1

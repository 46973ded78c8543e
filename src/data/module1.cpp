/*
 * Holds the data layer's program-wide state. Module1 keeps the shared Class1, and a separate
 * function-local Estado keeps the connection settings, the private server pointer and the
 * installed informer. informar and avisar send messages to the informer, or to qWarning when none
 * is set. abrir_conexion makes the first connection at start-up.
 */
#include "data/module1.h"

#include <QtGlobal>

namespace Module1 {
namespace {

struct Estado {
    AjustesBaseDatos parametros;
    ServidorPrivado *servidor = nullptr;
    Informador informador;
};

Estado &estado()
{
    static Estado e;
    return e;
}

} // namespace

Class1 &conexion()
{
    static Class1 instancia;
    return instancia;
}

void configurar(const AjustesBaseDatos &nuevos, ServidorPrivado *servidor)
{
    estado().parametros = nuevos;
    estado().servidor = servidor;
}

const AjustesBaseDatos &parametros()
{
    return estado().parametros;
}

ServidorPrivado *servidor()
{
    return estado().servidor;
}

void instalarInformador(Informador informador)
{
    estado().informador = std::move(informador);
}

void informar(const ErrorBaseDatos &error)
{
    // The connection is marked lost before the informer runs, so the next db() reconnects whatever
    // the informer does.
    if (error.conexionPerdida)
        conexion().marcarPerdida();
    if (estado().informador.error)
        estado().informador.error(error);
    else
        qWarning("Error %d: %s", error.numero, qPrintable(error.texto));
}

void avisar(const QString &aviso)
{
    if (estado().informador.aviso)
        estado().informador.aviso(aviso);
    else
        qWarning("%s", qPrintable(aviso));
}

bool abrir_conexion()
{
    if (conexion().Conectar())
        return true;
    ErrorBaseDatos e = conexion().ultimoErrorBaseDatos();
    e.contexto = QStringLiteral("No se pudo abrir la base de datos.");
    // The program ends after this message; nothing is to be opened again.
    e.conexionPerdida = false;
    // ultimoErrorBaseDatos() says the connection is lost; clearing that flag just above keeps
    // informar() from marking it for a reconnection.
    informar(e);
    return false;
}

} // namespace Module1

#include "data/errorbasedatos.h"

namespace {

// Client errors that mean the server is gone: can't connect through the socket or to the
// host, server has gone away, lost connection, lost connection at the handshake.
bool esConexionPerdida(int numero)
{
    return numero == 2002 || numero == 2003 || numero == 2006 || numero == 2013 ||
           numero == 2055;
}

} // namespace

ErrorBaseDatos ErrorBaseDatos::de(const QSqlError &error)
{
    ErrorBaseDatos e;
    e.numero = error.nativeErrorCode().toInt();
    e.texto = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    e.conexionPerdida =
        esConexionPerdida(e.numero) || error.type() == QSqlError::ConnectionError;
    return e;
}

/*
 * Builds the message shown when a listed order has since been deleted.
 */
#include "data/ordenlistada.h"

QString OrdenListada::textoBorrada(const QString &norden)
{
    return QStringLiteral("La orden N° %1 ya no existe; fue borrada desde otra pantalla o "
                          "computadora.")
        .arg(norden);
}

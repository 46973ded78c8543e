/*
 * Registers the built-in resources on the first call only; later calls do nothing.
 */
#include "recursos.h"

#include <QtGlobal>

void inicializarRecursos()
{
    static const bool hecho = [] {
        Q_INIT_RESOURCE(nodrel);
        return true;
    }();
    Q_UNUSED(hecho);
}

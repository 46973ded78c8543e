/*
 * Holds one shared instance; avisar emits its ordenesCambiadas signal.
 */
#include "data/cambiosordenes.h"

CambiosOrdenes &CambiosOrdenes::instancia()
{
    static CambiosOrdenes cambios;
    return cambios;
}

void CambiosOrdenes::avisar()
{
    emit instancia().ordenesCambiadas();
}

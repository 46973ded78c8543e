#include "data/instanciaunica.h"

#include <QDir>

InstanciaUnica::InstanciaUnica(const QString &carpeta)
    : m_bloqueo((QDir().mkpath(carpeta), carpeta + QStringLiteral("/nodrel.lock")))
{
    // A lock left by a crashed program is taken over (QLockFile checks the pid); never by age.
    m_bloqueo.setStaleLockTime(0);
}

bool InstanciaUnica::tomar()
{
    return m_bloqueo.tryLock(0);
}

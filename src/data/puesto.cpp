/*
 * Names this copy of the program by the computer's host name and the effective user's account,
 * joined as host/account.
 */
#include "data/puesto.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace Puesto {

QString cuenta()
{
    const passwd *pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

QString equipo()
{
    return QSysInfo::machineHostName();
}

QString identidad()
{
    return equipo() + u'/' + cuenta();
}

} // namespace Puesto

#pragma once

#include <QString>

// Where the program finds the shop's scripts (backup, restore, database upgrade). Installed,
// they sit in share/nodrel/scripts beside the program's bin folder; a program run from its
// build folder uses the scripts of the source tree it was built from.
namespace Rutas {

// The full path of one of the shop's scripts ("backup.sh"), or empty when it is nowhere.
QString script(const QString &nombre);

// The same for a program whose executable lives in carpetaPrograma.
QString script(const QString &nombre, const QString &carpetaPrograma);

} // namespace Rutas

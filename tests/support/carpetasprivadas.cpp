#include "carpetasprivadas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

void usarCarpetasPrivadas()
{
    static QTemporaryDir casa(QDir::tempPath() + QStringLiteral("/nodrel-casa-XXXXXX"));
    if (!casa.isValid())
        qFatal("No se pudo crear la carpeta temporal: %s", qPrintable(casa.errorString()));
    // Where each folder would be under the home folder, so that a program that only reads HOME
    // finds the same place.
    constexpr struct {
        const char *variable;
        const char *carpeta;
    } kCarpetas[] = {
        {"HOME", ""},
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_STATE_HOME", "/.local/state"},
        {"XDG_CACHE_HOME", "/.cache"},
    };
    for (const auto &c : kCarpetas) {
        const QString ruta = casa.path() + QLatin1String(c.carpeta);
        if (!QDir().mkpath(ruta))
            qFatal("No se pudo crear %s", qPrintable(ruta));
        qputenv(c.variable, QFile::encodeName(ruta));
    }
    // Qt wants the runtime folder the account's alone, and warns without one.
    const QString ejecucion = casa.path() + QStringLiteral("/ejecucion");
    if (!QDir().mkpath(ejecucion) ||
        !QFile::setPermissions(ejecucion, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qFatal("No se pudo crear %s", qPrintable(ejecucion));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ejecucion));
}

#include "data/rutas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The build system gives NODREL_SCRIPTS_INSTALADOS, the installed scripts folder relative to the
// installed program, so an installation moved as a whole, or made under another prefix, still
// finds its scripts.

QString Rutas::script(const QString &nombre)
{
    return script(nombre, QCoreApplication::applicationDirPath());
}

QString Rutas::script(const QString &nombre, const QString &carpetaPrograma)
{
    // The installed copy first: a source tree left on the shop's computer must not take the
    // place of the scripts that came with the installed program.
    const QStringList carpetas = {
        QDir(carpetaPrograma).filePath(QStringLiteral(NODREL_SCRIPTS_INSTALADOS)),
        QStringLiteral(NODREL_SOURCE_DIR "/scripts"),
    };
    for (const QString &carpeta : carpetas) {
        const QString ruta = QDir::cleanPath(carpeta + u'/' + nombre);
        if (QFileInfo(ruta).isFile())
            return ruta;
    }
    return {};
}

/*
 * Loads Qt's Spanish qtbase catalogue from Qt's translations directory once per process, after an
 * application exists; a failed load is never retried and leaves Qt's texts untranslated.
 */
#include "ui/common/traducciones.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void instalarTraduccionesDeQt()
{
    static bool intentado = false;
    if (intentado || !QCoreApplication::instance())
        return;
    intentado = true;
    auto *traductor = new QTranslator(QCoreApplication::instance());
    if (traductor->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traductor);
    else
        delete traductor;
}

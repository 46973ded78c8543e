/*
 * Finds the per-user settings file and the data folder, and reads the settings into an Ajustes
 * that starts from the structs' defaults, each key overriding one field only when present. Whether
 * the file is new is decided before anything touches it: a new file is first created empty with
 * owner-only permissions, then read like any other (so every value is a default), and afterwards
 * every default is written into it so the shop sees what can be changed.
 */
#include "data/ajustes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString Ajustes::rutaArchivo()
{
    // An empty variable counts as unset, so the standard configuration folder is used.
    const QByteArray otro = qgetenv("NODREL_SETTINGS");
    if (!otro.isEmpty())
        return QString::fromLocal8Bit(otro);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/nodrel/nodrel.ini");
}

QString Ajustes::carpetaDatos()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/nodrel");
}

Ajustes Ajustes::cargar()
{
    const QString ruta = rutaArchivo();
    // Must be read before the file is created below, since both later branches depend on it.
    const bool nuevo = !QFileInfo::exists(ruta);
    Ajustes a;
    // Defaults that depend on the system's folders are filled in before reading, so a missing key
    // falls back to them.
    a.copia.carpeta = carpetaDatos() + QStringLiteral("/copias");
    a.impresion.carpetaPdf =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Nodrel";

    if (nuevo) {
        // The file may hold the connection password: readable by its owner only from the start.
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile archivo(ruta);
        archivo.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner);
    }
    QSettings s(ruta, QSettings::IniFormat);
    s.beginGroup("database");
    // Only the exact word "server" picks a shared server; a missing, misspelled or differently
    // cased value gives the private one.
    a.baseDatos.modo = s.value("mode", "private").toString() == "server"
                           ? AjustesBaseDatos::Modo::Servidor
                           : AjustesBaseDatos::Modo::Privado;
    a.baseDatos.host = s.value("host", a.baseDatos.host).toString();
    a.baseDatos.puerto = s.value("port", a.baseDatos.puerto).toInt();
    a.baseDatos.socket = s.value("socket", a.baseDatos.socket).toString();
    a.baseDatos.usuario = s.value("user", a.baseDatos.usuario).toString();
    a.baseDatos.clave = s.value("password", a.baseDatos.clave).toString();
    a.baseDatos.base = s.value("database", a.baseDatos.base).toString();
    s.endGroup();
    s.beginGroup("printing");
    a.impresion.siemprePdf = s.value("pdf", a.impresion.siemprePdf).toBool();
    a.impresion.carpetaPdf = s.value("pdf_folder", a.impresion.carpetaPdf).toString();
    a.impresion.vistaPrevia = s.value("preview", a.impresion.vistaPrevia).toBool();
    // Trimmed and lowercased first, so " Blanco " also selects plain paper; any other value keeps
    // pre-printed forms.
    a.impresion.papel = s.value("papel", "preimpreso").toString().trimmed().toLower() == "blanco"
                            ? AjustesImpresion::Papel::Blanco
                            : AjustesImpresion::Papel::Preimpreso;
    s.endGroup();
    s.beginGroup("backup");
    a.copia.comando = s.value("command", a.copia.comando).toString();
    a.copia.carpeta = s.value("folder", a.copia.carpeta).toString();
    a.copia.carpetaSecundaria = s.value("second_folder", a.copia.carpetaSecundaria).toString();
    s.endGroup();
    s.beginGroup("shop");
    a.taller.nombre = s.value("name", a.taller.nombre).toString();
    a.taller.direccion = s.value("address", a.taller.direccion).toString();
    a.taller.telefono = s.value("phone", a.taller.telefono).toString();
    s.endGroup();

    if (nuevo) {
        // Write the defaults so the shop can see what there is to change.
        s.beginGroup("database");
        // Written as the literal that reading maps back to Privado, so a new file reads the same
        // mode on the next start.
        s.setValue("mode", "private");
        s.setValue("host", a.baseDatos.host);
        s.setValue("port", a.baseDatos.puerto);
        s.setValue("socket", a.baseDatos.socket);
        s.setValue("user", a.baseDatos.usuario);
        s.setValue("password", a.baseDatos.clave);
        s.setValue("database", a.baseDatos.base);
        s.endGroup();
        s.beginGroup("printing");
        s.setValue("pdf", a.impresion.siemprePdf);
        s.setValue("pdf_folder", a.impresion.carpetaPdf);
        s.setValue("preview", a.impresion.vistaPrevia);
        s.setValue("papel", "preimpreso");
        s.endGroup();
        s.beginGroup("backup");
        s.setValue("command", a.copia.comando);
        s.setValue("folder", a.copia.carpeta);
        s.setValue("second_folder", a.copia.carpetaSecundaria);
        s.endGroup();
        s.beginGroup("shop");
        s.setValue("name", a.taller.nombre);
        s.setValue("address", a.taller.direccion);
        s.setValue("phone", a.taller.telefono);
        s.endGroup();
        s.sync();
        // Applied again after sync, so the file that now holds the written values ends up with
        // owner-only permissions.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    }
    return a;
}

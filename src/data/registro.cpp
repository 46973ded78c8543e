/*
 * Appends one line per event to the support log, creating the data folder owner-only when missing
 * and rotating the file to a single .1 copy once it passes a megabyte. archivo() gives the path,
 * set by usarArchivo() or defaulting under the data folder, and every text is masked by
 * ocultarSecretos() before it is written.
 */
#include "data/registro.h"

#include "data/ajustes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Registro {
namespace {

// One mebibyte; it is checked before each write, so the file can pass it by the last line written.
constexpr qint64 kTamanoMaximo = 1024 * 1024;

QString &archivoElegido()
{
    static QString ruta;
    return ruta;
}

// Aviso, and any value outside the enumeration, fall out of the switch to the AVISO label.
QString nombreTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Error:
        return QStringLiteral("ERROR");
    case Tipo::Servidor:
        return QStringLiteral("SERVIDOR");
    case Tipo::Copia:
        return QStringLiteral("COPIA");
    case Tipo::Actualizacion:
        return QStringLiteral("ACTUALIZACION");
    case Tipo::Aviso:
        break;
    }
    return QStringLiteral("AVISO");
}

// Only one earlier file is kept: the old .1 is removed first so the rename can take its name; a
// missing log has size 0 and stays as it is.
void rotarSiHaceFalta(const QString &ruta)
{
    if (QFileInfo(ruta).size() <= kTamanoMaximo)
        return;
    const QString anterior = ruta + QStringLiteral(".1");
    QFile::remove(anterior);
    QFile::rename(ruta, anterior);
}

} // namespace

QString archivo()
{
    if (!archivoElegido().isEmpty())
        return archivoElegido();
    return Ajustes::carpetaDatos() + QStringLiteral("/nodrel.log");
}

void usarArchivo(const QString &ruta)
{
    archivoElegido() = ruta;
}

QString ocultarSecretos(QString texto)
{
    // Argon2 and the server's own password hashes, and a password given as an option.
    static const QRegularExpression hash(QStringLiteral("\\$argon2[^\\s'\"`]*"));
    static const QRegularExpression hashServidor(QStringLiteral("\\*[0-9A-Fa-f]{40}"));
    static const QRegularExpression clave(
        QStringLiteral("((?:password|pwd|MYSQL_PWD)\\s*[=:]\\s*)\\S+"),
        QRegularExpression::CaseInsensitiveOption);
    texto.replace(hash, QStringLiteral("***"));
    texto.replace(hashServidor, QStringLiteral("***"));
    // The captured key and separator stay, so "pwd: secreto" becomes "pwd: ***"; only the value up
    // to the next whitespace goes.
    texto.replace(clave, QStringLiteral("\\1***"));
    return texto;
}

void escribir(Tipo tipo, const QString &pantalla, int numero, const QString &texto)
{
    const QString ruta = archivo();
    const QString carpeta = QFileInfo(ruta).absolutePath();
    // A failed mkpath drops the event without any report; the permissions are set only on a folder
    // made here, not on one that already existed.
    if (!QFileInfo::exists(carpeta)) {
        // The program's data folder, made here when nothing else made it yet: its owner's alone.
        if (!QDir().mkpath(carpeta))
            return;
        QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    rotarSiHaceFalta(ruta);
    QFile f(ruta);
    // Readable by its owner only, like the rest of the data folder.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                QFile::ReadOwner | QFile::WriteOwner))
        return;
    // The line is local time, type label, screen name in brackets ("-" when empty), the number
    // only when nonzero, then the masked text.
    QString linea = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    linea += u' ' + nombreTipo(tipo);
    linea += QStringLiteral(" [%1]").arg(pantalla.isEmpty() ? QStringLiteral("-") : pantalla);
    if (numero != 0)
        linea += QStringLiteral(" %1").arg(numero);
    // One event, one line.
    QString cuerpo = ocultarSecretos(texto);
    cuerpo.replace(u'\n', QStringLiteral(" | "));
    linea += u' ' + cuerpo + u'\n';
    f.write(linea.toUtf8());
}

} // namespace Registro

/*
 * Reads the built-in schema script and runs it. sentencias() turns the resource into separate
 * statements. crear() runs them all in a database it first creates and selects. crearPropias()
 * runs only the CREATE TABLE statements of chosen own tables on the connection's current database.
 * Both run on the connection given, not on the shared one.
 */
#include "data/esquema.h"

#include "recursos.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace Esquema {

QStringList sentencias()
{
    inicializarRecursos();
    QFile archivo(QStringLiteral(":/db/schema.sql"));
    archivo.open(QIODevice::ReadOnly);
    QString texto = QString::fromUtf8(archivo.readAll());
    // Each "--" comment is cut to the end of its line before splitting, so a ';' inside a comment
    // does not end a statement.
    texto.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    QStringList resultado;
    for (const QString &parte : texto.split(';')) {
        const QString sentencia = parte.trimmed();
        // Empty pieces, such as the one after the last ';', are dropped.
        if (!sentencia.isEmpty())
            resultado << sentencia;
    }
    return resultado;
}

QString crear(QSqlDatabase db, const QString &nombreBase)
{
    QSqlQuery q(db);
    // The name comes from the settings, not from the screens; quote it as an identifier.
    QString nombre = nombreBase;
    // Doubling each backtick keeps the name one identifier: a`b becomes `a``b`.
    nombre.replace('`', QStringLiteral("``"));
    if (!q.exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS `%1` CHARACTER SET utf8mb4 "
                               "COLLATE utf8mb4_general_ci")
                    .arg(nombre)) ||
        !q.exec(QStringLiteral("USE `%1`").arg(nombre)))
        return q.lastError().text();
    // Stops at the first statement refused; the ones already run are not undone here.
    for (const QString &sentencia : sentencias()) {
        if (!q.exec(sentencia))
            return q.lastError().text();
    }
    return {};
}

ErrorBaseDatos crearPropias(QSqlDatabase db, const QStringList &tablas)
{
    static const QRegularExpression kCreacion(QStringLiteral("^CREATE TABLE IF NOT EXISTS (\\w+)"));
    QSqlQuery q(db);
    for (const QString &sentencia : sentencias()) {
        // A statement that does not start with CREATE TABLE IF NOT EXISTS captures an empty name,
        // which neither list holds, so it is skipped.
        const QString tabla = kCreacion.match(sentencia).captured(1);
        if (!kTablasPropias.contains(tabla) || !tablas.contains(tabla))
            continue;
        if (!q.exec(sentencia))
            return ErrorBaseDatos::de(q.lastError());
    }
    return {};
}

} // namespace Esquema

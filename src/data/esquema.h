#pragma once

#include "data/errorbasedatos.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The six tables of the shop's database, and the tables Nodrel keeps beside them.
namespace Esquema {

inline const QStringList kTablas = {
    QStringLiteral("ordenes"), QStringLiteral("reparaciones"),   QStringLiteral("articulos"),
    QStringLiteral("ventas"),  QStringLiteral("ventaxarticulo"), QStringLiteral("usuarios")};

// Tables the shop's old program neither reads nor writes: a database that lacks one gets it
// at start, whoever made the database.
inline const QStringList kTablasPropias = {QStringLiteral("movimientos_stock"),
                                           QStringLiteral("documentos_stock")};

// The statements of db/schema.sql, as built into the program.
QStringList sentencias();

// Creates the database (when missing) and the tables that are missing. Returns an empty text
// on success, otherwise the server's refusal.
QString crear(QSqlDatabase db, const QString &nombreBase);

// Creates the named tables of kTablasPropias in the connection's database, as db/schema.sql
// makes them. An error with number 0 and no text on success.
ErrorBaseDatos crearPropias(QSqlDatabase db, const QStringList &tablas);

} // namespace Esquema

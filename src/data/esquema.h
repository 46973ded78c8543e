#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The six tables of the shop's database.
namespace Esquema {

inline const QStringList kTablas = {QStringLiteral("ordenes"),  QStringLiteral("reparaciones"),
                                    QStringLiteral("articulos"), QStringLiteral("ventas"),
                                    QStringLiteral("ventaxarticulo"), QStringLiteral("usuarios")};

// The statements of db/schema.sql, as built into the program.
QStringList sentencias();

// Creates the database (when missing) and the tables that are missing. Returns an empty text
// on success, otherwise the server's refusal.
QString crear(QSqlDatabase db, const QString &nombreBase);

} // namespace Esquema

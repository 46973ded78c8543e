#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// A believable shop to try Nodrel with and to take the README's pictures from: two years of
// work orders in every state with their repair records, a catalogue of spare parts (some below
// their minimum), counter sales with their lines, and users of the three groups. The same
// seed gives the same shop, dated back from the day given.
namespace DatosDemo {

// Every demonstration user logs in with this password.
inline const QString kClave = QStringLiteral("demo");

struct Resumen {
    int ordenes = 0;
    int reparaciones = 0;
    int articulos = 0;
    int ventas = 0;
    int lineas = 0;
    int usuarios = 0;
};

// Rows already in the six tables; -1 when they cannot be counted (error says why).
qint64 filas(QSqlDatabase db, QString *error);

// Empties the six tables. Empty text on success, otherwise the server's refusal.
QString vaciar(QSqlDatabase db);

// Fills the six tables, in one transaction, with a shop whose last day is hoy. The tables
// should be empty: rows already there stay and the new ones are added. Nothing on failure
// (error says why).
std::optional<Resumen> llenar(QSqlDatabase db, const QDate &hoy, QString *error);

} // namespace DatosDemo

#pragma once

#include <QSqlQuery>
#include <QString>

#include <span>

// The spare parts as the stock list searches and reads them. A search finds the parts whose
// column begins with a pattern, ordered by that column and then by key: the key keeps parts with
// the same value in one order from keystroke to keystroke, and the column's index holds it
// already, so it costs nothing. Every statement comes back prepared, its values bound; DECIMAL
// cells are read as the server's own digits ("12.50"), so prices stay exact.
//
// columna: one of the columns of articulos, named by the program, never typed text; patron: a
// LIKE pattern.
namespace Catalogo {

// The first `filas` parts of a search, whole: most searches the person narrows down end here.
QSqlQuery prepararPrimeros(const QString &columna, const QString &patron, int filas);

// The keys of every part of a search, which the column's index gives without reading the parts.
QSqlQuery prepararClaves(const QString &columna, const QString &patron);

// The parts of these keys, whole and in any order.
QSqlQuery prepararPorClaves(std::span<const int> claves);

} // namespace Catalogo

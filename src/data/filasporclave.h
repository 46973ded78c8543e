#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <span>

// Reading the rows of a list a page at a time, for a list that holds the keys of every row it
// found and reads their cells only as it shows them.

// How a statement is prepared on the shared connection: preparar, or prepararDecimalesExactos
// where the cells show the stored digits of a DECIMAL.
using Preparacion = QSqlQuery (*)(const QString &sql, const QVariantList &valores);

// The rows of these keys (the column "id") of the table, whole and in any order, with the keys
// bound. tabla: named by the program, never typed text; claves: at least one.
QSqlQuery prepararFilasPorClave(const QString &tabla, std::span<const int> claves,
                                Preparacion preparacion);

// The keys a statement that was run gives in its column "id", in its order.
QVector<int> leerClaves(QSqlQuery &q);

/*
 * Builds the stock list's statements on articulos. dondeYOrden gives the shared FROM, WHERE … LIKE
 * ? and ORDER BY tail, the two searches put their select list before it, and the key lookup is
 * left to prepararFilasPorClave.
 */
#include "data/catalogo.h"

#include "data/consulta.h"
#include "data/filasporclave.h"

namespace Catalogo {

namespace {

QString dondeYOrden(const QString &columna)
{
    return QStringLiteral(" FROM articulos WHERE ") + columna + QStringLiteral("  LIKE ?") +
           QStringLiteral(" ORDER BY ") + columna + QStringLiteral(", id");
}

} // namespace

QSqlQuery prepararPrimeros(const QString &columna, const QString &patron, int filas)
{
    // filas goes into the text as a number (50 gives LIMIT 50); patron is the only bound value.
    return prepararDecimalesExactos(QStringLiteral("SELECT *") + dondeYOrden(columna) +
                                        QStringLiteral(" LIMIT ") + QString::number(filas),
                                    {patron});
}

QSqlQuery prepararClaves(const QString &columna, const QString &patron)
{
    return preparar(QStringLiteral("SELECT id") + dondeYOrden(columna), {patron});
}

QSqlQuery prepararPorClaves(std::span<const int> claves)
{
    return prepararFilasPorClave(QStringLiteral("articulos"), claves, prepararDecimalesExactos);
}

} // namespace Catalogo

#include "data/numeracionordenes.h"

#include "data/consulta.h"
#include "data/module1.h"

#include <QSqlQuery>

namespace NumeracionOrdenes {
namespace {

// The rule, on the result of a MAX(norden) query that has just run: the number after the
// highest, or 1 when no order has one (the table is empty).
Numero siguiente(QSqlQuery &q)
{
    Numero n;
    if (q.next() && !q.value(QStringLiteral("cantidad")).isNull())
        n.valor = q.value(QStringLiteral("cantidad")).toLongLong() + 1;
    return n;
}

const QString kNombreCerrojo = QStringLiteral("CONCAT(DATABASE(), '.ordenes.norden')");

} // namespace

std::optional<Numero> proponer()
{
    QSqlQuery q;
    if (!ejecutar(q, QStringLiteral("select MAX(norden) as cantidad from ordenes"), {}))
        return std::nullopt;
    return siguiente(q);
}

std::optional<Numero> numeroLibre(qint16 propuesto)
{
    QSqlQuery q;
    bool usada = false;
    if (propuesto > 0) {
        if (!ejecutar(q,
                      QStringLiteral("SELECT COUNT(*) AS cantidad FROM ordenes WHERE norden=? "
                                     "FOR UPDATE"),
                      {int(propuesto)}))
            return std::nullopt;
        if (q.next() && q.value(QStringLiteral("cantidad")).toLongLong() == 0)
            return Numero{propuesto, false};
        usada = true;
    }
    if (!ejecutar(q, QStringLiteral("SELECT MAX(norden) AS cantidad FROM ordenes FOR UPDATE"), {}))
        return std::nullopt;
    Numero n = siguiente(q);
    n.propuestaUsada = usada;
    return n;
}

Cerrojo::~Cerrojo()
{
    if (!m_tomado)
        return;
    QSqlQuery q(Module1::conexion().db());
    q.exec(QStringLiteral("SELECT RELEASE_LOCK(") + kNombreCerrojo + u')');
}

bool Cerrojo::tomar()
{
    // A server without named locks answers NULL, and a refused statement leaves the locking
    // reads to do the job; only a lock held elsewhere for the whole wait stops the save.
    QSqlQuery q(Module1::conexion().db());
    if (!q.exec(QStringLiteral("SELECT GET_LOCK(%1, %2) AS cerrojo")
                    .arg(kNombreCerrojo)
                    .arg(kEsperaSegundos)) ||
        !q.next() || q.value(QStringLiteral("cerrojo")).isNull())
        return true;
    m_tomado = q.value(QStringLiteral("cerrojo")).toInt() == 1;
    return m_tomado;
}

} // namespace NumeracionOrdenes

/*
 * Runs statements on the shared connection from Module1 and guards transactions. Every preparation
 * asks Class1::db() first, so a lost connection is opened again before the statement. ejecutar()
 * passes any refusal through errorDe() to Module1::informar(). Transaccion tells Class1 while a
 * transaction is open, which stops db() from reconnecting in its middle.
 */
#include "data/consulta.h"

#include "data/module1.h"

#include <QSqlError>

// On a connection that could not be opened again the driver only says that it is not open;
// the reason is the failed connection's.
ErrorBaseDatos errorDe(const QSqlError &error)
{
    // Both tests are needed: a closed connection with no recorded failure falls through to the
    // driver's own error.
    if (!Module1::conexion().abierta() && Module1::conexion().ultimoNumeroError() != 0)
        return Module1::conexion().ultimoErrorBaseDatos();
    return ErrorBaseDatos::de(error);
}

QSqlQuery preparar(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(Module1::conexion().db());
    q.prepare(sql);
    for (const QVariant &valor : valores)
        q.addBindValue(valor);
    return q;
}

QSqlQuery prepararDecimalesExactos(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(Module1::conexion().db());
    // The policy is set before prepare() so that it applies to this query.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(sql);
    for (const QVariant &valor : valores)
        q.addBindValue(valor);
    return q;
}

bool ejecutar(QSqlQuery &q)
{
    if (q.exec())
        return true;
    Module1::informar(errorDe(q.lastError()));
    return false;
}

bool ejecutar(QSqlQuery &q, const QString &sql, const QVariantList &valores)
{
    q = preparar(sql, valores);
    return ejecutar(q);
}

Transaccion::Transaccion()
{
    // db() is called before the flag is set, so a reconnection can still happen here and never
    // later.
    QSqlDatabase db = Module1::conexion().db();
    m_iniciada = db.transaction();
    if (!m_iniciada) {
        Module1::informar(errorDe(db.lastError()));
        return;
    }
    Module1::conexion().setEnTransaccion(true);
}

Transaccion::~Transaccion()
{
    if (m_iniciada && !m_terminada) {
        // With the flag still set, db() does not reconnect, so the rollback goes to the
        // transaction's own connection.
        Module1::conexion().db().rollback();
        Module1::conexion().setEnTransaccion(false);
    }
}

bool Transaccion::confirmar()
{
    if (!m_iniciada || m_terminada)
        return false;
    // The connection is taken while the flag is still set, so no reconnection comes between the
    // transaction and its commit.
    QSqlDatabase db = Module1::conexion().db();
    // Marked done before the commit: whether it succeeds or not, the destructor does not roll back
    // again.
    m_terminada = true;
    Module1::conexion().setEnTransaccion(false);
    if (db.commit())
        return true;
    Module1::informar(errorDe(db.lastError()));
    // A refused commit is rolled back here, since the destructor no longer will.
    db.rollback();
    return false;
}

#include "data/consulta.h"

#include "data/module1.h"
#include "ui/common/mensajes.h"

#include <QSqlError>

namespace {

// Client errors that mean the server is gone: server has gone away, lost connection, can't
// connect through the socket or host.
bool conexionPerdida(const QSqlError &e)
{
    const int numero = e.nativeErrorCode().toInt();
    return numero == 2006 || numero == 2013 || numero == 2002 || numero == 2003 ||
           numero == 2055 || e.type() == QSqlError::ConnectionError;
}

void informar(const QSqlError &e)
{
    if (conexionPerdida(e))
        Module1::conexion().marcarPerdida();
    const QString descripcion = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    Mensajes::error(e.nativeErrorCode().toInt(), descripcion);
}

} // namespace

QSqlQuery preparar(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(Module1::conexion().db());
    q.prepare(sql);
    for (const QVariant &valor : valores)
        q.addBindValue(valor);
    return q;
}

bool ejecutar(QSqlQuery &q)
{
    if (q.exec())
        return true;
    informar(q.lastError());
    return false;
}

bool ejecutar(QSqlQuery &q, const QString &sql, const QVariantList &valores)
{
    q = preparar(sql, valores);
    return ejecutar(q);
}

Transaccion::Transaccion()
{
    QSqlDatabase db = Module1::conexion().db();
    m_iniciada = db.transaction();
    if (!m_iniciada)
        informar(db.lastError());
}

Transaccion::~Transaccion()
{
    if (m_iniciada && !m_terminada)
        Module1::conexion().db().rollback();
}

bool Transaccion::confirmar()
{
    if (!m_iniciada || m_terminada)
        return false;
    QSqlDatabase db = Module1::conexion().db();
    m_terminada = true;
    if (db.commit())
        return true;
    informar(db.lastError());
    db.rollback();
    return false;
}

#include "ui/orders/accionesorden.h"

#include "data/consulta.h"
#include "data/ordenlistada.h"
#include "data/module1.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/orders/nuevaorden.h"
#include "ui/service/serviciot.h"

#include <QSqlQuery>

namespace {

enum class Entrega { Hecha, Rechazada, OrdenBorrada };

// Both statements of "Entregar Orden" in one transaction, rolled back when the guard ends
// unconfirmed: before the person is told anything, so no lock is held while a box is open.
Entrega entregarJuntas(const QString &id, const QString &norden)
{
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return Entrega::Rechazada;
    QSqlQuery q;
    if (!ejecutar(q, QStringLiteral("UPDATE ordenes SET estado='Entregada' WHERE id=?"), {id}))
        return Entrega::Rechazada;
    // The repair records of an order that no longer exists are not delivered either.
    if (q.numRowsAffected() == 0)
        return Entrega::OrdenBorrada;
    if (!ejecutar(q, QStringLiteral("UPDATE reparaciones SET estado='Entregada' WHERE norden=?"),
                  {norden}))
        return Entrega::Rechazada;
    return transaccion.confirmar() ? Entrega::Hecha : Entrega::Rechazada;
}

} // namespace

namespace AccionesOrden {

bool borrar(const QString &id, const QString &norden, QWidget *padre)
{
    Module1::idactual = id;
    if (Mensajes::confirmacion(QStringLiteral("Desea borrar la Orden de Tranajo?"),
                               QStringLiteral("Confirmación"), padre)) {
        QSqlQuery q;
        if (!ejecutar(q, QStringLiteral("DELETE FROM ordenes WHERE id=?"), {Module1::idactual}))
            return false;
        if (q.numRowsAffected() == 0)
            avisarOrdenBorrada(norden, padre);
    }
    return true;
}

bool entregar(const QString &id, const QString &norden, QWidget *padre)
{
    switch (entregarJuntas(id, norden)) {
    case Entrega::Hecha:
        return true;
    case Entrega::Rechazada:
        return false;
    case Entrega::OrdenBorrada:
        avisarOrdenBorrada(norden, padre);
        return true;
    }
    return false;
}

void abrirEnEditor(const OrdenListada &orden)
{
    // Opening the editor first lets its own start (the calendar on this month) happen before
    // the order's values arrive.
    Nuevaorden *editor = Pantallas::abrir<Nuevaorden>();
    editor->mostrarOrden(orden);
    Pantallas::mostrar(editor);
}

void terminar(const OrdenListada &orden)
{
    // Opened before the order arrives, so that its stock list is filled first.
    Serviciot *servicio = Pantallas::abrir<Serviciot>();
    servicio->recibirOrden(orden);
    Pantallas::mostrar(servicio);
}

void avisarOrdenBorrada(const QString &norden, QWidget *padre)
{
    Mensajes::informacion(OrdenListada::textoBorrada(norden), QStringLiteral("Ayuda"),
                          Mensajes::Icono::Ninguno, padre);
}

} // namespace AccionesOrden

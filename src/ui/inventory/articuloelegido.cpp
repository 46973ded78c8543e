#include "ui/inventory/articuloelegido.h"

#include "data/consulta.h"
#include "data/stock.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

const QString kTabla = QStringLiteral("articulos");

QStringList columnas(std::span<const CampoFormulario> campos)
{
    QStringList lista;
    for (const CampoFormulario &c : campos)
        lista << QString::fromLatin1(c.columna);
    return lista;
}

} // namespace

// "UPDATE articulos SET codigo=?, ... WHERE id=? AND codigo=? AND ...": the new values, the key,
// then the values shown. With found rows counted, a part whose fields still hold what was shown
// is found even when the new values are the same.
ArticuloElegido::ArticuloElegido(std::span<const CampoFormulario> campos) : m_campos(campos)
{
    const QStringList cols = columnas(campos);
    m_actualizar = CamposFormulario::actualizar(kTabla, campos);
    for (const QString &c : cols)
        m_actualizar += QStringLiteral(" AND %1=?").arg(c);
    m_leer = QStringLiteral("SELECT %1 FROM articulos WHERE id=?").arg(cols.join(u", "));
}

void ArticuloElegido::elegir(const QString &id, const QVariantList &mostrados, qint64 stock)
{
    m_id = id;
    m_mostrados = mostrados;
    m_stock = stock;
}

void ArticuloElegido::olvidar()
{
    m_id.clear();
    m_mostrados.clear();
    m_stock = 0;
}

ArticuloElegido::Guardado ArticuloElegido::guardar(const QVariantList &escritos,
                                                   qint64 stockEscrito)
{
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return Guardado::Rechazado;
    QSqlQuery q;
    if (!ejecutar(q, m_actualizar, escritos + QVariantList{m_id} + m_mostrados))
        return Guardado::Rechazado;
    if (q.numRowsAffected() == 0)
        return cambiadoOBorrado();
    if (!ajustarStock(m_id, stockEscrito - m_stock) || !transaccion.confirmar())
        return Guardado::Rechazado;
    return Guardado::Hecho;
}

// The stored fields become what was shown, so that the person, told and with the list showing
// the part as stored, can save the typed fields over it. The stock shown stays: what the person
// meant by the typed stock is still the difference against it.
ArticuloElegido::Guardado ArticuloElegido::cambiadoOBorrado()
{
    QSqlQuery q;
    if (!ejecutar(q, m_leer, {m_id}))
        return Guardado::Rechazado;
    if (!q.next()) {
        olvidar();
        return Guardado::Borrado;
    }
    m_mostrados.clear();
    for (const CampoFormulario &c : m_campos)
        m_mostrados << q.value(QString::fromLatin1(c.columna));
    return Guardado::Cambiado;
}

bool ArticuloElegido::ajustarStock(const QString &id, qint64 diferencia)
{
    return Stock::ajustar(id.toInt(), diferencia,
                          Stock::Operacion::nueva(QStringLiteral("Catálogo")));
}

#include "data/stock.h"

#include "data/consulta.h"
#include "data/module1.h"
#include "data/puesto.h"

#include <QSet>
#include <QSqlQuery>
#include <QUuid>

namespace Stock {

namespace {

const QString kTomado = QStringLiteral("tomado");
const QString kDevuelto = QStringLiteral("devuelto");
const QString kAjuste = QStringLiteral("ajuste");
const QString kRecuperado = QStringLiteral("recuperado");

// An empty text, never NULL: the journal's text columns hold '' for "none".
QString texto(const QString &valor)
{
    return valor.isNull() ? QStringLiteral("") : valor;
}

// Inside the caller's transaction, right after the part's stock changed: the journal row with
// the part as it is now (its row is locked by that change), so the stock after is this change's.
bool anotar(int id, int cantidad, const QString &tipo, const Operacion &operacion)
{
    QSqlQuery q;
    return ejecutar(q,
                    QStringLiteral("INSERT INTO movimientos_stock (operacion, id_articulo, "
                                   "codigo, nombre, preciovta, cantidad, tipo, documento, equipo, "
                                   "usuario, fecha, stock_despues) SELECT ?, id, codigo, nombre, "
                                   "preciovta, ?, ?, ?, ?, ?, NOW(), stock FROM articulos "
                                   "WHERE id=?"),
                    {operacion.clave, cantidad, tipo, texto(operacion.documento),
                     texto(Puesto::equipo()), texto(Module1::usuario), id});
}

// Before a try: a retry first asks the journal. True when the caller goes on and applies the
// change; false when it must not (hecha holds what was stored, or nothing when the question
// failed).
bool aplicar(Operacion &operacion, std::optional<QHash<int, qint64>> *hecha)
{
    if (operacion.intentada) {
        *hecha = registrada(operacion);
        if (!*hecha || !(*hecha)->isEmpty())
            return false;
    }
    operacion.intentada = true;
    return true;
}

// Inside the take's transaction, right after its journal row: the first unit a screen takes
// opens its document, from that row on (LAST_INSERT_ID() is its key); later ones find it there.
// A document a save closed and a later pick on the same screen opened again counts from that
// pick, so the saved units are never taken for abandoned ones.
bool abrirDocumento(const Operacion &operacion)
{
    if (operacion.pantalla.isEmpty())
        return true;
    QSqlQuery q;
    return ejecutar(q,
                    QStringLiteral("INSERT IGNORE INTO documentos_stock (documento, equipo, "
                                   "usuario, pantalla, abierto, desde) VALUES (?, ?, ?, ?, NOW(), "
                                   "LAST_INSERT_ID())"),
                    {operacion.documento, texto(Puesto::identidad()),
                     texto(Module1::usuario), operacion.pantalla});
}

// One open document in its own transaction: its row locked first, so of two starts only one
// finds it; then the units its journal rows left taken go back, and the row goes. Nothing when
// the server refused (nothing changed); an empty list when it was already closed or had
// nothing left taken.
std::optional<DocumentoRecuperado> recuperar(const QString &documento)
{
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return std::nullopt;
    QSqlQuery q;
    if (!ejecutar(q,
                  QStringLiteral("SELECT pantalla, desde FROM documentos_stock WHERE "
                                 "documento=? FOR UPDATE"),
                  {documento}))
        return std::nullopt;
    DocumentoRecuperado hecho{documento, {}, {}};
    if (!q.next())
        return hecho;
    hecho.pantalla = q.value(QStringLiteral("pantalla")).toString();
    const qint64 desde = q.value(QStringLiteral("desde")).toLongLong();
    q.finish();
    // Parts deleted meanwhile have no row to join: their units have nowhere to go back to.
    if (!ejecutar(q,
                  QStringLiteral("SELECT m.id_articulo, -SUM(m.cantidad) AS tomadas, a.codigo, "
                                 "a.nombre FROM movimientos_stock m JOIN articulos a ON "
                                 "a.id=m.id_articulo WHERE m.documento=? AND m.id>=? GROUP BY "
                                 "m.id_articulo, a.codigo, a.nombre HAVING tomadas > 0 ORDER BY "
                                 "MIN(m.id)"),
                  {documento, desde}))
        return std::nullopt;
    QList<Recuperado> tomadas;
    while (q.next())
        tomadas.append({q.value(QStringLiteral("id_articulo")).toInt(),
                        q.value(QStringLiteral("codigo")).toLongLong(),
                        q.value(QStringLiteral("nombre")).toString(),
                        q.value(QStringLiteral("tomadas")).toInt()});
    q.finish();
    const Operacion operacion = Operacion::nueva(documento);
    QSqlQuery suma = preparar(QStringLiteral("UPDATE articulos SET stock=stock+? WHERE id=?"));
    for (const Recuperado &parte : std::as_const(tomadas)) {
        suma.bindValue(0, parte.unidades);
        suma.bindValue(1, parte.id);
        if (!ejecutar(suma))
            return std::nullopt;
        if (suma.numRowsAffected() == 0)
            continue;
        if (!anotar(parte.id, parte.unidades, kRecuperado, operacion))
            return std::nullopt;
        hecho.partes << parte;
    }
    if (!cerrarDocumento(documento) || !transaccion.confirmar())
        return std::nullopt;
    return hecho;
}

} // namespace

Operacion Operacion::nueva(const QString &documento, const QString &pantalla)
{
    return {QUuid::createUuid().toString(QUuid::WithoutBraces), documento, pantalla, false};
}

bool cerrarDocumento(const QString &documento)
{
    QSqlQuery q;
    return ejecutar(q, QStringLiteral("DELETE FROM documentos_stock WHERE documento=?"),
                    {documento});
}

QList<DocumentoRecuperado> recuperarInterrumpidos()
{
    QList<DocumentoRecuperado> recuperados;
    QSqlQuery q;
    if (!ejecutar(q,
                  QStringLiteral("SELECT documento FROM documentos_stock WHERE equipo=? "
                                 "ORDER BY abierto, documento"),
                  {texto(Puesto::identidad())}))
        return recuperados;
    QStringList documentos;
    while (q.next())
        documentos << q.value(QStringLiteral("documento")).toString();
    q.finish();
    for (const QString &documento : std::as_const(documentos)) {
        const std::optional<DocumentoRecuperado> hecho = recuperar(documento);
        if (hecho && !hecho->partes.isEmpty())
            recuperados << *hecho;
    }
    return recuperados;
}

std::optional<QHash<int, qint64>> registrada(const Operacion &operacion)
{
    QSqlQuery q;
    if (!ejecutar(q,
                  QStringLiteral("SELECT id_articulo, stock_despues FROM movimientos_stock "
                                 "WHERE operacion=?"),
                  {operacion.clave}))
        return std::nullopt;
    QHash<int, qint64> partes;
    while (q.next())
        partes.insert(q.value(QStringLiteral("id_articulo")).toInt(),
                      q.value(QStringLiteral("stock_despues")).toLongLong());
    return partes;
}

// The write, the journal row and the read-back in one transaction: the part's row stays locked
// between them, so the stock read is the one this unit left, not one another workstation wrote
// after it.
Toma tomarUnidad(int id, Operacion &operacion)
{
    Toma toma;
    std::optional<QHash<int, qint64>> hecha;
    if (!aplicar(operacion, &hecha)) {
        if (hecha) {
            toma.resultado = Resultado::Hecho;
            toma.stock = hecha->value(id);
        }
        return toma;
    }
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return toma;
    QSqlQuery q;
    if (!ejecutar(q, QStringLiteral("UPDATE articulos SET stock=stock-1 WHERE id=?"), {id}))
        return toma;
    if (q.numRowsAffected() == 0) {
        toma.resultado = Resultado::NoExiste;
        return toma;
    }
    if (!anotar(id, -1, kTomado, operacion) || !abrirDocumento(operacion))
        return toma;
    if (!ejecutar(q, QStringLiteral("SELECT stock FROM articulos WHERE id=?"), {id}))
        return toma;
    if (!q.next()) {
        toma.resultado = Resultado::NoExiste;
        return toma;
    }
    const qint64 stock = q.value(QStringLiteral("stock")).toLongLong();
    q.finish();
    if (!transaccion.confirmar())
        return toma;
    toma.resultado = Resultado::Hecho;
    toma.stock = stock;
    return toma;
}

Resultado devolverUnidad(int id, Operacion &operacion)
{
    QList<int> borrados;
    const Resultado resultado = devolverUnidades({id}, operacion, &borrados);
    return resultado == Resultado::Hecho && !borrados.isEmpty() ? Resultado::NoExiste : resultado;
}

Resultado devolverUnidades(const QList<int> &ids, Operacion &operacion, QList<int> *borrados)
{
    if (ids.isEmpty())
        return Resultado::Hecho;
    // Units of one part go back together, with one journal row; parts in the order first met.
    QList<int> partes;
    QHash<int, int> unidades;
    for (int id : ids) {
        if (unidades[id]++ == 0)
            partes << id;
    }
    // The units of the parts that did not go back (no journal row): deleted parts.
    const auto faltantes = [&](const auto &volvio) {
        if (borrados) {
            borrados->clear();
            for (int id : ids) {
                if (!volvio(id))
                    *borrados << id;
            }
        }
        return Resultado::Hecho;
    };

    std::optional<QHash<int, qint64>> hecha;
    if (!aplicar(operacion, &hecha)) {
        if (!hecha)
            return Resultado::Rechazado;
        return faltantes([&](int id) { return hecha->contains(id); });
    }
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return Resultado::Rechazado;
    QSet<int> vueltas;
    QSqlQuery q = preparar(QStringLiteral("UPDATE articulos SET stock=stock+? WHERE id=?"));
    for (int id : std::as_const(partes)) {
        q.bindValue(0, unidades.value(id));
        q.bindValue(1, id);
        if (!ejecutar(q))
            return Resultado::Rechazado;
        if (q.numRowsAffected() == 0)
            continue;
        if (!anotar(id, unidades.value(id), kDevuelto, operacion))
            return Resultado::Rechazado;
        vueltas << id;
    }
    if (!transaccion.confirmar())
        return Resultado::Rechazado;
    return faltantes([&](int id) { return vueltas.contains(id); });
}

bool ajustar(int id, qint64 diferencia, const Operacion &operacion)
{
    if (diferencia == 0)
        return true;
    QSqlQuery q;
    return ejecutar(q, QStringLiteral("UPDATE articulos SET stock=stock+? WHERE id=?"),
                    {diferencia, id}) &&
           anotar(id, int(diferencia), kAjuste, operacion);
}

bool alta(int id, const Operacion &operacion)
{
    QSqlQuery q;
    if (!ejecutar(q, QStringLiteral("SELECT stock FROM articulos WHERE id=?"), {id}))
        return false;
    const qint64 stock = q.next() ? q.value(QStringLiteral("stock")).toLongLong() : 0;
    q.finish();
    return stock == 0 || anotar(id, int(stock), kAjuste, operacion);
}

} // namespace Stock

#include "ui/common/filaspaginadas.h"

#include "data/consulta.h"
#include "data/filasporclave.h"
#include "data/module1.h"
#include "ui/common/mensajes.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <utility>

namespace {

// Pages kept at once: what a person scrolls through in a while, a few megabytes at most.
constexpr int kPaginasGuardadas = 64;

} // namespace

FilasPaginadas::FilasPaginadas(const Origen &origen) : m_origen(origen) {}

bool FilasPaginadas::buscar(const Sentencia &claves, const Sentencia &primeraPagina)
{
    Leidas primeras;
    if (primeraPagina) {
        QSqlQuery q = primeraPagina();
        if (!ejecutar(q))
            return false;
        primeras = leerResultado(q);
    }
    QVector<int> ids = primeras.claves;
    if (!primeraPagina || ids.size() == kFilasPorPagina) {
        QSqlQuery q = claves();
        if (!ejecutar(q))
            return false;
        ids = leerClaves(q);
    }
    m_ids = std::move(ids);
    m_paginas.clear();
    m_fallo = false;
    if (!primeraPagina)
        return cargar(0);
    // Rows that changed between the two statements are read again when shown.
    guardarPagina(0, primeras, true);
    return true;
}

int FilasPaginadas::filas() const
{
    return int(m_ids.size());
}

QString FilasPaginadas::texto(int fila, int columna)
{
    if (fila < 0 || fila >= filas() || columna < 0 || columna >= columnas())
        return {};
    // The key is known without reading the row.
    if (columna == m_origen.columnaClave)
        return QString::number(m_ids[fila]);
    const Pagina *p = pagina(fila);
    if (!p)
        return {};
    return p->celdas[qsizetype(fila % kFilasPorPagina) * columnas() + columna];
}

FilasPaginadas::Fila FilasPaginadas::leer(int fila)
{
    if (fila < 0 || fila >= filas())
        return Fila::Borrada;
    const int numero = fila / kFilasPorPagina;
    if (!m_paginas.contains(numero) && !leerPagina(numero, true))
        return Fila::Rechazada;
    // The key cell is the one the statement read: empty when the row was not there.
    const Pagina &p = m_paginas[numero];
    const qsizetype celda = qsizetype(fila % kFilasPorPagina) * columnas() + m_origen.columnaClave;
    return p.celdas[celda].isEmpty() ? Fila::Borrada : Fila::Leida;
}

bool FilasPaginadas::cargar(int fila)
{
    return leer(fila) != Fila::Rechazada;
}

const FilasPaginadas::Pagina *FilasPaginadas::pagina(int fila)
{
    const int numero = fila / kFilasPorPagina;
    auto hallada = m_paginas.find(numero);
    if (hallada == m_paginas.end()) {
        // Most likely the grid is painting: an error box now would open inside the paint.
        if (m_fallo || !leerPagina(numero, false))
            return nullptr;
        hallada = m_paginas.find(numero);
    }
    hallada->uso = ++m_usos;
    return &*hallada;
}

bool FilasPaginadas::leerPagina(int numero, bool informarAhora)
{
    const int desde = numero * kFilasPorPagina;
    const int hasta = std::min(desde + kFilasPorPagina, filas());
    QSqlQuery q = m_origen.pagina(std::span<const int>(m_ids.constData() + desde, hasta - desde));
    if (informarAhora) {
        if (!ejecutar(q))
            return false;
    } else if (!q.exec()) {
        // The person hears of it once, after the paint. A lost connection is opened again
        // before the next action; any other refusal (a table renamed away, a revoked right)
        // leaves the connection as it is.
        m_fallo = true;
        const ErrorBaseDatos e = errorDe(q.lastError());
        if (e.conexionPerdida)
            Module1::conexion().marcarPerdida();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [e] { Mensajes::errorBaseDatos(e); },
            Qt::QueuedConnection);
        return false;
    }
    guardarPagina(numero, leerResultado(q), false);
    return true;
}

FilasPaginadas::Leidas FilasPaginadas::leerResultado(QSqlQuery &q) const
{
    const QSqlRecord registro = q.record();
    QVector<int> indices(columnas());
    QVector<QMetaType> tipos(columnas());
    for (int c = 0; c < columnas(); ++c) {
        indices[c] = registro.indexOf(m_origen.columnas[c]);
        if (indices[c] >= 0)
            tipos[c] = registro.field(indices[c]).metaType();
    }
    Leidas leidas;
    leidas.claves.reserve(std::max(q.size(), 0));
    leidas.celdas.reserve(qsizetype(std::max(q.size(), 0)) * columnas());
    while (q.next()) {
        leidas.claves.append(q.value(indices[m_origen.columnaClave]).toInt());
        for (int c = 0; c < columnas(); ++c) {
            // NULL, which a database made by the old program may hold, is the empty text.
            const QVariant valor = indices[c] < 0 ? QVariant() : q.value(indices[c]);
            leidas.celdas.append(valor.isNull() ? QString() : m_origen.formato(valor, tipos[c]));
        }
    }
    q.finish();
    return leidas;
}

// A row of the page missing from the result keeps empty cells. soloCompleta: the page is kept
// only when the result holds every one of its rows.
void FilasPaginadas::guardarPagina(int numero, const Leidas &leidas, bool soloCompleta)
{
    const int desde = numero * kFilasPorPagina;
    const int hasta = std::min(desde + kFilasPorPagina, filas());
    QHash<int, int> posicion; // key -> row in the result
    posicion.reserve(leidas.claves.size());
    for (int i = 0; i < int(leidas.claves.size()); ++i)
        posicion.insert(leidas.claves[i], i);

    const int n = columnas();
    Pagina p;
    p.celdas.resize(qsizetype(hasta - desde) * n);
    for (int f = desde; f < hasta; ++f) {
        const int i = posicion.value(m_ids[f], -1);
        if (i < 0) {
            if (soloCompleta)
                return;
            continue;
        }
        std::copy_n(leidas.celdas.constBegin() + qsizetype(i) * n, n,
                    p.celdas.begin() + qsizetype(f - desde) * n);
    }
    p.uso = ++m_usos;
    m_paginas.insert(numero, std::move(p));
    olvidarPaginasViejas();
}

void FilasPaginadas::olvidarPaginasViejas()
{
    if (m_paginas.size() <= kPaginasGuardadas)
        return;
    auto vieja = m_paginas.begin();
    for (auto i = m_paginas.begin(); i != m_paginas.end(); ++i) {
        if (i->uso < vieja->uso)
            vieja = i;
    }
    m_paginas.erase(vieja);
}

#include "ui/orders/filasordenes.h"

#include "data/consulta.h"
#include "data/module1.h"
#include "ui/common/conversiones.h"
#include "ui/common/mensajes.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <array>

namespace {

// The columns of ordenes in the order of the grid's columns: ten shown under the titles,
// then the ones the actions read back.
const std::array<QString, FilasOrdenes::kColumnas> kColumnasTabla = {
    QStringLiteral("norden"),
    QStringLiteral("fecharecepcion"),
    QStringLiteral("apellido"),
    QStringLiteral("domicilio"),
    QStringLiteral("n_maquina"),
    QStringLiteral("marca"),
    QStringLiteral("reparacion"),
    QStringLiteral("precio"),
    QStringLiteral("estado"),
    QStringLiteral("prioridad"),
    QStringLiteral("id"),
    QStringLiteral("localidad"),
    QStringLiteral("telefono"),
    QStringLiteral("tipomaquina"),
    QStringLiteral("n_suplemento"),
    QStringLiteral("fechaentrega"),
    QStringLiteral("fecharetiro"),
    QStringLiteral("tapa"),
    QStringLiteral("base"),
    QStringLiteral("brazo"),
    QStringLiteral("bobina"),
    QStringLiteral("mueble"),
    QStringLiteral("disco"),
    QStringLiteral("lampara"),
    QStringLiteral("reostato"),
    QStringLiteral("prensatela"),
    QStringLiteral("carretelillos"),
    QStringLiteral("funda"),
    QStringLiteral("chapa"),
    QStringLiteral("observaciones"),
};

// A screen shows about twenty-five orders; a page covers a couple of screens of scrolling.
constexpr int kFilasPorPagina = 64;

// Pages kept at once: what a person scrolls through in a while, a few megabytes at most.
constexpr int kPaginasGuardadas = 64;

// A stored value as a cell shows it: numbers in plain decimal form with "." for a
// fraction, dates as dd/mm/yyyy, and NULL and the zero date as the empty text.
QString textoDeCelda(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Conversiones::fechaGrilla(valor);
    case QMetaType::Double:
    case QMetaType::Float:
        return Conversiones::textoNumero(valor.toDouble());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // A flag is a small number, not a character.
        return QString::number(valor.toInt());
    default:
        return valor.toString();
    }
}

} // namespace

FilasOrdenes::FilasOrdenes(QVector<int> ids) : m_ids(std::move(ids)) {}

FilasOrdenes::~FilasOrdenes() = default;

int FilasOrdenes::filas() const
{
    return int(m_ids.size());
}

QString FilasOrdenes::texto(int fila, int columna)
{
    if (fila < 0 || fila >= filas() || columna < 0 || columna >= kColumnas)
        return {};
    // The key is known without reading the row.
    if (columna == kColumnaId)
        return QString::number(m_ids[fila]);
    const Pagina *p = pagina(fila);
    if (!p)
        return {};
    return p->celdas[qsizetype(fila % kFilasPorPagina) * kColumnas + columna];
}

bool FilasOrdenes::cargar(int fila)
{
    if (fila < 0 || fila >= filas())
        return true;
    const int numero = fila / kFilasPorPagina;
    return m_paginas.contains(numero) || leerPagina(numero, true);
}

const FilasOrdenes::Pagina *FilasOrdenes::pagina(int fila)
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

bool FilasOrdenes::leerPagina(int numero, bool informarAhora)
{
    const int desde = numero * kFilasPorPagina;
    const int hasta = std::min(desde + kFilasPorPagina, filas());
    QString marcas;
    QVariantList ids;
    for (int f = desde; f < hasta; ++f) {
        marcas += f == desde ? QStringLiteral("?") : QStringLiteral(",?");
        ids.append(m_ids[f]);
    }
    QSqlQuery q = preparar(
        QStringLiteral("SELECT * FROM ordenes WHERE id IN (") + marcas + QStringLiteral(")"), ids);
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

    QHash<int, int> posicion; // key -> row in the page
    posicion.reserve(hasta - desde);
    for (int f = desde; f < hasta; ++f)
        posicion.insert(m_ids[f], f - desde);

    Pagina p;
    p.uso = ++m_usos;
    p.celdas.resize(qsizetype(hasta - desde) * kColumnas);
    const QSqlRecord registro = q.record();
    std::array<int, kColumnas> indices;
    for (int c = 0; c < kColumnas; ++c)
        indices[c] = registro.indexOf(kColumnasTabla[c]);
    while (q.next()) {
        const int fila = posicion.value(q.value(indices[kColumnaId]).toInt(), -1);
        if (fila < 0)
            continue;
        QString *celdas = p.celdas.data() + qsizetype(fila) * kColumnas;
        for (int c = 0; c < kColumnas; ++c)
            celdas[c] = textoDeCelda(q.value(indices[c]));
    }
    m_paginas.insert(numero, std::move(p));
    olvidarPaginasViejas();
    return true;
}

void FilasOrdenes::olvidarPaginasViejas()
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

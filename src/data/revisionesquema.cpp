/*
 * Checks the connected database against what the program needs, without changing anything.
 * revisar() reads engine and collation for the program's tables in one query, then takes column
 * presence and the password column's width from LimitesColumnas; the other methods judge the
 * stored result. A check that cannot finish leaves leida() false, with the lists filled as far as
 * it got.
 */
#include "data/revisionesquema.h"

#include "data/esquema.h"
#include "data/limitescolumnas.h"
#include "data/module1.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sodium.h>

namespace {

// One table's name and the columns that must exist in it, checked in this order.
struct ColumnasDeTabla {
    const char *tabla;
    std::initializer_list<const char *> columnas;
};

// The columns every statement of the program names or fills by position.
const ColumnasDeTabla kColumnas[] = {
    {"ordenes", {"id",         "norden",        "apellido",       "domicilio",    "localidad",
                 "telefono",   "marca",         "tipomaquina",    "n_maquina",    "n_suplemento",
                 "reparacion", "observaciones", "fecharecepcion", "fechaentrega", "fecharetiro",
                 "tapa",       "base",          "brazo",          "bobina",       "mueble",
                 "disco",      "lampara",       "reostato",       "prensatela",   "carretelillos",
                 "funda",      "chapa",         "precio",         "estado",       "prioridad"}},
    {"reparaciones", {"id", "norden", "fecha", "precio", "mano_obra", "estado"}},
    {"articulos", {"id", "codigo", "nombre", "preciocto", "preciovta", "stock", "stockmin"}},
    {"ventas", {"id", "fecha", "importe"}},
    {"ventaxarticulo", {"id", "id_venta", "id_articulo", "cantidad"}},
    {"usuarios", {"id", "nombre", "pass", "tipo"}},
};

const QString kMotorConTransacciones = QStringLiteral("InnoDB");
const QString kJuegoCompleto = QStringLiteral("utf8mb4");

} // namespace

// crypto_pwhash_STRBYTES counts the terminating zero, which the column does not store.
qint64 RevisionEsquema::largoHash()
{
    // The longest text crypto_pwhash_str can write, without its closing zero.
    return qint64(crypto_pwhash_STRBYTES) - 1;
}

bool RevisionEsquema::claveAdmiteHash()
{
    const auto pass = LimitesColumnas::de(QStringLiteral("usuarios"), QStringLiteral("pass"));
    // An unknown column, a non-text column or a length below zero gives true, leaving any refusal
    // to the server.
    if (!pass || pass->tipo != LimiteColumna::Tipo::Texto || pass->largo < 0)
        return true;
    return pass->largo >= largoHash();
}

RevisionEsquema RevisionEsquema::revisar()
{
    RevisionEsquema r;
    QSqlQuery q(Module1::conexion().db());
    // The table's collation names its character set: "latin1_swedish_ci".
    if (!q.exec(QStringLiteral(
            "SELECT TABLE_NAME, ENGINE, TABLE_COLLATION FROM information_schema.TABLES "
            "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE' AND TABLE_NAME IN "
            "('ordenes', 'reparaciones', 'articulos', 'ventas', 'ventaxarticulo', 'usuarios', "
            "'movimientos_stock', 'documentos_stock')"))) {
        r.m_error = ErrorBaseDatos::de(q.lastError());
        return r;
    }
    QHash<QString, Tabla> encontradas;
    while (q.next()) {
        Tabla t;
        // Lower-cased so lookups by the program's names match whatever case the server reports.
        t.nombre = q.value(QStringLiteral("TABLE_NAME")).toString().toLower();
        t.motor = q.value(QStringLiteral("ENGINE")).toString();
        // Only the text before the first underscore is kept as the character set; a collation
        // without one is kept whole.
        t.juego = q.value(QStringLiteral("TABLE_COLLATION")).toString().section(u'_', 0, 0);
        encontradas.insert(t.nombre, t);
    }
    q.finish();
    // Nodrel's own missing tables are listed before the column check, so they are known even when
    // that check fails below.
    for (const QString &tabla : Esquema::kTablasPropias) {
        if (!encontradas.contains(tabla))
            r.m_propiasFaltantes << tabla;
    }

    // Without column limits nothing below can be judged: m_leida stays false and the message is
    // the program's own text rather than a server error.
    if (!LimitesColumnas::conocidas()) {
        r.m_error.texto =
            QStringLiteral("No se pudieron leer las columnas de las tablas de la base de datos.");
        r.m_error.textoPropio = true;
        return r;
    }
    // Walking kColumnas keeps m_tablas in the program's order; a missing table is listed once and
    // its columns are not checked.
    for (const ColumnasDeTabla &c : kColumnas) {
        const QString tabla = QString::fromLatin1(c.tabla);
        const auto hallada = encontradas.constFind(tabla);
        if (hallada == encontradas.constEnd()) {
            r.m_tablasFaltantes << tabla;
            continue;
        }
        r.m_tablas << *hallada;
        for (const char *columna : c.columnas) {
            if (!LimitesColumnas::de(tabla, QString::fromLatin1(columna)))
                r.m_columnasFaltantes << tabla + u'.' + QString::fromLatin1(columna);
        }
    }
    // m_largoClave stays -1 unless pass is a text column, which claveCorta() reads as not short.
    const auto pass = LimitesColumnas::de(QStringLiteral("usuarios"), QStringLiteral("pass"));
    if (pass && pass->tipo == LimiteColumna::Tipo::Texto)
        r.m_largoClave = pass->largo;
    r.m_leida = true;
    return r;
}

QStringList RevisionEsquema::sinTransacciones() const
{
    QStringList tablas;
    for (const Tabla &t : m_tablas) {
        if (t.motor.compare(kMotorConTransacciones, Qt::CaseInsensitive) != 0)
            tablas << t.nombre;
    }
    return tablas;
}

QStringList RevisionEsquema::otroJuego() const
{
    QStringList tablas;
    for (const Tabla &t : m_tablas) {
        if (t.juego.compare(kJuegoCompleto, Qt::CaseInsensitive) != 0)
            tablas << t.nombre;
    }
    return tablas;
}

bool RevisionEsquema::claveCorta() const
{
    // -1 means unknown and is never short; a 30-character column, as the old program makes, is
    // shorter than a hash.
    return m_largoClave >= 0 && m_largoClave < largoHash();
}

bool RevisionEsquema::hayQueActualizar() const
{
    // An unread check never asks for an upgrade, even though its lists are then empty.
    return m_leida && (!sinTransacciones().isEmpty() || !otroJuego().isEmpty() || claveCorta());
}

QString RevisionEsquema::textoFaltantes() const
{
    QStringList lineas;
    for (const QString &tabla : m_tablasFaltantes)
        lineas << QStringLiteral("• la tabla «%1»").arg(tabla);
    // Each entry is table.column: "ordenes.precio" becomes the line for column «precio» of table
    // «ordenes».
    for (const QString &columna : m_columnasFaltantes)
        lineas << QStringLiteral("• la columna «%1» de la tabla «%2»")
                      .arg(columna.section(u'.', 1), columna.section(u'.', 0, 0));
    return lineas.join(u'\n');
}

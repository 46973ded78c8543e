/*
 * Caches what each column of the connected database can hold, and checks numbers against it.
 * leer() asks information_schema once for every column of the current database. describir() turns
 * each row into a LimiteColumna keyed by lower-case "tabla.columna". de() and conocidas() read on
 * demand until olvidar() empties the cache. admite() then tests a number the way the server would
 * store it.
 */
#include "data/limitescolumnas.h"

#include "data/module1.h"

#include <QHash>
#include <QSqlQuery>
#include <QtMath>

#include <cmath>
#include <limits>

namespace {

struct Cache {
    // Tells a finished read apart from a map that is merely empty.
    bool leido = false;
    QHash<QString, LimiteColumna> columnas; // "tabla.columna"
};

Cache &cache()
{
    static Cache c;
    return c;
}

QString clave(const QString &tabla, const QString &columna)
{
    // Lower case on both sides, so "Ordenes"/"ID" and "ordenes"/"id" both meet as "ordenes.id".
    return tabla.toLower() + u'.' + columna.toLower();
}

// The range of a whole-number type, from its name and sign.
void rangoEntero(LimiteColumna &l, const QString &tipo)
{
    struct Rango {
        const char *nombre;
        int bits;
    };
    static constexpr Rango kRangos[] = {
        {"tinyint", 8}, {"smallint", 16}, {"mediumint", 24}, {"int", 32}, {"bigint", 64}};
    // A name not in the table keeps 64 bits.
    int bits = 64;
    for (const Rango &r : kRangos) {
        // Exact comparison: "tinyint" matches only its own entry, never "int".
        if (tipo == QLatin1String(r.nombre))
            bits = r.bits;
    }
    if (l.sinSigno) {
        // Unsigned tinyint: 0 to (1<<8)-1 = 255.
        l.minimo = 0;
        // An unsigned BIGINT goes beyond qint64; what the screens write never does.
        l.maximo = bits == 64 ? std::numeric_limits<qint64>::max() : (qint64(1) << bits) - 1;
    } else {
        // Signed smallint: -(1<<15) = -32768 up to (1<<15)-1 = 32767. 64 bits takes qint64's own
        // limits, since shifting 1 that far would overflow.
        l.minimo = bits == 64 ? std::numeric_limits<qint64>::min() : -(qint64(1) << (bits - 1));
        l.maximo = bits == 64 ? std::numeric_limits<qint64>::max() : (qint64(1) << (bits - 1)) - 1;
    }
}

LimiteColumna describir(const QSqlQuery &q)
{
    LimiteColumna l;
    const QString tipo = q.value(QStringLiteral("DATA_TYPE")).toString().toLower();
    l.sinSigno = q.value(QStringLiteral("COLUMN_TYPE")).toString().contains(
        QLatin1String("unsigned"), Qt::CaseInsensitive);
    // The suffixes take in char and varchar, and tinytext up to longtext; "int" takes every
    // integer name.
    if (tipo.endsWith(QLatin1String("char")) || tipo.endsWith(QLatin1String("text"))) {
        l.tipo = LimiteColumna::Tipo::Texto;
        const QVariant largo = q.value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH"));
        // A null length is kept as -1.
        l.largo = largo.isNull() ? -1 : largo.toLongLong();
    } else if (tipo.endsWith(QLatin1String("int"))) {
        l.tipo = LimiteColumna::Tipo::Entero;
        rangoEntero(l, tipo);
    } else if (tipo == QLatin1String("decimal")) {
        l.tipo = LimiteColumna::Tipo::Decimal;
        l.precision = q.value(QStringLiteral("NUMERIC_PRECISION")).toInt();
        l.escala = q.value(QStringLiteral("NUMERIC_SCALE")).toInt();
    } else if (tipo == QLatin1String("double") || tipo == QLatin1String("float")) {
        l.tipo = LimiteColumna::Tipo::Real;
    }
    return l;
}

void leer()
{
    Cache &c = cache();
    QSqlQuery q(Module1::conexion().db());
    if (!q.exec(QStringLiteral(
            "SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, "
            "NUMERIC_PRECISION, NUMERIC_SCALE FROM information_schema.COLUMNS "
            "WHERE TABLE_SCHEMA = DATABASE()")))
        return; // asked again next time
    // Cleared only after the query succeeded, so a failed read leaves the map as it was.
    c.columnas.clear();
    while (q.next())
        c.columnas.insert(clave(q.value(QStringLiteral("TABLE_NAME")).toString(),
                                q.value(QStringLiteral("COLUMN_NAME")).toString()),
                          describir(q));
    c.leido = true;
}

} // namespace

bool LimiteColumna::admite(double valor) const
{
    // Infinity or NaN: refused by numeric columns, taken by text and other columns.
    if (!std::isfinite(valor))
        return tipo != Tipo::Entero && tipo != Tipo::Decimal && tipo != Tipo::Real;
    switch (tipo) {
    case Tipo::Entero: {
        // The server rounds a fraction to the nearest whole number before it checks the range.
        const double redondeado = std::round(valor);
        // Signed tinyint: 127.4 rounds to 127 and fits; 127.5 rounds to 128 and does not.
        return redondeado >= double(minimo) && redondeado <= double(maximo);
    }
    case Tipo::Decimal: {
        const double factor = std::pow(10.0, escala);
        // DECIMAL(5,2): factor 100, tope 10^3 = 1000. 999.994 rounds to 999.99 and fits; 999.995
        // rounds to 1000 and is refused.
        const double redondeado = std::round(std::fabs(valor) * factor) / factor;
        const double tope = std::pow(10.0, precision - escala);
        // Unsigned refuses a negative only when it does not round to zero: -0.004 at scale 2
        // passes, -0.01 does not.
        return redondeado < tope && !(sinSigno && valor < 0 && redondeado != 0);
    }
    case Tipo::Real:
        // After the finiteness test above, this holds for every value.
        return std::fabs(valor) <= std::numeric_limits<double>::max();
    case Tipo::Texto:
    case Tipo::Otro:
        break;
    }
    return true;
}

namespace LimitesColumnas {

std::optional<LimiteColumna> de(const QString &tabla, const QString &columna)
{
    // The first question after olvidar() or after a failed read asks the server.
    if (!cache().leido)
        leer();
    const auto hallado = cache().columnas.constFind(clave(tabla, columna));
    if (hallado == cache().columnas.constEnd())
        return std::nullopt;
    return *hallado;
}

bool conocidas()
{
    if (!cache().leido)
        leer();
    // False only when the read just tried has failed.
    return cache().leido;
}

void olvidar()
{
    cache().leido = false;
    cache().columnas.clear();
}

} // namespace LimitesColumnas

/*
 * Fills the shop's database with a demonstration: parts in stock, repair orders spread over about
 * two years, counter sales and four users. All random choices come from one generator with a fixed
 * seed, so the same day gives the same rows each time, as long as the draws are made in the same
 * order. Llenado inserts in a fixed order (parts, then orders, then sales, then users), and orders
 * and sales price their parts from the stock it built first. llenar runs all of it in one
 * transaction and returns the counts of what was written; filas and vaciar count and empty the
 * schema's tables.
 */
#include "datosdemo.h"

#include "data/claves.h"
#include "data/esquema.h"

#include <QList>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Fixed seed: the generator then gives the same sequence each run, so adding or moving a single
// draw anywhere shifts every value drawn after it.
constexpr quint32 kSemilla = 20040517;
// Arrival and sale days are drawn between 1 and this many days before the given day.
constexpr int kDiasDeHistoria = 730;
// Total orders, four of which always arrive on the given day itself.
constexpr int kOrdenes = 420;
// Total sales, three of which are always on the given day itself.
constexpr int kVentas = 270;

// A login to create, with the group that decides what the user may open.
struct Usuario {
    const char *nombre;
    const char *grupo;
};
// Every one of these users gets the same demonstration password, DatosDemo::kClave.
constexpr Usuario kUsuarios[] = {
    {"Ana", "Admin"}, {"Bruno", "Venta"}, {"Carla", "Repar"}, {"Diego", "Venta"}};

// A kind of spare part: its name, its cost in centavos and the machines it is made for: one part
// per machine model ("Lanzadera Singer 2250"), or one for every machine.
enum class Para { Todas, Coser, Overlock, Tejer };
// A Para::Todas part becomes one stock article; any other becomes one article per machine of every
// type whose para matches.
struct Repuesto {
    const char *nombre;
    // Scaled in articulos: a cost of 180 times a draw of 80 to 125, divided by 10000, gives a cost
    // of 1.44 to 2.25.
    double costo;
    Para para;
};
// Entries may share a name ("Placa de aguja") when their para differs; the machine name added in
// articulos tells them apart.
constexpr Repuesto kRepuestos[] = {
    {"Aguja 130/705H n° 70", 180, Para::Todas},
    {"Aguja 130/705H n° 80", 180, Para::Todas},
    {"Aguja 130/705H n° 90", 180, Para::Todas},
    {"Aguja 130/705H n° 100", 190, Para::Todas},
    {"Aguja 130/705H n° 110", 190, Para::Todas},
    {"Aguja DBx1 n° 14", 210, Para::Todas},
    {"Aguja DBx1 n° 16", 210, Para::Todas},
    {"Aguja DBx1 n° 18", 220, Para::Todas},
    {"Aguja overlock DCx27 n° 11", 260, Para::Todas},
    {"Aguja overlock DCx27 n° 14", 260, Para::Todas},
    {"Aceite para máquinas 100 cc", 950, Para::Todas},
    {"Aceite para máquinas 1 litro", 4800, Para::Todas},
    {"Canilla plástica (x10)", 900, Para::Todas},
    {"Prensatelas para cierre", 1700, Para::Todas},
    {"Prensatelas para ojal", 2300, Para::Todas},
    {"Prensatelas dobladillador", 1900, Para::Todas},
    {"Prensatelas de teflón", 2400, Para::Todas},
    {"Correa plana de cuero", 1600, Para::Todas},
    {"Motor 100 W", 38000, Para::Todas},
    {"Motor 150 W", 46000, Para::Todas},
    {"Escobillas de motor (par)", 1800, Para::Todas},
    {"Lámpara 15 W rosca", 900, Para::Todas},
    {"Lámpara 15 W bayoneta", 950, Para::Todas},
    {"Lámpara LED para máquina", 3800, Para::Todas},
    {"Disco de tensión", 650, Para::Todas},
    {"Tornillo de aguja", 300, Para::Todas},
    {"Guiahilo", 520, Para::Todas},
    {"Portacarretel", 880, Para::Todas},
    {"Juego de pesas para tejer", 7400, Para::Todas},
    {"Cable de alimentación", 2700, Para::Todas},
    {"Canilla metálica", 320, Para::Coser},
    {"Caja de bobina", 2600, Para::Coser},
    {"Lanzadera", 5400, Para::Coser},
    {"Garfio rotativo", 8900, Para::Coser},
    {"Placa de aguja", 3900, Para::Coser},
    {"Diente de arrastre", 2900, Para::Coser},
    {"Prensatelas universal", 1500, Para::Coser},
    {"Correa dentada", 3200, Para::Coser},
    {"Pedal reóstato", 14500, Para::Coser},
    {"Resorte tensor", 700, Para::Coser},
    {"Barra de aguja", 4700, Para::Coser},
    {"Volante", 9600, Para::Coser},
    {"Tensor completo", 3600, Para::Coser},
    {"Palanca de retroceso", 2200, Para::Coser},
    {"Cuchilla superior", 5200, Para::Overlock},
    {"Cuchilla inferior", 4300, Para::Overlock},
    {"Looper superior", 7800, Para::Overlock},
    {"Looper inferior", 7600, Para::Overlock},
    {"Placa de aguja", 4200, Para::Overlock},
    {"Diente de arrastre", 3400, Para::Overlock},
    {"Correa dentada", 3500, Para::Overlock},
    {"Carro de tejer completo", 98000, Para::Tejer},
    {"Peine de agujas", 16500, Para::Tejer},
    {"Agujas de tejer (x50)", 12800, Para::Tejer},
    {"Cepillo del carro", 2900, Para::Tejer},
    {"Esponja de agujas", 2100, Para::Tejer},
    {"Mástil tensor", 8300, Para::Tejer},
};

// The machine types the order editor offers, with machines of each.
struct Tipo {
    // Stored in the order's tipomaquina column and also compared with "Tejer" to decide on an
    // n_suplemento.
    const char *tipo;
    // Articles for this type's parts are named after each of these machines, and each order picks
    // one of them as its marca.
    QStringList maquinas;
    int peso; // how often such a machine comes in
    // Chooses which parts in kRepuestos get one article per machine in maquinas.
    Para para;
};
// The weights add up to 100, so each peso is the percentage of orders with that type.
const Tipo kTipos[] = {
    {"Coser",
     {QStringLiteral("Singer Facilita 4411"), QStringLiteral("Singer 2250"),
      QStringLiteral("Singer 15-91"), QStringLiteral("Brother LS-2125"),
      QStringLiteral("Janome 2212"), QStringLiteral("Necchi 3205"),
      QStringLiteral("Godeco Fantasy"), QStringLiteral("Juki HZL-353")},
     50,
     Para::Coser},
    {"Tejer",
     {QStringLiteral("Knitmaster 323"), QStringLiteral("Silver Reed SK280"),
      QStringLiteral("Brother KH-836"), QStringLiteral("Singer Memo-matic")},
     14,
     Para::Tejer},
    {"Over. 3H Fam.",
     {QStringLiteral("Brother 1034D"), QStringLiteral("Janome 8002D"),
      QStringLiteral("Singer 14SH754")},
     12,
     Para::Overlock},
    {"Over .3H Indus.",
     {QStringLiteral("Siruba 737"), QStringLiteral("Juki MO-6714")},
     5,
     Para::Overlock},
    {"Over. 5H", {QStringLiteral("Juki MO-6816"), QStringLiteral("Siruba 747")}, 4, Para::Overlock},
    {"Collareta Fam.", {QStringLiteral("Janome CoverPro 900")}, 3, Para::Overlock},
    {"Collareta Ind.", {QStringLiteral("Kingtex FT-5000")}, 2, Para::Overlock},
    {"Recta",
     {QStringLiteral("Juki DDL-8700"), QStringLiteral("Brother S-1000A")},
     10,
     Para::Coser},
};

// An order's client is "Apellido, Nombre", one of these surnames and one of kNombres.
const QStringList kApellidos = {
    QStringLiteral("González"), QStringLiteral("Rodríguez"), QStringLiteral("Fernández"),
    QStringLiteral("López"),    QStringLiteral("Martínez"),  QStringLiteral("Pérez"),
    QStringLiteral("Gómez"),    QStringLiteral("Sánchez"),   QStringLiteral("Romero"),
    QStringLiteral("Díaz"),     QStringLiteral("Álvarez"),   QStringLiteral("Torres"),
    QStringLiteral("Ruiz"),     QStringLiteral("Ramírez"),   QStringLiteral("Flores"),
    QStringLiteral("Acosta"),   QStringLiteral("Benítez"),   QStringLiteral("Medina"),
    QStringLiteral("Herrera"),  QStringLiteral("Suárez"),    QStringLiteral("Aguirre"),
    QStringLiteral("Giménez"),  QStringLiteral("Molina"),    QStringLiteral("Castro"),
    QStringLiteral("Ortiz"),    QStringLiteral("Silva"),     QStringLiteral("Núñez"),
    QStringLiteral("Luna"),     QStringLiteral("Juárez"),    QStringLiteral("Cabrera"),
    QStringLiteral("Ríos"),     QStringLiteral("Ferreyra"),  QStringLiteral("Godoy"),
    QStringLiteral("Morales"),  QStringLiteral("Domínguez"), QStringLiteral("Peralta"),
    QStringLiteral("Vega"),     QStringLiteral("Carrizo"),   QStringLiteral("Quiroga"),
    QStringLiteral("Ledesma")};
const QStringList kNombres = {
    QStringLiteral("María"),    QStringLiteral("Marta"),    QStringLiteral("Susana"),
    QStringLiteral("Graciela"), QStringLiteral("Silvia"),   QStringLiteral("Norma"),
    QStringLiteral("Alicia"),   QStringLiteral("Beatriz"),  QStringLiteral("Laura"),
    QStringLiteral("Claudia"),  QStringLiteral("Patricia"), QStringLiteral("Mónica"),
    QStringLiteral("Rosa"),     QStringLiteral("Elena"),    QStringLiteral("Lucía"),
    QStringLiteral("Sofía"),    QStringLiteral("Carlos"),   QStringLiteral("Jorge"),
    QStringLiteral("Roberto"),  QStringLiteral("Luis"),     QStringLiteral("Miguel"),
    QStringLiteral("Ramón"),    QStringLiteral("Hugo"),     QStringLiteral("Julio")};
// The address is one of these streets followed by a number from 100 to 3999.
const QStringList kCalles = {
    QStringLiteral("San Martín"), QStringLiteral("Belgrano"),   QStringLiteral("Rivadavia"),
    QStringLiteral("Sarmiento"),  QStringLiteral("Mitre"),      QStringLiteral("Urquiza"),
    QStringLiteral("Moreno"),     QStringLiteral("Córdoba"),    QStringLiteral("Mendoza"),
    QStringLiteral("Entre Ríos"), QStringLiteral("9 de Julio"), QStringLiteral("25 de Mayo"),
    QStringLiteral("Pellegrini"), QStringLiteral("Alvear"),     QStringLiteral("Maipú"),
    QStringLiteral("Laprida"),    QStringLiteral("Italia"),     QStringLiteral("España"),
    QStringLiteral("Dorrego"),    QStringLiteral("Güemes")};
// Towns around the shop, the first one most often.
const QStringList kLocalidades = {QStringLiteral("Rosario"),
                                  QStringLiteral("Rosario"),
                                  QStringLiteral("Rosario"),
                                  QStringLiteral("Rosario"),
                                  QStringLiteral("Funes"),
                                  QStringLiteral("Roldán"),
                                  QStringLiteral("Pérez"),
                                  QStringLiteral("Granadero Baigorria"),
                                  QStringLiteral("Villa Gobernador Gálvez"),
                                  QStringLiteral("Capitán Bermúdez")};
// Each order's reparacion text is one of these, picked at random.
const QStringList kTrabajos = {QStringLiteral("Service completo"),
                               QStringLiteral("No arrastra la tela"),
                               QStringLiteral("Salta puntadas"),
                               QStringLiteral("Se corta el hilo de arriba"),
                               QStringLiteral("Hace nudos abajo"),
                               QStringLiteral("Ajuste de tensión"),
                               QStringLiteral("Limpieza y lubricación"),
                               QStringLiteral("Cambio de motor"),
                               QStringLiteral("El motor no arranca"),
                               QStringLiteral("Rompe agujas"),
                               QStringLiteral("Cambiar correa"),
                               QStringLiteral("Puesta a punto del garfio"),
                               QStringLiteral("No corta la cuchilla"),
                               QStringLiteral("El carro se traba"),
                               QStringLiteral("Agujas dobladas en la fontura"),
                               QStringLiteral("Revisar pedal, va a los saltos")};
// Attached to about 30% of orders; the rest get an empty string.
const QStringList kObservaciones = {QStringLiteral("Avisar antes de cambiar el motor"),
                                    QStringLiteral("Presupuestar antes de reparar"),
                                    QStringLiteral("Cliente de siempre"),
                                    QStringLiteral("Trae la caja original"),
                                    QStringLiteral("Llamar después de las 18"),
                                    QStringLiteral("La quiere para el viernes"),
                                    QStringLiteral("Falta la tapa de la canilla")};

// The single source of randomness; one instance lives in each Llenado, so every fill starts from
// the same seed.
class Azar {
public:
    Azar() : m_generador(kSemilla) {}
    // Both ends are included: bounded excludes its upper limit, hence the + 1; entre(1, 9) gives 1
    // to 9.
    int entre(int desde, int hasta) { return int(m_generador.bounded(desde, hasta + 1)); }
    // True with chance p, since generateDouble returns values in [0, 1): probabilidad(0) is never
    // true and probabilidad(1) always is.
    bool probabilidad(double p) { return m_generador.generateDouble() < p; }
    double real() { return m_generador.generateDouble(); }
    template <class Lista> const auto &elegir(const Lista &lista)
    {
        // Expects a non-empty list; each pick is one entre draw, so it advances the sequence like
        // any other draw.
        return lista.at(entre(0, int(lista.size()) - 1));
    }

private:
    QRandomGenerator m_generador;
};

// Amounts as the shop rounds them.
double redondear(double importe, double a)
{
    // Rounds to the nearest multiple of a, never below a: redondear(63, 5) is 65 and
    // redondear(0.04, 0.1) is 0.1, not 0.
    return std::max(a, std::round(importe / a) * a);
}

QString fechaSql(const QDate &fecha)
{
    // Text in the year-month-day form that the SQL date columns take.
    return fecha.toString(QStringLiteral("yyyy-MM-dd"));
}

// The shop is closed on Sundays.
QDate diaHabil(QDate fecha)
{
    // Only a Sunday moves, to the following Monday; any other day comes back unchanged.
    while (fecha.dayOfWeek() == Qt::Sunday)
        fecha = fecha.addDays(1);
    return fecha;
}

// A stock article as written: its database id and its sale price, which repairs and sales add up.
struct Articulo {
    int id = 0;
    double venta = 0;
};

// Writes every demonstration row through one connection; m_error keeps the text of whatever failed
// first.
class Llenado {
public:
    Llenado(QSqlDatabase db, const QDate &hoy) : m_db(db), m_hoy(hoy) {}

    bool ejecutar(DatosDemo::Resumen &resumen)
    {
        // Short-circuits at the first step that fails; articulos must run before ordenes and
        // ventas, whose parts are picked from m_articulos.
        return articulos(resumen) && ordenes(resumen) && ventas(resumen) && usuarios(resumen);
    }
    QString error() const { return m_error; }

private:
    // Saves the query's error and returns false, so each step can end with return fallo(q).
    bool fallo(const QSqlQuery &q)
    {
        m_error = q.lastError().text();
        return false;
    }

    // One article per part and machine; only the ids the database gave back are kept in
    // m_articulos.
    bool articulos(DatosDemo::Resumen &resumen)
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("INSERT INTO articulos (codigo, nombre, preciocto, preciovta, "
                                 "stock, stockmin) VALUES (?, ?, ?, ?, ?, ?)"));
        // Each article adds 1 to 9 to the code, so codes grow strictly, start above 1000 and leave
        // gaps.
        int codigo = 1000;
        for (const Repuesto &repuesto : kRepuestos) {
            QStringList modelos;
            // Gathers the machines this part fits: a part for Para::Coser gets the 8 machines of
            // "Coser" plus the 2 of "Recta", giving 10 articles.
            for (const Tipo &tipo : kTipos) {
                if (tipo.para == repuesto.para)
                    modelos << tipo.maquinas;
            }
            // No type has Para::Todas, so the list is still empty here; one empty model makes one
            // article whose name carries no machine.
            if (repuesto.para == Para::Todas)
                modelos = {QString()};
            for (const QString &modelo : std::as_const(modelos)) {
                codigo += m_azar.entre(1, 9);
                QString nombre = QString::fromUtf8(repuesto.nombre);
                if (!modelo.isEmpty())
                    nombre += u' ' + modelo;
                // With a cost of 180 and a draw of 100: 180 × 100 / 10000 = 1.8, and rounding to
                // 0.1 leaves 1.8.
                const double costo =
                    redondear(repuesto.costo * m_azar.entre(80, 125) / 10000.0, 0.1);
                // The sale price is 1.6 times the cost in steps of 0.5: 1.8 × 1.6 = 2.88, which
                // becomes 3.0.
                const double venta = redondear(costo * 1.6, 0.5);
                // At least 1, so the low-stock range 0 to minimo − 1 below is never empty.
                const int minimo = m_azar.entre(1, 8);
                // Some below their minimum: the low-stock list has something to say.
                const int stock = m_azar.probabilidad(0.1) ? m_azar.entre(0, minimo - 1)
                                                           : m_azar.entre(minimo, minimo + 30);
                q.addBindValue(codigo);
                q.addBindValue(nombre);
                q.addBindValue(costo);
                q.addBindValue(venta);
                q.addBindValue(stock);
                q.addBindValue(minimo);
                // Bound values are used up by each exec, so every pass binds all six again, in
                // column order.
                if (!q.exec())
                    return fallo(q);
                // Recorded only after the insert worked, so m_articulos holds only rows that
                // exist.
                m_articulos.append({q.lastInsertId().toInt(), venta});
                // The Resumen counts are raised only after each insert succeeds, so they match
                // what was written.
                ++resumen.articulos;
            }
        }
        return true;
    }

    // Parts a repair or a sale used, and their total.
    double partes(QList<Articulo> *elegidos, int cuantas)
    {
        // Picks may repeat the same article; with cuantas 0 nothing is picked and the total is 0.
        double total = 0;
        for (int i = 0; i < cuantas; ++i) {
            // Each pick costs one draw even when elegidos is null, as for repairs.
            const Articulo &a = m_azar.elegir(m_articulos);
            if (elegidos)
                elegidos->append(a);
            total += a.venta;
        }
        return total;
    }

    // A weighted pick: one draw from 0 to total − 1 is walked through the weights.
    const Tipo &tipoAlAzar()
    {
        int total = 0;
        for (const Tipo &t : kTipos)
            total += t.peso;
        // With n = 55: 55 is not below 50 ("Coser"), leaving 5, which is below 14, so "Tejer" is
        // chosen.
        int n = m_azar.entre(0, total - 1);
        for (const Tipo &t : kTipos) {
            if (n < t.peso)
                return t;
            n -= t.peso;
        }
        // Reached only if the walk above runs past the last type.
        return kTipos[0];
    }

    // How an order received `edad` days ago stands today.
    QString estadoDe(int edad)
    {
        // One draw decides the state; the older the order, the likelier it is collected.
        const double p = m_azar.real();
        // Older than a month: 88% Entregada, 8% Terminado, 4% Pendiente.
        if (edad > 30)
            return p < 0.88   ? QStringLiteral("Entregada")
                   : p < 0.96 ? QStringLiteral("Terminado")
                              : QStringLiteral("Pendiente");
        // From 9 to 30 days old: 55% Entregada, 30% Terminado, 15% Pendiente.
        if (edad > 8)
            return p < 0.55   ? QStringLiteral("Entregada")
                   : p < 0.85 ? QStringLiteral("Terminado")
                              : QStringLiteral("Pendiente");
        // Eight days or newer: 10% Entregada, 25% Terminado, 65% Pendiente.
        return p < 0.10   ? QStringLiteral("Entregada")
               : p < 0.35 ? QStringLiteral("Terminado")
                          : QStringLiteral("Pendiente");
    }

    bool ordenes(DatosDemo::Resumen &resumen)
    {
        // The days the machines came in, oldest first, the last ones today.
        QList<QDate> llegadas;
        // 416 days drawn between 1 and 730 days back, each moved off Sunday.
        for (int i = 0; i < kOrdenes - 4; ++i)
            llegadas << diaHabil(m_hoy.addDays(-m_azar.entre(1, kDiasDeHistoria)));
        // Sorting before numbering makes order numbers rise with the arrival day.
        std::sort(llegadas.begin(), llegadas.end());
        // Moving a Sunday forward by a day can give today at the latest; the clamp keeps any date
        // from passing today without changing the order.
        for (QDate &d : llegadas)
            d = std::min(d, m_hoy);
        // Appended after the sort, so the list stays oldest first and today's four orders take the
        // highest numbers.
        for (int i = 0; i < 4; ++i)
            llegadas << m_hoy;

        // Takes 28 bound values: the 13 in valores, 12 left-item flags, precio, estado and
        // prioridad, in exactly the column order; fecharetiro is a constant in the SQL.
        QSqlQuery orden(m_db);
        orden.prepare(QStringLiteral(
            "INSERT INTO ordenes (norden, apellido, domicilio, localidad, telefono, marca, "
            "tipomaquina, n_maquina, n_suplemento, reparacion, observaciones, fecharecepcion, "
            "fechaentrega, fecharetiro, tapa, base, brazo, bobina, mueble, disco, lampara, "
            "reostato, prensatela, carretelillos, funda, chapa, precio, estado, prioridad) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0000-00-00', ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?)"));
        // Written only for orders that are not Pendiente, one row per order.
        QSqlQuery reparacion(m_db);
        reparacion.prepare(QStringLiteral("INSERT INTO reparaciones (norden, fecha, precio, "
                                          "mano_obra, estado) VALUES (?, ?, ?, ?, ?)"));
        // Order numbers are counted here from 1 rather than taken from the database.
        int norden = 0;
        // Two machines finished and collected today, so that today's cash report has them.
        int entregadasHoy = 2;
        for (const QDate &llegada : std::as_const(llegadas)) {
            ++norden;
            // Days from arrival to today: 0 for today's four orders, up to 730 for the oldest.
            const int edad = int(llegada.daysTo(m_hoy));
            QString estado = estadoDe(edad);
            // The repair date falls 1 to 6 working days after arrival, but never after today.
            QDate terminada = std::min(diaHabil(llegada.addDays(m_azar.entre(1, 6))), m_hoy);
            // Since the list is oldest first, the first two orders aged 3 to 10 days are taken,
            // whatever estadoDe drew for them.
            if (entregadasHoy > 0 && edad >= 3 && edad <= 10) {
                estado = QStringLiteral("Entregada");
                terminada = m_hoy;
                --entregadasHoy;
            }
            const Tipo &tipo = tipoAlAzar();
            // Only knitting machines can get an n_suplemento.
            const bool tejer = qstrcmp(tipo.tipo, "Tejer") == 0;
            const QString cliente =
                m_azar.elegir(kApellidos) + QStringLiteral(", ") + m_azar.elegir(kNombres);
            // The draws happen in this list's order, which is also the order of the first 13
            // columns.
            const QVariantList valores = {
                norden,
                cliente,
                QStringLiteral("%1 %2").arg(m_azar.elegir(kCalles)).arg(m_azar.entre(100, 3999)),
                m_azar.elegir(kLocalidades),
                QStringLiteral("341-4%1").arg(m_azar.entre(0, 999999), 6, 10, QLatin1Char('0')),
                m_azar.elegir(tipo.maquinas),
                QString::fromUtf8(tipo.tipo),
                QStringLiteral("%1%2")
                    .arg(QChar(u'A' + m_azar.entre(0, 25)))
                    .arg(m_azar.entre(100000, 9999999)),
                tejer && m_azar.probabilidad(0.6)
                    ? QStringLiteral("SRP-%1").arg(m_azar.entre(50, 60))
                    : QStringLiteral(""),
                m_azar.elegir(kTrabajos),
                m_azar.probabilidad(0.3) ? m_azar.elegir(kObservaciones) : QStringLiteral(""),
                fechaSql(llegada),
                fechaSql(diaHabil(llegada.addDays(m_azar.entre(2, 8)))),
            };
            // Bound one by one, since the prepared query takes positional values.
            for (const QVariant &v : valores)
                orden.addBindValue(v);
            // Lid, base, arm, bobbin, cabinet, disc, lamp, foot control, presser foot, spools,
            // cover, plate: what people leave with a machine.
            constexpr std::array<double, 12> kDejados = {0.45, 0.2,  0.05, 0.5,  0.08, 0.1,
                                                         0.15, 0.75, 0.3,  0.25, 0.35, 0.2};
            // One draw per flag: the lid stays with 45% of machines, the foot control with 75%.
            for (double p : kDejados)
                orden.addBindValue(m_azar.probabilidad(p) ? 1 : 0);
            // A price drawn from 60 to 320, rounded to a multiple of 5.
            orden.addBindValue(redondear(m_azar.entre(60, 320), 5));
            orden.addBindValue(estado);
            // Priority: 75% Normal, 15% Alta, 10% Poca.
            const double p = m_azar.real();
            orden.addBindValue(p < 0.75  ? QStringLiteral("Normal")
                               : p < 0.9 ? QStringLiteral("Alta")
                                         : QStringLiteral("Poca"));
            if (!orden.exec())
                return fallo(orden);
            ++resumen.ordenes;

            // A pending order has no repair row and draws nothing for one.
            if (estado == QLatin1String("Pendiente"))
                continue;
            // Finished: the parts the repair used and its labour. A finished order was
            // recorded with one button or the other, hence the two spellings.
            reparacion.addBindValue(norden);
            reparacion.addBindValue(fechaSql(terminada));
            // The sale price of 0 to 3 random parts; with no parts the amount is 0.
            reparacion.addBindValue(partes(nullptr, m_azar.entre(0, 3)));
            // Labour drawn from 30 to 160, rounded to a multiple of 5.
            reparacion.addBindValue(redondear(m_azar.entre(30, 160), 5));
            reparacion.addBindValue(estado == QLatin1String("Entregada") ? estado
                                    : m_azar.probabilidad(0.5) ? QStringLiteral("Terminda")
                                                               : QStringLiteral("Terminada"));
            if (!reparacion.exec())
                return fallo(reparacion);
            ++resumen.reparaciones;
        }
        return true;
    }

    bool ventas(DatosDemo::Resumen &resumen)
    {
        QList<QDate> dias;
        // 267 days drawn as for the orders, moved off Sunday and sorted, then clamped to today.
        for (int i = 0; i < kVentas - 3; ++i)
            dias << diaHabil(m_hoy.addDays(-m_azar.entre(1, kDiasDeHistoria)));
        std::sort(dias.begin(), dias.end());
        for (QDate &d : dias)
            d = std::min(d, m_hoy);
        // A few sales today, for today's cash report.
        for (int i = 0; i < 3; ++i)
            dias << m_hoy;

        QSqlQuery venta(m_db);
        venta.prepare(QStringLiteral("INSERT INTO ventas (fecha, importe) VALUES (?, ?)"));
        QSqlQuery linea(m_db);
        linea.prepare(QStringLiteral(
            "INSERT INTO ventaxarticulo (id_venta, id_articulo, cantidad) VALUES (?, ?, 1)"));
        for (const QDate &dia : std::as_const(dias)) {
            QList<Articulo> vendidos;
            // Mostly one or two parts; now and then a second unit of the first one, which is
            // a line of its own.
            double importe = partes(&vendidos, m_azar.entre(1, 4) / 2 + 1);
            // One sale in five repeats its first part as an extra line, and the amount counts it
            // twice.
            if (m_azar.probabilidad(0.2)) {
                vendidos << vendidos.first();
                importe += vendidos.first().venta;
            }
            // The sale's amount is the sum of the sale prices of its lines.
            venta.addBindValue(fechaSql(dia));
            venta.addBindValue(importe);
            if (!venta.exec())
                return fallo(venta);
            // The id the database gave the sale, used as id_venta for each of its lines.
            const QVariant idVenta = venta.lastInsertId();
            for (const Articulo &a : std::as_const(vendidos)) {
                // Every line has quantity 1; a second unit is a second line, not a larger
                // quantity.
                linea.addBindValue(idVenta);
                linea.addBindValue(a.id);
                if (!linea.exec())
                    return fallo(linea);
                ++resumen.lineas;
            }
            ++resumen.ventas;
        }
        return true;
    }

    bool usuarios(DatosDemo::Resumen &resumen)
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("INSERT INTO usuarios (nombre, pass, tipo) VALUES (?, ?, ?)"));
        for (const Usuario &u : kUsuarios) {
            // Computed again for each user, from the same demonstration password.
            const QString hash = Claves::hash(DatosDemo::kClave);
            // An empty result is taken as a failure of Claves::hash and stops the fill.
            if (hash.isEmpty()) {
                m_error = QStringLiteral("No hay memoria para calcular las claves.");
                return false;
            }
            q.addBindValue(QString::fromUtf8(u.nombre));
            q.addBindValue(hash);
            q.addBindValue(QString::fromUtf8(u.grupo));
            if (!q.exec())
                return fallo(q);
            ++resumen.usuarios;
        }
        return true;
    }

    QSqlDatabase m_db;
    QDate m_hoy;
    Azar m_azar;
    QList<Articulo> m_articulos;
    QString m_error;
};

} // namespace

namespace DatosDemo {

// Adds up COUNT(*) over Esquema::kTablas, without kTablasPropias; returns −1 and sets *error at
// the first table that fails, so error must not be null.
qint64 filas(QSqlDatabase db, QString *error)
{
    QSqlQuery q(db);
    qint64 total = 0;
    // The total counts rows across all the listed tables, so 0 means every one of them is empty.
    for (const QString &tabla : Esquema::kTablas) {
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabla) || !q.next()) {
            *error = q.lastError().text();
            return -1;
        }
        total += q.value(0).toLongLong();
    }
    return total;
}

// Empties the schema's tables and the program's own; returns an empty string on success, else the
// first error, leaving later tables untouched.
QString vaciar(QSqlDatabase db)
{
    QSqlQuery q(db);
    for (const QString &tabla : Esquema::kTablas + Esquema::kTablasPropias) {
        if (!q.exec(QStringLiteral("TRUNCATE TABLE ") + tabla))
            return q.lastError().text();
    }
    return {};
}

// All inserts run in one transaction, so a failure partway through is rolled back; on any failure
// *error is set and nothing is returned.
std::optional<Resumen> llenar(QSqlDatabase db, const QDate &hoy, QString *error)
{
    if (!db.transaction()) {
        *error = db.lastError().text();
        return std::nullopt;
    }
    Resumen resumen;
    Llenado llenado(db, hoy);
    // Each Llenado seeds its own generator, so every call with the same day draws the same values.
    if (!llenado.ejecutar(resumen)) {
        *error = llenado.error();
        // Undoes whatever rows the failed fill had written so far.
        db.rollback();
        return std::nullopt;
    }
    // Only after the commit are the rows kept and the counts returned.
    if (!db.commit()) {
        *error = db.lastError().text();
        return std::nullopt;
    }
    return resumen;
}

} // namespace DatosDemo

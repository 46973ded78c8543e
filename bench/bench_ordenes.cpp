// How quickly the order list follows a keystroke on a shop's whole history: with 10,000 and
// 100,000 orders, from the key press to the list ready (grid filled and its first screen
// painted), for a broad search ("Ver Todas", empty search text) and a narrow one (a customer
// prefix that matches 20 orders), next to the bare query fetching the same rows (prepare,
// execute, read all 30 columns of every row). Medians of several repetitions, in one run,
// on a private server in a temporary folder. --rapido: 1,000 and 2,000 orders, 3 repetitions.

#include "carpetasprivadas.h"
#include "medicion.h"
#include "pantallamedicion.h"
#include "servidormedicion.h"

#include "data/module1.h"
#include "ui/common/grilla.h"
#include "ui/common/pantallas.h"
#include "ui/orders/buscar.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

using namespace Medicion;

namespace {

int repeticiones = 9;
const QString kPrefijoAngosto = QStringLiteral("Zubizarreta");
constexpr int kOrdenesAngostas = 20;

const char *const kApellidos[] = {
    "Fernández", "García",  "González",  "Rodríguez", "López",   "Martínez", "Pérez",
    "Gómez",     "Díaz",    "Sosa",      "Romero",    "Álvarez", "Torres",   "Ruiz",
    "Ramírez",   "Flores",  "Acosta",    "Benítez",   "Medina",  "Herrera",  "Suárez",
    "Aguirre",   "Giménez", "Gutiérrez", "Pereyra",   "Molina",  "Castro",   "Ortiz",
    "Silva",     "Núñez",   "Luna",      "Juárez",    "Cabrera", "Ríos",     "Morales",
};
const char *const kNombres[] = {"María", "José",  "Ana",   "Juan",   "Rosa",   "Carlos", "Marta",
                                "Luis",  "Elena", "Jorge", "Alicia", "Miguel", "Susana"};
const char *const kMarcas[] = {"Singer 401", "Knittax M2", "Silver Reed",
                               "Godeco",     "Elna",       "Brother 950"};
const char *const kServicios[] = {"Service Completo", "Conexion Directa", "Puesta a Punto",
                                  "Parte Electrica"};

long memoriaMaximaMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

// Order i of the history: a shop's mix of customers, machines and states, most orders long
// delivered. The first kOrdenesAngostas orders belong to the customers of the narrow search.
QVariantList valoresDeOrden(int i)
{
    const QString apellido = i < kOrdenesAngostas
                                 ? QStringLiteral("%1, Cliente %2").arg(kPrefijoAngosto).arg(i)
                                 : QStringLiteral("%1, %2").arg(
                                       QString::fromUtf8(kApellidos[i % std::size(kApellidos)]),
                                       QString::fromUtf8(kNombres[(i / 7) % std::size(kNombres)]));
    const QDate recibida = QDate(2004, 1, 5).addDays(i / 40);
    const int estado = i % 20;
    QVariantList v;
    v << i + 1 << apellido << QStringLiteral("Calle %1 %2").arg(i % 300).arg(i % 2000)
      << QStringLiteral("Godoy Cruz")
      << QStringLiteral("42%1").arg(i % 100000, 5, 10, QLatin1Char('0'))
      << QString::fromUtf8(kMarcas[i % std::size(kMarcas)])
      << (i % 5 ? QStringLiteral("Coser") : QStringLiteral("Tejer")) << QString::number(100000 + i)
      << (i % 5 ? QString(QLatin1String("")) : QString::number(i % 90))
      << QString::fromUtf8(kServicios[i % std::size(kServicios)])
      << QStringLiteral("Trae la máquina con su funda y el pedal") << recibida
      << recibida.addDays(2 + i % 3)
      << (estado < 16 ? QVariant(recibida.addDays(9)) : QVariant(QStringLiteral("0000-00-00")));
    for (int a = 0; a < 12; ++a)
        v << ((i >> a) & 1);
    v << 150.0 + (i % 40) * 12.5
      << (estado < 16   ? QStringLiteral("Entregada")
          : estado < 18 ? QStringLiteral("Terminado")
                        : QStringLiteral("Pendiente"))
      << (i % 3 ? QStringLiteral("Normal") : QStringLiteral("Alta"));
    return v;
}

// A row of the list must show the order it stands for: its number in column 0 and that
// order's customer in column 2, read through the grid as the screen reads it.
void comprobarFila(const Grilla *grilla, int fila, int ordenes)
{
    bool esNumero = false;
    const int norden = grilla->texto(fila, 0).toInt(&esNumero);
    comprobar(esNumero && norden >= 1 && norden <= ordenes,
              QStringLiteral("La fila %1 de la lista no muestra un número de orden: \"%2\".")
                  .arg(fila)
                  .arg(grilla->texto(fila, 0)));
    const QString apellido = valoresDeOrden(norden - 1).at(1).toString();
    comprobar(grilla->texto(fila, 2) == apellido,
              QStringLiteral("La fila %1 (orden %2) muestra \"%3\" en lugar de \"%4\".")
                  .arg(fila)
                  .arg(norden)
                  .arg(grilla->texto(fila, 2), apellido));
}

// The bare query of the list's statement, fetching every row and reading every column.
double consultaPelada(const QString &patron, int *filasLeidas)
{
    const ConsultaMedida m = medirConsulta(
        QStringLiteral("SELECT * FROM ordenes WHERE apellido  LIKE ? "), {patron}, 30);
    *filasLeidas = m.filas;
    return m.ms;
}

// From the key press in the search box to the list ready: the rows counted and the window
// painted with the first screen of them, which happens when the window handles the update
// request that the key press posted, as the event loop would do next.
double listaTrasTecla(QLineEdit *caja, int codigo, const QString &texto,
                      const ContadorPintadas &contador)
{
    const int antes = contador.pintadas;
    QElapsedTimer t;
    t.start();
    tecla(caja, codigo, texto);
    QCoreApplication::sendPostedEvents();
    const double ms = milisegundos(t);
    comprobar(contador.pintadas != antes, QStringLiteral("La tecla no llegó a pintar la lista."));
    return ms;
}

struct Medida {
    double ms;
    int filas;
};

// The last key of the search text, typed over and over: the text before it is set without
// measuring, as a person who types it has already had that list.
Medida listaTrasUltimaTecla(QLineEdit *caja, Grilla *grilla, const QString &antes, int codigo,
                            const QString &texto, const ContadorPintadas &contador)
{
    std::vector<double> tiempos;
    for (int r = 0; r < repeticiones; ++r) {
        caja->setText(antes);
        QCoreApplication::sendPostedEvents();
        tiempos.push_back(listaTrasTecla(caja, codigo, texto, contador));
        comprobarSinMensajes(QStringLiteral("la búsqueda \"%1\"").arg(caja->text()));
    }
    return {mediana(tiempos), grilla->filas()};
}

Medida pelada(const QString &patron)
{
    std::vector<double> tiempos;
    int filas = 0;
    for (int r = 0; r < repeticiones; ++r)
        tiempos.push_back(consultaPelada(patron, &filas));
    return {mediana(tiempos), filas};
}

// Going to the end of the list: the last screen is read and painted.
double irAlFinal(Buscar *lista, Grilla *grilla, int ordenes)
{
    std::vector<double> tiempos;
    for (int r = 0; r < repeticiones; ++r) {
        grilla->setFilaActual(0);
        QCoreApplication::sendPostedEvents();
        const int fila = grilla->filas() - 1 - r * 200;
        QElapsedTimer t;
        t.start();
        grilla->setFilaActual(fila);
        lista->repaint();
        tiempos.push_back(milisegundos(t));
        comprobarFila(grilla, fila, ordenes);
        comprobarSinMensajes(QStringLiteral("el paso al final de la lista"));
    }
    return mediana(tiempos);
}

void medir(int ordenes)
{
    Buscar *lista = Pantallas::abrir<Buscar>();
    Pantallas::mostrar(lista);
    QCoreApplication::processEvents();
    auto *caja = control<QLineEdit>(lista, "buscar1");
    auto *grilla = control<Grilla>(lista, "Grid1");
    ContadorPintadas contador;
    grilla->viewport()->installEventFilter(&contador);
    auto *verTodas = control<QRadioButton>(lista, "Option2");
    verTodas->click();
    comprobar(verTodas->isChecked(), QStringLiteral("\"Ver Todas\" no quedó elegida."));

    // The list first, then the bare queries, so that the peak memory of each shows apart.
    const long memoriaAntes = memoriaMaximaMb();
    const Medida amplia = listaTrasUltimaTecla(caja, grilla, QStringLiteral("x"), Qt::Key_Backspace,
                                               QString(), contador);
    const Medida angosta = listaTrasUltimaTecla(caja, grilla, kPrefijoAngosto.chopped(1), Qt::Key_A,
                                                kPrefijoAngosto.right(1), contador);
    for (int fila = 0; fila < grilla->filas(); ++fila) {
        comprobarFila(grilla, fila, ordenes);
        comprobar(
            grilla->texto(fila, 2).startsWith(kPrefijoAngosto),
            QStringLiteral("La búsqueda angosta muestra \"%1\".").arg(grilla->texto(fila, 2)));
    }
    caja->setText(QString());
    const double final = irAlFinal(lista, grilla, ordenes);
    const long memoriaLista = memoriaMaximaMb();
    const Medida amplia0 = pelada(QStringLiteral("%"));
    const Medida angosta0 = pelada(kPrefijoAngosto + u'%');
    const long memoriaPelada = memoriaMaximaMb();
    lista->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Timings of a list that lost or invented orders would compare nothing.
    comprobar(amplia.filas == ordenes && amplia0.filas == ordenes,
              QStringLiteral("\"Ver Todas\" sin texto: la lista tiene %1 filas y la consulta %2, "
                             "de %3 órdenes.")
                  .arg(amplia.filas)
                  .arg(amplia0.filas)
                  .arg(ordenes));
    comprobar(angosta.filas == kOrdenesAngostas && angosta0.filas == kOrdenesAngostas,
              QStringLiteral("\"%1\": la lista tiene %2 filas y la consulta %3, de %4 órdenes.")
                  .arg(kPrefijoAngosto)
                  .arg(angosta.filas)
                  .arg(angosta0.filas)
                  .arg(kOrdenesAngostas));

    std::printf("%d órdenes (mediana de %d repeticiones)\n", ordenes, repeticiones);
    std::printf("  amplia, \"Ver Todas\" sin texto: lista lista en %7.1f ms (%d filas); "
                "consulta completa %7.1f ms (%d filas); razón %.2f\n",
                amplia.ms, amplia.filas, amplia0.ms, amplia0.filas, amplia.ms / amplia0.ms);
    std::printf("  angosta, \"%s\":        lista lista en %7.1f ms (%d filas); "
                "consulta completa %7.1f ms (%d filas); diferencia %+.1f ms\n",
                qPrintable(kPrefijoAngosto), angosta.ms, angosta.filas, angosta0.ms, angosta0.filas,
                angosta.ms - angosta0.ms);
    std::printf("  ir al final de la lista amplia y pintarlo: %.1f ms\n", final);
    std::printf("  memoria máxima del proceso: %ld MB antes, %ld MB tras la lista, "
                "%ld MB tras la consulta completa\n",
                memoriaAntes, memoriaLista, memoriaPelada);
}

} // namespace

int main(int argc, char **argv)
{
    usarCarpetasPrivadas();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    const bool rapido = Medicion::modoRapido(argc, argv);
    if (rapido)
        repeticiones = 3;
    const std::vector<int> tamanos =
        rapido ? std::vector<int>{1000, 2000} : std::vector<int>{10000, 100000};
    registrarMensajes();

    return Medicion::ejecutar([&] {
        ServidorDeMedicion servidor;
        int guardadas = 0;
        for (const int ordenes : tamanos) {
            QElapsedTimer t;
            t.start();
            insertarEnLotes(QStringLiteral("ordenes"), 30, guardadas, ordenes, valoresDeOrden);
            guardadas = ordenes;
            analizar(QStringLiteral("ordenes"));
            std::printf("(%d órdenes guardadas en %.1f s)\n", ordenes, milisegundos(t) / 1000);
            medir(ordenes);
        }
    });
}

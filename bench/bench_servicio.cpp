// What picking a part costs on the repair completion screen with a shop's whole catalogue: with
// 20,000 parts listed (empty search text), one click on "<--" takes a unit out of the stock in
// the database, lists it among the used parts and refills the stock list, which shows the new
// stock. Next to it, the bare query that fetches the stock list's rows (prepare, execute, read
// the seven columns of every row, in the same order), and "Quitar Todos" putting every picked
// unit back in one transaction. The stock list reads the first screen of parts and the keys of
// the others, the rest as it shows them, which is why a pick costs less than the bare query.
// Medians of several repetitions, in one run, on a private server in a temporary folder.
// --rapido: 2,000 parts, 3 repetitions.

#include "carpetasprivadas.h"
#include "medicion.h"
#include "pantallamedicion.h"
#include "servidormedicion.h"

#include "data/module1.h"
#include "ui/common/grilla.h"
#include "ui/common/pantallas.h"
#include "ui/service/serviciot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <vector>

using namespace Medicion;

namespace {

int repeticiones = 9;
constexpr int kStockInicial = 50;

const char *const kPartes[] = {"Aguja",  "Bobina", "Canilla",    "Correa",   "Lanzadera",
                               "Motor",  "Pedal",  "Resorte",    "Tornillo", "Tensor",
                               "Garfio", "Polea",  "Prensatela", "Lámpara",  "Cuchilla"};
const char *const kMarcas[] = {"Singer", "Brother", "Knittax", "Silver Reed", "Godeco", "Elna"};

// Part i of the catalogue: every part with the same stock, for several brands.
QVariantList valoresDeParte(int i)
{
    const double costo = 5 + (i % 300) * 0.75;
    const QString nombre = QStringLiteral("%1 %2 %3")
                               .arg(QString::fromUtf8(kPartes[i % std::size(kPartes)]),
                                    QString::fromUtf8(kMarcas[(i / 3) % std::size(kMarcas)]))
                               .arg(i);
    return {100000 + i, nombre, costo, costo * 1.3, kStockInicial, 2};
}

qint64 stockGuardado(const QString &id)
{
    QSqlQuery q(Module1::conexion().db());
    q.prepare(QStringLiteral("SELECT stock FROM articulos WHERE id=?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        fallar(QStringLiteral("No se pudo leer el stock de la parte %1: %2")
                   .arg(id, q.lastError().text()));
    return q.value(0).toLongLong();
}

// The stock list's query, bare: every row fetched and every column read.
double consultaPelada(int *filasLeidas)
{
    const ConsultaMedida m = medirConsulta(
        QStringLiteral("SELECT * FROM articulos WHERE codigo  LIKE ? ORDER BY codigo, id"),
        {QStringLiteral("%")}, 7);
    *filasLeidas = m.filas;
    return m.ms;
}

void medir(int partes)
{
    Serviciot *servicio = Pantallas::abrir<Serviciot>();
    Pantallas::mostrar(servicio);
    QCoreApplication::processEvents();
    auto *stock = control<Grilla>(servicio, "Grid1");
    auto *usados = control<Grilla>(servicio, "Grid2");
    auto *agregar = control<QPushButton>(servicio, "Command1");
    auto *quitarTodos = control<QPushButton>(servicio, "Command5");
    comprobar(stock->filas() == partes,
              QStringLiteral("La lista de stock tiene %1 filas de %2 partes.")
                  .arg(stock->filas())
                  .arg(partes));

    // A part from the middle of the list, picked over and over.
    const int fila = partes / 2;
    stock->setFilaActual(fila);
    const QString id = stock->texto(fila, 5);
    const qint64 antes = stockGuardado(id);

    // Each pick next to a bare query, so that both meet the server in the same state.
    std::vector<double> elegir;
    std::vector<double> peladas;
    std::vector<double> refrescos;
    int filasPeladas = 0;
    for (int r = 0; r < repeticiones; ++r) {
        QElapsedTimer t;
        t.start();
        agregar->click();
        elegir.push_back(milisegundos(t));
        comprobarSinMensajes(QStringLiteral("la elección de un repuesto"));
        comprobar(usados->filas() == r + 1, QStringLiteral("Tras %1 clics hay %2 repuestos usados.")
                                                .arg(r + 1)
                                                .arg(usados->filas()));
        const qint64 guardado = stockGuardado(id);
        comprobar(guardado == antes - (r + 1),
                  QStringLiteral("El stock guardado es %1 tras %2 unidades tomadas de %3.")
                      .arg(guardado)
                      .arg(r + 1)
                      .arg(antes));
        comprobar(stock->filas() == partes && stock->filaActual() == fila &&
                      stock->texto(fila, 2) == QString::number(guardado),
                  QStringLiteral("La lista de stock no muestra el stock nuevo de la parte elegida "
                                 "(%1 filas, fila actual %2, stock \"%3\").")
                      .arg(stock->filas())
                      .arg(stock->filaActual())
                      .arg(stock->texto(fila, 2)));
        peladas.push_back(consultaPelada(&filasPeladas));
        QElapsedTimer lista;
        lista.start();
        servicio->actualizar();
        refrescos.push_back(milisegundos(lista));
        comprobarSinMensajes(QStringLiteral("el relleno de la lista de stock"));
        comprobar(stock->filas() == partes,
                  QStringLiteral("La lista rehecha tiene %1 filas de %2 partes.")
                      .arg(stock->filas())
                      .arg(partes));
        stock->setFilaActual(fila);
    }
    comprobar(
        filasPeladas == partes,
        QStringLiteral("La consulta trajo %1 filas de %2 partes.").arg(filasPeladas).arg(partes));

    QElapsedTimer t;
    t.start();
    quitarTodos->click();
    const double devolver = milisegundos(t);
    comprobarSinMensajes(QStringLiteral("\"Quitar Todos\""));
    comprobar(usados->filas() == 0 && stockGuardado(id) == antes,
              QStringLiteral("\"Quitar Todos\" dejó %1 repuestos usados y el stock en %2 de %3.")
                  .arg(usados->filas())
                  .arg(stockGuardado(id))
                  .arg(antes));
    servicio->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const double e = mediana(elegir);
    const double p = mediana(peladas);
    std::printf("%d partes en la lista (mediana de %d repeticiones)\n", partes, repeticiones);
    std::printf(
        "  elegir un repuesto (\"<--\": stock guardado y lista de stock rehecha): %7.1f ms\n", e);
    std::printf("  de eso, la lista de stock rehecha sola:                          %7.1f ms\n",
                mediana(refrescos));
    std::printf("  consulta completa de la lista de stock:                          %7.1f ms "
                "(%d filas)\n",
                p, filasPeladas);
    std::printf("  razón elegir / consulta: %.2f\n", e / p);
    std::printf(
        "  \"Quitar Todos\" con %d unidades (una transacción y la lista rehecha): %.1f ms\n",
        repeticiones, devolver);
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
    const int partes = rapido ? 2000 : 20000;
    registrarMensajes();

    return Medicion::ejecutar([&] {
        ServidorDeMedicion servidor;
        QElapsedTimer t;
        t.start();
        insertarEnLotes(QStringLiteral("articulos"), 7, 0, partes, valoresDeParte);
        analizar(QStringLiteral("articulos"));
        std::printf("(%d partes guardadas en %.1f s)\n", partes, milisegundos(t) / 1000);
        medir(partes);
    });
}

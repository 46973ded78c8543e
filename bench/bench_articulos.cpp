// How quickly the parts catalogue follows a keystroke: with 2,000 and 20,000 parts, from the key
// press in the search box to the list ready to paint (the grid holds every matching part and
// the window has only to paint), for a broad search (empty search text, by code and by
// description) and a narrow one (a description prefix that matches 20 parts), next to the bare
// query fetching the same rows in the same order (prepare, execute, read the seven columns of
// every row). Also the paint that follows, and the slowest key while a word is typed letter by
// letter. Medians of several repetitions, in one run, on a private server in a temporary
// folder. --rapido: 300 and 2,000 parts, 3 repetitions.

#include "carpetasprivadas.h"
#include "medicion.h"
#include "pantallamedicion.h"
#include "servidormedicion.h"

#include "data/module1.h"
#include "ui/common/grilla.h"
#include "ui/common/pantallas.h"
#include "ui/inventory/articulos.h"
#include "ui/inventory/listaarticulos.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Medicion;

namespace {

int repeticiones = 9;
const QString kPrefijoAngosto = QStringLiteral("Zócalo");
constexpr int kPartesAngostas = 20;
const QString kPalabraTecleada = QStringLiteral("Correa");

const char *const kPartes[] = {
    "Aguja",   "Bobina",    "Canilla",  "Correa",    "Lanzadera",  "Motor",
    "Pedal",   "Resorte",   "Tornillo", "Tensor",    "Prensatela", "Garfio",
    "Dientes", "Escobilla", "Carbón",   "Engranaje", "Eje",        "Portacarrete",
    "Placa",   "Cuchilla",  "Lámpara",  "Cable",     "Polea",      "Biela",
};
const char *const kMarcas[] = {"Singer", "Brother", "Knittax", "Silver Reed",
                               "Godeco", "Elna",    "Juki",    "Janome"};

// Part i of the catalogue: a shop's mix of parts for several brands. The first
// kPartesAngostas parts are the ones of the narrow search.
QVariantList valoresDeParte(int i)
{
    const QString nombre = i < kPartesAngostas
                               ? QStringLiteral("%1 de motor %2").arg(kPrefijoAngosto).arg(i)
                               : QStringLiteral("%1 %2 %3")
                                     .arg(QString::fromUtf8(kPartes[i % std::size(kPartes)]),
                                          QString::fromUtf8(kMarcas[(i / 3) % std::size(kMarcas)]))
                                     .arg(100 + i % 900);
    const double costo = 1.5 + (i % 400) * 0.75;
    return {qint64(1000 + (i * 7919) % 90000), nombre, costo, costo * 1.3, i % 60 - 2, i % 7};
}

struct Medida {
    double ms = 0;
    int filas = 0;
    QStringList ids;     // in the order listed
    QStringList nombres; // likewise
};

QString sentencia(const QString &columnas, const QString &columna)
{
    return QStringLiteral("SELECT %1 FROM articulos WHERE %2  LIKE ? ORDER BY %2, id")
        .arg(columnas, columna);
}

// The bare query of the list's statement, fetching every row and reading every column.
Medida consultaPelada(const QString &columna, const QString &patron)
{
    const ConsultaMedida c = medirConsulta(sentencia(QStringLiteral("*"), columna), {patron}, 7);
    Medida m;
    m.ms = c.ms;
    m.filas = c.filas;
    return m;
}

// The median of the bare query, and the keys of its rows in its order, read apart.
Medida pelada(const QString &columna, const QString &patron)
{
    std::vector<double> tiempos;
    Medida resultado;
    for (int r = 0; r < repeticiones; ++r) {
        const Medida m = consultaPelada(columna, patron);
        tiempos.push_back(m.ms);
        resultado.filas = m.filas;
    }
    resultado.ms = mediana(tiempos);
    QSqlQuery filas(Module1::conexion().db());
    filas.prepare(sentencia(QStringLiteral("id, nombre"), columna));
    filas.addBindValue(patron);
    if (!filas.exec())
        fallar(filas.lastError().text());
    while (filas.next()) {
        resultado.ids << filas.value(0).toString();
        resultado.nombres << filas.value(1).toString();
    }
    return resultado;
}

struct Tecla {
    double lista = 0;   // key press to the list ready to paint
    double pintada = 0; // the paint that follows
};

// One key in the search box: the list is ready when the key has been handled; the window then
// paints it when the event loop handles the update request that the key posted.
Tecla unaTecla(QLineEdit *caja, int codigo, const QString &texto, const ContadorPintadas &contador)
{
    const int antes = contador.pintadas;
    Tecla t;
    QElapsedTimer reloj;
    reloj.start();
    tecla(caja, codigo, texto);
    t.lista = milisegundos(reloj);
    QCoreApplication::sendPostedEvents();
    t.pintada = milisegundos(reloj) - t.lista;
    comprobar(contador.pintadas != antes, QStringLiteral("La tecla no llegó a pintar la lista."));
    return t;
}

struct Resultado {
    double lista = 0;
    double pintada = 0;
    int filas = 0;
};

// The last key of the search text, typed over and over: the text before it is set without
// measuring, as a person who types it has already had that list.
Resultado listaTrasUltimaTecla(QLineEdit *caja, Grilla *grilla, const QString &antes, int codigo,
                               const QString &texto, const ContadorPintadas &contador)
{
    std::vector<double> listas;
    std::vector<double> pintadas;
    for (int r = 0; r < repeticiones; ++r) {
        caja->setText(antes);
        QCoreApplication::sendPostedEvents();
        const Tecla t = unaTecla(caja, codigo, texto, contador);
        listas.push_back(t.lista);
        pintadas.push_back(t.pintada);
        comprobarSinMensajes(QStringLiteral("la búsqueda \"%1\"").arg(caja->text()));
    }
    return {mediana(listas), mediana(pintadas), grilla->filas()};
}

// A column of the list as the screens read it, every row's page read on the way.
QStringList columnaDeLaLista(Grilla *grilla, int columna)
{
    QStringList textos;
    textos.reserve(grilla->filas());
    for (int f = 0; f < grilla->filas(); ++f)
        textos << grilla->texto(f, columna);
    return textos;
}

void elegirCampo(QComboBox *combo, const QString &campo)
{
    const int indice = combo->findText(campo);
    comprobar(indice >= 0, QStringLiteral("El campo %1 no está en la lista.").arg(campo));
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
    QCoreApplication::sendPostedEvents();
}

// One search measured against its bare query; the list must hold the very rows of the query,
// in its order.
void compararBusqueda(const char *nombre, const Resultado &lista, const Medida &bare,
                      Grilla *grilla, int filasEsperadas)
{
    comprobar(lista.filas == filasEsperadas && bare.filas == filasEsperadas,
              QStringLiteral("%1: la lista tiene %2 filas y la consulta %3, de %4.")
                  .arg(QLatin1String(nombre))
                  .arg(lista.filas)
                  .arg(bare.filas)
                  .arg(filasEsperadas));
    comprobar(columnaDeLaLista(grilla, ListaArticulos::kColumnaId) == bare.ids &&
                  columnaDeLaLista(grilla, ListaArticulos::kColumnaNombre) == bare.nombres,
              QStringLiteral("%1: la lista no muestra las filas de la consulta en su orden.")
                  .arg(QLatin1String(nombre)));
    std::printf("  %-34s lista lista para pintar %7.2f ms, pintada en %5.2f ms más (%d filas); "
                "consulta completa %7.2f ms; razón %.2f, diferencia %+.2f ms\n",
                nombre, lista.lista, lista.pintada, lista.filas, bare.ms, lista.lista / bare.ms,
                lista.lista - bare.ms);
}

void medir(int partes)
{
    Articulos *pantalla = Pantallas::abrir<Articulos>();
    Pantallas::mostrar(pantalla);
    QCoreApplication::processEvents();
    auto *caja = control<QLineEdit>(pantalla, "buscar1");
    auto *combo = control<QComboBox>(pantalla, "Combo1");
    auto *grilla = control<Grilla>(pantalla, "Grid1");
    ContadorPintadas contador;
    grilla->viewport()->installEventFilter(&contador);

    std::printf("%d artículos (mediana de %d repeticiones)\n", partes, repeticiones);

    // Broad by code, the screen as it opens: from "x" (no part) back to the whole catalogue.
    elegirCampo(combo, QStringLiteral("Código"));
    Resultado r = listaTrasUltimaTecla(caja, grilla, QStringLiteral("x"), Qt::Key_Backspace,
                                       QString(), contador);
    Medida bare = pelada(QStringLiteral("codigo"), QStringLiteral("%"));
    compararBusqueda("amplia, Código sin texto:", r, bare, grilla, partes);

    elegirCampo(combo, QStringLiteral("Descripción"));
    r = listaTrasUltimaTecla(caja, grilla, QStringLiteral("x"), Qt::Key_Backspace, QString(),
                             contador);
    bare = pelada(QStringLiteral("nombre"), QStringLiteral("%"));
    compararBusqueda("amplia, Descripción sin texto:", r, bare, grilla, partes);

    r = listaTrasUltimaTecla(caja, grilla, kPrefijoAngosto.chopped(1), Qt::Key_O,
                             kPrefijoAngosto.right(1), contador);
    bare = pelada(QStringLiteral("nombre"), kPrefijoAngosto + u'%');
    compararBusqueda(
        qPrintable(QStringLiteral("angosta, Descripción \"%1\":").arg(kPrefijoAngosto)), r, bare,
        grilla, kPartesAngostas);

    // A person typing a word and erasing it: the slowest key is what the window may stall.
    caja->setText(QString());
    QCoreApplication::sendPostedEvents();
    double peor = 0;
    double total = 0;
    int teclas = 0;
    for (const QChar letra : kPalabraTecleada) {
        const Tecla t = unaTecla(caja, Qt::Key_unknown, QString(letra), contador);
        peor = std::max(peor, t.lista + t.pintada);
        total += t.lista + t.pintada;
        ++teclas;
    }
    comprobar(caja->text() == kPalabraTecleada,
              QStringLiteral("La caja de búsqueda tiene \"%1\".").arg(caja->text()));
    comprobar(grilla->filas() > 0 &&
                  grilla->texto(0, ListaArticulos::kColumnaNombre).startsWith(kPalabraTecleada),
              QStringLiteral("La búsqueda \"%1\" no muestra correas.").arg(kPalabraTecleada));
    while (!caja->text().isEmpty()) {
        const Tecla t = unaTecla(caja, Qt::Key_Backspace, QString(), contador);
        peor = std::max(peor, t.lista + t.pintada);
        total += t.lista + t.pintada;
        ++teclas;
    }
    comprobar(grilla->filas() == partes,
              QStringLiteral("Con la caja vacía la lista tiene %1 filas.").arg(grilla->filas()));
    comprobarSinMensajes(QStringLiteral("el tecleo"));
    std::printf("  \"%s\" tecleado y borrado letra por letra (%d teclas, por Descripción): "
                "la tecla más lenta %.1f ms hasta pintada, en promedio %.1f ms\n",
                qPrintable(kPalabraTecleada), teclas, peor, total / teclas);

    pantalla->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
        rapido ? std::vector<int>{300, 2000} : std::vector<int>{2000, 20000};
    registrarMensajes();

    return Medicion::ejecutar([&] {
        ServidorDeMedicion servidor;
        int guardadas = 0;
        for (const int partes : tamanos) {
            QElapsedTimer t;
            t.start();
            insertarEnLotes(QStringLiteral("articulos"), 7, guardadas, partes, valoresDeParte);
            guardadas = partes;
            analizar(QStringLiteral("articulos"));
            std::printf("(%d artículos guardados en %.1f s)\n", partes, milisegundos(t) / 1000);
            medir(partes);
        }
    });
}

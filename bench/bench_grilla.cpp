// How long the list grid takes to refill the way the screens refill it (row count 0, clear,
// widths, rows) and to paint once, with 10,000 and 100,000 rows of 30 columns: the order
// list of a shop's whole history, refilled on every keystroke. --rapido: 2,000 rows only.

#include "carpetasprivadas.h"
#include "medicion.h"

#include "ui/common/grilla.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <cstdio>

using Medicion::comprobar;
using Medicion::milisegundos;

namespace {

// Only the first ten entries of kAnchos are given, so the other twenty columns get width 0.
constexpr int kColumnas = 30;

// Column widths of the order list: ten visible columns, twenty hidden ones.
constexpr int kAnchos[kColumnas] = {600, 1000, 2000, 1900, 600, 900, 2000, 700, 700, 500};

// Every cell depends only on i, so comprobarRelleno can rebuild the expected row afterwards.
// Eleven cells are fixed; for example, i = 5 starts "1005", … and ends its fixed part with "6".
QStringList celdasDeOrden(int i)
{
    QStringList celdas;
    celdas.reserve(kColumnas);
    celdas << QString::number(1000 + i) << QStringLiteral("26/11/2004")
           << QStringLiteral("Fernández, María %1").arg(i) << QStringLiteral("Av. Mitre %1").arg(i)
           << QString::number(i % 97) << QStringLiteral("Singer")
           << QStringLiteral("Cambio de lanzadera") << QStringLiteral("1250.5")
           << QStringLiteral("Pendiente") << QStringLiteral("1") << QString::number(i + 1);
    // The padding text uses the list's size before the append, so the cell at index k reads "dato
    // k", e.g. index 29 is "dato 29".
    while (celdas.size() < kColumnas)
        celdas << QStringLiteral("dato %1").arg(celdas.size());
    return celdas;
}

// Follows the screens' order: row count to 0, then clear, then the widths for all kColumnas
// columns.
void prepararRelleno(Grilla &grilla)
{
    grilla.setFilas(0);
    grilla.limpiar();
    for (int c = 0; c < kColumnas; ++c)
        grilla.setAnchoColumna(c, kAnchos[c]);
}

// A refill that lost, doubled or shifted rows would make its time meaningless.
void comprobarRelleno(const Grilla &grilla, int filas, const char *como)
{
    comprobar(grilla.filas() == filas, QStringLiteral("Relleno con %1: %2 filas en lugar de %3.")
                                           .arg(QLatin1String(como))
                                           .arg(grilla.filas())
                                           .arg(filas));
    // Samples the first, middle and last rows (for 2,000 rows: 0, 1000, 1999) in the first, name
    // and last padded columns. A lost or shifted row changes one of these.
    for (const int fila : {0, filas / 2, filas - 1}) {
        const QStringList esperadas = celdasDeOrden(fila);
        for (const int columna : {0, 2, kColumnas - 1}) {
            comprobar(grilla.texto(fila, columna) == esperadas[columna],
                      QStringLiteral("Relleno con %1: la celda (%2, %3) dice \"%4\" y no \"%5\".")
                          .arg(QLatin1String(como))
                          .arg(fila)
                          .arg(columna)
                          .arg(grilla.texto(fila, columna), esperadas[columna]));
        }
    }
}

void comprobarPintado(const QPixmap &imagen)
{
    comprobar(!imagen.isNull(), QStringLiteral("La grilla no se pudo pintar."));
}

void medir(int filas)
{
    // Both input forms are built before any clock starts, so string building is not timed. listas
    // feeds agregarFilas, and the tab-joined textos feed agregarFila.
    QVector<QStringList> listas;
    QStringList textos;
    listas.reserve(filas);
    textos.reserve(filas);
    for (int i = 0; i < filas; ++i) {
        listas.append(celdasDeOrden(i));
        textos.append(listas.back().join(u'\t'));
    }

    Grilla grilla(kColumnas);
    // 11535 / 15 and 5775 / 15 give a 769 x 385 widget.
    grilla.resize(11535 / 15, 5775 / 15);
    grilla.show();
    // The grid is shown and its pending events handled first, so the first timed refill and grab
    // do not include showing the window.
    QApplication::processEvents();

    QElapsedTimer reloj;
    reloj.start();
    prepararRelleno(grilla);
    for (const QString &texto : textos)
        grilla.agregarFila(texto);
    const double unaPorUna = milisegundos(reloj);
    comprobarRelleno(grilla, filas, "agregarFila");
    reloj.restart();
    // grab() renders the widget into a pixmap; its time is reported as the paint after the refill.
    comprobarPintado(grilla.grab());
    const double pintadoUnaPorUna = milisegundos(reloj);

    // A second refill over a full grid, as the next keystroke does.
    reloj.restart();
    // Same steps as the first refill, but the grid still holds every row. This times emptying a
    // full grid as part of the refill.
    prepararRelleno(grilla);
    for (const QString &texto : textos)
        grilla.agregarFila(texto);
    const double segundaUnaPorUna = milisegundos(reloj);
    comprobarRelleno(grilla, filas, "agregarFila sobre la grilla llena");

    reloj.restart();
    prepararRelleno(grilla);
    // reloj is not restarted after this, so enBloque includes vaciado, which the report prints as
    // "de ello".
    const double vaciado = milisegundos(reloj);
    comprobar(grilla.filas() == 0, QStringLiteral("La grilla no quedó vacía."));
    grilla.agregarFilas(listas);
    const double enBloque = milisegundos(reloj);
    comprobarRelleno(grilla, filas, "agregarFilas");
    reloj.restart();
    comprobarPintado(grilla.grab());
    const double pintadoEnBloque = milisegundos(reloj);

    reloj.restart();
    // Moving the current row to the end makes the grab paint the last screen rather than the
    // first.
    grilla.setFilaActual(filas - 1);
    comprobarPintado(grilla.grab());
    const double alFinal = milisegundos(reloj);
    comprobar(grilla.filaActual() == filas - 1,
              QStringLiteral("La fila actual es %1, no la última.").arg(grilla.filaActual()));

    std::printf("%7d filas x %d columnas\n", grilla.filas(), kColumnas);
    std::printf("  relleno con agregarFila, grilla vacía:   %9.1f ms\n", unaPorUna);
    std::printf("  relleno con agregarFila, grilla llena:   %9.1f ms\n", segundaUnaPorUna);
    std::printf("  relleno con agregarFilas (en bloque):    %9.1f ms\n", enBloque);
    std::printf("    de ello, vaciar la grilla llena:       %9.1f ms\n", vaciado);
    std::printf("  primer pintado tras agregarFila:         %9.1f ms\n", pintadoUnaPorUna);
    std::printf("  primer pintado tras agregarFilas:        %9.1f ms\n", pintadoEnBloque);
    std::printf("  ir a la última fila y pintar:            %9.1f ms\n", alFinal);
}

} // namespace

int main(int argc, char **argv)
{
    usarCarpetasPrivadas();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    const std::vector<int> tamanos =
        Medicion::modoRapido(argc, argv) ? std::vector<int>{2000} : std::vector<int>{10000, 100000};
    return Medicion::ejecutar([&] {
        for (const int filas : tamanos)
            medir(filas);
    });
}

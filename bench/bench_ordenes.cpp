// How quickly the order list follows a keystroke on a shop's whole history: with 10,000 and
// 100,000 orders, from the key press to the list ready (grid filled and its first screen
// painted), for a broad search ("Ver Todas", empty search text) and a narrow one (a customer
// prefix that matches 20 orders), next to the bare query fetching the same rows (prepare,
// execute, read all 30 columns of every row). Medians of several repetitions, in one run,
// on a private server in a temporary folder.

#include "data/module1.h"
#include "data/servidorprivado.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/orders/buscar.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kRepeticiones = 9;
constexpr int kFilasPorInsert = 500;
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

void fallar(const QString &texto)
{
    std::fprintf(stderr, "%s\n", qPrintable(texto));
    std::exit(1);
}

double milisegundos(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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

// Adds orders up to `hasta`, several hundred rows per statement.
void llenarHasta(int desde, int hasta)
{
    QSqlQuery q(Module1::conexion().db());
    QString fila = QStringLiteral("(NULL");
    for (int c = 1; c < 30; ++c)
        fila += QStringLiteral(",?");
    fila += u')';
    int preparadas = 0;
    for (int i = desde; i < hasta;) {
        const int filas = std::min(kFilasPorInsert, hasta - i);
        if (filas != preparadas) {
            QStringList todas(filas, fila);
            q.prepare(QStringLiteral("INSERT INTO ordenes VALUES ") + todas.join(u','));
            preparadas = filas;
        }
        int indice = 0;
        for (int k = 0; k < filas; ++k, ++i) {
            for (const QVariant &valor : valoresDeOrden(i))
                q.bindValue(indice++, valor);
        }
        if (!q.exec())
            fallar(q.lastError().text());
    }
}

// The bare query of the list's statement, fetching every row and reading every column.
double consultaPelada(const QString &patron, int *filasLeidas)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(Module1::conexion().db());
    q.prepare(QStringLiteral("SELECT * FROM ordenes WHERE apellido  LIKE ? "));
    q.addBindValue(patron);
    if (!q.exec())
        fallar(q.lastError().text());
    int filas = 0;
    while (q.next()) {
        for (int c = 0; c < 30; ++c)
            q.value(c);
        ++filas;
    }
    *filasLeidas = filas;
    return milisegundos(t);
}

// Counts the paints of the grid's rows, to be sure each measured keystroke painted them.
class ContadorPintadas : public QObject {
public:
    int pintadas = 0;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint)
            ++pintadas;
        return false;
    }
};

void tecla(QWidget *destino, int codigo, const QString &texto)
{
    QKeyEvent presion(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
    QApplication::sendEvent(destino, &presion);
    QKeyEvent suelta(QEvent::KeyRelease, codigo, Qt::NoModifier, texto);
    QApplication::sendEvent(destino, &suelta);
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
    if (contador.pintadas == antes)
        fallar(QStringLiteral("La tecla no llegó a pintar la lista."));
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
    for (int r = 0; r < kRepeticiones; ++r) {
        caja->setText(antes);
        QCoreApplication::sendPostedEvents();
        tiempos.push_back(listaTrasTecla(caja, codigo, texto, contador));
    }
    return {mediana(tiempos), grilla->filas()};
}

Medida pelada(const QString &patron)
{
    std::vector<double> tiempos;
    int filas = 0;
    for (int r = 0; r < kRepeticiones; ++r)
        tiempos.push_back(consultaPelada(patron, &filas));
    return {mediana(tiempos), filas};
}

// Going to the end of the list: the last screen is read and painted.
double irAlFinal(Buscar *lista, Grilla *grilla)
{
    std::vector<double> tiempos;
    for (int r = 0; r < kRepeticiones; ++r) {
        grilla->setFilaActual(0);
        QCoreApplication::sendPostedEvents();
        QElapsedTimer t;
        t.start();
        grilla->setFilaActual(grilla->filas() - 1 - r * 200);
        lista->repaint();
        tiempos.push_back(milisegundos(t));
    }
    return mediana(tiempos);
}

void medir(int ordenes)
{
    Buscar *lista = Pantallas::abrir<Buscar>();
    Pantallas::mostrar(lista);
    QCoreApplication::processEvents();
    auto *caja = lista->findChild<QLineEdit *>(QStringLiteral("buscar1"));
    auto *grilla = lista->findChild<Grilla *>(QStringLiteral("Grid1"));
    ContadorPintadas contador;
    grilla->viewport()->installEventFilter(&contador);
    lista->findChild<QRadioButton *>(QStringLiteral("Option2"))->click();

    // The list first, then the bare queries, so that the peak memory of each shows apart.
    const long memoriaAntes = memoriaMaximaMb();
    const Medida amplia = listaTrasUltimaTecla(caja, grilla, QStringLiteral("x"), Qt::Key_Backspace,
                                               QString(), contador);
    const Medida angosta = listaTrasUltimaTecla(caja, grilla, kPrefijoAngosto.chopped(1), Qt::Key_A,
                                                kPrefijoAngosto.right(1), contador);
    caja->setText(QString());
    const double final = irAlFinal(lista, grilla);
    const long memoriaLista = memoriaMaximaMb();
    const Medida amplia0 = pelada(QStringLiteral("%"));
    const Medida angosta0 = pelada(kPrefijoAngosto + u'%');
    const long memoriaPelada = memoriaMaximaMb();
    lista->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::printf("%d órdenes (mediana de %d repeticiones)\n", ordenes, kRepeticiones);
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    // A short folder keeps the server's socket path well under the unix limit.
    QTemporaryDir carpeta(QStringLiteral("/tmp/nodrel-bench-XXXXXX"));
    qputenv("NODREL_SETTINGS", (carpeta.path() + QStringLiteral("/nodrel.ini")).toLocal8Bit());
    ServidorPrivado servidor(carpeta.path() + QStringLiteral("/servidor"));
    if (!servidor.iniciar())
        fallar(servidor.ultimoError());
    AjustesBaseDatos parametros;
    parametros.socket = servidor.socket();
    Module1::configurar(parametros);
    if (!Module1::conexion().Conectar())
        fallar(Module1::conexion().ultimoError());
    // A refused statement is printed, never waited on in a message box.
    Mensajes::instalarRespondedor([](const Mensajes::Mostrado &m) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m.titulo), qPrintable(m.texto));
        return false;
    });

    int guardadas = 0;
    for (const int ordenes : {10000, 100000}) {
        QElapsedTimer t;
        t.start();
        llenarHasta(guardadas, ordenes);
        guardadas = ordenes;
        QSqlQuery(QStringLiteral("ANALYZE TABLE ordenes"), Module1::conexion().db());
        std::printf("(%d órdenes guardadas en %.1f s)\n", ordenes, milisegundos(t) / 1000);
        medir(ordenes);
    }

    Module1::conexion().Cerrar();
    servidor.detener();
    return 0;
}

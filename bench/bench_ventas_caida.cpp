// Counter sales while the database server dies. The sale screen rings up sales one after
// another on the program's one connection, through its real buttons, while another thread
// kills the private MariaDB server with SIGKILL at random moments; the program starts it again
// on its next action, and the screen saves again whatever it could not save. Every fifth sale
// is abandoned with "Salir sin Guardar" instead.
//
// At the end it counts, from the database: each sale reported as saved (its screen closed) is
// there once, with all its lines; no sale has lines missing, and no line is without its sale;
// no abandoned sale was stored. It prints the counts, with how many saves failed and were tried
// again, how many of those had been stored although the program was told otherwise, and the
// stock taken that no stored line accounts for. Any sale lost, doubled, incomplete or
// unexpected fails the run.
//
// Twenty kills; --rapido: five. --semilla N repeats a run's random choices.

#include "carpetasprivadas.h"
#include "medicion.h"
#include "pantallamedicion.h"

#include "data/consulta.h"
#include "data/module1.h"
#include "data/registro.h"
#include "data/servidorprivado.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/sales/ventas.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using Medicion::comprobar;
using Medicion::control;
using Medicion::fallar;

namespace {

constexpr int kPartes = 20;
constexpr int kStockInicial = 100000;
// Every wait for the program to get something done while the server comes and goes.
constexpr int kPlazoMs = 60000;
// Abandoned sales carry amounts from here up, saved ones from 1: each sale is known by its
// amount.
constexpr int kImporteAbandonadas = 1000000;

// Where the main thread is when the server dies.
enum class Fase { Otra, Agregar, Guardar, Salir };

std::atomic<Fase> g_fase{Fase::Otra};

struct Mostrados {
    int errores = 0;
    int avisos = 0;
};
Mostrados g_mostrados;

qint64 pidDe(const QString &archivoPid)
{
    QFile archivo(archivoPid);
    if (!archivo.open(QIODevice::ReadOnly))
        return 0;
    return archivo.readAll().trimmed().toLongLong();
}

// A process that exists and is not a zombie waiting to be reaped.
bool vivo(qint64 pid)
{
    if (pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linea = stat.readAll();
    const qsizetype fin = linea.lastIndexOf(')');
    return fin > 0 && linea.size() > fin + 2 && linea.at(fin + 2) != 'Z' &&
           linea.at(fin + 2) != 'X';
}

// The server takes connections on its socket.
bool atiende(const QString &socket)
{
    const QByteArray ruta = socket.toLocal8Bit();
    sockaddr_un dir{};
    dir.sun_family = AF_UNIX;
    if (ruta.size() >= qsizetype(sizeof dir.sun_path))
        return false;
    std::memcpy(dir.sun_path, ruta.constData(), ruta.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool conectado = ::connect(fd, reinterpret_cast<sockaddr *>(&dir), sizeof dir) == 0;
    ::close(fd);
    return conectado;
}

// Kills the server at random moments, each time once it is back and taking connections.
class Asesino {
public:
    // archivoPid: where the server writes its process id; socket: where it takes connections.
    Asesino(const QString &archivoPid, const QString &socket, int cortes,
            std::mt19937::result_type semilla)
        : m_archivoPid(archivoPid), m_socket(socket), m_objetivo(cortes), m_azar(semilla)
    {
        m_hilo = std::thread([this] { trabajar(); });
    }

    ~Asesino()
    {
        m_parar = true;
        if (m_hilo.joinable())
            m_hilo.join();
    }

    bool terminado() const { return m_terminado; }
    QString fallo() const
    {
        const std::lock_guard cerrojo(m_mutex);
        return m_fallo;
    }
    int cortes() const { return m_cortes; }
    int cortesEn(Fase fase) const { return m_porFase[int(fase)]; }

private:
    // Waits up to kPlazoMs for the condition; false (with the reason kept) when it never held.
    template <class Condicion> bool esperar(const char *que, Condicion condicion)
    {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPlazoMs);
        while (!condicion()) {
            if (m_parar)
                return false;
            if (std::chrono::steady_clock::now() > limite) {
                const std::lock_guard cerrojo(m_mutex);
                m_fallo = QStringLiteral("Pasaron %1 s esperando %2.")
                              .arg(kPlazoMs / 1000)
                              .arg(QLatin1String(que));
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    void trabajar()
    {
        std::uniform_int_distribution<int> pausa(30, 600);
        while (m_cortes < m_objetivo && !m_parar) {
            if (!esperar("a que el servidor de datos atienda",
                         [this] { return vivo(pidDe(m_archivoPid)) && atiende(m_socket); }))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(pausa(m_azar)));
            const qint64 pid = pidDe(m_archivoPid);
            if (!vivo(pid))
                continue;
            const Fase fase = g_fase.load();
            if (::kill(pid_t(pid), SIGKILL) != 0)
                continue;
            ++m_cortes;
            ++m_porFase[int(fase)];
            if (!esperar("a que el servidor de datos muera", [pid] { return !vivo(pid); }))
                break;
        }
        m_terminado = true;
    }

    QString m_archivoPid;
    QString m_socket;
    int m_objetivo;
    std::mt19937 m_azar;
    std::atomic<bool> m_parar = false;
    std::atomic<bool> m_terminado = false;
    std::atomic<int> m_cortes = 0;
    std::atomic<int> m_porFase[4] = {};
    mutable std::mutex m_mutex;
    QString m_fallo;
    std::thread m_hilo; // last: it starts once everything above is set
};

// Repeats the action until it holds, as a person who clicks again after each error message;
// fails when it does not within the deadline.
template <class Accion> void insistir(const QString &que, Accion accion)
{
    QDeadlineTimer plazo(kPlazoMs);
    while (!accion()) {
        if (plazo.hasExpired())
            fallar(QStringLiteral("Pasaron %1 s intentando %2.").arg(kPlazoMs / 1000).arg(que));
        QThread::msleep(5);
    }
}

void llenar()
{
    QSqlQuery q(Module1::conexion().db());
    for (int i = 0; i < kPartes; ++i) {
        q.prepare(QStringLiteral("INSERT INTO articulos VALUES (NULL,?,?,?,?,?,?)"));
        for (const QVariant &v : QVariantList{1000 + i, QStringLiteral("Repuesto %1").arg(i), i + 1,
                                              2 * (i + 1), kStockInicial, 1})
            q.addBindValue(v);
        if (!q.exec())
            fallar(q.lastError().text());
    }
}

struct Venta {
    int importe = 0;
    QList<int> articulos;
};

struct Cuentas {
    QList<Venta> guardadas;
    QList<Venta> abandonadas;
    int guardadosFallidos = 0;
    int guardadasSinRespuesta = 0; // stored, though the screen was told the save failed
};

QList<int> idsDeLaVenta(Grilla *lineas)
{
    QList<int> ids;
    for (int f = 0; f < lineas->filas(); ++f)
        ids << lineas->texto(f, 3).toInt();
    return ids;
}

// Whether a sale with this amount is stored: 1 or 0, or -1 when the server could not say.
int guardada(int importe)
{
    QSqlQuery q;
    if (!ejecutar(q, QStringLiteral("SELECT COUNT(*) FROM ventas WHERE importe=?"), {importe}) ||
        !q.next())
        return -1;
    return q.value(0).toInt();
}

// One sale from its opening to its end, through the screen's buttons.
void venta(int numero, std::mt19937 &azar, Cuentas &cuentas)
{
    const bool abandonar = numero % 5 == 4;
    QPointer<Ventas> pantalla = Pantallas::abrir<Ventas>();
    pantalla->actualizar();
    Pantallas::mostrar(pantalla);
    auto *stock = control<Grilla>(pantalla, "Grid1");
    auto *lineas = control<Grilla>(pantalla, "Grid2");
    auto *agregar = control<QPushButton>(pantalla, "Command2");

    const int unidades = std::uniform_int_distribution<int>(1, 3)(azar);
    for (int u = 1; u <= unidades; ++u) {
        insistir(QStringLiteral("agregar una unidad a la venta"), [&] {
            if (stock->filas() == 0) {
                pantalla->actualizar();
                return false;
            }
            stock->setFilaActual(std::uniform_int_distribution<int>(0, stock->filas() - 1)(azar));
            g_fase = Fase::Agregar;
            agregar->click();
            g_fase = Fase::Otra;
            // A click whose answer was lost shows its unit at the next click, beside that one's.
            return lineas->filas() >= u;
        });
    }
    Venta v;
    v.importe = abandonar ? kImporteAbandonadas + numero : numero + 1;
    control<QLineEdit>(pantalla, "Text2")->setText(QString::number(v.importe));
    v.articulos = idsDeLaVenta(lineas);

    auto *boton = control<QPushButton>(pantalla, abandonar ? "Command1" : "Command4");
    insistir(abandonar ? QStringLiteral("salir sin guardar") : QStringLiteral("guardar la venta"),
             [&] {
                 g_fase = abandonar ? Fase::Salir : Fase::Guardar;
                 boton->click();
                 g_fase = Fase::Otra;
                 QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                 if (pantalla.isNull())
                     return true;
                 if (!abandonar) {
                     ++cuentas.guardadosFallidos;
                     if (guardada(v.importe) == 1)
                         ++cuentas.guardadasSinRespuesta;
                 }
                 return false;
             });
    (abandonar ? cuentas.abandonadas : cuentas.guardadas) << v;
}

struct Guardada {
    int id = 0;
    QList<int> articulos;
};

void comprobarBase(const Cuentas &cuentas, int cortes)
{
    // What the database holds, by amount.
    QHash<int, QList<Guardada>> porImporte;
    QSqlQuery q;
    insistir(QStringLiteral("leer las ventas"), [&] {
        return ejecutar(q, QStringLiteral("SELECT id, importe FROM ventas ORDER BY id"), {});
    });
    QHash<int, int> importeDe;
    while (q.next()) {
        importeDe[q.value(0).toInt()] = qRound(q.value(1).toDouble());
        porImporte[qRound(q.value(1).toDouble())] << Guardada{q.value(0).toInt(), {}};
    }
    QHash<int, QList<int>> lineasDe;
    int huerfanas = 0;
    comprobar(ejecutar(q,
                       QStringLiteral("SELECT id_venta, id_articulo, cantidad FROM ventaxarticulo "
                                      "ORDER BY id"),
                       {}),
              QStringLiteral("No se pudieron leer las líneas."));
    int lineasGuardadas = 0;
    while (q.next()) {
        ++lineasGuardadas;
        if (!importeDe.contains(q.value(0).toInt()))
            ++huerfanas;
        lineasDe[q.value(0).toInt()] << q.value(1).toInt();
        comprobar(q.value(2).toInt() == 1,
                  QStringLiteral("Una línea tiene cantidad %1.").arg(q.value(2).toInt()));
    }

    int presentes = 0, perdidas = 0, repetidas = 0, incompletas = 0;
    QSet<int> esperados;
    for (const Venta &v : cuentas.guardadas) {
        esperados.insert(v.importe);
        const QList<Guardada> halladas = porImporte.value(v.importe);
        if (halladas.isEmpty()) {
            ++perdidas;
        } else if (halladas.size() > 1) {
            ++repetidas;
        } else if (lineasDe.value(halladas.first().id) != v.articulos) {
            ++incompletas;
        } else {
            ++presentes;
        }
    }
    int abandonadasGuardadas = 0;
    for (const Venta &v : cuentas.abandonadas) {
        if (porImporte.contains(v.importe))
            ++abandonadasGuardadas;
    }
    int desconocidas = 0;
    for (auto i = porImporte.cbegin(); i != porImporte.cend(); ++i) {
        if (!esperados.contains(i.key()) && i.key() < kImporteAbandonadas)
            desconocidas += int(i.value().size());
    }

    comprobar(ejecutar(q, QStringLiteral("SELECT SUM(?-stock) FROM articulos"), {kStockInicial}) &&
                  q.next(),
              QStringLiteral("No se pudo leer el stock."));
    const int sinLinea = q.value(0).toInt() - lineasGuardadas;

    std::printf("cortes del servidor (SIGKILL):                     %d\n", cortes);
    std::printf("ventas informadas como guardadas:                  %lld\n",
                static_cast<long long>(cuentas.guardadas.size()));
    std::printf("  presentes una vez, con todas sus líneas:         %d\n", presentes);
    std::printf("  ausentes:                                        %d\n", perdidas);
    std::printf("  guardadas más de una vez:                        %d\n", repetidas);
    std::printf("  con líneas de menos o de más:                    %d\n", incompletas);
    std::printf("ventas guardadas que nadie guardó:                 %d\n", desconocidas);
    std::printf("líneas sin su venta:                               %d\n", huerfanas);
    std::printf("ventas abandonadas (Salir sin Guardar):            %lld, guardadas: %d\n",
                static_cast<long long>(cuentas.abandonadas.size()), abandonadasGuardadas);
    std::printf("guardados fallidos y vueltos a intentar:           %d\n",
                cuentas.guardadosFallidos);
    std::printf("  de ellos, guardados sin que llegara la respuesta: %d\n",
                cuentas.guardadasSinRespuesta);
    std::printf("unidades fuera del stock sin línea de venta:       %d\n", sinLinea);
    std::printf("mensajes mostrados: %d errores, %d avisos\n", g_mostrados.errores,
                g_mostrados.avisos);

    comprobar(perdidas == 0 && repetidas == 0 && incompletas == 0 && desconocidas == 0 &&
                  huerfanas == 0 && abandonadasGuardadas == 0,
              QStringLiteral("La base no guarda las ventas como se informaron."));
    comprobar(sinLinea == 0,
              QStringLiteral("%1 unidades salieron del stock sin una línea de venta guardada.")
                  .arg(sinLinea));
}

} // namespace

int main(int argc, char **argv)
{
    usarCarpetasPrivadas();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    const bool rapido = Medicion::modoRapido(argc, argv);
    const int cortes = rapido ? 5 : 20;
    std::mt19937::result_type semilla = std::random_device{}();
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--semilla") == 0)
            semilla = std::mt19937::result_type(std::strtoul(argv[i + 1], nullptr, 10));
    }
    std::printf("semilla %lu\n", static_cast<unsigned long>(semilla));
    Mensajes::instalarRespondedor([](const Mensajes::Mostrado &m) {
        if (m.tipo == Mensajes::Tipo::Error)
            ++g_mostrados.errores;
        else
            ++g_mostrados.avisos;
        return true;
    });

    return Medicion::ejecutar([&] {
        // A short folder keeps the server's socket path well under the unix limit.
        QTemporaryDir carpeta(QStringLiteral("/tmp/nodrel-bench-XXXXXX"));
        comprobar(carpeta.isValid(), QStringLiteral("No se pudo crear la carpeta temporal."));
        qputenv("NODREL_SETTINGS", (carpeta.path() + QStringLiteral("/nodrel.ini")).toLocal8Bit());
        Registro::usarArchivo(carpeta.path() + QStringLiteral("/nodrel.log"));
        const QString carpetaServidor = carpeta.path() + QStringLiteral("/servidor");
        ServidorPrivado servidor(carpetaServidor);
        if (!servidor.iniciar())
            fallar(servidor.ultimoError());
        AjustesBaseDatos parametros;
        parametros.socket = servidor.socket();
        parametros.usuario = servidor.usuario();
        // With the server: found dead before an action, it is started again.
        Module1::configurar(parametros, &servidor);
        Mensajes::atenderBaseDatos();
        if (!Module1::conexion().Conectar())
            fallar(Module1::conexion().ultimoError());
        llenar();

        std::mt19937 azar(semilla);
        Cuentas cuentas;
        {
            Asesino asesino(carpetaServidor + QStringLiteral("/mariadbd.pid"), servidor.socket(),
                            cortes, semilla + 1);
            int numero = 0;
            while (!asesino.terminado())
                venta(numero++, azar, cuentas);
            comprobar(asesino.fallo().isEmpty(), asesino.fallo());
            comprobar(asesino.cortes() == cortes,
                      QStringLiteral("Se cortó el servidor %1 veces de %2.")
                          .arg(asesino.cortes())
                          .arg(cortes));
            // A few more on a server left alone.
            for (int i = 0; i < 5; ++i)
                venta(numero++, azar, cuentas);
            std::printf("cortes durante Guardar Venta: %d, al agregar: %d, al salir sin guardar: "
                        "%d, en otro momento: %d\n",
                        asesino.cortesEn(Fase::Guardar), asesino.cortesEn(Fase::Agregar),
                        asesino.cortesEn(Fase::Salir), asesino.cortesEn(Fase::Otra));
        }
        comprobarBase(cuentas, cortes);
        Pantallas::cerrarTodas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Module1::conexion().Cerrar();
        servidor.detener();
    });
}

#include "../orders/ordenesprueba.h"
#include "articulosprueba.h"
#include "pantallaprueba.h"
#include "pruebaconbase.h"
#include "salidagrabada.h"

#include "data/module1.h"
#include "data/reloj.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/reports/imprimir.h"
#include "ui/sales/ventas.h"
#include "ui/shell/inicio.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ArticulosPrueba;
using namespace PantallaPrueba;
using OrdenesPrueba::otraComputadora;

namespace {

Grilla *lineas(QWidget *w)
{
    return control<Grilla>(w, "Grid2");
}

QString total(QWidget *w)
{
    return control<QLineEdit>(w, "Text2")->text();
}

// One unit of the part with this name: its row of the stock list, then "Agregar a la Venta".
void elegir(QWidget *w, const QString &nombre)
{
    tomarDelStock(w, nombre, "Command2");
}

// Between the program and its server, as a network is: passes everything through until told
// to cut the connection at one packet the program sends, either before the server gets it or
// once the server has answered it (the answer is lost on the way back).
//
// MariaDB's protocol frames every packet with a 3-byte length and a sequence byte; the first
// byte of a command says what it is (3: a query, 22: a statement to prepare) and its text
// follows.
class Red {
public:
    enum class Corte { AntesDeLlegar, TrasLaRespuesta };
    using Criterio = std::function<bool(const QByteArray &comando)>;

    explicit Red(const QString &servidor) : m_servidor(servidor.toLocal8Bit())
    {
        if (::pipe(m_parada) != 0)
            qFatal("pipe: %s", strerror(errno));
        m_escucha = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un dir = direccion(m_carpeta.path().toLocal8Bit() + "/red.sock");
        if (::bind(m_escucha, reinterpret_cast<const sockaddr *>(&dir), sizeof dir) != 0 ||
            ::listen(m_escucha, 8) != 0)
            qFatal("No se pudo escuchar en %s: %s", dir.sun_path, strerror(errno));
        m_aceptador = std::thread([this] { aceptar(); });
    }

    ~Red()
    {
        // Never read: every thread's poll sees it and ends.
        [[maybe_unused]] const auto escrito = ::write(m_parada[1], "x", 1);
        m_aceptador.join();
        for (std::thread &t : m_conexiones)
            t.join();
        ::close(m_escucha);
        ::close(m_parada[0]);
        ::close(m_parada[1]);
    }

    QString socket() const { return m_carpeta.path() + QStringLiteral("/red.sock"); }

    void cortarEn(Criterio criterio, Corte como)
    {
        const std::lock_guard cerrojo(m_mutex);
        m_criterio = std::move(criterio);
        m_como = como;
        m_cortada = false;
    }

    bool cortada() const { return m_cortada; }

    static Criterio consulta(const QByteArray &inicio)
    {
        return [inicio](const QByteArray &c) {
            return c.startsWith('\x03') && c.mid(1).trimmed().toUpper().startsWith(inicio);
        };
    }

    static Criterio preparacion(const QByteArray &parte)
    {
        return [parte](const QByteArray &c) { return c.startsWith('\x16') && c.contains(parte); };
    }

private:
    static sockaddr_un direccion(const QByteArray &ruta)
    {
        sockaddr_un dir{};
        dir.sun_family = AF_UNIX;
        if (ruta.size() >= qsizetype(sizeof dir.sun_path))
            qFatal("Ruta de socket demasiado larga: %s", ruta.constData());
        std::memcpy(dir.sun_path, ruta.constData(), ruta.size());
        return dir;
    }

    static bool escribirTodo(int fd, const char *datos, qsizetype largo)
    {
        while (largo > 0) {
            // A peer already gone is an error here, not a SIGPIPE that ends the test.
            const ssize_t n = ::send(fd, datos, size_t(largo), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            datos += n;
            largo -= n;
        }
        return true;
    }

    void aceptar()
    {
        for (;;) {
            pollfd fds[2] = {{m_escucha, POLLIN, 0}, {m_parada[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno == EINTR)
                continue;
            if (fds[1].revents)
                return;
            const int cliente = ::accept4(m_escucha, nullptr, nullptr, SOCK_CLOEXEC);
            if (cliente >= 0)
                m_conexiones.emplace_back([this, cliente] { pasar(cliente); });
        }
    }

    bool hayQueCortar(const QByteArray &comando, Corte *como)
    {
        const std::lock_guard cerrojo(m_mutex);
        if (!m_criterio || !m_criterio(comando))
            return false;
        m_criterio = nullptr;
        *como = m_como;
        return true;
    }

    void pasar(int cliente)
    {
        const int servidor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un dir = direccion(m_servidor);
        if (::connect(servidor, reinterpret_cast<const sockaddr *>(&dir), sizeof dir) != 0) {
            ::close(servidor);
            ::close(cliente);
            return;
        }
        QByteArray pendiente;
        char bloque[1 << 16];
        bool abierta = true;
        while (abierta) {
            pollfd fds[3] = {{cliente, POLLIN, 0}, {servidor, POLLIN, 0}, {m_parada[0], POLLIN, 0}};
            if (::poll(fds, 3, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (fds[2].revents)
                break;
            if (fds[1].revents) {
                const ssize_t n = ::read(servidor, bloque, sizeof bloque);
                if (n <= 0 || !escribirTodo(cliente, bloque, n))
                    break;
            }
            if (!fds[0].revents)
                continue;
            const ssize_t n = ::read(cliente, bloque, sizeof bloque);
            if (n <= 0)
                break;
            pendiente.append(bloque, n);
            // Whole packets only, so each command is seen before it goes on.
            while (abierta && pendiente.size() >= 4) {
                const auto *c = reinterpret_cast<const uchar *>(pendiente.constData());
                const qsizetype largo = 4 + (c[0] | c[1] << 8 | c[2] << 16);
                if (pendiente.size() < largo)
                    break;
                const QByteArray paquete = pendiente.left(largo);
                pendiente.remove(0, largo);
                Corte como;
                if (hayQueCortar(paquete.mid(4), &como)) {
                    if (como == Corte::TrasLaRespuesta &&
                        escribirTodo(servidor, paquete.constData(), paquete.size())) {
                        // The server's answer, read and dropped: it has done the command.
                        pollfd respuesta{servidor, POLLIN, 0};
                        if (::poll(&respuesta, 1, 10000) > 0) [[maybe_unused]]
                            const auto leido = ::read(servidor, bloque, sizeof bloque);
                    }
                    m_cortada = true;
                    abierta = false;
                } else if (!escribirTodo(servidor, paquete.constData(), paquete.size())) {
                    abierta = false;
                }
            }
        }
        ::close(cliente);
        ::close(servidor);
    }

    QTemporaryDir m_carpeta{QStringLiteral("/tmp/nodrel-red-XXXXXX")};
    QByteArray m_servidor;
    int m_escucha = -1;
    int m_parada[2] = {-1, -1};
    std::thread m_aceptador;
    std::vector<std::thread> m_conexiones; // touched by the accepting thread only
    std::mutex m_mutex;
    Criterio m_criterio;
    Corte m_como = Corte::AntesDeLlegar;
    std::atomic<bool> m_cortada = false;
};

} // namespace

class tst_Sales : public PruebaConBase {
    Q_OBJECT

private slots:
    void nuevaVentaDesdeElMenu();
    void salirSinGuardarDevuelve_data();
    void salirSinGuardarDevuelve();
    void borrarDeLaVenta();
    void guardar_data();
    void guardar();
    void laCajaDiariaLeeLaVenta();
    void guardadoAMedias_data();
    void guardadoAMedias();
    void respuestaPerdidaAlConfirmar_data();
    void respuestaPerdidaAlConfirmar();
    void respuestaPerdidaAlElegir_data();
    void respuestaPerdidaAlElegir();
    void ultimasUnidadesEnDosComputadoras();

private:
    void antesDelCaso() override;
    void cargarPartes();
    Ventas *abrirVenta();
    // Routes the shared connection through a Red until the guard returned is dropped.
    [[nodiscard]] auto porLaRed(Red &red);
    // After a click whose answer was lost: the person was told once that the server cannot be
    // reached, and the sale stays on screen. Fails the case otherwise.
    bool seQuedaSinRespuesta(const QPointer<Ventas> &w);

    QHash<QString, QString> m_ids; // part name -> key
};

void tst_Sales::antesDelCaso()
{
    m_ids.clear();
}

// The counter's shelf for most cases.
void tst_Sales::cargarPartes()
{
    m_ids[QStringLiteral("Correa")] = insertarParte(101, QStringLiteral("Correa"), 10, 5);
    m_ids[QStringLiteral("Aguja x10")] = insertarParte(202, QStringLiteral("Aguja x10"), 15, 3);
    m_ids[QStringLiteral("Bobina")] = insertarParte(303, QStringLiteral("Bobina"), 2.25, 0);
}

// "Nueva Venta" on the main menu, as a person clicks it.
Ventas *tst_Sales::abrirVenta()
{
    Inicio menu;
    QTest::mouseClick(control<QWidget>(&menu, "Image6"), Qt::LeftButton);
    auto *venta = Pantallas::abierta<Ventas>();
    if (venta && !QTest::qWaitForWindowExposed(venta))
        qWarning("la pantalla de venta no se mostró");
    return venta;
}

auto tst_Sales::porLaRed(Red &red)
{
    const AjustesBaseDatos directo = Module1::parametros();
    AjustesBaseDatos conRed = directo;
    conRed.socket = red.socket();
    Module1::configurar(conRed, &m_bd.servidor());
    if (!Module1::conexion().Conectar())
        qFatal("Sin conexión a través de la red: %s",
               qPrintable(Module1::conexion().ultimoError()));
    return qScopeGuard([this, directo] {
        Module1::configurar(directo, &m_bd.servidor());
        Module1::conexion().Conectar();
    });
}

bool tst_Sales::seQuedaSinRespuesta(const QPointer<Ventas> &w)
{
    [&] {
        QCOMPARE(m_mensajes.size(), 1);
        QVERIFY2(m_mensajes[0].texto.startsWith(
                     QStringLiteral("No hay comunicación con el servidor de datos")),
                 qPrintable(m_mensajes[0].texto));
        QVERIFY(!w.isNull() && w->isVisible());
    }();
    return !QTest::currentTestFailed();
}

// The menu fills the list before it shows the screen, which opens empty; a second "Nueva Venta"
// while a sale is on screen keeps its lines and shows the stock as it is now.
void tst_Sales::nuevaVentaDesdeElMenu()
{
    cargarPartes();
    Ventas *w = abrirVenta();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(columnaDe(stock(w), 1), QStringList({"Correa", "Aguja x10", "Bobina"}));
    QCOMPARE(columnaDe(stock(w), 2), QStringList({"5", "3", "0"}));
    QCOMPARE(stock(w)->texto(0, 5), m_ids[QStringLiteral("Correa")]);
    QCOMPARE(lineas(w)->filas(), 0);
    QCOMPARE(total(w), QString());
    QCOMPARE(control<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("Código"));
    QCOMPARE(control<QLabel>(w, "Label8")->text(), QStringLiteral("Código"));

    elegir(w, QStringLiteral("Aguja x10"));
    QSqlQuery q(Module1::conexion().db());
    QVERIFY(q.exec("UPDATE articulos SET stock=9 WHERE nombre='Correa'"));
    QCOMPARE(abrirVenta(), w);
    QCOMPARE(columnaDe(lineas(w), 1), QStringList{"Aguja x10"});
    QCOMPARE(total(w), QStringLiteral("15"));
    QCOMPARE(columnaDe(stock(w), 2), QStringList({"9", "2", "0"}));
}

// Every way a sale can be left without saving puts its units back: the lines were taken against
// the stored stock (the same part twice from 5 holds 4 and 3, a part with none goes to -1), and
// leaving stores no sale.
void tst_Sales::salirSinGuardarDevuelve_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("Salir sin Guardar") << "Command1";
    QTest::newRow("cerrar la ventana") << "marco";
    QTest::newRow("SALIR del menú") << "SALIR";
    QTest::newRow("pedido de terminar") << "señal";
}

void tst_Sales::salirSinGuardarDevuelve()
{
    QFETCH(QString, como);
    cargarPartes();
    QPointer<Ventas> w = abrirVenta();
    elegir(w, QStringLiteral("Correa"));
    elegir(w, QStringLiteral("Correa"));
    elegir(w, QStringLiteral("Bobina"));
    QCOMPARE(columnaDe(lineas(w), 4), QStringList({"4", "3", "-1"}));
    QCOMPARE(valor("SELECT GROUP_CONCAT(stock ORDER BY codigo) FROM articulos"),
             QStringLiteral("3,3,-1"));
    QCOMPARE(total(w), QStringLiteral("22.25"));

    Inicio menu;
    if (como == QLatin1String("Command1"))
        clic(w, "Command1");
    else if (como == QLatin1String("marco"))
        w->close();
    else if (como == QLatin1String("SALIR"))
        menu.salir();
    else
        menu.terminarPorSenal();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(w.isNull());
    QCOMPARE(valor("SELECT GROUP_CONCAT(stock ORDER BY codigo) FROM articulos"),
             QStringLiteral("5,3,0"));
    QCOMPARE(valor("SELECT COUNT(*) FROM ventas"), QStringLiteral("0"));
    QCOMPARE(valor("SELECT COUNT(*) FROM ventaxarticulo"), QStringLiteral("0"));
    QVERIFY(m_mensajes.isEmpty());
}

// A line taken out goes back to the stock, its price off the total, and its part becomes the
// record in hand; the only line taken out leaves "0" whatever the total said; with no lines the
// button only sets "0".
void tst_Sales::borrarDeLaVenta()
{
    cargarPartes();
    Ventas *w = abrirVenta();
    Module1::idactual = QStringLiteral("antes");
    escribir(w, "Text2", QStringLiteral("abc"));
    clic(w, "Command3");
    QCOMPARE(total(w), QStringLiteral("0"));
    QCOMPARE(Module1::idactual, QStringLiteral("antes"));

    elegir(w, QStringLiteral("Correa"));
    elegir(w, QStringLiteral("Aguja x10"));
    elegir(w, QStringLiteral("Bobina"));
    QCOMPARE(total(w), QStringLiteral("27.25"));
    lineas(w)->setFilaActual(1);
    clic(w, "Command3");
    QCOMPARE(columnaDe(lineas(w), 1), QStringList({"Correa", "Bobina"}));
    QCOMPARE(total(w), QStringLiteral("12.25"));
    QCOMPARE(Module1::idactual, m_ids[QStringLiteral("Aguja x10")]);
    QCOMPARE(valor("SELECT GROUP_CONCAT(stock ORDER BY codigo) FROM articulos"),
             QStringLiteral("4,3,-1"));
    QCOMPARE(columnaDe(stock(w), 2), QStringList({"4", "3", "-1"}));

    lineas(w)->setFilaActual(1);
    clic(w, "Command3");
    escribir(w, "Text2", QStringLiteral("99"));
    clic(w, "Command3");
    QCOMPARE(lineas(w)->filas(), 0);
    QCOMPARE(total(w), QStringLiteral("0"));
    QCOMPARE(Module1::idactual, m_ids[QStringLiteral("Correa")]);
    QCOMPARE(valor("SELECT GROUP_CONCAT(stock ORDER BY codigo) FROM articulos"),
             QStringLiteral("5,3,0"));
    QVERIFY(m_mensajes.isEmpty());
}

// "Guardar Venta": one sale row with the calendar date and the number the total begins with, one
// line per unit with cantidad 1, in the order they were added; the units stay sold and the
// screen closes without a word.
void tst_Sales::guardar_data()
{
    QTest::addColumn<QStringList>("partes");
    QTest::addColumn<QString>("mostrado"); // the total the lines made
    QTest::addColumn<QString>("escrito");  // typed over the total; null: left as it is
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<QString>("venta"); // fecha and importe as stored
    QTest::addColumn<QStringList>("lineasGuardadas");

    QTest::newRow("total escrito encima")
        << QStringList{"Correa", "Aguja x10"} << "25"
        << "20" << QDate(2005, 3, 5) << "2005-03-05 20.00" << QStringList{"Correa", "Aguja x10"};
    QTest::newRow("la misma parte dos veces")
        << QStringList{"Correa", "Bobina", "Correa"} << "22.25" << QString() << QDate(2004, 11, 25)
        << "2004-11-25 22.25" << QStringList{"Correa", "Bobina", "Correa"};
    QTest::newRow("venta vacía") << QStringList() << "" << QString() << QDate(2004, 11, 5)
                                 << "2004-11-05 0.00" << QStringList();
    QTest::newRow("total con palabras")
        << QStringList{"Aguja x10"} << "15"
        << "150 pesos" << QDate(2004, 12, 31) << "2004-12-31 150.00" << QStringList{"Aguja x10"};
}

void tst_Sales::guardar()
{
    QFETCH(QStringList, partes);
    QFETCH(QString, mostrado);
    QFETCH(QString, escrito);
    QFETCH(QDate, hoy);
    QFETCH(QString, venta);
    QFETCH(QStringList, lineasGuardadas);

    cargarPartes();
    Reloj::fijar(hoy);
    QPointer<Ventas> w = abrirVenta();
    for (const QString &parte : partes)
        elegir(w, parte);
    QCOMPARE(total(w), mostrado);
    if (!escrito.isNull())
        escribir(w, "Text2", escrito);
    const QString stockTrasElegir = valor("SELECT SUM(stock) FROM articulos");

    clic(w, "Command4");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
    QVERIFY(w.isNull());
    QCOMPARE(valor("SELECT COUNT(*) FROM ventas"), QStringLiteral("1"));
    QCOMPARE(valor("SELECT CONCAT_WS(' ', fecha, importe) FROM ventas"), venta);
    const QString id = valor("SELECT id FROM ventas");
    QCOMPARE(valor("SELECT COUNT(*) FROM ventaxarticulo WHERE id_venta<>? OR cantidad<>1", {id}),
             QStringLiteral("0"));
    const QString guardadas =
        valor("SELECT IFNULL(GROUP_CONCAT(a.nombre ORDER BY v.id), '') FROM ventaxarticulo v "
              "JOIN articulos a ON a.id=v.id_articulo");
    QCOMPARE(guardadas, lineasGuardadas.join(u','));
    // Saving does not touch the stock: the units left it when they were added.
    QCOMPARE(valor("SELECT SUM(stock) FROM articulos"), stockTrasElegir);
    QCOMPARE(valor("SELECT SUM(stock) FROM articulos"), QString::number(8 - partes.size()));
}

// What the sale screen stores is what the day's cash report lists: a sale of three units rung
// up on 5 November 2004, one line per unit.
void tst_Sales::laCajaDiariaLeeLaVenta()
{
    cargarPartes();
    Reloj::fijar(QDate(2004, 11, 5));
    Ventas *w = abrirVenta();
    elegir(w, QStringLiteral("Correa"));
    elegir(w, QStringLiteral("Aguja x10"));
    elegir(w, QStringLiteral("Correa"));
    clic(w, "Command4");

    Imprimir caja;
    caja.show();
    QVERIFY(QTest::qWaitForWindowExposed(&caja));
    clic(&caja, "Command1");
    QCOMPARE(m_impresion->documentos().size(), 1);
    const QStringList impreso = m_impresion->documentos()[0].comoTexto().split(u'\n');
    const qsizetype desde =
        impreso.indexOf(QStringLiteral("[12] ") + QString(74, u'-')) + 1; // after the heading
    QVERIFY(desde > 0);
    const auto linea = [](const QString &nombre, const QString &precio) {
        return QStringLiteral("[12]    1   %1").arg(nombre.leftJustified(52)) + precio;
    };
    QCOMPARE(impreso.mid(desde, 5),
             QStringList({linea("Correa", " 10 "), linea("Aguja x10", " 15 "),
                          linea("Correa", " 10 "), QStringLiteral("[12] ") + QString(74, u'-'),
                          QStringLiteral("[12] ") + QString(51, u' ') + "Total:  35 "}));
}

// Saving breaks half-way: a line the server refuses, the connection lost after the sale row was
// written, or lost as the commit was sent. The database keeps nothing of it, the person is
// told, and the screen keeps the sale; saving again stores it once, whole.
void tst_Sales::guardadoAMedias_data()
{
    QTest::addColumn<QString>("falla");
    QTest::addColumn<QString>("mensaje"); // the start of what the person is told
    QTest::newRow("línea rechazada") << "disparador"
                                     << "";
    QTest::newRow("conexión perdida antes de las líneas")
        << "lineas"
        << "No hay comunicación con el servidor de datos";
    QTest::newRow("conexión perdida al confirmar")
        << "confirmar"
        << "No hay comunicación con el servidor de datos";
}

void tst_Sales::guardadoAMedias()
{
    QFETCH(QString, falla);
    QFETCH(QString, mensaje);

    cargarPartes();
    QPointer<Ventas> w = abrirVenta();
    elegir(w, QStringLiteral("Correa"));
    elegir(w, QStringLiteral("Aguja x10"));
    elegir(w, QStringLiteral("Bobina"));
    Red red(Module1::parametros().socket);
    const auto directo = porLaRed(red);

    QSqlQuery q(Module1::conexion().db());
    const auto quitarDisparador = qScopeGuard([] {
        QSqlQuery(Module1::conexion().db()).exec(QStringLiteral("DROP TRIGGER IF EXISTS cerrado"));
    });
    if (falla == QLatin1String("disparador")) {
        // The first line is written, the second refused.
        QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER cerrado BEFORE INSERT ON ventaxarticulo "
                                       "FOR EACH ROW IF NEW.id_articulo=%1 THEN SIGNAL SQLSTATE "
                                       "'45000' SET MESSAGE_TEXT='Aguja no'; END IF")
                            .arg(m_ids[QStringLiteral("Aguja x10")])),
                 qPrintable(q.lastError().text()));
    } else if (falla == QLatin1String("lineas")) {
        red.cortarEn(Red::preparacion("INSERT INTO ventaxarticulo"), Red::Corte::AntesDeLlegar);
    } else {
        red.cortarEn(Red::consulta("COMMIT"), Red::Corte::AntesDeLlegar);
    }
    q = QSqlQuery();

    clic(w, "Command4");
    QVERIFY(falla == QLatin1String("disparador") || red.cortada());
    QVERIFY(QSqlQuery(Module1::conexion().db()).exec("DROP TRIGGER IF EXISTS cerrado"));

    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Error);
    QVERIFY2(m_mensajes[0].texto.startsWith(mensaje), qPrintable(m_mensajes[0].texto));
    QCOMPARE(valor("SELECT COUNT(*) FROM ventas"), QStringLiteral("0"));
    QCOMPARE(valor("SELECT COUNT(*) FROM ventaxarticulo"), QStringLiteral("0"));
    QVERIFY(!w.isNull() && w->isVisible());
    QCOMPARE(columnaDe(lineas(w), 1), QStringList({"Correa", "Aguja x10", "Bobina"}));
    QCOMPARE(total(w), QStringLiteral("27.25"));
    QCOMPARE(valor("SELECT GROUP_CONCAT(stock ORDER BY codigo) FROM articulos"),
             QStringLiteral("4,2,-1"));

    clic(w, "Command4");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(valor("SELECT COUNT(*) FROM ventas"), QStringLiteral("1"));
    QCOMPARE(valor("SELECT importe FROM ventas"), QStringLiteral("27.25"));
    QCOMPARE(valor("SELECT COUNT(*) FROM ventaxarticulo v JOIN ventas s ON s.id=v.id_venta"),
             QStringLiteral("3"));
    QCOMPARE(valor("SELECT GROUP_CONCAT(stock ORDER BY codigo) FROM articulos"),
             QStringLiteral("4,2,-1"));
}

// The server commits the sale but its answer never arrives: the screen cannot tell it from a
// sale not stored, keeps it and says so. Saving again must not store it twice, and leaving must
// not leave it stored with its units back on the shelf.
void tst_Sales::respuestaPerdidaAlConfirmar_data()
{
    QTest::addColumn<QString>("despues");
    QTest::addColumn<QString>("ventasGuardadas");
    QTest::addColumn<QString>("stockFinal");
    QTest::newRow("guardar de nuevo") << "Command4"
                                      << "1"
                                      << "3,2,0";
    QTest::newRow("salir sin guardar") << "Command1"
                                       << "0"
                                       << "5,3,0";
    QTest::newRow("cerrar la ventana") << "marco"
                                       << "0"
                                       << "5,3,0";
}

void tst_Sales::respuestaPerdidaAlConfirmar()
{
    QFETCH(QString, despues);
    QFETCH(QString, ventasGuardadas);
    QFETCH(QString, stockFinal);

    cargarPartes();
    QPointer<Ventas> w = abrirVenta();
    elegir(w, QStringLiteral("Correa"));
    elegir(w, QStringLiteral("Aguja x10"));
    elegir(w, QStringLiteral("Correa"));
    Red red(Module1::parametros().socket);
    const auto directo = porLaRed(red);
    red.cortarEn(Red::consulta("COMMIT"), Red::Corte::TrasLaRespuesta);

    clic(w, "Command4");
    QVERIFY(red.cortada());
    QVERIFY(seQuedaSinRespuesta(w));
    QCOMPARE(lineas(w)->filas(), 3);
    // It was stored all the same.
    QCOMPARE(valor("SELECT COUNT(*) FROM ventaxarticulo"), QStringLiteral("3"));

    if (despues == QLatin1String("marco"))
        w->close();
    else
        clic(w, qPrintable(despues));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(w.isNull());
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(valor("SELECT COUNT(*) FROM ventas"), ventasGuardadas);
    QCOMPARE(valor("SELECT COUNT(*) FROM ventaxarticulo v JOIN ventas s ON s.id=v.id_venta"),
             QString::number(ventasGuardadas.toInt() * 3));
    QCOMPARE(valor("SELECT COUNT(*) FROM ventaxarticulo"),
             QString::number(ventasGuardadas.toInt() * 3));
    QCOMPARE(valor("SELECT GROUP_CONCAT(stock ORDER BY codigo) FROM articulos"), stockFinal);
}

// A take or a return whose COMMIT the server ran but whose answer never arrived: the person is
// told it failed and clicks again (or goes on with another part). The second click finds the
// first one stored and shows it; nothing is taken or put back twice.
void tst_Sales::respuestaPerdidaAlElegir_data()
{
    QTest::addColumn<QStringList>("antes"); // picked before the answer is lost
    QTest::addColumn<QString>("boton");     // the click whose answer is lost
    QTest::addColumn<QString>("parte");     // the part in hand for it (Agregar)
    QTest::addColumn<QString>("segundo");   // the second click
    QTest::addColumn<QString>("otraParte"); // the part in hand for it
    QTest::addColumn<QStringList>("lineasFinales");
    QTest::addColumn<QString>("stockFinal");
    QTest::addColumn<QString>("diario"); // the journal, oldest first

    QTest::newRow("agregar de nuevo") << QStringList() << "Command2"
                                      << "Correa"
                                      << "Command2"
                                      << "Correa" << QStringList{"Correa"} << "4,3,0"
                                      << "tomado -1 4";
    QTest::newRow("agregar otra parte")
        << QStringList() << "Command2"
        << "Correa"
        << "Command2"
        << "Aguja x10" << QStringList{"Correa", "Aguja x10"} << "4,2,0"
        << "tomado -1 4, tomado -1 2";
    QTest::newRow("agregar y salir sin guardar")
        << QStringList() << "Command2"
        << "Correa"
        << "Command1" << QString() << QStringList() << "5,3,0"
        << "tomado -1 4, devuelto 1 5";
    QTest::newRow("borrar de nuevo") << QStringList{"Correa", "Correa"} << "Command3" << QString()
                                     << "Command3" << QString() << QStringList{"Correa"} << "4,3,0"
                                     << "tomado -1 4, tomado -1 3, devuelto 1 4";
    QTest::newRow("salir sin guardar de nuevo")
        << QStringList{"Correa", "Aguja x10"} << "Command1" << QString() << "Command1" << QString()
        << QStringList() << "5,3,0"
        << "tomado -1 4, tomado -1 2, devuelto 1 5, devuelto 1 3";
}

void tst_Sales::respuestaPerdidaAlElegir()
{
    QFETCH(QStringList, antes);
    QFETCH(QString, boton);
    QFETCH(QString, parte);
    QFETCH(QString, segundo);
    QFETCH(QString, otraParte);
    QFETCH(QStringList, lineasFinales);
    QFETCH(QString, stockFinal);
    QFETCH(QString, diario);

    cargarPartes();
    QPointer<Ventas> w = abrirVenta();
    for (const QString &p : antes)
        elegir(w, p);
    Red red(Module1::parametros().socket);
    const auto directo = porLaRed(red);
    red.cortarEn(Red::consulta("COMMIT"), Red::Corte::TrasLaRespuesta);

    const auto hacer = [&](const QString &cual, const QString &enMano) {
        if (enMano.isEmpty())
            clic(w, qPrintable(cual));
        else
            tomarDelStock(w, enMano, qPrintable(cual));
    };
    hacer(boton, parte);
    QVERIFY(red.cortada());
    QVERIFY(seQuedaSinRespuesta(w));

    hacer(segundo, otraParte);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(m_mensajes.size() == 1, qPrintable(m_mensajes.last().texto));
    if (segundo == QLatin1String("Command1"))
        QVERIFY(w.isNull());
    else
        QCOMPARE(columnaDe(lineas(w), 1), lineasFinales);
    QCOMPARE(valor("SELECT GROUP_CONCAT(stock ORDER BY codigo) FROM articulos"), stockFinal);
    QCOMPARE(valor("SELECT GROUP_CONCAT(CONCAT_WS(' ', tipo, cantidad, stock_despues) ORDER BY "
                   "id SEPARATOR ', ') FROM movimientos_stock"),
             diario);
}

// Another workstation sells the same part while this one rings up a sale: every unit taken is
// counted once, wherever it was taken, and each line holds the stock its own unit left.
void tst_Sales::ultimasUnidadesEnDosComputadoras()
{
    constexpr int kInicial = 3;
    constexpr int kAqui = 10;
    constexpr int kAlla = 40;
    const QString id = insertarParte(404, QStringLiteral("Lanzadera"), 80, kInicial);
    QPointer<Ventas> w = abrirVenta();

    QStringList dejadosAlla;
    QString falloAlla;
    std::thread otra([&] {
        {
            QSqlDatabase db = otraComputadora(QStringLiteral("otra"));
            QSqlQuery q(db);
            for (int i = 0; i < kAlla && falloAlla.isEmpty(); ++i) {
                // What the other workstation's sale screen does for each unit.
                if (!db.transaction() ||
                    !q.exec(QStringLiteral("UPDATE articulos SET stock=stock-1 WHERE id=") + id) ||
                    !q.exec(QStringLiteral("SELECT stock FROM articulos WHERE id=") + id) ||
                    !q.next()) {
                    falloAlla = q.lastError().text() + db.lastError().text();
                    break;
                }
                dejadosAlla << q.value(0).toString();
                q.finish();
                if (!db.commit())
                    falloAlla = db.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otra"));
    });
    for (int i = 0; i < kAqui; ++i)
        elegir(w, QStringLiteral("Lanzadera"));
    otra.join();
    QVERIFY2(falloAlla.isEmpty(), qPrintable(falloAlla));
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));

    constexpr int kFinal = kInicial - kAqui - kAlla;
    QCOMPARE(valor("SELECT stock FROM articulos WHERE id=?", {id}), QString::number(kFinal));
    QStringList dejados = columnaDe(lineas(w), 4) + dejadosAlla;
    std::sort(dejados.begin(), dejados.end(),
              [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    QStringList esperados;
    for (int s = kInicial - 1; s >= kFinal; --s)
        esperados << QString::number(s);
    QCOMPARE(dejados, esperados);

    clic(w, "Command4");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    QCOMPARE(valor("SELECT COUNT(*) FROM ventaxarticulo WHERE id_articulo=?", {id}),
             QString::number(kAqui));
    QCOMPARE(valor("SELECT stock FROM articulos WHERE id=?", {id}), QString::number(kFinal));
}

QTEST_MAIN(tst_Sales)
#include "tst_sales.moc"

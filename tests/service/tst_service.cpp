#include "../orders/ordenesprueba.h"
#include "articulosprueba.h"
#include "lineaesperada.h"
#include "pantallaprueba.h"
#include "pruebaconbase.h"
#include "salidagrabada.h"
#include "teclado.h"
#include "vistapreviaprueba.h"

#include "data/module1.h"
#include "data/reloj.h"
#include "ui/common/grilla.h"
#include "ui/common/impresion/impresora.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/orders/buscar.h"
#include "ui/service/serviciot.h"
#include "ui/shell/inicio.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace ArticulosPrueba;
using namespace OrdenesPrueba;
using namespace PantallaPrueba;

namespace {

Grilla *usados(QWidget *w)
{
    return control<Grilla>(w, "Grid2");
}

QString texto(QWidget *w, const char *caja)
{
    return control<QLineEdit>(w, caja)->text();
}

// Picks one unit of the part with this name: its row of the stock list, then "<--".
void elegir(QWidget *w, const QString &nombre)
{
    tomarDelStock(w, nombre, "Command1");
}

// A printer that refuses every document, as one out of paper would.
class SalidaSinPapel : public SalidaGrabada {
public:
    std::optional<ErrorImpresion> terminarDocumento() override
    {
        SalidaGrabada::terminarDocumento();
        return ErrorImpresion{482, QStringLiteral("La impresora no tiene papel.")};
    }
};

// Waits at most 10 s, on another connection (q's), until the server runs a statement that
// contains `marca` on the connection with this id. False when none came.
bool esperarSentencia(QSqlQuery &q, const QString &conexion, const QString &marca)
{
    QDeadlineTimer plazo(10000);
    while (!plazo.hasExpired()) {
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.processlist "
                                 "WHERE id=? AND info LIKE ?"));
        q.addBindValue(conexion);
        q.addBindValue(u'%' + marca + u'%');
        if (q.exec() && q.next() && q.value(0).toInt() > 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Stops a connection of the server from another session as soon as it runs a statement that
// contains `marca` (inside a trigger, the trigger's statement is the one shown): the connection
// is lost in the middle of the statement that fired it, as when the network or the server goes
// down. Waits at most 10 s for the statement; says so when none came.
class Corte {
public:
    Corte(const QString &conexion, const QString &marca)
        : m_hilo([this, conexion, marca] { vigilar(conexion, marca); })
    {
    }
    ~Corte()
    {
        if (m_hilo.joinable())
            m_hilo.join();
    }
    // What went wrong while watching; empty when the connection was cut.
    QString esperar()
    {
        m_hilo.join();
        return m_fallo;
    }

private:
    void vigilar(const QString &conexion, const QString &marca)
    {
        const QString nombre = QStringLiteral("vigia");
        {
            QSqlDatabase db = otraComputadora(nombre);
            QSqlQuery q(db);
            if (!esperarSentencia(q, conexion, marca))
                m_fallo = QStringLiteral("Pasaron 10 s sin que la conexión %1 ejecutara \"%2\".")
                              .arg(conexion, marca);
            else if (!q.exec(QStringLiteral("KILL ") + conexion))
                m_fallo = q.lastError().text();
        }
        QSqlDatabase::removeDatabase(nombre);
    }

    QString m_fallo;
    std::thread m_hilo;
};

} // namespace

class tst_Service : public PruebaConBase {
    Q_OBJECT

private slots:
    void terminarOrdenAbreLaPantalla();
    void segundaOrdenConLaPantallaAbierta();
    void elegirYDevolverTodo_data();
    void elegirYDevolverTodo();
    void totalSigueLosRepuestos();
    void listasVacias();
    void ultimasUnidadesEnDosComputadoras();
    void articuloBorradoMientras();
    void terminar_data();
    void terminar();
    // Before the cases that end the program with "SALIR": once it is quitting, no window
    // waits for the person (a dialog's own loop returns at once).
    void vistaPreviaDecideSiTermina_data();
    void vistaPreviaDecideSiTermina();
    void salirSinTerminarDevuelve_data();
    void salirSinTerminarDevuelve();
    void impresoraSinPapelNoTermina();
    void reparacionRechazadaDejaLaOrdenPendiente();
    void soloTerminaUnaOrdenPendiente_data();
    void soloTerminaUnaOrdenPendiente();
    void dosComputadorasTerminanLaMismaOrden();
    void conexionCortada_data();
    void conexionCortada();

private:
    void antesDelCaso() override;
    static QString insertarOrden(int norden, const QString &entrega = QStringLiteral("2004-11-29"));
    // todas: from the list with "Ver Todas", which also shows the orders no longer pending.
    Serviciot *terminarOrden(const QString &norden, bool todas = false);
    void cargarPartes();

    QHash<QString, QString> m_ids; // part name -> key
};

QString tst_Service::insertarOrden(int norden, const QString &entrega)
{
    QSqlQuery q(Module1::conexion().db());
    q.prepare(
        QStringLiteral("INSERT INTO ordenes (norden, apellido, fecharecepcion, fechaentrega, "
                       "fecharetiro, estado, prioridad) VALUES "
                       "(?, 'Cliente', '2004-11-20', ?, '0000-00-00', 'Pendiente', 'Normal')"));
    q.addBindValue(norden);
    q.addBindValue(entrega);
    if (!q.exec())
        qFatal("insertarOrden: %s", qPrintable(q.lastError().text()));
    return q.lastInsertId().toString();
}

void tst_Service::antesDelCaso()
{
    m_ids.clear();
}

// The shop's shelf for most cases.
void tst_Service::cargarPartes()
{
    m_ids[QStringLiteral("Correa")] = insertarParte(101, QStringLiteral("Correa"), 10.5, 5);
    m_ids[QStringLiteral("Aguja x10")] = insertarParte(202, QStringLiteral("Aguja x10"), 15, 3);
    m_ids[QStringLiteral("Bobina")] = insertarParte(303, QStringLiteral("Bobina"), 2.25, 0);
}

// "Terminar Orden" on the order's row of the order list, as a person does it.
Serviciot *tst_Service::terminarOrden(const QString &norden, bool todas)
{
    Buscar *lista = abrirLista();
    if (todas)
        QTest::mouseClick(control<QRadioButton>(lista, "Option2"), Qt::LeftButton);
    else
        lista->buscar();
    const int fila = filaDeOrden(lista, norden);
    if (fila < 0)
        qFatal("La orden %s no está en la lista", qPrintable(norden));
    grilla(lista)->setFilaActual(fila);
    clic(lista, "Command4");
    auto *servicio = Pantallas::abierta<Serviciot>();
    if (servicio && !QTest::qWaitForWindowExposed(servicio))
        qWarning("la pantalla de servicio no se mostró");
    return servicio;
}

void tst_Service::terminarOrdenAbreLaPantalla()
{
    cargarPartes();
    // With no order listed, the button does nothing.
    clic(abrirLista(), "Command4");
    QVERIFY(!Pantallas::abierta<Serviciot>());

    const QString id = insertarOrden(42, QStringLiteral("2004-11-29"));
    Serviciot *w = terminarOrden(QStringLiteral("42"));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(texto(w, "Text3"), id);
    QCOMPARE(texto(w, "Text4"), QStringLiteral("42"));
    QVERIFY(!control<QLineEdit>(w, "Text3")->isVisible());
    QCOMPARE(control<QLabel>(w, "Label2")->text(), QStringLiteral("Orden N°42"));
    QCOMPARE(control<QComboBox>(w, "diae")->currentText(), QStringLiteral("29"));
    QCOMPARE(control<QComboBox>(w, "mese")->currentText(), QStringLiteral("11"));
    QCOMPARE(control<QComboBox>(w, "anioe")->currentText(), QStringLiteral("2004"));
    // Every part, by code, with its stock and prices; the key hidden.
    QCOMPARE(columnaDe(stock(w), 1), QStringList({"Correa", "Aguja x10", "Bobina"}));
    QCOMPARE(columnaDe(stock(w), 2), QStringList({"5", "3", "0"}));
    QCOMPARE(stock(w)->texto(0, 5), m_ids[QStringLiteral("Correa")]);
    QCOMPARE(stock(w)->anchoColumna(5), 0);

    // The search by description, with the prompt naming the field.
    auto *campo = control<QComboBox>(w, "Combo1");
    campo->setCurrentIndex(campo->findText(QStringLiteral("Descripción")));
    emit campo->activated(campo->currentIndex());
    teclear(control<QLineEdit>(w, "buscar1"), QStringLiteral("b"));
    QCOMPARE(columnaDe(stock(w), 1), QStringList{"Bobina"});
    QCOMPARE(control<QLabel>(w, "Label8")->text(), QStringLiteral("Descripción"));
}

// A second "Terminar Orden" while the screen is open: the caption carries both numbers, the
// key, the number and the dates are the second order's, the parts stay, and finishing records
// them against the second order.
void tst_Service::segundaOrdenConLaPantallaAbierta()
{
    cargarPartes();
    const QString id42 = insertarOrden(42, QStringLiteral("2004-11-29"));
    const QString id43 = insertarOrden(43, QStringLiteral("2004-12-03"));
    Serviciot *w = terminarOrden(QStringLiteral("42"));
    elegir(w, QStringLiteral("Correa"));

    QCOMPARE(terminarOrden(QStringLiteral("43")), w);
    QCOMPARE(control<QLabel>(w, "Label2")->text(), QStringLiteral("Orden N°4243"));
    QCOMPARE(texto(w, "Text3"), id43);
    QCOMPARE(texto(w, "Text4"), QStringLiteral("43"));
    QCOMPARE(control<QComboBox>(w, "diae")->currentText(), QStringLiteral("03"));
    QCOMPARE(control<QComboBox>(w, "mese")->currentText(), QStringLiteral("12"));
    QCOMPARE(columnaDe(usados(w), 1), QStringList{"Correa"});
    QCOMPARE(texto(w, "Text2"), QStringLiteral("10.5"));

    clic(w, "Command6");
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id43}), QStringLiteral("Terminado"));
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id42}), QStringLiteral("Pendiente"));
    QCOMPARE(valor("SELECT COUNT(*) FROM reparaciones"), QStringLiteral("1"));
    QCOMPARE(valor("SELECT CONCAT(norden, ' ', precio) FROM reparaciones"),
             QStringLiteral("43 10.50"));
}

// Each unit leaves the stock as it is picked and goes back with "Quitar Todos", against what
// is stored: another workstation's sale in between is neither undone nor counted twice. Each
// row keeps the stock stored once its unit was taken.
void tst_Service::elegirYDevolverTodo_data()
{
    QTest::addColumn<int>("inicial");
    QTest::addColumn<int>("ajenas"); // units another workstation sells between the two picks
    QTest::addColumn<QStringList>("stockDeFilas");
    QTest::addColumn<int>("trasElegir");
    QTest::addColumn<int>("trasDevolver");

    QTest::newRow("de 5") << 5 << 0 << QStringList{"4", "3"} << 3 << 5;
    QTest::newRow("otra computadora vendió una") << 5 << 1 << QStringList{"4", "2"} << 2 << 4;
    QTest::newRow("sin stock queda negativo") << 0 << 0 << QStringList{"-1", "-2"} << -2 << 0;
}

void tst_Service::elegirYDevolverTodo()
{
    QFETCH(int, inicial);
    QFETCH(int, ajenas);
    QFETCH(QStringList, stockDeFilas);
    QFETCH(int, trasElegir);
    QFETCH(int, trasDevolver);

    const QString id = insertarParte(101, QStringLiteral("Correa"), 10.5, inicial);
    insertarOrden(42);
    Serviciot *w = terminarOrden(QStringLiteral("42"));
    const QString sql = QStringLiteral("SELECT stock FROM articulos WHERE id=?");

    elegir(w, QStringLiteral("Correa"));
    QCOMPARE(stock(w)->texto(0, 2), QString::number(inicial - 1));
    if (ajenas > 0) {
        QSqlDatabase otra = otraComputadora(QStringLiteral("otra"));
        QSqlQuery q(otra);
        q.prepare(QStringLiteral("UPDATE articulos SET stock=stock-? WHERE id=?"));
        q.addBindValue(ajenas);
        q.addBindValue(id);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otra"));
    elegir(w, QStringLiteral("Correa"));

    QCOMPARE(columnaDe(usados(w), 4), stockDeFilas);
    QCOMPARE(valor(sql, {id}), QString::number(trasElegir));
    QCOMPARE(stock(w)->texto(0, 2), QString::number(trasElegir));
    QCOMPARE(usados(w)->filaActual(), 1);

    clic(w, "Command5");
    QCOMPARE(valor(sql, {id}), QString::number(trasDevolver));
    QCOMPARE(usados(w)->filas(), 0);
    QCOMPARE(texto(w, "Text2"), QStringLiteral("0"));
    QCOMPARE(stock(w)->texto(0, 2), QString::number(trasDevolver));
    QVERIFY(m_mensajes.isEmpty());
}

// The total adds each part's price and takes it off when the part goes back, applied to what
// the box holds, typed or not; the only row put back leaves "0".
void tst_Service::totalSigueLosRepuestos()
{
    cargarPartes();
    insertarOrden(42);
    Serviciot *w = terminarOrden(QStringLiteral("42"));

    elegir(w, QStringLiteral("Correa"));
    elegir(w, QStringLiteral("Aguja x10"));
    elegir(w, QStringLiteral("Bobina"));
    QCOMPARE(texto(w, "Text2"), QStringLiteral("27.75"));

    // "-->" on the middle row: its price off, its unit back, the other rows stay.
    usados(w)->setFilaActual(1);
    clic(w, "Command2");
    QCOMPARE(texto(w, "Text2"), QStringLiteral("12.75"));
    QCOMPARE(columnaDe(usados(w), 1), QStringList({"Correa", "Bobina"}));
    QCOMPARE(valor("SELECT stock FROM articulos WHERE nombre='Aguja x10'"), QStringLiteral("3"));

    // A total typed over goes on from the typed number.
    escribir(w, "Text2", QStringLiteral("100"));
    elegir(w, QStringLiteral("Aguja x10"));
    QCOMPARE(texto(w, "Text2"), QStringLiteral("115"));
    usados(w)->setFilaActual(0);
    clic(w, "Command2");
    QCOMPARE(texto(w, "Text2"), QStringLiteral("104.5"));

    // The last row put back leaves "0", not what the subtraction would give.
    clic(w, "Command2");
    QCOMPARE(usados(w)->filas(), 1);
    clic(w, "Command2");
    QCOMPARE(usados(w)->filas(), 0);
    QCOMPARE(texto(w, "Text2"), QStringLiteral("0"));
    QCOMPARE(valor("SELECT SUM(stock) FROM articulos"), QStringLiteral("8"));
    QVERIFY(m_mensajes.isEmpty());
}

// "<--" with an empty stock list takes nothing; "-->" with no part used only sets the total to
// "0"; "Quitar Todos" with none leaves the total alone.
void tst_Service::listasVacias()
{
    cargarPartes();
    insertarOrden(42);
    Serviciot *w = terminarOrden(QStringLiteral("42"));

    teclear(control<QLineEdit>(w, "buscar1"), QStringLiteral("999"));
    QCOMPARE(stock(w)->filas(), 0);
    clic(w, "Command1");
    QCOMPARE(usados(w)->filas(), 0);
    QCOMPARE(texto(w, "Text2"), QString());

    escribir(w, "Text2", QStringLiteral("7"));
    clic(w, "Command5");
    QCOMPARE(texto(w, "Text2"), QStringLiteral("7"));
    clic(w, "Command2");
    QCOMPARE(texto(w, "Text2"), QStringLiteral("0"));
    QCOMPARE(usados(w)->filas(), 0);

    QCOMPARE(valor("SELECT SUM(stock) FROM articulos"), QStringLiteral("8"));
    QVERIFY(m_mensajes.isEmpty());
}

// Two workstations take the last 2 units of a part 3 times between them; the one screen shows
// the stock it read before the other's take. The stored stock ends at -1: no take is lost or
// counted twice, and putting this screen's units back returns exactly those.
void tst_Service::ultimasUnidadesEnDosComputadoras()
{
    const QString id = insertarParte(404, QStringLiteral("Lanzadera"), 80, 2);
    insertarOrden(42);
    Serviciot *w = terminarOrden(QStringLiteral("42"));
    const QString sql = QStringLiteral("SELECT stock FROM articulos WHERE id=?");

    elegir(w, QStringLiteral("Lanzadera"));
    {
        // The other workstation's take, as its own screen makes it.
        QSqlDatabase otra = otraComputadora(QStringLiteral("otra"));
        QSqlQuery q(otra);
        q.prepare(QStringLiteral("UPDATE articulos SET stock=stock-1 WHERE id=?"));
        q.addBindValue(id);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otra"));
    // This screen still shows 1 unit.
    QCOMPARE(stock(w)->texto(0, 2), QStringLiteral("1"));
    elegir(w, QStringLiteral("Lanzadera"));

    QCOMPARE(valor(sql, {id}), QStringLiteral("-1"));
    QCOMPARE(columnaDe(usados(w), 4), QStringList({"1", "-1"}));
    QCOMPARE(stock(w)->texto(0, 2), QStringLiteral("-1"));

    clic(w, "Command5");
    QCOMPARE(valor(sql, {id}), QStringLiteral("1"));
}

// A part deleted from another workstation after the list showed it: taking it says so and
// lists nothing; putting back a unit of it says that the unit has nowhere to go.
void tst_Service::articuloBorradoMientras()
{
    cargarPartes();
    insertarOrden(42);
    Serviciot *w = terminarOrden(QStringLiteral("42"));
    elegir(w, QStringLiteral("Correa"));
    elegir(w, QStringLiteral("Aguja x10"));
    QSqlQuery q(Module1::conexion().db());
    QVERIFY(q.exec("DELETE FROM articulos WHERE nombre IN ('Correa', 'Bobina')"));

    elegir(w, QStringLiteral("Bobina"));
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].texto, QStringLiteral("El artículo \"Bobina\" ya no existe; fue borrado "
                                                 "desde otra pantalla o computadora."));
    QCOMPARE(columnaDe(usados(w), 1), QStringList({"Correa", "Aguja x10"}));
    QCOMPARE(columnaDe(stock(w), 1), QStringList{"Aguja x10"});
    QCOMPARE(texto(w, "Text2"), QStringLiteral("25.5"));

    // "Quitar Todos": the existing part's unit goes back, the deleted one's is named.
    clic(w, "Command5");
    QCOMPARE(m_mensajes.size(), 2);
    QCOMPARE(m_mensajes[1].texto,
             QStringLiteral("El artículo \"Correa\" ya no existe; fue borrado desde otra pantalla "
                            "o computadora. Su unidad no vuelve al stock."));
    QCOMPARE(usados(w)->filas(), 0);
    QCOMPARE(valor("SELECT stock FROM articulos WHERE nombre='Aguja x10'"), QStringLiteral("3"));
}

// Finishing both ways: the order becomes "Terminado", one repair record holds the number,
// today's date, the amounts the boxes begin with and the button's state; the receipt comes
// first with "Imprimir y Terminar". The stock stays as picked, the list forgets the order and
// the screen closes.
void tst_Service::terminar_data()
{
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QStringList>("partes");
    QTest::addColumn<QString>("total"); // typed over the total; null: left as the picks made it
    QTest::addColumn<QString>("manoObra");
    QTest::addColumn<QString>("guardado");   // precio, mano_obra, estado of the record
    QTest::addColumn<QStringList>("recibo"); // empty: nothing printed

    const QString titulo = QStringLiteral("Registro  de Servicio Técnico");
    const auto recibo = [&](const QList<std::pair<QString, QStringList>> &filas,
                            const QString &total, const QString &manoObra) {
        QStringList r{linea(12),
                      linea(12, {{15, titulo}}),
                      linea(10),
                      linea(10, {{4, QStringLiteral("Orden N°42")},
                                 {25, QStringLiteral("Fecha de Entrega: 29-11-2004")}}),
                      linea(10),
                      linea(10),
                      linea(10, {{4, QStringLiteral("Codigo")},
                                 {14, QStringLiteral("Detalle")},
                                 {60, QStringLiteral("Precio")}}),
                      linea(10)};
        for (const auto &[codigo, celdas] : filas)
            r << linea(10, {{4, codigo}, {14, celdas[0]}, {60, celdas[1]}});
        r << linea(10) << linea(14, {{35, QStringLiteral("Total: $ ") + total}})
          << linea(10, {{26, QStringLiteral("Mano de Obra: $ ") + manoObra}});
        return r;
    };
    const QStringList dosPartes{QStringLiteral("Correa"), QStringLiteral("Aguja x10")};
    const QList<std::pair<QString, QStringList>> lineasDosPartes{
        {QStringLiteral("101"), {QStringLiteral("Correa"), QStringLiteral("10.5")}},
        {QStringLiteral("202"), {QStringLiteral("Aguja x10"), QStringLiteral("15")}}};

    QTest::newRow("Imprimir y Terminar")
        << "Command4" << dosPartes << QString() << "150 pesos"
        << "25.50 150.00 Terminda"
        << recibo(lineasDosPartes, QStringLiteral("25.5"), QStringLiteral("150 pesos"));
    QTest::newRow("Terminar y Volver") << "Command6" << dosPartes << QString() << "150 pesos"
                                       << "25.50 150.00 Terminada" << QStringList();
    QTest::newRow("sin repuestos y cajas vacías")
        << "Command4" << QStringList() << QString() << ""
        << "0.00 0.00 Terminda" << recibo({}, QString(), QString());
    QTest::newRow("letras en el total")
        << "Command4" << dosPartes << "abc"
        << "12,5"
        << "0.00 12.00 Terminda" << recibo(lineasDosPartes, "abc", "12,5");
}

void tst_Service::terminar()
{
    QFETCH(QString, boton);
    QFETCH(QStringList, partes);
    QFETCH(QString, total);
    QFETCH(QString, manoObra);
    QFETCH(QString, guardado);
    QFETCH(QStringList, recibo);

    cargarPartes();
    Reloj::fijar(QDate(2004, 11, 5));
    const QString id = insertarOrden(42);
    insertarOrden(43);
    QPointer<Serviciot> w = terminarOrden(QStringLiteral("42"));
    for (const QString &parte : partes)
        elegir(w, parte);
    if (!total.isNull())
        escribir(w, "Text2", total);
    teclear(control<QLineEdit>(w, "Text1"), manoObra);

    clic(w, qPrintable(boton));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
    QVERIFY(w.isNull());
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id}), QStringLiteral("Terminado"));
    QCOMPARE(valor("SELECT COUNT(*) FROM reparaciones"), QStringLiteral("1"));
    QCOMPARE(valor("SELECT CONCAT_WS(' ', norden, fecha, precio, mano_obra, estado) "
                   "FROM reparaciones"),
             QStringLiteral("42 2004-11-05 ") + guardado);
    // Finishing leaves the stock as the picks left it.
    QCOMPARE(valor("SELECT SUM(stock) FROM articulos"), QString::number(8 - partes.size()));
    // The pending list no longer shows the finished order.
    QCOMPARE(columna(Pantallas::abierta<Buscar>(), 0), QStringList{"43"});

    const QList<DocumentoGrabado> documentos = m_impresion->documentos();
    QCOMPARE(documentos.size(), recibo.isEmpty() ? 0 : 1);
    if (!recibo.isEmpty())
        QCOMPARE(documentos[0].comoTexto(), recibo.join(u'\n'));
}

// Leaving without finishing, in every way a screen can be left: the picked units go back to
// the stock, and nothing else is stored.
void tst_Service::salirSinTerminarDevuelve_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("Cancelar y Volver") << "Cancelar y Volver";
    QTest::newRow("cerrar la ventana") << "marco";
    QTest::newRow("SALIR del menú") << "SALIR";
    QTest::newRow("pedido de terminar") << "señal";
}

void tst_Service::salirSinTerminarDevuelve()
{
    QFETCH(QString, como);
    cargarPartes();
    const QString id = insertarOrden(42);
    QPointer<Serviciot> w = terminarOrden(QStringLiteral("42"));
    elegir(w, QStringLiteral("Correa"));
    elegir(w, QStringLiteral("Correa"));
    elegir(w, QStringLiteral("Bobina"));
    QCOMPARE(valor("SELECT SUM(stock) FROM articulos"), QStringLiteral("5"));

    Inicio menu;
    if (como == QLatin1String("Cancelar y Volver"))
        clic(w, "Command3");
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
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id}), QStringLiteral("Pendiente"));
    QCOMPARE(valor("SELECT COUNT(*) FROM reparaciones"), QStringLiteral("0"));
    QVERIFY(m_mensajes.isEmpty());
    QVERIFY(m_impresion->documentos().isEmpty());
}

// The receipt comes first: a printer that refuses it finishes nothing.
void tst_Service::impresoraSinPapelNoTermina()
{
    cargarPartes();
    const QString id = insertarOrden(42);
    QPointer<Serviciot> w = terminarOrden(QStringLiteral("42"));
    elegir(w, QStringLiteral("Correa"));
    impresora().instalarSalida(std::make_unique<SalidaSinPapel>());

    clic(w, "Command4");

    QCOMPARE(m_mensajes.size(), 1);
    QVERIFY2(m_mensajes[0].texto.contains(QStringLiteral("La impresora no tiene papel.")),
             qPrintable(m_mensajes[0].texto));
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id}), QStringLiteral("Pendiente"));
    QCOMPARE(valor("SELECT COUNT(*) FROM reparaciones"), QStringLiteral("0"));
    QVERIFY(!w.isNull() && w->isVisible());
    QCOMPARE(columnaDe(usados(w), 1), QStringList{"Correa"});
}

// With the print preview on, the receipt is shown first: closing the preview is not printing,
// so nothing is finished and nothing is said; printing from it finishes the repair.
void tst_Service::vistaPreviaDecideSiTermina_data()
{
    QTest::addColumn<VistaPreviaPrueba::Respuesta>("respuesta");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<int>("archivos");
    QTest::newRow("cerrada") << VistaPreviaPrueba::Respuesta::Cerrar << "Pendiente" << 0;
    QTest::newRow("impresa") << VistaPreviaPrueba::Respuesta::Imprimir << "Terminado" << 1;
}

void tst_Service::vistaPreviaDecideSiTermina()
{
    QFETCH(VistaPreviaPrueba::Respuesta, respuesta);
    QFETCH(QString, estado);
    QFETCH(int, archivos);
    QTemporaryDir carpeta;
    const QString ajustes = QString::fromLocal8Bit(qgetenv("NODREL_SETTINGS"));
    {
        QSettings s(ajustes, QSettings::IniFormat);
        s.setValue(QStringLiteral("printing/preview"), true);
        s.setValue(QStringLiteral("printing/pdf"), true);
        s.setValue(QStringLiteral("printing/pdf_folder"), carpeta.path());
    }
    const auto restaurar = qScopeGuard(
        [&] { QSettings(ajustes, QSettings::IniFormat).remove(QStringLiteral("printing")); });
    impresora().instalarSalida(nullptr);
    cargarPartes();
    const QString id = insertarOrden(42);
    QPointer<Serviciot> w = terminarOrden(QStringLiteral("42"));
    elegir(w, QStringLiteral("Correa"));

    VistaPreviaPrueba persona({respuesta});
    clic(w, "Command4");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY2(persona.fallas().isEmpty(), qPrintable(persona.fallas().join(u'\n')));
    QCOMPARE(persona.paginas(), QList<int>{1});
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id}), estado);
    QCOMPARE(valor("SELECT COUNT(*) FROM reparaciones"), QString::number(archivos));
    QCOMPARE(QDir(carpeta.path()).entryList({u"*.pdf"_qs}, QDir::Files).size(), archivos);
    QCOMPARE(w.isNull(), archivos == 1);
    QTest::qWait(20);
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
}

// A repair record the server refuses: the order stays pending, the screen stays with its parts
// and amounts, and finishing works once the cause is gone.
void tst_Service::reparacionRechazadaDejaLaOrdenPendiente()
{
    cargarPartes();
    const QString id = insertarOrden(42);
    QPointer<Serviciot> w = terminarOrden(QStringLiteral("42"));
    elegir(w, QStringLiteral("Correa"));
    teclear(control<QLineEdit>(w, "Text1"), QStringLiteral("150"));
    QSqlQuery q(Module1::conexion().db());
    QVERIFY2(q.exec("CREATE TRIGGER reparaciones_cerradas BEFORE INSERT ON reparaciones "
                    "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cerrado'"),
             qPrintable(q.lastError().text()));

    clic(w, "Command6");
    QVERIFY(q.exec("DROP TRIGGER reparaciones_cerradas"));

    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Error);
    QVERIFY2(m_mensajes[0].texto.contains(QStringLiteral("cerrado")),
             qPrintable(m_mensajes[0].texto));
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id}), QStringLiteral("Pendiente"));
    QCOMPARE(valor("SELECT COUNT(*) FROM reparaciones"), QStringLiteral("0"));
    QVERIFY(!w.isNull() && w->isVisible());
    QCOMPARE(columnaDe(usados(w), 1), QStringList{"Correa"});
    QCOMPARE(texto(w, "Text2"), QStringLiteral("10.5"));
    QCOMPARE(valor("SELECT stock FROM articulos WHERE nombre='Correa'"), QStringLiteral("4"));

    clic(w, "Command6");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id}), QStringLiteral("Terminado"));
    QCOMPARE(valor("SELECT CONCAT_WS(' ', precio, mano_obra) FROM reparaciones"),
             QStringLiteral("10.50 150.00"));
}

// Only a pending order finishes: one finished from another workstation since the list showed
// it, or one already finished or delivered and offered by "Ver Todas", is named with its state;
// nothing is printed or stored, a delivered order stays delivered, and the picked part stays
// on the screen for "Cancelar y Volver".
void tst_Service::soloTerminaUnaOrdenPendiente_data()
{
    QTest::addColumn<QString>("estado");  // the order's state when "Terminar Orden" is clicked
    QTest::addColumn<bool>("otroPuesto"); // finished from another workstation after that
    QTest::addColumn<QString>("boton");
    QTest::newRow("terminada en otra computadora") << "Pendiente" << true << "Command6";
    QTest::newRow("terminada en otra computadora, con recibo") << "Pendiente" << true << "Command4";
    QTest::newRow("ya terminada") << "Terminado" << false << "Command6";
    QTest::newRow("entregada") << "Entregada" << false << "Command6";
    QTest::newRow("entregada, con recibo") << "Entregada" << false << "Command4";
}

void tst_Service::soloTerminaUnaOrdenPendiente()
{
    QFETCH(QString, estado);
    QFETCH(bool, otroPuesto);
    QFETCH(QString, boton);

    cargarPartes();
    const QString id = insertarOrden(42);
    QSqlQuery q(Module1::conexion().db());
    q.prepare(QStringLiteral("UPDATE ordenes SET estado=? WHERE id=?"));
    q.addBindValue(estado);
    q.addBindValue(id);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    QPointer<Serviciot> w = terminarOrden(QStringLiteral("42"), estado != u"Pendiente");
    QVERIFY(w);
    elegir(w, QStringLiteral("Correa"));
    QString final = estado;
    if (otroPuesto) {
        QVERIFY2(q.exec("UPDATE ordenes SET estado='Terminado'") &&
                     q.exec("INSERT INTO reparaciones VALUES "
                            "(NULL, '42', '2004-11-05', '0', '0', 'Terminada')"),
                 qPrintable(q.lastError().text()));
        final = QStringLiteral("Terminado");
    }
    const QString registros = valor("SELECT COUNT(*) FROM reparaciones");

    clic(w, qPrintable(boton));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].texto,
             QStringLiteral("La orden N° 42 ya fue terminada (estado: %1); no se guardó nada.")
                 .arg(final));
    QVERIFY(m_impresion->documentos().isEmpty());
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id}), final);
    QCOMPARE(valor("SELECT COUNT(*) FROM reparaciones"), registros);
    QVERIFY(!w.isNull() && w->isVisible());
    QCOMPARE(columnaDe(usados(w), 1), QStringList{"Correa"});
    QCOMPARE(valor("SELECT stock FROM articulos WHERE nombre='Correa'"), QStringLiteral("4"));

    clic(w, "Command3");
    QCOMPARE(valor("SELECT stock FROM articulos WHERE nombre='Correa'"), QStringLiteral("5"));
}

// Two workstations finish the same order at the same moment: the other one has marked it and
// added its record but not committed yet when this screen finishes. This screen waits for it,
// then finds the order finished: one record in all.
void tst_Service::dosComputadorasTerminanLaMismaOrden()
{
    cargarPartes();
    const QString id = insertarOrden(42);
    QPointer<Serviciot> w = terminarOrden(QStringLiteral("42"));
    elegir(w, QStringLiteral("Correa"));
    QSqlQuery q(Module1::conexion().db());
    QVERIFY(q.exec("SELECT CONNECTION_ID()") && q.next());
    const QString conexion = q.value(0).toString();
    q = QSqlQuery();

    std::atomic<bool> marcada = false;
    QString fallo;
    std::thread otra([&] {
        const QString nombre = QStringLiteral("otra");
        {
            QSqlDatabase db = otraComputadora(nombre);
            QSqlQuery o(db);
            const auto correr = [&](const QString &sql) {
                if (!o.exec(sql) && fallo.isEmpty())
                    fallo = o.lastError().text();
            };
            correr(QStringLiteral("START TRANSACTION"));
            correr(QStringLiteral("UPDATE ordenes SET estado='Terminado' WHERE id=") + id);
            correr(QStringLiteral("INSERT INTO reparaciones VALUES "
                                  "(NULL, '42', '2004-11-05', '0', '0', 'Terminada')"));
            marcada = true;
            // Commits once this screen's update waits for the order's row (at most 10 s).
            QSqlQuery vigia(db);
            if (!esperarSentencia(vigia, conexion, QStringLiteral("UPDATE ordenes")) &&
                fallo.isEmpty())
                fallo = QStringLiteral("La pantalla no esperó a la otra computadora.");
            correr(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(nombre);
    });
    while (!marcada)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    clic(w, "Command6");
    otra.join();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QCOMPARE(valor("SELECT COUNT(*) FROM reparaciones"), QStringLiteral("1"));
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id}), QStringLiteral("Terminado"));
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].texto,
             QStringLiteral("La orden N° 42 ya fue terminada (estado: Terminado); no se guardó "
                            "nada."));
    QVERIFY(!w.isNull() && w->isVisible());
}

// The connection is cut while the server runs a statement of the action: finishing (after
// the order was already marked) or picking. What the database did not keep is not shown as
// done, the person is told, and the screen stays for another try.
void tst_Service::conexionCortada_data()
{
    QTest::addColumn<QString>("disparo"); // the statement that waits in the server for the cut
    QTest::addColumn<QString>("boton");
    QTest::newRow("al terminar") << "BEFORE INSERT ON reparaciones"
                                 << "Command6";
    QTest::newRow("al elegir") << "BEFORE UPDATE ON articulos"
                               << "Command1";
}

void tst_Service::conexionCortada()
{
    QFETCH(QString, disparo);
    QFETCH(QString, boton);

    cargarPartes();
    const QString id = insertarOrden(42);
    QPointer<Serviciot> w = terminarOrden(QStringLiteral("42"));
    elegir(w, QStringLiteral("Aguja x10"));
    stock(w)->setFilaActual(0); // Correa, for the pick

    QSqlQuery q(Module1::conexion().db());
    // The statement waits in the server until the connection is cut; if nobody cuts it, the
    // wait ends after 10 s and the case fails.
    QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER espera %1 FOR EACH ROW SET @espera = SLEEP(10)")
                        .arg(disparo)),
             qPrintable(q.lastError().text()));
    const auto quitarDisparo = qScopeGuard([] {
        QSqlQuery(Module1::conexion().db()).exec(QStringLiteral("DROP TRIGGER IF EXISTS espera"));
    });
    QVERIFY(q.exec("SELECT CONNECTION_ID()") && q.next());
    const QString conexion = q.value(0).toString();
    q = QSqlQuery();

    Corte corte(conexion, QStringLiteral("@espera"));
    clic(w, qPrintable(boton));
    const QString fallo = corte.esperar();
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QSqlQuery limpiar(Module1::conexion().db());
    QVERIFY2(limpiar.exec("DROP TRIGGER espera"), qPrintable(limpiar.lastError().text()));

    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Error);
    QVERIFY2(m_mensajes[0].texto.startsWith(
                 QStringLiteral("No hay comunicación con el servidor de datos")),
             qPrintable(m_mensajes[0].texto));
    QVERIFY(!w.isNull() && w->isVisible());
    // Neither half of finishing was kept; the picked part is still listed and still out.
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id}), QStringLiteral("Pendiente"));
    QCOMPARE(valor("SELECT COUNT(*) FROM reparaciones"), QStringLiteral("0"));
    QCOMPARE(columnaDe(usados(w), 1), QStringList{"Aguja x10"});
    QCOMPARE(texto(w, "Text2"), QStringLiteral("15"));
    QCOMPARE(valor("SELECT GROUP_CONCAT(stock ORDER BY codigo) FROM articulos"),
             QStringLiteral("5,2,0"));

    // The next action runs on a connection opened again.
    clic(w, "Command6");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id}), QStringLiteral("Terminado"));
}

QTEST_MAIN(tst_Service)
#include "tst_service.moc"

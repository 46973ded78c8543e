#include "../orders/ordenesprueba.h"
#include "articulosprueba.h"
#include "pantallaprueba.h"
#include "pruebaconbase.h"

#include "data/puesto.h"
#include "data/registro.h"
#include "data/stock.h"
#include "ui/common/pantallas.h"
#include "ui/sales/ventas.h"
#include "ui/service/serviciot.h"
#include "ui/shell/inicio.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace ArticulosPrueba;
using namespace OrdenesPrueba;
using namespace PantallaPrueba;

namespace {

// A change made from outside the screens, as another workstation or the shop's old program does.
void ejecutarSql(const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q(Module1::conexion().db());
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

} // namespace

// Units a sale or repair screen left taken when it ended without finishing (the program killed,
// the computer switched off) go back at the next start of the same workstation, exactly once,
// and the person is told which.
class tst_Recuperacion : public PruebaConBase {
    Q_OBJECT

private slots:
    void ventaInterrumpidaVuelveUnaVez();
    void loTerminadoNoVuelve_data();
    void loTerminadoNoVuelve();
    void parteBorradaSeSalta();
    void loGuardadoAntesDeSeguirNoVuelve();
    void otraComputadoraNoSeToca_data();
    void otraComputadoraNoSeToca();

private:
    void antesDelCaso() override;
    Ventas *abrirVenta();
    Serviciot *abrirServicio(const QString &norden);
    // A screen that dies: no close event, nothing put back, as when the program is killed.
    static void caer(QWidget *pantalla);
    // A new start of the program on this workstation, up to the menu.
    void iniciar();
    QString stockDe(const QString &nombre) const;

    QHash<QString, QString> m_ids; // part name -> key
};

void tst_Recuperacion::antesDelCaso()
{
    m_ids.clear();
    m_ids[QStringLiteral("Aguja overlock")] =
        insertarParte(1048, QStringLiteral("Aguja overlock"), 4, 10);
    m_ids[QStringLiteral("Correa")] = insertarParte(1087, QStringLiteral("Correa"), 10, 5);
    m_ids[QStringLiteral("Bobina")] = insertarParte(1090, QStringLiteral("Bobina"), 2, 3);
}

// "Nueva Venta" on the main menu.
Ventas *tst_Recuperacion::abrirVenta()
{
    Inicio menu;
    QTest::mouseClick(control<QWidget>(&menu, "Image6"), Qt::LeftButton);
    return Pantallas::abierta<Ventas>();
}

// "Terminar Orden" on a new pending order's row of the order list.
Serviciot *tst_Recuperacion::abrirServicio(const QString &norden)
{
    ejecutarSql(QStringLiteral("INSERT INTO ordenes (norden, apellido, fecharecepcion, "
                               "fechaentrega, fecharetiro, estado, prioridad) VALUES (?, "
                               "'Cliente', '2004-11-20', '2004-11-29', '0000-00-00', "
                               "'Pendiente', 'Normal')"),
                {norden});
    Buscar *lista = abrirLista();
    lista->buscar();
    grilla(lista)->setFilaActual(filaDeOrden(lista, norden));
    clic(lista, "Command4");
    return Pantallas::abierta<Serviciot>();
}

void tst_Recuperacion::caer(QWidget *pantalla)
{
    delete pantalla;
}

void tst_Recuperacion::iniciar()
{
    Inicio menu;
    QVERIFY(menu.cargar());
}

QString tst_Recuperacion::stockDe(const QString &nombre) const
{
    return valor("SELECT stock FROM articulos WHERE id=?", {m_ids.value(nombre)});
}

// Three units of two parts taken, one more taken and put back, then the screen dies: the next
// start puts back exactly the three, journals them, says so once; a second start finds nothing.
void tst_Recuperacion::ventaInterrumpidaVuelveUnaVez()
{
    QPointer<Ventas> w = abrirVenta();
    QVERIFY(w);
    tomarDelStock(w, QStringLiteral("Aguja overlock"), "Command2");
    tomarDelStock(w, QStringLiteral("Correa"), "Command2");
    tomarDelStock(w, QStringLiteral("Aguja overlock"), "Command2");
    tomarDelStock(w, QStringLiteral("Bobina"), "Command2");
    clic(w, "Command3"); // "Borrar de la Venta": the Bobina goes back now
    QCOMPARE(stockDe(QStringLiteral("Aguja overlock")), QStringLiteral("8"));
    QCOMPARE(stockDe(QStringLiteral("Correa")), QStringLiteral("4"));
    QCOMPARE(stockDe(QStringLiteral("Bobina")), QStringLiteral("3"));
    caer(w);
    QVERIFY(m_mensajes.isEmpty());

    iniciar();
    QCOMPARE(stockDe(QStringLiteral("Aguja overlock")), QStringLiteral("10"));
    QCOMPARE(stockDe(QStringLiteral("Correa")), QStringLiteral("5"));
    QCOMPARE(stockDe(QStringLiteral("Bobina")), QStringLiteral("3"));
    const QString recuperados = QStringLiteral(
        "SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', codigo, cantidad, stock_despues) ORDER BY id), "
        "'') FROM movimientos_stock WHERE tipo='recuperado'");
    QCOMPARE(valor(recuperados), QStringLiteral("1048|2|10,1087|1|5"));
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].texto,
             QStringLiteral("Se devolvieron al stock 3 unidades que quedaron tomadas cuando "
                            "Nodrel se cerró sin terminar: 2 × Aguja overlock (1048), 1 × Correa "
                            "(1087)."));
    QCOMPARE(valor("SELECT COUNT(*) FROM documentos_stock"), QStringLiteral("0"));
    QFile registro(Registro::archivo());
    QVERIFY(registro.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(registro.readAll())
                .contains(QStringLiteral("Se devolvieron al stock 3 unidades tomadas por la "
                                         "pantalla «venta»")));

    m_mensajes.clear();
    iniciar();
    QVERIFY(m_mensajes.isEmpty());
    QCOMPARE(stockDe(QStringLiteral("Aguja overlock")), QStringLiteral("10"));
    QCOMPARE(valor(recuperados), QStringLiteral("1048|2|10,1087|1|5"));
}

// What a screen finished or left in order is never put back at the next start, and nobody is
// told anything.
void tst_Recuperacion::loTerminadoNoVuelve_data()
{
    QTest::addColumn<QString>("como");
    QTest::newRow("venta guardada") << "Guardar Venta";
    QTest::newRow("venta dejada sin guardar") << "Salir sin Guardar";
    QTest::newRow("reparación terminada") << "Terminar y Volver";
}

void tst_Recuperacion::loTerminadoNoVuelve()
{
    QFETCH(QString, como);
    const bool venta = como != QLatin1String("Terminar y Volver");
    QPointer<QWidget> w = venta ? static_cast<QWidget *>(abrirVenta())
                                : static_cast<QWidget *>(abrirServicio(QStringLiteral("42")));
    QVERIFY(w);
    const char *tomar = venta ? "Command2" : "Command1";
    tomarDelStock(w, QStringLiteral("Aguja overlock"), tomar);
    tomarDelStock(w, QStringLiteral("Correa"), tomar);
    if (como == QLatin1String("Guardar Venta"))
        clic(w, "Command4");
    else if (como == QLatin1String("Salir sin Guardar"))
        clic(w, "Command1");
    else
        clic(w, "Command6");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
    QVERIFY(w.isNull());
    const QString stock = valor("SELECT GROUP_CONCAT(stock ORDER BY id) FROM articulos");

    iniciar();
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
    QCOMPARE(valor("SELECT GROUP_CONCAT(stock ORDER BY id) FROM articulos"), stock);
    QCOMPARE(valor("SELECT COUNT(*) FROM movimientos_stock WHERE tipo='recuperado'"),
             QStringLiteral("0"));
    QCOMPARE(valor("SELECT COUNT(*) FROM documentos_stock"), QStringLiteral("0"));
}

// A part deleted after its unit was taken has nowhere to go back to: the others go back, and
// the person is told of those only.
void tst_Recuperacion::parteBorradaSeSalta()
{
    QPointer<Ventas> w = abrirVenta();
    QVERIFY(w);
    tomarDelStock(w, QStringLiteral("Correa"), "Command2");
    tomarDelStock(w, QStringLiteral("Bobina"), "Command2");
    caer(w);
    ejecutarSql(QStringLiteral("DELETE FROM articulos WHERE id=?"),
                {m_ids.value(QStringLiteral("Correa"))});

    iniciar();
    QCOMPARE(stockDe(QStringLiteral("Bobina")), QStringLiteral("3"));
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].texto,
             QStringLiteral("Se devolvió al stock 1 unidad que quedó tomada cuando Nodrel se "
                            "cerró sin terminar: 1 × Bobina (1090)."));
    QCOMPARE(valor("SELECT COUNT(*) FROM documentos_stock"), QStringLiteral("0"));
}

// A document another workstation has open may belong to a screen open there right now, and so
// may one of another account of this computer: a start here leaves its units and its row as they
// are.
void tst_Recuperacion::otraComputadoraNoSeToca_data()
{
    QTest::addColumn<QString>("duenio");
    QTest::newRow("otra computadora") << QStringLiteral("caja-2/ana");
    QTest::newRow("otra cuenta de esta computadora")
        << Puesto::equipo() + QStringLiteral("/otra-cuenta");
}

void tst_Recuperacion::otraComputadoraNoSeToca()
{
    QFETCH(QString, duenio);
    Stock::Operacion operacion = Stock::Operacion::nueva(
        QStringLiteral("9d0c6c1e-0000-4000-8000-000000000001"), QStringLiteral("venta"));
    QCOMPARE(Stock::tomarUnidad(m_ids.value(QStringLiteral("Correa")).toInt(), operacion).stock, 4);
    QCOMPARE(valor("SELECT equipo FROM documentos_stock"), Puesto::identidad());
    ejecutarSql(QStringLiteral("UPDATE documentos_stock SET equipo='%1'").arg(duenio));

    iniciar();
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
    QCOMPARE(stockDe(QStringLiteral("Correa")), QStringLiteral("4"));
    QCOMPARE(valor("SELECT CONCAT_WS('|', equipo, pantalla) FROM documentos_stock"),
             duenio + QStringLiteral("|venta"));
}

// A sale stored (its document closed) whose screen went on picking, as after a save whose answer
// was lost, then died: only the units picked after the save come back.
void tst_Recuperacion::loGuardadoAntesDeSeguirNoVuelve()
{
    const QString documento = QStringLiteral("9d0c6c1e-0000-4000-8000-000000000002");
    const int aguja = m_ids.value(QStringLiteral("Aguja overlock")).toInt();
    for (int i = 0; i < 2; ++i) {
        Stock::Operacion operacion = Stock::Operacion::nueva(documento, QStringLiteral("venta"));
        QCOMPARE(Stock::tomarUnidad(aguja, operacion).resultado, Stock::Resultado::Hecho);
    }
    QVERIFY(Stock::cerrarDocumento(documento));
    Stock::Operacion despues = Stock::Operacion::nueva(documento, QStringLiteral("venta"));
    QCOMPARE(Stock::tomarUnidad(aguja, despues).stock, 7);

    iniciar();
    QCOMPARE(stockDe(QStringLiteral("Aguja overlock")), QStringLiteral("8"));
    QCOMPARE(m_mensajes.size(), 1);
    QVERIFY2(m_mensajes[0].texto.contains(QStringLiteral("1 × Aguja overlock (1048)")),
             qPrintable(m_mensajes[0].texto));
}

QTEST_MAIN(tst_Recuperacion)
#include "tst_recuperacion.moc"

#include "articulosprueba.h"
#include "basedatosprueba.h"
#include "pruebaconbase.h"

#include "data/module1.h"
#include "data/stock.h"

#include <QSqlQuery>
#include <QSysInfo>
#include <QtTest>

using namespace ArticulosPrueba;

// The stock's one writer and its journal: every take and return leaves a row with the part as
// it was, and a retry of the same operation never applies it twice.
class tst_Stock : public PruebaConBase {
    Q_OBJECT

private slots:
    void cadaCambioQuedaEnElDiario();
    void reintentoNoCuentaDosVeces_data();
    void reintentoNoCuentaDosVeces();

private:
    void despuesDelCaso() override { Module1::usuario.clear(); }
};

namespace {

// The journal's rows, oldest first, as "part's name kind quantity stock-after".
QString diario()
{
    return valor("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(' ', nombre, tipo, cantidad, "
                 "stock_despues) ORDER BY id SEPARATOR ', '), '') FROM movimientos_stock");
}

} // namespace

// The row keeps the part's code, name and sale price of the moment: a later rename or a new
// price shows in the next rows only. Units of one part put back together are one row; a part
// deleted meanwhile gets none and is reported.
void tst_Stock::cadaCambioQuedaEnElDiario()
{
    const QString correa = insertarParte(101, QStringLiteral("Correa"), 10, 5);
    const QString aguja = insertarParte(202, QStringLiteral("Aguja"), 15, 0);
    const QString bobina = insertarParte(303, QStringLiteral("Bobina"), 2.25, 1);
    Module1::usuario = QStringLiteral("Peña");

    Stock::Operacion toma = Stock::Operacion::nueva(QStringLiteral("venta-1"));
    const Stock::Toma tomada = Stock::tomarUnidad(correa.toInt(), toma);
    QCOMPARE(tomada.resultado, Stock::Resultado::Hecho);
    QCOMPARE(tomada.stock, 4);
    QCOMPARE(valor("SELECT CONCAT_WS('|', operacion, id_articulo, codigo, nombre, preciovta, "
                   "cantidad, tipo, documento, equipo, usuario, stock_despues, "
                   "fecha > NOW() - INTERVAL 1 MINUTE) FROM movimientos_stock"),
             QStringList({toma.clave, correa, "101", "Correa", "10.00", "-1", "tomado", "venta-1",
                          QSysInfo::machineHostName(), "Peña", "4", "1"})
                 .join(u'|'));

    QSqlQuery q(Module1::conexion().db());
    QVERIFY(q.exec("UPDATE articulos SET nombre='Correa larga', preciovta=12 WHERE codigo=101"));
    Stock::Operacion otra = Stock::Operacion::nueva(QStringLiteral("venta-1"));
    QCOMPARE(Stock::tomarUnidad(aguja.toInt(), otra).stock, -1);
    Stock::Operacion tercera = Stock::Operacion::nueva(QStringLiteral("venta-1"));
    QCOMPARE(Stock::tomarUnidad(correa.toInt(), tercera).stock, 3);
    QVERIFY(q.exec("DELETE FROM articulos WHERE codigo=303"));

    Stock::Operacion vuelta = Stock::Operacion::nueva(QStringLiteral("venta-1"));
    QList<int> borrados;
    QCOMPARE(
        Stock::devolverUnidades({correa.toInt(), bobina.toInt(), aguja.toInt(), correa.toInt()},
                                vuelta, &borrados),
        Stock::Resultado::Hecho);
    QCOMPARE(borrados, QList<int>{bobina.toInt()});
    Stock::Operacion sola = Stock::Operacion::nueva(QStringLiteral("venta-1"));
    QCOMPARE(Stock::devolverUnidad(bobina.toInt(), sola), Stock::Resultado::NoExiste);

    QCOMPARE(diario(), QStringLiteral("Correa tomado -1 4, Aguja tomado -1 -1, "
                                      "Correa larga tomado -1 3, Correa larga devuelto 2 5, "
                                      "Aguja devuelto 1 0"));
    QCOMPARE(valor("SELECT GROUP_CONCAT(preciovta ORDER BY id) FROM movimientos_stock "
                   "WHERE id_articulo=?",
                   {correa}),
             QStringLiteral("10.00,12.00,12.00"));
    QCOMPARE(valor("SELECT GROUP_CONCAT(stock ORDER BY codigo) FROM articulos"),
             QStringLiteral("5,0"));
}

// An operation tried before, whose answer was lost: the retry asks the journal. Stored: it
// reports what was stored and changes nothing. Not stored (the connection went before the
// COMMIT): it is applied now, once.
void tst_Stock::reintentoNoCuentaDosVeces_data()
{
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<bool>("guardadoAntes");
    QTest::addColumn<QString>("stockFinal");
    QTest::addColumn<QString>("diarioFinal");

    // The same outcome whether the first try was stored or not.
    struct Cambio {
        const char *cambio;
        const char *stock;
        const char *diario;
    };
    for (const Cambio &c : {Cambio{"tomar", "4", "Correa tomado -1 4"},
                            Cambio{"devolver", "6", "Correa devuelto 1 6"},
                            Cambio{"varias", "7", "Correa devuelto 2 7"}}) {
        for (const bool guardado : {true, false})
            QTest::addRow("%s, %s", c.cambio, guardado ? "ya guardado" : "no guardado")
                << QString::fromLatin1(c.cambio) << guardado << QString::fromLatin1(c.stock)
                << QString::fromLatin1(c.diario);
    }
}

void tst_Stock::reintentoNoCuentaDosVeces()
{
    QFETCH(QString, cambio);
    QFETCH(bool, guardadoAntes);
    QFETCH(QString, stockFinal);
    QFETCH(QString, diarioFinal);

    const int id = insertarParte(101, QStringLiteral("Correa"), 10, 5).toInt();
    Stock::Operacion operacion = Stock::Operacion::nueva(QStringLiteral("venta-1"));
    // Each try as the screen makes it: what it reports, and for a take the stock it read.
    const auto intentar = [&]() -> Stock::Toma {
        if (cambio == QLatin1String("tomar"))
            return Stock::tomarUnidad(id, operacion);
        if (cambio == QLatin1String("devolver"))
            return {Stock::devolverUnidad(id, operacion)};
        QList<int> borrados;
        const Stock::Resultado r = Stock::devolverUnidades({id, id}, operacion, &borrados);
        return {borrados.isEmpty() ? r : Stock::Resultado::NoExiste};
    };
    if (guardadoAntes)
        QCOMPARE(intentar().resultado, Stock::Resultado::Hecho);
    else
        operacion.intentada = true; // tried, but the connection went before anything was stored

    const Stock::Toma reintento = intentar();
    QCOMPARE(reintento.resultado, Stock::Resultado::Hecho);
    if (cambio == QLatin1String("tomar"))
        QCOMPARE(reintento.stock, 4);
    QCOMPARE(valor("SELECT stock FROM articulos"), stockFinal);
    QCOMPARE(diario(), diarioFinal);
}

QTEST_MAIN(tst_Stock)
#include "tst_stock.moc"

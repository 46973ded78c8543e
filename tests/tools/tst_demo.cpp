#include "pruebaconbase.h"

#include "data/claves.h"
#include "data/module1.h"
#include "datosdemo.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// The demonstration shop: what a new user tries every screen with, and what the README's
// pictures show. Each check is of something a screen needs to show something.
class tst_Demo : public PruebaConBase {
    Q_OBJECT

private slots:
    void llenaUnTallerCreible();
    void mismoTallerCadaVez();
    void vaciarDejaLaBaseVacia();

private:
    // The first value of the first row; fails the test on a refused query.
    QVariant valor(const QString &sql);

    const QDate m_hoy{2024, 5, 17};
};

QVariant tst_Demo::valor(const QString &sql)
{
    QSqlQuery q(Module1::conexion().db());
    if (!q.exec(sql) || !q.next()) {
        QTest::qFail(qPrintable(sql + QStringLiteral(": ") + q.lastError().text()), __FILE__,
                     __LINE__);
        return {};
    }
    return q.value(0);
}

void tst_Demo::llenaUnTallerCreible()
{
    QString error;
    const auto resumen = DatosDemo::llenar(Module1::conexion().db(), m_hoy, &error);
    QVERIFY2(resumen, qPrintable(error));
    QCOMPARE(valor("SELECT COUNT(*) FROM ordenes").toInt(), resumen->ordenes);
    QCOMPARE(valor("SELECT COUNT(*) FROM ventaxarticulo").toInt(), resumen->lineas);

    // A few hundred orders over two years, the last ones today, numbered 1, 2, 3...
    QVERIFY2(resumen->ordenes >= 200 && resumen->ordenes <= 1000,
             qPrintable(QString::number(resumen->ordenes)));
    QCOMPARE(valor("SELECT MAX(fecharecepcion) FROM ordenes").toDate(), m_hoy);
    const QDate primera = valor("SELECT MIN(fecharecepcion) FROM ordenes").toDate();
    QVERIFY2(primera >= m_hoy.addDays(-731) && primera <= m_hoy.addDays(-600),
             qPrintable(primera.toString()));
    QCOMPARE(valor("SELECT COUNT(DISTINCT norden) FROM ordenes").toInt(), resumen->ordenes);
    QCOMPARE(valor("SELECT MAX(norden) FROM ordenes").toInt(), resumen->ordenes);

    // Every state, each often enough to fill a list.
    for (const char *estado : {"Pendiente", "Terminado", "Entregada"}) {
        const int n = valor(QStringLiteral("SELECT COUNT(*) FROM ordenes WHERE estado='%1'")
                                .arg(QLatin1String(estado)))
                          .toInt();
        QVERIFY2(n >= 10, qPrintable(QStringLiteral("%1: %2").arg(estado).arg(n)));
    }
    // A finished order has its repair record, in the state its order is in; a pending one has
    // none.
    QCOMPARE(valor("SELECT COUNT(*) FROM ordenes o WHERE (SELECT COUNT(*) FROM reparaciones r "
                   "WHERE r.norden=o.norden) <> IF(o.estado='Pendiente', 0, 1)")
                 .toInt(),
             0);
    QCOMPARE(valor("SELECT COUNT(*) FROM reparaciones r JOIN ordenes o ON o.norden=r.norden "
                   "WHERE (o.estado='Entregada') <> (r.estado='Entregada') "
                   "OR r.estado NOT IN ('Entregada', 'Terminada', 'Terminda') "
                   "OR r.fecha < o.fecharecepcion OR r.fecha > '2024-05-17'")
                 .toInt(),
             0);

    // A catalogue of a few hundred parts, some below their minimum, sold at more than cost.
    QVERIFY2(resumen->articulos >= 200, qPrintable(QString::number(resumen->articulos)));
    QVERIFY(valor("SELECT COUNT(*) FROM articulos WHERE stock < stockmin").toInt() >= 5);
    QCOMPARE(valor("SELECT COUNT(*) FROM articulos WHERE preciovta <= preciocto").toInt(), 0);
    QCOMPARE(valor("SELECT COUNT(DISTINCT codigo) FROM articulos").toInt(), resumen->articulos);

    // Sales with their lines: none without a line, no line without its sale or its part, and
    // each sale's amount the price of its units.
    QVERIFY2(resumen->ventas >= 100, qPrintable(QString::number(resumen->ventas)));
    QCOMPARE(valor("SELECT COUNT(*) FROM ventas v WHERE NOT EXISTS "
                   "(SELECT 1 FROM ventaxarticulo l WHERE l.id_venta=v.id)")
                 .toInt(),
             0);
    QCOMPARE(valor("SELECT COUNT(*) FROM ventaxarticulo l LEFT JOIN ventas v ON v.id=l.id_venta "
                   "LEFT JOIN articulos a ON a.id=l.id_articulo "
                   "WHERE v.id IS NULL OR a.id IS NULL OR l.cantidad <> 1")
                 .toInt(),
             0);
    QCOMPARE(valor("SELECT COUNT(*) FROM ventas v WHERE v.importe <> (SELECT SUM(a.preciovta) "
                   "FROM ventaxarticulo l JOIN articulos a ON a.id=l.id_articulo "
                   "WHERE l.id_venta=v.id)")
                 .toInt(),
             0);

    // Today's cash report has something on both its parts.
    QVERIFY(valor("SELECT COUNT(*) FROM ventas WHERE fecha='2024-05-17'").toInt() >= 1);
    QVERIFY(valor("SELECT COUNT(*) FROM reparaciones WHERE fecha='2024-05-17' "
                  "AND estado='Entregada'")
                .toInt() >= 1);

    // Users of the three groups, who log in with the documented password.
    QSqlQuery q(Module1::conexion().db());
    QVERIFY2(q.exec("SELECT tipo, pass FROM usuarios"), qPrintable(q.lastError().text()));
    QSet<QString> grupos;
    while (q.next()) {
        grupos << q.value("tipo").toString();
        QVERIFY(Claves::esHash(q.value("pass").toString()));
        QVERIFY(Claves::verificar(q.value("pass").toString(), DatosDemo::kClave));
    }
    QCOMPARE(grupos, (QSet<QString>{"Admin", "Venta", "Repar"}));
}

// The README's pictures do not change from one run to the next but for the dates.
void tst_Demo::mismoTallerCadaVez()
{
    QString error;
    auto huella = [this] {
        return valor("SELECT CONCAT((SELECT GROUP_CONCAT(apellido, marca, estado, precio "
                     "ORDER BY norden) FROM ordenes), (SELECT GROUP_CONCAT(nombre, stock "
                     "ORDER BY codigo) FROM articulos))")
            .toString();
    };
    QVERIFY2(DatosDemo::llenar(Module1::conexion().db(), m_hoy, &error), qPrintable(error));
    const QString primera = huella();
    QVERIFY(!primera.isEmpty());
    QCOMPARE(DatosDemo::vaciar(Module1::conexion().db()), QString());
    QVERIFY2(DatosDemo::llenar(Module1::conexion().db(), m_hoy, &error), qPrintable(error));
    QCOMPARE(huella(), primera);
}

void tst_Demo::vaciarDejaLaBaseVacia()
{
    QString error;
    QCOMPARE(DatosDemo::filas(Module1::conexion().db(), &error), 0);
    QVERIFY2(DatosDemo::llenar(Module1::conexion().db(), m_hoy, &error), qPrintable(error));
    QVERIFY(DatosDemo::filas(Module1::conexion().db(), &error) > 1000);
    QCOMPARE(DatosDemo::vaciar(Module1::conexion().db()), QString());
    QCOMPARE(DatosDemo::filas(Module1::conexion().db(), &error), 0);
}

QTEST_GUILESS_MAIN(tst_Demo)
#include "tst_demo.moc"

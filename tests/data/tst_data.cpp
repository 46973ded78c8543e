/*
 * Exercises the data layer against a live database: the table layout, server behaviour that
 * queries rely on, error reporting by ejecutar, reconnection after a dropped session, transaction
 * rollback, default settings, the private server's lifecycle and single-instance locking. Tests
 * run statements either directly on Module1::conexion().db() or through the inherited ejecutar
 * helper, and inspect m_mensajes to see which messages a failed statement raised. Expected counts
 * such as COUNT(*) = 1 assume each case starts with empty tables.
 */
#include "pruebaconbase.h"

#include "data/ajustes.h"
#include "data/consulta.h"
#include "data/esquema.h"
#include "data/instanciaunica.h"
#include "data/module1.h"
#include "ui/common/mensajes.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class tst_Data : public PruebaConBase {
    Q_OBJECT

private slots:
    void columnasEnOrden_data();
    void columnasEnOrden();
    void requisitosDelServidor_data();
    void requisitosDelServidor();
    void ultimoIdEnLaMismaConexion();
    void columnasPorNombreSinMayusculas();
    void valorRaroIdaYVuelta();
    void fechaImposibleRechazada();
    void errorDelServidorLegibleYSinCaida();
    void conexionPerdidaSeReabre();
    void transaccionSinConfirmarSeDeshace();
    void ajustesPorDefecto();
    void servidorNuevoExistenteYMatado();
    void carpetaSinPermisoDaMotivo();
    void unaSolaInstanciaPorCuenta();

private:
    static QString primerValor(const QString &sql);
};

// Returns the first column of the first row as text. On failure it returns an "<error: ...>"
// string instead of aborting, so a broken query shows up as a readable QCOMPARE mismatch.
QString tst_Data::primerValor(const QString &sql)
{
    QSqlQuery q(Module1::conexion().db());
    // A query that runs but yields no rows also lands here, usually with empty error text.
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<error: %1>").arg(q.lastError().text());
    return q.value(0).toString();
}

// Each row lists a table's columns in exactly the order the server reports them for SELECT *.
void tst_Data::columnasEnOrden_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QStringList>("columnas");
    QTest::newRow("ordenes") << "ordenes"
                             << QStringList{"id",          "norden",        "apellido",
                                            "domicilio",   "localidad",     "telefono",
                                            "marca",       "tipomaquina",   "n_maquina",
                                            "n_suplemento", "reparacion",   "observaciones",
                                            "fecharecepcion", "fechaentrega", "fecharetiro",
                                            "tapa",        "base",          "brazo",
                                            "bobina",      "mueble",        "disco",
                                            "lampara",     "reostato",      "prensatela",
                                            "carretelillos", "funda",       "chapa",
                                            "precio",      "estado",        "prioridad"};
    QTest::newRow("reparaciones")
        << "reparaciones" << QStringList{"id", "norden", "fecha", "precio", "mano_obra", "estado"};
    QTest::newRow("articulos") << "articulos"
                               << QStringList{"id", "codigo", "nombre", "preciocto", "preciovta",
                                              "stock", "stockmin"};
    QTest::newRow("ventas") << "ventas" << QStringList{"id", "fecha", "importe"};
    QTest::newRow("ventaxarticulo")
        << "ventaxarticulo" << QStringList{"id", "id_venta", "id_articulo", "cantidad"};
    QTest::newRow("usuarios") << "usuarios" << QStringList{"id", "nombre", "pass", "tipo"};
}

// INSERT statements give their values by position, so the order is part of the contract.
void tst_Data::columnasEnOrden()
{
    QFETCH(QString, tabla);
    QFETCH(QStringList, columnas);
    QSqlQuery q(Module1::conexion().db());
    // LIMIT 0 returns no rows but still fills record() with the column names, so the check works
    // on empty tables.
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(tabla)));
    QStringList reales;
    for (int i = 0; i < q.record().count(); ++i)
        reales << q.record().fieldName(i);
    QCOMPARE(reales, columnas);
}

// Each row gives setup statements, one query, and that query's expected first value as text.
void tst_Data::requisitosDelServidor_data()
{
    QTest::addColumn<QStringList>("preparacion");
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("esperado");

    // Positional inserts pass numbers as quoted text and rely on the server converting them.
    QTest::newRow("table name in capitals")
        << QStringList{"INSERT INTO articulos VALUES (NULL,'1','Aguja','1','2','3','4')"}
        << "SELECT COUNT(*) FROM ARTICULOS" << "1";
    QTest::newRow("'pendiente' finds Pendiente")
        << QStringList{"INSERT INTO ordenes (norden, estado) VALUES (1,'Pendiente')"}
        << "SELECT COUNT(*) FROM ordenes WHERE estado='pendiente'" << "1";
    // The server stores '2004-11-5' as a date, so comparing it with '2004-11-05' matches.
    QTest::newRow("2004-11-5 equals 2004-11-05")
        << QStringList{"INSERT INTO reparaciones VALUES (NULL,'7','2004-11-5','10','5','Entregada')"}
        << "SELECT COUNT(*) FROM reparaciones WHERE fecha='2004-11-05'" << "1";
    QTest::newRow("zero date accepted")
        << QStringList{"INSERT INTO ordenes (norden, fecharetiro) VALUES (1,'0000-00-00')"}
        << "SELECT COUNT(*) FROM ordenes WHERE fecharetiro='0000-00-00'" << "1";
    // LIKE turns the number into text: 123 matches '12%' and 23 does not, so the count is 1.
    QTest::newRow("LIKE prefix on a number")
        << QStringList{"INSERT INTO ordenes (norden) VALUES (123)",
                       "INSERT INTO ordenes (norden) VALUES (23)"}
        << "SELECT COUNT(*) FROM ordenes WHERE norden LIKE '12%'" << "1";
    QTest::newRow("LIKE prefix on a date")
        << QStringList{"INSERT INTO ordenes (norden, fecharecepcion) VALUES (1,'2004-11-7')",
                       "INSERT INTO ordenes (norden, fecharecepcion) VALUES (2,'2004-12-7')"}
        << "SELECT COUNT(*) FROM ordenes WHERE fecharecepcion LIKE '2004-11%'" << "1";
    // stock 9 < stockmin 10 holds only if compared as numbers; as text, '9' sorts after '10' and
    // the count would be 0.
    QTest::newRow("stock compares as a number")
        << QStringList{"INSERT INTO articulos VALUES (NULL,'1','Aguja','1','2','9','10')"}
        << "SELECT COUNT(*) FROM articulos WHERE stock < stockmin" << "1";
    QTest::newRow("stock may go below zero")
        << QStringList{"INSERT INTO articulos VALUES (NULL,'1','Aguja','1','2','0','1')",
                       "UPDATE articulos SET stock = stock - 1"}
        << "SELECT stock FROM articulos" << "-1";
    // As numbers MAX(9, 10) is 10; as text '9' would win.
    QTest::newRow("MAX of norden is numeric")
        << QStringList{"INSERT INTO ordenes (norden) VALUES (9)",
                       "INSERT INTO ordenes (norden) VALUES (10)"}
        << "SELECT MAX(norden) FROM ordenes" << "10";
    // 12.5 + 20.75 = 33.25; this only comes out exact if both fractions are stored.
    QTest::newRow("prices keep fractions")
        << QStringList{"INSERT INTO articulos VALUES (NULL,'1','Aguja','12.5','20.75','1','1')"}
        << "SELECT preciovta + preciocto FROM articulos" << "33.25";
    QTest::newRow("flag written as text reads as a number")
        << QStringList{"INSERT INTO ordenes (norden, tapa) VALUES (1,'1')"}
        << "SELECT tapa + 1 FROM ordenes" << "2";
}

void tst_Data::requisitosDelServidor()
{
    QFETCH(QStringList, preparacion);
    QFETCH(QString, consulta);
    QFETCH(QString, esperado);
    QSqlQuery q(Module1::conexion().db());
    // All setup statements share one query object; QVERIFY2 prints the server's error text if one
    // fails.
    for (const QString &sentencia : preparacion)
        QVERIFY2(q.exec(sentencia), qPrintable(q.lastError().text()));
    QCOMPARE(primerValor(consulta), esperado);
}

void tst_Data::ultimoIdEnLaMismaConexion()
{
    // The query is built without a database and handed to ejecutar, which runs the statement with
    // the given placeholder values.
    QSqlQuery q;
    QVERIFY(ejecutar(q, "INSERT INTO ventas VALUES (NULL,?,?)", {"2004-11-05", "10"}));
    QVERIFY(ejecutar(q, "INSERT INTO ventas VALUES (NULL,?,?)", {"2004-11-05", "20"}));
    // LAST_INSERT_ID is tracked per session, so matching MAX(id) shows that ejecutar and
    // primerValor work on the same connection.
    QCOMPARE(primerValor("SELECT LAST_INSERT_ID()"), primerValor("SELECT MAX(id) FROM ventas"));
    // The last insert, importe 20, is the one LAST_INSERT_ID must point to.
    QCOMPARE(primerValor("SELECT importe FROM ventas WHERE id=LAST_INSERT_ID()").toDouble(), 20.0);
}

void tst_Data::columnasPorNombreSinMayusculas()
{
    QSqlQuery q;
    QVERIFY(ejecutar(q, "INSERT INTO articulos VALUES (NULL,?,?,?,?,?,?)",
                     {"5", "Lanzadera", "3", "4.5", "1", "1"}));
    QVERIFY(ejecutar(q, "SELECT * FROM articulos", {}));
    QVERIFY(q.next());
    // Field names are given in a different case from the schema's, and the lookup must still find
    // them.
    QCOMPARE(q.value("Preciovta").toDouble(), 4.5);
    QCOMPARE(q.value("NOMBRE").toString(), QString("Lanzadera"));
}

void tst_Data::valorRaroIdaYVuelta()
{
    // Quotes, a backslash, the LIKE wildcards % and _, non-ASCII letters, a semicolon and a
    // comment marker must all survive as bound values.
    const QString raro = QStringLiteral("O'Brien \"el\" \\ 100% _x_ Ñandú àé ; --");
    QSqlQuery q;
    QVERIFY(ejecutar(q, "INSERT INTO ordenes (norden, apellido) VALUES (?,?)", {1, raro}));
    QVERIFY(ejecutar(q, "SELECT apellido FROM ordenes WHERE apellido=?", {raro}));
    QVERIFY(q.next());
    QCOMPARE(q.value("apellido").toString(), raro);
    // LIKE with the bound pattern 'O'Brien%' must match the stored row exactly once.
    QVERIFY(ejecutar(q, "SELECT COUNT(*) FROM ordenes WHERE apellido LIKE ?",
                     {QStringLiteral("O'Brien%")}));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
}

// February 30 does not exist. The server must refuse it, ejecutar must return false with exactly
// one error message, and no row may be stored.
void tst_Data::fechaImposibleRechazada()
{
    QSqlQuery q;
    QVERIFY(!ejecutar(q, "INSERT INTO ventas VALUES (NULL,?,?)", {"2004-02-30", "1"}));
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes.first().tipo, Mensajes::Tipo::Error);
    QCOMPARE(primerValor("SELECT COUNT(*) FROM ventas"), QString("0"));
}

void tst_Data::errorDelServidorLegibleYSinCaida()
{
    QSqlQuery q;
    // The non-ASCII table name checks that the message keeps the server's text intact rather than
    // garbling its encoding.
    QVERIFY(!ejecutar(q, "SELECT * FROM ñandú", {}));
    QCOMPARE(m_mensajes.size(), 1);
    QVERIFY2(m_mensajes.first().texto.contains(QStringLiteral("ñandú")),
             qPrintable(m_mensajes.first().texto));
    // Details carry the server's error number and its own text.
    QVERIFY(m_mensajes.first().detalles.startsWith(QStringLiteral("Error 1146: ")));
    // The program goes on: the next statement runs.
    QVERIFY(ejecutar(q, "SELECT 1", {}));
}

void tst_Data::conexionPerdidaSeReabre()
{
    QSqlQuery q;
    QVERIFY(ejecutar(q, "SELECT CONNECTION_ID()", {}));
    QVERIFY(q.next());
    const QString id = q.value(0).toString();
    // Drops the query bound to the old session before that session is killed.
    q = QSqlQuery();

    // Another session of the server drops ours, as a server restart would.
    {
        // A clone of the named connection opens a separate session that can kill ours.
        QSqlDatabase otra = QSqlDatabase::cloneDatabase(Class1::kNombreConexion, "otra");
        QVERIFY(otra.open());
        QSqlQuery(otra).exec("KILL " + id);
        otra.close();
    }
    // Removing the connection happens outside the block, after otra is destroyed, because Qt warns
    // and keeps it while a handle is still alive.
    QSqlDatabase::removeDatabase("otra");

    // The first statement after the drop fails with one error message.
    QVERIFY(!ejecutar(q, "SELECT 1", {}));
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes.first().tipo, Mensajes::Tipo::Error);
    // The next statement succeeds on a session with a new id, showing the connection was reopened.
    QVERIFY(ejecutar(q, "SELECT CONNECTION_ID()", {}));
    QVERIFY(q.next());
    QVERIFY(q.value(0).toString() != id);
}

void tst_Data::transaccionSinConfirmarSeDeshace()
{
    {
        // Leaving scope without confirmar must undo the insert, so the count stays 0.
        Transaccion t;
        QVERIFY(t.iniciada());
        QSqlQuery q;
        QVERIFY(ejecutar(q, "INSERT INTO ventas VALUES (NULL,?,?)", {"2004-11-05", "10"}));
    }
    QCOMPARE(primerValor("SELECT COUNT(*) FROM ventas"), QString("0"));
    {
        Transaccion t;
        QSqlQuery q;
        QVERIFY(ejecutar(q, "INSERT INTO ventas VALUES (NULL,?,?)", {"2004-11-05", "10"}));
        // Once confirmed, the row outlives the Transaccion object and the count becomes 1.
        QVERIFY(t.confirmar());
    }
    QCOMPARE(primerValor("SELECT COUNT(*) FROM ventas"), QString("1"));
}

void tst_Data::ajustesPorDefecto()
{
    QTemporaryDir carpeta;
    // The settings path lies inside a subfolder that does not exist yet, so cargar must create it.
    const QString ruta = carpeta.path() + "/sub/nodrel.ini";
    const QByteArray anterior = qgetenv("NODREL_SETTINGS");
    // NODREL_SETTINGS redirects where Ajustes::cargar reads and writes its file.
    qputenv("NODREL_SETTINGS", ruta.toLocal8Bit());
    const Ajustes a = Ajustes::cargar();
    // Restored immediately so later cases see the previous value.
    qputenv("NODREL_SETTINGS", anterior);

    QCOMPARE(a.baseDatos.modo, AjustesBaseDatos::Modo::Privado);
    QCOMPARE(a.baseDatos.base, QString("nodrex"));
    QCOMPARE(a.baseDatos.usuario, QString("root"));
    QCOMPARE(a.baseDatos.clave, QString());
    QVERIFY(QFileInfo::exists(ruta));
    // The written file, which holds the database password, must grant no read or write access to
    // group or others.
    QCOMPARE(QFileInfo(ruta).permissions() & (QFile::ReadGroup | QFile::ReadOther |
                                              QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

void tst_Data::servidorNuevoExistenteYMatado()
{
    QTemporaryDir carpeta(QStringLiteral("/tmp/nodrel-srv-XXXXXX"));
    // All three phases below share this root folder, so each one starts from what the previous
    // phase left.
    const QString raiz = carpeta.path() + "/s";
    qint64 pidMatado = 0;
    {
        ServidorPrivado servidor(raiz);
        QVERIFY2(servidor.iniciar(), qPrintable(servidor.ultimoError()));
        QVERIFY(servidor.iniciadoPorNosotros());
        QVERIFY(QFileInfo::exists(servidor.carpetaDatos() + "/nodrex"));
        // A normal stop must remove the socket file.
        servidor.detener();
        QVERIFY(!QFileInfo::exists(servidor.socket()));
    }
    {
        // Existing data folder: starts again, keeps the database.
        ServidorPrivado servidor(raiz);
        QVERIFY2(servidor.iniciar(), qPrintable(servidor.ultimoError()));
        QFile pid(raiz + "/mariadbd.pid");
        QVERIFY(pid.open(QIODevice::ReadOnly));
        pidMatado = pid.readAll().trimmed().toLongLong();
        QVERIFY(pidMatado > 0);
        ::kill(static_cast<pid_t>(pidMatado), SIGKILL);
        for (int i = 0; i < 200 && ::kill(static_cast<pid_t>(pidMatado), 0) == 0; ++i)
            QTest::qWait(20);
        // The killed server leaves its socket and pid file behind.
        QVERIFY(QFileInfo::exists(servidor.socket()));
        QVERIFY(QFileInfo::exists(raiz + "/mariadbd.pid"));
    }
    {
        ServidorPrivado servidor(raiz);
        QVERIFY2(servidor.iniciar(), qPrintable(servidor.ultimoError()));
        // The third start must get past the stale socket and pid file and report that it started
        // the server itself.
        QVERIFY(servidor.iniciadoPorNosotros());
        // A second start while ours runs reuses it instead of fighting over the data folder.
        ServidorPrivado segundo(raiz);
        // segundo finds the server already running on the same root and still reports success.
        QVERIFY2(segundo.iniciar(), qPrintable(segundo.ultimoError()));
        servidor.detener();
    }
}

void tst_Data::carpetaSinPermisoDaMotivo()
{
    // A folder under /proc cannot be created, so iniciar must fail and give a readable reason.
    ServidorPrivado servidor(QStringLiteral("/proc/nodrel-no-se-puede"));
    QVERIFY(!servidor.iniciar());
    QVERIFY2(servidor.ultimoError().contains(QStringLiteral("No se puede escribir")),
             qPrintable(servidor.ultimoError()));
}

void tst_Data::unaSolaInstanciaPorCuenta()
{
    QTemporaryDir carpeta;
    {
        // primera holds the lock on the folder for as long as it lives; segunda, on the same
        // folder, is refused.
        InstanciaUnica primera(carpeta.path());
        QVERIFY(primera.tomar());
        InstanciaUnica segunda(carpeta.path());
        QVERIFY(!segunda.tomar());
    }
    // Once the first program has ended, the next start goes ahead.
    InstanciaUnica tercera(carpeta.path());
    QVERIFY(tercera.tomar());
}

QTEST_MAIN(tst_Data)
#include "tst_data.moc"

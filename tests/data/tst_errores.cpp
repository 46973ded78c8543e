/*
 * Checks how server errors turn into Spanish messages for staff and how they are logged. errorDe
 * forces the server to refuse a statement and captures the error through ErrorBaseDatos::de.
 * Mensajes::errorBaseDatos or textoError then build the text. The parent window's object name
 * picks the on-screen label for a column, so "nombre" reads «Nombre» in usuarios and «Descripción»
 * in articulos. LimitesColumnas reads column limits from the connected database and keeps them
 * until olvidar is called.
 */
#include "pruebaconbase.h"

#include "data/limitescolumnas.h"
#include "data/module1.h"
#include "data/registro.h"
#include "ui/common/mensajes.h"
#include "ui/common/textoerror.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>
#include <QtTest>

#include <limits>

// Database errors as the staff read them, and the log that keeps them for support.
class tst_Errores : public PruebaConBase {
    Q_OBJECT

private slots:
    void errorDelServidorEnCastellano_data();
    void errorDelServidorEnCastellano();
    void esperaPorOtraComputadora();
    void accesoDenegadoNombraElArchivo();
    void otroErrorSigueComoAntes();
    void registroSinSecretos();
    void limitesDeLaBaseConectada();
    void limitesNumericos_data();
    void limitesNumericos();

private:
    void antesDelCaso() override;
    // Runs a statement that the server must refuse and returns its error.
    static ErrorBaseDatos errorDe(const QString &sql);
    QString registro() const;
};

void tst_Errores::antesDelCaso()
{
    // Deletes the log so registro() reads only what the current case writes.
    QFile::remove(Registro::archivo());
}

ErrorBaseDatos tst_Errores::errorDe(const QString &sql)
{
    QSqlQuery q(Module1::conexion().db());
    // qFatal stops the whole run, since a statement that succeeds leaves no error to return.
    if (q.exec(sql))
        qFatal("The server accepted what it had to refuse: %s", qPrintable(sql));
    return ErrorBaseDatos::de(q.lastError());
}

QString tst_Errores::registro() const
{
    // A missing log reads as empty text.
    QFile f(Registro::archivo());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void tst_Errores::errorDelServidorEnCastellano_data()
{
    // pantalla becomes the window's object name; rows whose message names no screen column leave
    // it empty.
    QTest::addColumn<QString>("pantalla");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("texto");

    // Suffix shared by errors the user can fix by correcting the input.
    const QString corrija =
        QStringLiteral(" No se guardó nada; corrija el dato y vuelva a intentarlo.");
    QTest::newRow("too long") << "nuevaorden"
                              << "INSERT INTO ordenes (apellido) VALUES (REPEAT('x', 300))" << 1406
                              << "El texto de «Apellido y Nombre» es demasiado largo: hasta 255 "
                                 "letras." + corrija;
    QTest::newRow("same column name, user screen")
        << "usuarios" << "INSERT INTO usuarios (nombre) VALUES (REPEAT('x', 300))" << 1406
        << "El texto de «Nombre» es demasiado largo: hasta 255 letras." + corrija;
    QTest::newRow("same column name, catalogue")
        << "articulos" << "INSERT INTO articulos (nombre) VALUES (REPEAT('x', 300))" << 1406
        << "El texto de «Descripción» es demasiado largo: hasta 255 letras." + corrija;
    QTest::newRow("out of range") << "nuevaorden"
                                  << "INSERT INTO ordenes (precio) VALUES (1e12)" << 1264
                                  << "El número de «Servicio Completo» es demasiado grande para "
                                     "guardarlo." + corrija;
    QTest::newRow("wrong value") << "articulos"
                                 << "INSERT INTO articulos (stock) VALUES ('abc')" << 1366
                                 << "«Stock» no tiene un valor válido para guardar." + corrija;
    QTest::newRow("duplicate") << "usuarios"
                               << "INSERT INTO usuarios (id) VALUES (1), (1)" << 1062
                               << "Ya hay un registro guardado con ese mismo dato; no se pueden "
                                  "guardar dos iguales." + corrija;
    QTest::newRow("missing table") << "" << "SELECT * FROM repuestos" << 1146
                                   << "A la base de datos le falta la tabla «nodrex.repuestos» que "
                                      "Nodrel necesita; puede ser de otra versión del programa. "
                                      "Avise a quien mantiene el sistema.";
    QTest::newRow("missing column") << "" << "SELECT costo FROM articulos" << 1054
                                    << "A la base de datos le falta la columna «costo» que Nodrel "
                                       "necesita; puede ser de otra versión del programa. Avise a "
                                       "quien mantiene el sistema.";
}

void tst_Errores::errorDelServidorEnCastellano()
{
    QFETCH(QString, pantalla);
    QFETCH(QString, sql);
    QFETCH(int, numero);
    QFETCH(QString, texto);

    const ErrorBaseDatos e = errorDe(sql);
    QCOMPARE(e.numero, numero);
    // The window's object name alone selects the column labels used in the message.
    QWidget ventana;
    ventana.setObjectName(pantalla);
    Mensajes::errorBaseDatos(e, &ventana);

    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Error);
    QCOMPARE(m_mensajes[0].texto, texto);
    // The server's own words stay one click away, for whoever helps the shop.
    QCOMPARE(m_mensajes[0].detalles, QStringLiteral("Error %1: %2").arg(numero).arg(e.texto));
    // None of these errors may count as a lost connection.
    QVERIFY(!e.conexionPerdida);
}

// Two workstations on the same row: the second one waits, then gives up.
void tst_Errores::esperaPorOtraComputadora()
{
    QSqlQuery q(Module1::conexion().db());
    QVERIFY2(q.exec(QStringLiteral("INSERT INTO usuarios (id, nombre) VALUES (1, 'Ana')")),
             qPrintable(q.lastError().text()));
    // The open transaction holds the lock on row 1 for this connection until the rollback below.
    QVERIFY(Module1::conexion().db().transaction());
    QVERIFY(q.exec(QStringLiteral("UPDATE usuarios SET nombre='Beto' WHERE id=1")));

    ErrorBaseDatos e;
    {
        QSqlDatabase otra = QSqlDatabase::cloneDatabase(Module1::conexion().db(), "otra");
        QVERIFY2(otra.open(), qPrintable(otra.lastError().text()));
        QSqlQuery o(otra);
        // A one-second lock wait keeps the blocked update from stalling the test for long.
        QVERIFY(o.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout=1")));
        QVERIFY(!o.exec(QStringLiteral("UPDATE usuarios SET nombre='Carla' WHERE id=1")));
        e = ErrorBaseDatos::de(o.lastError());
        otra.close();
    }
    QSqlDatabase::removeDatabase("otra");
    // Rolling back releases the lock and undoes 'Beto'.
    QVERIFY(Module1::conexion().db().rollback());

    // 1205 is the server's lock-wait timeout.
    QCOMPARE(e.numero, 1205);
    const TextoError t = textoError(e);
    QCOMPARE(t.texto, QStringLiteral("Otra computadora está usando ese mismo registro en este "
                                     "momento. No se guardó nada; espere un instante y vuelva a "
                                     "intentarlo."));
}

void tst_Errores::accesoDenegadoNombraElArchivo()
{
    ErrorBaseDatos e;
    {
        QSqlDatabase otra = QSqlDatabase::cloneDatabase(Module1::conexion().db(), "intruso");
        // A wrong user and password make the connection fail with access denied.
        otra.setUserName(QStringLiteral("nadie"));
        otra.setPassword(QStringLiteral("equivocada"));
        QVERIFY(!otra.open());
        e = ErrorBaseDatos::de(otra.lastError());
    }
    QSqlDatabase::removeDatabase("intruso");
    QCOMPARE(e.numero, 1045);
    const TextoError t = textoError(e);
    // The message must name the [database] section and the settings file path, so staff know where
    // the credentials are kept.
    QVERIFY2(t.texto.contains(QStringLiteral("[database]")), qPrintable(t.texto));
    QVERIFY2(t.texto.contains(Ajustes::rutaArchivo()), qPrintable(t.texto));
}

void tst_Errores::otroErrorSigueComoAntes()
{
    // SIGNAL raises a custom server error that has no dedicated text.
    const ErrorBaseDatos e =
        errorDe(QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='Algo raro'"));
    Mensajes::errorBaseDatos(e);
    QCOMPARE(m_mensajes.size(), 1);
    // Untranslated errors fall back to the number, a blank line and the server's own text.
    QCOMPARE(m_mensajes[0].texto, QStringLiteral("Error 1644\n\nAlgo raro"));
}

void tst_Errores::registroSinSecretos()
{
    // A value shaped like a password hash, placed inside a duplicate-entry message.
    const QString hash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("usuarios"));
    ErrorBaseDatos e;
    e.numero = 1062;
    e.texto = "Duplicate entry '" + hash + "' for key 'pass'";
    Mensajes::errorBaseDatos(e, &ventana);
    const QString texto = registro();
    // The logged line must show the screen and number and hide the quoted value as '***'.
    QVERIFY2(texto.contains(QStringLiteral("ERROR [usuarios] 1062 Duplicate entry '***'")),
             qPrintable(texto));
    QVERIFY(!texto.contains(QStringLiteral("argon2")));
    // One line, with the date and time first.
    QCOMPARE(texto.count(u'\n'), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "))
                 .match(texto)
                 .hasMatch(),
             qPrintable(texto));
}

// The limits come from the database the program is connected to, so an old one with shorter
// columns is respected.
void tst_Errores::limitesDeLaBaseConectada()
{
    auto apellido = LimitesColumnas::de(QStringLiteral("ordenes"), QStringLiteral("apellido"));
    QVERIFY(apellido);
    QCOMPARE(apellido->tipo, LimiteColumna::Tipo::Texto);
    QCOMPARE(apellido->largo, 255);
    // An unknown column yields no limit.
    QVERIFY(!LimitesColumnas::de(QStringLiteral("ordenes"), QStringLiteral("nada")));

    QSqlQuery q(Module1::conexion().db());
    // Shrinks the column to 20 to stand in for an older database with shorter columns.
    QVERIFY(q.exec(QStringLiteral("ALTER TABLE usuarios MODIFY nombre VARCHAR(20) NOT NULL "
                                  "DEFAULT ''")));
    // The guard restores 255 and clears the cache even when a QVERIFY returns early, so later
    // cases see the normal schema.
    const auto devolver = qScopeGuard([] {
        QSqlQuery(Module1::conexion().db())
            .exec(QStringLiteral("ALTER TABLE usuarios MODIFY nombre VARCHAR(255) NOT NULL "
                                 "DEFAULT ''"));
        LimitesColumnas::olvidar();
    });
    // Clears the cached limits so the next lookup reads the shrunken column from the server.
    LimitesColumnas::olvidar();
    QCOMPARE(LimitesColumnas::de(QStringLiteral("usuarios"), QStringLiteral("nombre"))->largo, 20);
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("usuarios"));
    // 21 characters exceed the 20 allowed, and the message must quote the live limit of 20.
    Mensajes::errorBaseDatos(errorDe("INSERT INTO usuarios (nombre) VALUES (REPEAT('x', 21))"),
                             &ventana);
    QVERIFY2(m_mensajes.value(0).texto.startsWith(
                 QStringLiteral("El texto de «Nombre» es demasiado largo: hasta 20 letras.")),
             qPrintable(m_mensajes.value(0).texto));
}

// Rows sit just inside and just outside each column's range. 9999999999.995 rounds at two decimals
// to 10000000000.00, past the top 9999999999.99. 2147483647.4 rounds down to the INT top. 1e19 is
// beyond the BIGINT top of about 9.22e18.
void tst_Errores::limitesNumericos_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<double>("valor");
    QTest::addColumn<bool>("admite");

    QTest::newRow("price at its top") << "ordenes" << "precio" << 9999999999.99 << true;
    QTest::newRow("price rounding past the top") << "ordenes" << "precio" << 9999999999.995 << false;
    QTest::newRow("price too large") << "ordenes" << "precio" << 1e10 << false;
    QTest::newRow("negative price") << "ordenes" << "precio" << -9999999999.99 << true;
    QTest::newRow("stock at INT top") << "articulos" << "stock" << 2147483647.0 << true;
    QTest::newRow("stock past INT top") << "articulos" << "stock" << 2147483648.0 << false;
    QTest::newRow("stock below 0") << "articulos" << "stock" << -5.0 << true;
    QTest::newRow("stock rounds into range") << "articulos" << "stock" << 2147483647.4 << true;
    QTest::newRow("code, a BIGINT") << "articulos" << "codigo" << 1e18 << true;
    QTest::newRow("code past BIGINT") << "articulos" << "codigo" << 1e19 << false;
}

// What the boxes allow is what the server stores: each limit is checked against the server.
void tst_Errores::limitesNumericos()
{
    QFETCH(QString, tabla);
    QFETCH(QString, columna);
    QFETCH(double, valor);
    QFETCH(bool, admite);

    const auto limite = LimitesColumnas::de(tabla, columna);
    QVERIFY(limite);
    // The program's own check and the server must agree on every value.
    QCOMPARE(limite->admite(valor), admite);

    QSqlQuery q(Module1::conexion().db());
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(tabla, columna));
    // Fixed-point text with three decimals avoids exponent notation and lets the server do its own
    // rounding of .995 and .4.
    q.addBindValue(QString::number(valor, 'f', 3));
    // The insert succeeds exactly when admite says the value fits.
    QCOMPARE(q.exec(), admite);
}

QTEST_MAIN(tst_Errores)
#include "tst_errores.moc"

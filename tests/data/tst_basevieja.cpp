/*
 * Builds a database laid out as the shop's old program left it (MyISAM, latin1, DOUBLE money, a
 * 30-letter password column), then checks how the program treats it: the start-up check, the
 * upgrade plan, the upgrade from the window or from the script, the backup before it, a failing
 * backup, a user without rights, and password hashing at login. Before each case, antesDelCaso
 * drops and rebuilds «viejo» through the «nodrex» connection, connects the program to «viejo» and
 * points backups at a fresh temporary folder. A case usually takes a foto() snapshot, acts, and
 * then compares snapshots with compararConservado and verificarActualizada. Modal windows are
 * driven by conVentanas, which polls for the active modal window and runs the case's steps in
 * order. State shared across the cases includes m_copias, the inherited m_mensajes and m_bd,
 * Login::grupo and the settings file.
 */
#include "pruebaconbase.h"
#include "teclado.h"

#include "data/claves.h"
#include "data/esquema.h"
#include "data/module1.h"
#include "data/registro.h"
#include "data/revisionesquema.h"
#include "data/stock.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/orders/buscar.h"
#include "ui/orders/filasordenes.h"
#include "ui/shell/actualizacion.h"
#include "ui/shell/comandosprotegidos.h"
#include "ui/shell/inicio.h"
#include "ui/shell/login.h"
#include "ui/users/usuarios.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// foto(), crearBaseVieja() and several queries spell 'viejo' literally, so this constant and those
// strings must name the same database.
const QString kBaseVieja = QStringLiteral("viejo");

// The six tables as the shop's old program left them: MyISAM (one with a row format InnoDB
// does not have), latin1, DOUBLE money, a password column of 30 letters.
const char *const kTablasViejas[] = {
    "CREATE TABLE viejo.ordenes (id int(11) NOT NULL auto_increment, norden int(11) default NULL,"
    " apellido varchar(255) default NULL, domicilio varchar(255) default NULL,"
    " localidad varchar(255) default NULL, telefono varchar(255) default NULL,"
    " marca varchar(255) default NULL, tipomaquina varchar(255) default NULL,"
    " n_maquina varchar(255) default NULL, n_suplemento varchar(255) default NULL,"
    " reparacion text, observaciones text, fecharecepcion date default NULL,"
    " fechaentrega date default NULL, fecharetiro date default NULL,"
    " tapa tinyint(4) default NULL, base tinyint(4) default NULL, brazo tinyint(4) default NULL,"
    " bobina tinyint(4) default NULL, mueble tinyint(4) default NULL,"
    " disco tinyint(4) default NULL, lampara tinyint(4) default NULL,"
    " reostato tinyint(4) default NULL, prensatela tinyint(4) default NULL,"
    " carretelillos tinyint(4) default NULL, funda tinyint(4) default NULL,"
    " chapa tinyint(4) default NULL, precio double default NULL,"
    " estado varchar(50) default NULL, prioridad varchar(50) default NULL,"
    " PRIMARY KEY (id), KEY apellido (apellido)) ENGINE=MyISAM DEFAULT CHARSET=latin1",
    "CREATE TABLE viejo.reparaciones (id int(11) NOT NULL auto_increment,"
    " norden int(11) default NULL, fecha date default NULL, precio double default NULL,"
    " mano_obra double default NULL, estado varchar(50) default NULL, PRIMARY KEY (id))"
    " ENGINE=MyISAM DEFAULT CHARSET=latin1",
    "CREATE TABLE viejo.articulos (id int(11) NOT NULL auto_increment,"
    " codigo bigint(20) default NULL, nombre varchar(255) default NULL,"
    " preciocto double default NULL, preciovta double default NULL,"
    " stock int(11) default NULL, stockmin int(11) default NULL, PRIMARY KEY (id))"
    " ENGINE=MyISAM DEFAULT CHARSET=latin1",
    "CREATE TABLE viejo.ventas (id int(11) NOT NULL auto_increment, fecha date default NULL,"
    " importe double default NULL, PRIMARY KEY (id)) ENGINE=MyISAM DEFAULT CHARSET=latin1"
    " ROW_FORMAT=FIXED",
    "CREATE TABLE viejo.ventaxarticulo (id int(11) NOT NULL auto_increment,"
    " id_venta int(11) default NULL, id_articulo int(11) default NULL,"
    " cantidad int(11) default NULL, PRIMARY KEY (id)) ENGINE=MyISAM DEFAULT CHARSET=latin1",
    "CREATE TABLE viejo.usuarios (id int(11) NOT NULL auto_increment,"
    " nombre varchar(50) default NULL, pass varchar(30) default NULL,"
    " tipo varchar(50) default NULL, PRIMARY KEY (id)) ENGINE=MyISAM DEFAULT CHARSET=latin1",
};

// Rows as the old program wrote them: accents, ñ, the degree sign and € (0x80 in the server's
// latin1, which is Windows' cp1252), zero dates, a state in lower case, plain-text passwords.
// The last row of some tables was deleted, so their next id is past the highest one.
const char *const kFilasViejas[] = {
    "INSERT INTO viejo.ordenes VALUES (NULL, 7, 'Núñez, María', 'Güemes 1°B', 'Río Cuarto',"
    " '0358-46€', 'Singer 15° ñ', 'Coser', 'A-1', '', 'Cambio de motor: € 1.500',"
    " 'Trajo la tapa; «ojo»', '2004-11-05', '2004-11-20', '0000-00-00',"
    " 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1500.75, 'pendiente', 'Alta'),"
    " (NULL, 8, 'Peñalba', NULL, NULL, NULL, 'Godeco', 'Tejer', NULL, 'S-2', NULL, NULL,"
    " '2004-12-01', '0000-00-00', '0000-00-00', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.1,"
    " 'Entregada', 'Poca'),"
    " (NULL, 9, 'Borrada', '', '', '', '', '', '', '', '', '', '2004-12-02', '2004-12-02',"
    " '0000-00-00', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'pendiente', 'Normal')",
    "DELETE FROM viejo.ordenes WHERE norden = 9",
    "INSERT INTO viejo.reparaciones VALUES (NULL, 8, '2004-12-03', 120.5, 300.25, 'Entregada'),"
    " (NULL, 7, '0000-00-00', 0, 0, 'Terminda')",
    "INSERT INTO viejo.articulos VALUES (NULL, 101, 'Lanzadera €', 12.3, 20.5, 9, 10),"
    " (NULL, 102, 'Aguja n° 14', 0.33, 0.7, -2, 5), (NULL, 103, 'Borrado', 1, 2, 3, 4)",
    "DELETE FROM viejo.articulos WHERE codigo = 103",
    "INSERT INTO viejo.ventas VALUES (NULL, '2004-12-03', 45.6)",
    "INSERT INTO viejo.ventaxarticulo VALUES (NULL, 1, 1, 1), (NULL, 1, 2, 1)",
    "INSERT INTO viejo.usuarios VALUES (NULL, 'Peña', 'clave1', 'Admin'),"
    " (NULL, 'Toño', 'ñoño°€', 'Venta')",
};

// What must read back exactly after the upgrade, through the program's own connection.
struct ValorEsperado {
    // Run through valor() on the program's current connection, so it names tables without the
    // database and reads them as the program would.
    const char *consulta;
    const char *valor;
};
// The CAST rows compare the zero date and the 0.1 double as the server writes them, not as Qt
// would convert them. The HEX row checks the stored bytes themselves rather than the decoded text.
const ValorEsperado kValores[] = {
    {"SELECT apellido FROM ordenes WHERE norden = 7", "Núñez, María"},
    {"SELECT domicilio FROM ordenes WHERE norden = 7", "Güemes 1°B"},
    {"SELECT reparacion FROM ordenes WHERE norden = 7", "Cambio de motor: € 1.500"},
    {"SELECT observaciones FROM ordenes WHERE norden = 7", "Trajo la tapa; «ojo»"},
    {"SELECT CAST(fecharetiro AS CHAR) FROM ordenes WHERE norden = 7", "0000-00-00"},
    {"SELECT CAST(precio AS CHAR) FROM ordenes WHERE norden = 8", "0.1"},
    {"SELECT nombre FROM articulos WHERE codigo = 101", "Lanzadera €"},
    {"SELECT nombre FROM usuarios WHERE id = 2", "Toño"},
    {"SELECT pass FROM usuarios WHERE id = 2", "ñoño°€"},
    {"SELECT HEX(apellido) FROM ordenes WHERE norden = 8", "5065C3B1616C6261"},
};

// What the upgrade must keep, and what it must change, of the old database.
struct Foto {
    QMap<QString, QString> columnas;   // "tabla.columna": checksum of its values by id
    QMap<QString, QString> tipos;      // "tabla.columna": type of a column that is not text
    QMap<QString, QString> siguientes; // tabla: AUTO_INCREMENT
    // Table name to ENGINE, as information_schema reports it.
    QMap<QString, QString> motores;
    // Table name to TABLE_COLLATION; verificarActualizada needs every one to start with utf8mb4_.
    QMap<QString, QString> cotejamientos;
    // CHARACTER_MAXIMUM_LENGTH of usuarios.pass. It is -1 until foto() fills it, and 0 if that
    // query fails, because valor() then returns "<error>" and toLongLong gives 0.
    qint64 largoClave = -1;
};

} // namespace

// Each case starts from a rebuilt «viejo», so no case depends on what an earlier one upgraded,
// hashed or deleted.
class tst_BaseVieja : public PruebaConBase {
    Q_OBJECT

public:
    // The cases work on an old database they make themselves.
    tst_BaseVieja() : PruebaConBase(Vaciado::Nunca) {}

private slots:
    // A slot ending in _data gives its namesake one run per row it adds; QtTest pairs them by
    // name.
    void revision_data();
    void revision();
    void faltaTablaOColumna_data();
    void faltaTablaOColumna();
    void abreLaBaseVieja();
    void diarioDeStockAlIniciar();
    void ofertaSoloAlAdminUnaVezPorInicio();
    void actualizar_data();
    void actualizar();
    void copiaFallidaNoCambiaNada_data();
    void copiaFallidaNoCambiaNada();
    void sinPermisoDiceLasSentencias_data();
    void sinPermisoDiceLasSentencias();
    void primerUsuarioActualizaLaBase();

private:
    using Paso = std::function<void(QWidget *)>;

    void antesDelCaso() override;
    void despuesDelCaso() override;

    void crearBaseVieja();
    void ejecutarTodas(const QStringList &sentencias);
    void usarBase(const QString &base, const QString &usuario = {}, const QString &clave = {});
    Foto foto();
    QString valor(const QString &consulta);
    void compararConservado(const Foto &antes, const Foto &despues);
    void verificarActualizada(const Foto &despues);
    // Runs the action, which opens modal windows one after another; each step acts on the
    // next one that shows up. A window that no step expects is closed, as is every window
    // still open at the deadline: nothing waits for a person who is not there. Returns how
    // many windows showed up.
    int conVentanas(const std::function<void()> &accion, const QList<Paso> &pasos);
    static void clic(QWidget *ventana, const char *boton);
    static void ingresar(QWidget *login, const QString &nombre, const QString &clave);
    // Clicks "Actualizar la base de datos" and waits for the end; the window's last text.
    static void actualizarEnVentana(QWidget *ventana, QString *final);
    int ejecutarScript(const QString &usuario, const QString &clave, const QString &carpetaCopias,
                       QString *salida);
    QStringList copias() const;
    QStringList textosMostrados() const;

    // Replaced in each antesDelCaso; QTemporaryDir removes its folder when it is destroyed, so
    // each case's backup count starts at zero.
    std::unique_ptr<QTemporaryDir> m_copias;
};

// Order matters: connect to «nodrex» first, because «viejo» does not exist before the first case.
// Build «viejo» with fully qualified statements, then move the program's connection onto it.
void tst_BaseVieja::antesDelCaso()
{
    usarBase(QStringLiteral("nodrex"));
    crearBaseVieja();
    usarBase(kBaseVieja);
    // Created under the test database's own folder; XXXXXX is replaced with a unique suffix.
    m_copias = std::make_unique<QTemporaryDir>(m_bd.carpeta() + QStringLiteral("/copias-XXXXXX"));
    QSettings s(Ajustes::rutaArchivo(), QSettings::IniFormat);
    // The backup command is cleared and the folder set to the fresh temporary one, and sync()
    // writes both before any code reads the file.
    s.setValue(QStringLiteral("backup/command"), QString());
    s.setValue(QStringLiteral("backup/folder"), m_copias->path());
    s.sync();
    // Cases count message boxes with m_mensajes.size(), so boxes from setup or from an earlier
    // case must not be counted.
    m_mensajes.clear();
    // Lower case on purpose: the cases expect "Venta" or "Admin" afterwards, which only a login
    // can write.
    Login::grupo = QStringLiteral("venta");
}

void tst_BaseVieja::despuesDelCaso()
{
    // Leaves the connection on «nodrex», the same place antesDelCaso starts from.
    usarBase(QStringLiteral("nodrex"));
}

// Runs each statement in order on the program's current connection. The first failure names the
// statement and the server error. QVERIFY2 returns from this helper only, not from the case that
// called it.
void tst_BaseVieja::ejecutarTodas(const QStringList &sentencias)
{
    QSqlQuery q(Module1::conexion().db());
    for (const QString &s : sentencias)
        QVERIFY2(q.exec(s), qPrintable(s + u'\n' + q.lastError().text()));
}

// Statements run in this order: drop, create the latin1 database, the six tables, then the rows.
// The DELETEs come after their INSERTs, so the tables keep an AUTO_INCREMENT past their highest id
// (ordenes next 4 with ids 1 and 2 left); foto().siguientes records this.
void tst_BaseVieja::crearBaseVieja()
{
    QStringList sentencias{QStringLiteral("DROP DATABASE IF EXISTS viejo"),
                           QStringLiteral("CREATE DATABASE viejo CHARACTER SET latin1")};
    for (const char *s : kTablasViejas)
        sentencias << QString::fromUtf8(s);
    for (const char *s : kFilasViejas)
        sentencias << QString::fromUtf8(s);
    ejecutarTodas(sentencias);
}

// An empty usuario means the test server's own user. clave is passed as given, with no default.
// Module1 is reconfigured before Conectar(), so every later query in the case goes to this base
// with this user.
void tst_BaseVieja::usarBase(const QString &base, const QString &usuario, const QString &clave)
{
    AjustesBaseDatos p;
    p.socket = m_bd.servidor().socket();
    p.usuario = usuario.isEmpty() ? m_bd.servidor().usuario() : usuario;
    p.clave = clave;
    p.base = base;
    Module1::configurar(p, &m_bd.servidor());
    QVERIFY2(Module1::conexion().Conectar(), qPrintable(Module1::conexion().ultimoError()));
}

// Returns the first column of the first row as text. If the query fails or returns no row, it
// returns the error wrapped in angle brackets; for a table that is absent the text is empty, so
// the result is "<>". Callers test startsWith('<') for "no such row".
QString tst_BaseVieja::valor(const QString &consulta)
{
    QSqlQuery q(Module1::conexion().db());
    if (!q.exec(consulta) || !q.next())
        return QStringLiteral("<%1>").arg(q.lastError().text());
    return q.value(0).toString();
}

// Checksums through the server on every column, each as characters (so latin1 and utf8mb4
// texts compare), row by row in id order.
Foto tst_BaseVieja::foto()
{
    // Every query runs on the program's connection, so the snapshot sees what the program's user
    // can see.
    Foto f;
    QSqlQuery q(Module1::conexion().db());
    // MySQL's default group_concat_max_len of 1024 would silently cut the concatenation, so a
    // checksum would cover only the first rows.
    q.exec(QStringLiteral("SET SESSION group_concat_max_len = 1000000"));
    // If the column list cannot be read, the Foto stays empty; compararConservado then compares
    // empty maps, and verificarActualizada fails on its count of six.
    if (!q.exec(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE FROM "
                               "information_schema.COLUMNS WHERE TABLE_SCHEMA = 'viejo'")))
        return f;
    // The six tables only: the start-up adds Nodrel's own beside them.
    QList<QStringList> columnas;
    // Each kept entry holds table, column and DATA_TYPE, in that order; the loop below reads them
    // as c[0], c[1] and c[2].
    while (q.next()) {
        if (Esquema::kTablas.contains(q.value(0).toString()))
            columnas << QStringList{q.value(0).toString(), q.value(1).toString(),
                                    q.value(2).toString()};
    }
    // QUOTE writes NULL as NULL and an empty string as '', so the two stay distinct. The "id="
    // prefix ties each value to its row. Converting to utf8mb4 makes a latin1 row and its upgraded
    // utf8mb4 copy give the same MD5.
    for (const QStringList &c : columnas) {
        const QString clave = c[0] + u'.' + c[1];
        f.columnas[clave] =
            valor(QStringLiteral("SELECT MD5(CONVERT(GROUP_CONCAT(CONCAT(id, '=', "
                                 "CONVERT(QUOTE(`%2`) USING utf8mb4)) ORDER BY id SEPARATOR "
                                 "'\\n') USING utf8mb4)) FROM viejo.`%1`")
                      .arg(c[0], c[1]));
        // Only types without "char" or "text" are kept, such as double, date, int, bigint and
        // tinyint. Text columns are compared by content only, not by type.
        if (!c[2].contains(QStringLiteral("char")) && !c[2].contains(QStringLiteral("text")))
            f.tipos[clave] = c[2];
    }
    // The result is not checked: if this query fails, the three maps stay empty and the later
    // comparisons fail instead.
    q.exec(QStringLiteral("SELECT TABLE_NAME, AUTO_INCREMENT, ENGINE, TABLE_COLLATION FROM "
                          "information_schema.TABLES WHERE TABLE_SCHEMA = 'viejo'"));
    while (q.next()) {
        if (!Esquema::kTablas.contains(q.value(0).toString()))
            continue;
        f.siguientes[q.value(0).toString()] = q.value(1).toString();
        f.motores[q.value(0).toString()] = q.value(2).toString();
        f.cotejamientos[q.value(0).toString()] = q.value(3).toString();
    }
    // A value of 0 means the query failed (see the note at largoClave). The cases compare this
    // against 30 before an upgrade and against largoHash() after it.
    f.largoClave = valor(QStringLiteral("SELECT CHARACTER_MAXIMUM_LENGTH FROM "
                                        "information_schema.COLUMNS WHERE TABLE_SCHEMA = 'viejo' "
                                        "AND TABLE_NAME = 'usuarios' AND COLUMN_NAME = 'pass'"))
                       .toLongLong();
    return f;
}

// The keys are compared first, so a column lost or added shows as a list mismatch. After that,
// each checksum failure names its "tabla.columna". Engines, collations and the key length are left
// to the callers, since some cases expect them to change.
void tst_BaseVieja::compararConservado(const Foto &antes, const Foto &despues)
{
    QCOMPARE(despues.columnas.keys(), antes.columnas.keys());
    for (auto i = antes.columnas.cbegin(); i != antes.columnas.cend(); ++i)
        QVERIFY2(despues.columnas.value(i.key()) == i.value(), qPrintable(i.key()));
    // Money stays DOUBLE, dates DATE, numbers their own type.
    QCOMPARE(despues.tipos, antes.tipos);
    QCOMPARE(despues.siguientes, antes.siguientes);
}

// The count of six follows from foto() keeping only Esquema::kTablas. Each of the six must be
// InnoDB with a utf8mb4_ collation, usuarios.pass must be long enough for a hash, and every
// kValores query must read back exactly.
void tst_BaseVieja::verificarActualizada(const Foto &despues)
{
    QCOMPARE(despues.motores.size(), 6);
    for (const QString &motor : despues.motores)
        QCOMPARE(motor, QStringLiteral("InnoDB"));
    for (const QString &cotejamiento : despues.cotejamientos)
        QVERIFY2(cotejamiento.startsWith(QStringLiteral("utf8mb4_")), qPrintable(cotejamiento));
    QVERIFY(despues.largoClave >= RevisionEsquema::largoHash());
    for (const ValorEsperado &v : kValores)
        QCOMPARE(valor(QString::fromUtf8(v.consulta)), QString::fromUtf8(v.valor));
}

// accion() usually blocks in exec() loops, and this timer fires from inside them. Example:
// conVentanas(usuarios, {entrarComoAdmin, noAhora}) sees the login (vistas 1, step 0), then the
// offer (vistas 2, step 1), and returns 2. The timer stops when it goes out of scope at return.
int tst_BaseVieja::conVentanas(const std::function<void()> &accion, const QList<Paso> &pasos)
{
    // Kept above actualizarEnVentana's 45 s wait, so a slow upgrade fails in that wait before this
    // deadline starts closing windows.
    constexpr int kPlazoMs = 60000;
    int hechos = 0;
    int vistas = 0;
    QElapsedTimer reloj;
    reloj.start();
    QTimer temporizador;
    temporizador.setInterval(20);
    connect(&temporizador, &QTimer::timeout, this, [&] {
        QWidget *ventana = QApplication::activeModalWidget();
        // Checked before the "atendida" test: past the deadline, every modal window still up is
        // closed on each 20 ms tick, one nested exec() after another, until accion() returns.
        if (reloj.elapsed() > kPlazoMs) {
            qWarning("Deadline of %d ms passed waiting for the windows' steps", kPlazoMs);
            if (ventana)
                ventana->close();
            return;
        }
        if (!ventana || ventana->property("atendida").toBool())
            return;
        // Marks the window so later ticks skip it while its step runs; each window counts once in
        // vistas.
        ventana->setProperty("atendida", true);
        ++vistas;
        if (hechos >= pasos.size()) {
            qWarning("Unexpected window %s closed", qPrintable(ventana->objectName()));
            ventana->close();
            return;
        }
        // A step may open the next window and wait in it: run from a timer of its own, so that
        // this one goes on meanwhile (a timer does not fire again inside its own handler).
        const Paso paso = pasos[hechos++];
        // The window may be deleted between scheduling and running; QPointer turns a deleted
        // window into null, which the step then skips.
        QPointer<QWidget> atendida = ventana;
        QTimer::singleShot(0, &temporizador, [paso, atendida] {
            if (!atendida)
                return;
            paso(atendida);
            // A failed QVERIFY inside a step returns from the step only. Closing the window lets
            // its exec() return, so the case can end instead of waiting for the deadline.
            if (QTest::currentTestFailed() && atendida && atendida->isVisible())
                atendida->close();
        });
    });
    temporizador.start();
    accion();
    return vistas;
}

// Looks the button up by object name. A missing or hidden button fails the case and skips the
// click; the caller then goes on, and conVentanas closes the window.
void tst_BaseVieja::clic(QWidget *ventana, const char *boton)
{
    auto *b = ventana->findChild<QPushButton *>(QString::fromLatin1(boton));
    QVERIFY2(b && b->isVisible(), boton);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The objectName check makes a wrong window fail the case instead of receiving typed text. The
// name goes into the Combo1 combo box and the password into buscar1; Command3 submits.
void tst_BaseVieja::ingresar(QWidget *login, const QString &nombre, const QString &clave)
{
    QCOMPARE(login->objectName(), QStringLiteral("login"));
    teclear(login->findChild<QComboBox *>(QStringLiteral("Combo1")), nombre);
    teclear(login->findChild<QLineEdit *>(QStringLiteral("buscar1")), clave);
    clic(login, "Command3");
}

// The window shows its «cerrar» button only when the upgrade has ended, so its visibility is the
// end sign. The label is read before «cerrar» is clicked. If «cerrar» never appears, the case
// fails after 45 s.
void tst_BaseVieja::actualizarEnVentana(QWidget *ventana, QString *final)
{
    QCOMPARE(ventana->objectName(), QString::fromLatin1(VentanaActualizacion::kNombre));
    clic(ventana, "actualizar");
    auto *cerrar = ventana->findChild<QPushButton *>(QStringLiteral("cerrar"));
    QTRY_VERIFY2_WITH_TIMEOUT(cerrar->isVisible(), "the upgrade to end", 45000);
    *final = ventana->findChild<QLabel *>(QStringLiteral("texto"))->text();
    QTest::mouseClick(cerrar, Qt::LeftButton);
}

// Runs scripts/actualizar-base.sh with --yes through bash, passing the socket, user, database and
// backup folder in NODREL_DB_* variables. The cases expect exit code 0 after an upgrade or
// "already done", 1 when the backup fails and 2 without rights.
int tst_BaseVieja::ejecutarScript(const QString &usuario, const QString &clave,
                                  const QString &carpetaCopias, QString *salida)
{
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("NODREL_DB_SOCKET"), m_bd.servidor().socket());
    entorno.insert(QStringLiteral("NODREL_DB_USER"),
                   usuario.isEmpty() ? m_bd.servidor().usuario() : usuario);
    entorno.insert(QStringLiteral("NODREL_DB_NAME"), kBaseVieja);
    entorno.insert(QStringLiteral("NODREL_BACKUP_DIR"), carpetaCopias);
    // MYSQL_PWD, which the mysql client reads, is removed so an inherited password never reaches
    // the script; it is set again only when clave is given.
    entorno.remove(QStringLiteral("MYSQL_PWD"));
    if (!clave.isEmpty())
        entorno.insert(QStringLiteral("MYSQL_PWD"), clave);
    p.setProcessEnvironment(entorno);
    // Merged channels put stderr into salida as well, where the script's error texts are looked
    // for.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"),
            {QStringLiteral(NODREL_SOURCE_DIR) + QStringLiteral("/scripts/actualizar-base.sh"),
             QStringLiteral("--yes")});
    // Past 120 s the script is killed, and up to 5 s more is allowed for it to exit. A crash also
    // returns -1, so only a normal exit gives its own code.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(5000);
        *salida = QStringLiteral("the script did not end within 120 s");
        return -1;
    }
    *salida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Only names ending in .sql.gz count as backups, so the plain file made in
// copiaFallidaNoCambiaNada is never counted.
QStringList tst_BaseVieja::copias() const
{
    return QDir(m_copias->path()).entryList({QStringLiteral("*.sql.gz")}, QDir::Files);
}

// Joined into failure messages, so an unexpected box shows its text in the test log.
QStringList tst_BaseVieja::textosMostrados() const
{
    QStringList textos;
    for (const Mensajes::Mostrado &m : m_mensajes)
        textos << m.texto;
    return textos;
}

// The check at start finds what the old program left, and nothing in a database made by
// Nodrel; a database upgraded half way needs only the rest.
void tst_BaseVieja::revision_data()
{
    // previas are statements run on «viejo» first. sinTransacciones and otroJuego list the tables
    // the check must report, in the order expected. claveCorta says whether the password column is
    // too short.
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("previas");
    QTest::addColumn<QStringList>("sinTransacciones");
    QTest::addColumn<QStringList>("otroJuego");
    QTest::addColumn<bool>("claveCorta");

    // The plan's tables are compared as an ordered list, so this order is the order the check and
    // the plan must produce.
    const QStringList seis{"ordenes", "reparaciones",   "articulos",
                           "ventas",  "ventaxarticulo", "usuarios"};
    QTest::newRow("hecha por Nodrel")
        << QStringLiteral("nodrex") << QStringList() << QStringList() << QStringList() << false;
    QTest::newRow("del programa anterior") << kBaseVieja << QStringList() << seis << seis << true;
    // ordenes becomes InnoDB in utf8mb4 and usuarios only utf8mb4. So usuarios still lacks
    // transactions but not the character set, and its pass column stays at 30. The expected plan
    // is the five tables other than ordenes.
    QTest::newRow("actualizada a medias")
        << kBaseVieja
        << QStringList{"ALTER TABLE ordenes ENGINE=InnoDB, CONVERT TO CHARACTER SET utf8mb4",
                       "ALTER TABLE usuarios CONVERT TO CHARACTER SET utf8mb4"}
        << QStringList{"reparaciones", "articulos", "ventas", "ventaxarticulo", "usuarios"}
        << QStringList{"reparaciones", "articulos", "ventas", "ventaxarticulo"} << true;
}

void tst_BaseVieja::revision()
{
    QFETCH(QString, base);
    QFETCH(QStringList, previas);
    QFETCH(QStringList, sinTransacciones);
    QFETCH(QStringList, otroJuego);
    QFETCH(bool, claveCorta);

    // Runs on the «viejo» connection made in antesDelCaso, before usarBase switches to this row's
    // base.
    ejecutarTodas(previas);
    usarBase(base);
    QElapsedTimer reloj;
    reloj.start();
    const RevisionEsquema r = RevisionEsquema::revisar();
    qInfo("Check at start on %s: %lld ms", qPrintable(base), reloj.elapsed());
    QVERIFY(r.leida());
    QVERIFY2(r.completa(), qPrintable(r.textoFaltantes()));
    QCOMPARE(r.sinTransacciones(), sinTransacciones);
    QCOMPARE(r.otroJuego(), otroJuego);
    QCOMPARE(r.claveCorta(), claveCorta);
    QCOMPARE(RevisionEsquema::claveAdmiteHash(), !claveCorta);
    // An upgrade is needed when any table lacks transactions or the key is short. The «nodrex» row
    // expects neither.
    QCOMPARE(r.hayQueActualizar(), !sinTransacciones.isEmpty() || claveCorta);

    // The plan has one statement for each table that needs one, and only what it lacks.
    ErrorBaseDatos error;
    const QList<PasoActualizacion> plan = ActualizacionBase::plan(&error);
    QVERIFY2(error.texto.isEmpty(), qPrintable(error.texto));
    QStringList tablas;
    for (const PasoActualizacion &p : plan)
        tablas << p.tabla;
    // usuarios is added only when the key is short and the table is not already listed. In the
    // rows shown it is already there, so the list stays as given.
    QStringList esperadas = sinTransacciones;
    if (claveCorta && !esperadas.contains(QStringLiteral("usuarios")))
        esperadas << QStringLiteral("usuarios");
    QCOMPARE(tablas, esperadas);
    // Every statement is checked for each part: ENGINE only where transactions are missing,
    // CONVERT TO only where the character set differs, and MODIFY pass on usuarios alone.
    for (const PasoActualizacion &p : plan) {
        QCOMPARE(p.sentencia.contains(QStringLiteral("ENGINE=InnoDB")),
                 sinTransacciones.contains(p.tabla));
        QCOMPARE(p.sentencia.contains(QStringLiteral("CONVERT TO")), otroJuego.contains(p.tabla));
        QCOMPARE(p.sentencia.contains(QStringLiteral("MODIFY pass VARCHAR(255)")),
                 p.tabla == QStringLiteral("usuarios"));
    }
}

// A table or column missing is named, the program does not go on, and nothing is created.
void tst_BaseVieja::faltaTablaOColumna_data()
{
    // cambio removes something from «viejo»; nombrados are the phrases the error must contain.
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QStringList>("nombrados");

    QTest::newRow("tabla") << QStringLiteral("DROP TABLE ventas")
                           << QStringList{QStringLiteral("la tabla «ventas»")};
    QTest::newRow("columna") << QStringLiteral("ALTER TABLE ordenes DROP COLUMN precio")
                             << QStringList{QStringLiteral("la columna «precio» de la tabla "
                                                           "«ordenes»")};
}

void tst_BaseVieja::faltaTablaOColumna()
{
    QFETCH(QString, cambio);
    QFETCH(QStringList, nombrados);

    // This runs after antesDelCaso rebuilt «viejo», so only this row's change is missing.
    ejecutarTodas({cambio});
    // The table names and engines before start-up. If cargar() created a missing table, or
    // Nodrel's own tables, the same query after it would differ.
    const QString tablasAntes = valor(
        QStringLiteral("SELECT GROUP_CONCAT(TABLE_NAME, ':', ENGINE ORDER BY TABLE_NAME) FROM "
                       "information_schema.TABLES WHERE TABLE_SCHEMA = 'viejo'"));
    Inicio menu;
    // The start must fail with exactly one box, an error that names the missing part and the
    // database.
    QVERIFY(!menu.cargar());
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes.first().tipo, Mensajes::Tipo::Error);
    for (const QString &nombre : nombrados)
        QVERIFY2(m_mensajes.first().texto.contains(nombre), qPrintable(m_mensajes.first().texto));
    QVERIFY(m_mensajes.first().texto.contains(QStringLiteral("«viejo»")));
    QCOMPARE(valor(QStringLiteral("SELECT GROUP_CONCAT(TABLE_NAME, ':', ENGINE ORDER BY "
                                  "TABLE_NAME) FROM information_schema.TABLES WHERE "
                                  "TABLE_SCHEMA = 'viejo'")),
             tablasAntes);
}

// Before any upgrade the program works on the old database: the list, a login that leaves
// the plain-text password as it is, and a clear refusal to add a user.
void tst_BaseVieja::abreLaBaseVieja()
{
    // A snapshot before start-up; at the end nothing of the six tables may have changed.
    const Foto antes = foto();
    Inicio menu;
    QVERIFY(menu.cargar());
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(textosMostrados().join(u'\n')));

    auto *lista = Pantallas::abrir<Buscar>();
    Pantallas::mostrar(lista);
    lista->buscar();
    auto *grilla = lista->findChild<Grilla *>(QStringLiteral("Grid1"));
    // One row is expected, and its apellido and reparacion texts must read with their accents and
    // € intact.
    QCOMPARE(grilla->filas(), 1);
    QCOMPARE(grilla->texto(0, FilasOrdenes::kColumnaApellido), QStringLiteral("Núñez, María"));
    QCOMPARE(grilla->texto(0, FilasOrdenes::kColumnaReparacion),
             QStringLiteral("Cambio de motor: € 1.500"));

    Login login;
    // One window, the login, is expected. The plain-text password is accepted, and the group comes
    // from the user's tipo, "Venta", replacing the "venta" set in antesDelCaso.
    QCOMPARE(conVentanas([&] { login.exec(); }, {[&](QWidget *w) {
                             ingresar(w, QStringLiteral("Toño"), QStringLiteral("ñoño°€"));
                         }}),
             1);
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(Login::grupo, QStringLiteral("Venta"));
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(textosMostrados().join(u'\n')));
    QCOMPARE(valor(QStringLiteral("SELECT pass FROM usuarios WHERE nombre = 'Toño'")),
             QStringLiteral("ñoño°€"));

    // Adding a user is refused, and the fields keep what was typed, so nothing entered is lost.
    auto *usuarios = Pantallas::abrir<Usuarios>();
    Pantallas::mostrar(usuarios);
    auto *text1 = usuarios->findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *text3 = usuarios->findChild<QLineEdit *>(QStringLiteral("Text3"));
    auto *combo3 = usuarios->findChild<QComboBox *>(QStringLiteral("Combo3"));
    teclear(text1, QStringLiteral("Rosa"));
    teclear(text3, QStringLiteral("secreta"));
    QTest::keyClicks(combo3, QStringLiteral("Venta"));
    clic(usuarios, "Command2");
    QCOMPARE(m_mensajes.size(), 1);
    QVERIFY2(m_mensajes.first().texto.startsWith(
                 QStringLiteral("Primero hay que actualizar la base de datos")),
             qPrintable(m_mensajes.first().texto));
    QCOMPARE(text1->text(), QStringLiteral("Rosa"));
    QCOMPARE(text3->text(), QStringLiteral("secreta"));
    QCOMPARE(combo3->currentText(), QStringLiteral("Venta"));

    // Nothing of the database changed, and no upgrade was offered.
    const Foto despues = foto();
    compararConservado(antes, despues);
    QCOMPARE(despues.motores, antes.motores);
    // Still 30 letters: neither the login nor the refused add widened the column.
    QCOMPARE(despues.largoClave, 30);
}

// The stock journal and the open documents are Nodrel's own tables: a database made by the old
// program gets them at start, without a question and without touching the six tables, InnoDB in
// utf8mb4 beside the MyISAM ones; a unit taken there is journalled with the part's name read
// right.
void tst_BaseVieja::diarioDeStockAlIniciar()
{
    // valor() gives "<>" while the table is absent, and the engine and collation once it exists.
    const QString tabla = QStringLiteral(
        "SELECT CONCAT_WS(' ', ENGINE, TABLE_COLLATION) FROM information_schema.TABLES "
        "WHERE TABLE_SCHEMA = 'viejo' AND TABLE_NAME = 'movimientos_stock'");
    // The same query for documentos_stock, made by replacing the table name in the text.
    const QString documentos = QString(tabla).replace(QStringLiteral("movimientos_stock"),
                                                      QStringLiteral("documentos_stock"));
    QVERIFY2(valor(tabla).startsWith(u'<'), qPrintable(valor(tabla)));
    QVERIFY2(valor(documentos).startsWith(u'<'), qPrintable(valor(documentos)));
    Inicio menu;
    QVERIFY(menu.cargar());
    QCOMPARE(valor(tabla), QStringLiteral("InnoDB utf8mb4_general_ci"));
    QCOMPARE(valor(documentos), QStringLiteral("InnoDB utf8mb4_general_ci"));
    // A second start must also succeed with no box, so making these tables is skipped or harmless
    // when they already exist.
    QVERIFY(menu.cargar());
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(textosMostrados().join(u'\n')));
    // The old tables stay MyISAM; only the new tables are InnoDB.
    QCOMPARE(foto().motores.value(QStringLiteral("articulos")), QStringLiteral("MyISAM"));

    // Article 101 has stock 9, so taking one leaves 8. The journal row holds the code, the name
    // with € read right, the sale price as 20.50, the quantity -1 and the stock after it, 8.
    const int id = valor(QStringLiteral("SELECT id FROM articulos WHERE codigo = 101")).toInt();
    Stock::Operacion operacion = Stock::Operacion::nueva(QStringLiteral("venta"));
    QCOMPARE(Stock::tomarUnidad(id, operacion).stock, 8);
    QCOMPARE(valor(QStringLiteral("SELECT CONCAT_WS('|', codigo, nombre, preciovta, cantidad, "
                                  "stock_despues) FROM movimientos_stock")),
             QStringLiteral("101|Lanzadera €|20.50|-1|8"));
}

// The offer goes to an Admin only, once per start; a new start offers it again.
void tst_BaseVieja::ofertaSoloAlAdminUnaVezPorInicio()
{
    // The offer is kept per start: a case must call cargar() again to see it twice.
    Inicio menu;
    QVERIFY(menu.cargar());
    QString textoOferta;
    // Paso values capture by reference; they run inside conVentanas while these locals are still
    // alive.
    const Paso entrarComoAdmin = [&](QWidget *w) {
        ingresar(w, QStringLiteral("Peña"), QStringLiteral("clave1"));
    };
    const Paso noAhora = [&](QWidget *w) {
        QCOMPARE(w->objectName(), QStringLiteral("actualizacion"));
        textoOferta = w->findChild<QLabel *>(QStringLiteral("texto"))->text();
        clic(w, "ahoraNo");
    };
    const auto usuarios = [&] { ComandosProtegidos::administracionDeUsuarios(&menu); };
    const auto lista = [&] { ComandosProtegidos::buscarOrdenDeTrabajo(&menu); };

    // Not to another group.
    QCOMPARE(conVentanas(lista, {[&](QWidget *w) {
                             ingresar(w, QStringLiteral("Toño"), QStringLiteral("ñoño°€"));
                         }}),
             1);
    // The Admin gets the login and then the offer (count 2). noAhora records the offer's text and
    // declines it.
    QCOMPARE(conVentanas(usuarios, {entrarComoAdmin, noAhora}), 2);
    for (const char *parte :
         {"Las tablas no admiten transacciones: una venta interrumpida puede quedar a medias",
          "La columna de las claves admite solo 30 letras", "copia de respaldo"})
        QVERIFY2(textoOferta.contains(QString::fromUtf8(parte)), qPrintable(textoOferta));
    // "Ahora no" goes on to the screen that was asked for.
    QVERIFY(Pantallas::abierta(QStringLiteral("usuarios")));
    // The same start, a different command: only the login shows, since the offer was already made
    // once.
    QCOMPARE(conVentanas(lista, {entrarComoAdmin}), 1);

    // A new cargar() counts as a new start, so the offer comes again.
    QVERIFY(menu.cargar());
    QCOMPARE(conVentanas(lista, {entrarComoAdmin, noAhora}), 2);
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(textosMostrados().join(u'\n')));
    // Declining every time left ordenes as MyISAM.
    QCOMPARE(foto().motores.value(QStringLiteral("ordenes")), QStringLiteral("MyISAM"));
}

// The upgrade from the window an Admin is offered, or by the administrator's script: a backup
// of the old database first, then every table InnoDB and utf8mb4 with its rows, ids and next
// id as they were; afterwards a plain-text password becomes a hash at its next login, and a
// second upgrade changes nothing.
void tst_BaseVieja::actualizar_data()
{
    QTest::addColumn<bool>("conScript");
    QTest::newRow("ventana") << false;
    QTest::newRow("script") << true;
}

void tst_BaseVieja::actualizar()
{
    QFETCH(bool, conScript);

    // The snapshot before the upgrade. The HEX check below confirms the € is stored as latin1, so
    // the upgrade really has text to convert.
    const Foto antes = foto();
    QCOMPARE(antes.motores.value(QStringLiteral("ventas")), QStringLiteral("MyISAM"));
    QCOMPARE(valor(QStringLiteral("SELECT HEX(nombre) FROM articulos WHERE codigo = 101")),
             QStringLiteral("4C616E7A616465726120") + QStringLiteral("80")); // € is 0x80 in latin1

    Inicio menu;
    QVERIFY(menu.cargar());
    if (conScript) {
        QString salida;
        // Exit code 0 and its message. The script does not use the program's window, so there is
        // no dialog to drive here.
        QCOMPARE(ejecutarScript({}, {}, m_copias->path(), &salida), 0);
        QVERIFY2(salida.contains(QStringLiteral("Base de datos «viejo» actualizada.")),
                 qPrintable(salida));
        // A workstation started after the upgrade.
        QVERIFY(menu.cargar());
    } else {
        QString final;
        // Two windows: the Admin's login, then the upgrade window, where the update is started and
        // its last text kept.
        QCOMPARE(conVentanas([&] { ComandosProtegidos::administracionDeUsuarios(&menu); },
                             {[&](QWidget *w) {
                                  ingresar(w, QStringLiteral("Peña"), QStringLiteral("clave1"));
                              },
                              [&](QWidget *w) { actualizarEnVentana(w, &final); }}),
                 2);
        QVERIFY2(final.startsWith(QStringLiteral("La base de datos quedó actualizada")),
                 qPrintable(final));
        // The final text names the backup folder.
        QVERIFY2(final.contains(m_copias->path()), qPrintable(final));
        QVERIFY2(m_mensajes.isEmpty(), qPrintable(textosMostrados().join(u'\n')));
        QVERIFY(Pantallas::abierta(QStringLiteral("usuarios")));
        // Registro's log file must hold the line for ordenes with its 2 rows.
        QFile registro(Registro::archivo());
        QVERIFY(registro.open(QIODevice::ReadOnly));
        const QString lineas = QString::fromUtf8(registro.readAll());
        QVERIFY2(lineas.contains(QStringLiteral("ACTUALIZACION [actualizacion] Tabla «ordenes» "
                                                "actualizada, 2 filas sin cambios")),
                 qPrintable(lineas));
    }

    // Ids, values, numeric types and next ids must be unchanged, while engines, collations, key
    // length and readings must be the upgraded ones.
    const Foto despues = foto();
    compararConservado(antes, despues);
    verificarActualizada(despues);

    // The backup came first: it holds the old tables.
    QCOMPARE(copias().size(), 1);
    QProcess gunzip;
    gunzip.start(QStringLiteral("gunzip"),
                 {QStringLiteral("-c"), m_copias->filePath(copias().first())});
    QVERIFY(gunzip.waitForFinished(30000));
    const QByteArray volcado = gunzip.readAllStandardOutput();
    QVERIFY(volcado.contains("CREATE TABLE `ventas`"));
    QVERIFY(volcado.contains("ENGINE=MyISAM"));

    // Plain-text passwords now become hashes as their users log in.
    Login login;
    QCOMPARE(conVentanas([&] { login.exec(); }, {[&](QWidget *w) {
                             ingresar(w, QStringLiteral("Toño"), QStringLiteral("ñoño°€"));
                         }}),
             1);
    QCOMPARE(Login::grupo, QStringLiteral("Venta"));
    const QString hash = valor(QStringLiteral("SELECT pass FROM usuarios WHERE nombre = 'Toño'"));
    QVERIFY2(Claves::verificar(hash, QStringLiteral("ñoño°€")), qPrintable(hash));

    // Again: nothing left to do, and no second backup.
    const Foto actualizada = foto();
    if (conScript) {
        QString salida;
        QCOMPARE(ejecutarScript({}, {}, m_copias->path(), &salida), 0);
        QVERIFY2(salida.contains(QStringLiteral("ya está actualizada")), qPrintable(salida));
    } else {
        // A fresh revisar() tells the window the database is already up to date; the case expects
        // "ya está actualizada" and no new copy.
        VentanaActualizacion ventana(RevisionEsquema::revisar(),
                                     VentanaActualizacion::Motivo::IngresoAdmin);
        QString final;
        QCOMPARE(conVentanas([&] { ventana.exec(); },
                             {[&](QWidget *w) { actualizarEnVentana(w, &final); }}),
                 1);
        QVERIFY2(final.contains(QStringLiteral("ya está actualizada")), qPrintable(final));
    }
    QCOMPARE(copias().size(), 1);
    const Foto otraVez = foto();
    compararConservado(actualizada, otraVez);
    QCOMPARE(otraVez.motores, actualizada.motores);
    QCOMPARE(otraVez.cotejamientos, actualizada.cotejamientos);
}

// A backup that fails stops the upgrade before it changes anything.
void tst_BaseVieja::copiaFallidaNoCambiaNada_data()
{
    // Runs once through the program's window and once through the script.
    QTest::addColumn<bool>("conScript");
    QTest::newRow("ventana") << false;
    QTest::newRow("script") << true;
}

void tst_BaseVieja::copiaFallidaNoCambiaNada()
{
    QFETCH(bool, conScript);

    const Foto antes = foto();
    // A folder inside a plain file cannot be made.
    QFile archivo(m_copias->filePath(QStringLiteral("archivo")));
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    const QString imposible = archivo.fileName() + QStringLiteral("/copias");
    if (conScript) {
        QString salida;
        // Exit code 1, with both the general and the folder messages.
        QCOMPARE(ejecutarScript({}, {}, imposible, &salida), 1);
        QVERIFY2(salida.contains(QStringLiteral("la copia de respaldo no se completó")),
                 qPrintable(salida));
        QVERIFY2(salida.contains(QStringLiteral("no se pudo crear la carpeta de copias")),
                 qPrintable(salida));
    } else {
        // The window reads the backup folder from settings, so it is pointed at the impossible
        // path and synced before the window is built.
        QSettings s(Ajustes::rutaArchivo(), QSettings::IniFormat);
        s.setValue(QStringLiteral("backup/folder"), imposible);
        s.sync();
        VentanaActualizacion ventana(RevisionEsquema::revisar(),
                                     VentanaActualizacion::Motivo::IngresoAdmin);
        QString final;
        QCOMPARE(conVentanas([&] { ventana.exec(); },
                             {[&](QWidget *w) { actualizarEnVentana(w, &final); }}),
                 1);
        QVERIFY2(final.contains(QStringLiteral("No se cambió nada")), qPrintable(final));
        // Besides the final text, the window itself reports that nothing was upgraded, and exactly
        // one box gives the folder error.
        QVERIFY(!ventana.actualizada());
        // The backup's own box says why.
        QCOMPARE(m_mensajes.size(), 1);
        QVERIFY2(m_mensajes.first().texto.contains(
                     QStringLiteral("no se pudo crear la carpeta de copias")),
                 qPrintable(m_mensajes.first().texto));
    }
    // Contents, engines, collations and key length all match the snapshot from before.
    const Foto despues = foto();
    compararConservado(antes, despues);
    QCOMPARE(despues.motores, antes.motores);
    QCOMPARE(despues.cotejamientos, antes.cotejamientos);
    QCOMPARE(despues.largoClave, 30);
}

// A database user without the right to alter tables is told the statements an administrator
// must run; nothing is changed and no backup is made.
void tst_BaseVieja::sinPermisoDiceLasSentencias_data()
{
    QTest::addColumn<bool>("conScript");
    QTest::newRow("ventana") << false;
    QTest::newRow("script") << true;
}

void tst_BaseVieja::sinPermisoDiceLasSentencias()
{
    QFETCH(bool, conScript);

    // cajero may read and write rows of «viejo» but has no ALTER, so no table can be changed.
    ejecutarTodas({QStringLiteral("DROP USER IF EXISTS 'cajero'@'localhost'"),
                   QStringLiteral("CREATE USER 'cajero'@'localhost' IDENTIFIED BY 'caja'"),
                   QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON viejo.* TO "
                                  "'cajero'@'localhost'")});
    // The snapshot is taken with the default user, before the switch to cajero.
    const Foto antes = foto();
    QString mensaje;
    if (conScript) {
        // The script exits with 2 for missing rights; its output is the whole message.
        QCOMPARE(ejecutarScript(QStringLiteral("cajero"), QStringLiteral("caja"), m_copias->path(),
                                &mensaje),
                 2);
    } else {
        // The program itself connects as cajero. Afterwards the default user is restored, so the
        // checks and foto() below see everything.
        usarBase(kBaseVieja, QStringLiteral("cajero"), QStringLiteral("caja"));
        VentanaActualizacion ventana(RevisionEsquema::revisar(),
                                     VentanaActualizacion::Motivo::IngresoAdmin);
        QCOMPARE(
            conVentanas(
                [&] { ventana.exec(); }, {[&](QWidget *w) {
                    actualizarEnVentana(w, &mensaje);
                    // The window shows the statements in the «sentencias» box, separate from its
                    // label, so both texts are joined before the checks.
                    mensaje +=
                        u'\n' +
                        w->findChild<QPlainTextEdit *>(QStringLiteral("sentencias"))->toPlainText();
                }}),
            1);
        usarBase(kBaseVieja);
    }
    QVERIFY2(mensaje.contains(QStringLiteral("'cajero'@'localhost'")), qPrintable(mensaje));
    QVERIFY2(mensaje.contains(QStringLiteral("no tiene permiso para modificar")),
             qPrintable(mensaje));
    // Only the two tables named here are checked: USE first, ordenes with engine, row format and
    // character set, and usuarios with its pass column widened as well.
    for (const char *sentencia :
         {"USE `viejo`;",
          "ALTER TABLE ordenes ENGINE=InnoDB, ROW_FORMAT=DEFAULT, CONVERT TO CHARACTER SET "
          "utf8mb4 COLLATE utf8mb4_general_ci;",
          "ALTER TABLE usuarios ENGINE=InnoDB, ROW_FORMAT=DEFAULT, CONVERT TO CHARACTER SET "
          "utf8mb4 COLLATE "
          "utf8mb4_general_ci, MODIFY pass VARCHAR(255) CHARACTER SET utf8mb4 COLLATE "
          "utf8mb4_general_ci NULL;"})
        QVERIFY2(mensaje.contains(QString::fromUtf8(sentencia)), qPrintable(mensaje));
    // Without rights no backup is made, not even an empty file.
    QCOMPARE(copias(), QStringList());
    const Foto despues = foto();
    compararConservado(antes, despues);
    QCOMPARE(despues.motores, antes.motores);
    QCOMPARE(despues.largoClave, 30);
}

// With no user yet, whoever creates the first one (an Admin) upgrades the database first;
// otherwise nobody could ever log in to do it.
void tst_BaseVieja::primerUsuarioActualizaLaBase()
{
    // No user left, so the login switches to creating the first user.
    ejecutarTodas({QStringLiteral("DELETE FROM usuarios")});
    Inicio menu;
    QVERIFY(menu.cargar());
    QString final;
    QCOMPARE(conVentanas([&] { ComandosProtegidos::administracionDeUsuarios(&menu); },
                         {[&](QWidget *w) {
                              // The first window must be a Login in first-user mode, which also
                              // asks for the password a second time in «confirmacion».
                              auto *login = qobject_cast<Login *>(w);
                              QVERIFY(login && login->creaPrimerUsuario());
                              teclear(w->findChild<QComboBox *>(QStringLiteral("Combo1")),
                                      QStringLiteral("Ana"));
                              teclear(w->findChild<QLineEdit *>(QStringLiteral("buscar1")),
                                      QStringLiteral("clave"));
                              teclear(w->findChild<QLineEdit *>(QStringLiteral("confirmacion")),
                                      QStringLiteral("clave"));
                              clic(w, "Command3");
                          },
                          [&](QWidget *w) { actualizarEnVentana(w, &final); }}),
             2);
    QVERIFY2(final.startsWith(QStringLiteral("La base de datos quedó actualizada")),
             qPrintable(final));
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(textosMostrados().join(u'\n')));
    // The new user is an Admin, its password was stored as a hash, ventas is InnoDB and the screen
    // that was asked for is open.
    QCOMPARE(Login::grupo, QStringLiteral("Admin"));
    QVERIFY(Claves::verificar(valor(QStringLiteral("SELECT pass FROM usuarios WHERE "
                                                   "nombre = 'Ana'")),
                              QStringLiteral("clave")));
    QCOMPARE(foto().motores.value(QStringLiteral("ventas")), QStringLiteral("InnoDB"));
    QVERIFY(Pantallas::abierta(QStringLiteral("usuarios")));
}

// QTEST_MAIN builds the application object and runs each private slot in the order it is declared.
QTEST_MAIN(tst_BaseVieja)
#include "tst_basevieja.moc"

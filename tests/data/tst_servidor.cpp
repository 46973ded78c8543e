// The private server as the account's own: folders nobody else can enter, a server that lets in
// only this account, an old data folder locked on its next start, and a server that died
// started again between two actions.

#include "pruebaconbase.h"

#include "data/ajustes.h"
#include "data/consulta.h"
#include "data/module1.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/orders/nuevaorden.h"
#include "ui/shell/inicio.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kAvisoReinicio =
    QStringLiteral("El servidor de datos se detuvo y fue reiniciado; revise lo último que guardó.");
constexpr int kPlazoClienteMs = 30000;
constexpr int kPlazoMuerteMs = 10000;

int permisos(const QString &ruta)
{
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0)
        return -1;
    return static_cast<int>(datos.st_mode & 07777);
}

// Sets an environment variable for one scope.
class VariableTemporal {
public:
    VariableTemporal(const char *nombre, const QByteArray &valor)
        : m_nombre(nombre), m_tenia(qEnvironmentVariableIsSet(nombre)), m_antes(qgetenv(nombre))
    {
        qputenv(nombre, valor);
    }
    ~VariableTemporal()
    {
        if (m_tenia)
            qputenv(m_nombre, m_antes);
        else
            qunsetenv(m_nombre);
    }

private:
    const char *m_nombre;
    bool m_tenia;
    QByteArray m_antes;
};

// Lets every account pass through (not list) the given folders for one scope, so that another
// account reaches the socket and only the server itself can refuse it.
class CaminoAbierto {
public:
    explicit CaminoAbierto(const QStringList &carpetas) : m_carpetas(carpetas)
    {
        for (const QString &c : m_carpetas)
            ::chmod(QFile::encodeName(c).constData(), 0711);
    }
    ~CaminoAbierto()
    {
        for (const QString &c : m_carpetas)
            ::chmod(QFile::encodeName(c).constData(), 0700);
    }

private:
    QStringList m_carpetas;
};

struct Intento {
    int codigo = -1;
    QString salida;
};

// The mariadb client, as this account or (with `comoOtra`) as the unprivileged uid 65534,
// connecting with no password.
Intento cliente(const QString &socket, const QString &usuario, bool comoOtra,
                const QString &sql = QStringLiteral("SELECT CURRENT_USER()"))
{
    QStringList argumentos = {QStringLiteral("--no-defaults"),
                              QStringLiteral("--socket=") + socket,
                              QStringLiteral("--user=") + usuario,
                              QStringLiteral("-N"),
                              QStringLiteral("-e"),
                              sql};
    QString programa = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
    if (comoOtra) {
        argumentos = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                 QStringLiteral("--clear-groups"), programa} +
                     argumentos;
        programa = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    Intento intento;
    if (!p.waitForFinished(kPlazoClienteMs)) {
        p.kill();
        p.waitForFinished(5000);
        intento.salida =
            QStringLiteral("el cliente mariadb no terminó en %1 s").arg(kPlazoClienteMs / 1000);
        return intento;
    }
    intento.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    intento.salida = QString::fromLocal8Bit(p.readAll()).trimmed();
    return intento;
}

bool esRoot()
{
    return geteuid() == 0;
}

bool hayCliente()
{
    return !QStandardPaths::findExecutable(QStringLiteral("mariadb")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

// An account of this computer that is not ours tries to get in with no password. As root, a
// real process of uid 65534 with the path to the socket opened to it; otherwise this process
// under that account's name, which socket authentication refuses the same way, since the
// peer is not that user.
Intento intentoAjeno(const QString &socket, const QStringList &camino, const QString &usuario)
{
    if (!esRoot())
        return cliente(socket, usuario, false);
    CaminoAbierto abierto(camino);
    return cliente(socket, usuario, true);
}

// Dead as the program first sees it: the main thread gone or a zombie, even while the others
// are still ending.
bool muerto(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray texto = stat.readAll();
    const qsizetype cierra = texto.lastIndexOf(')');
    // Nobody may collect a killed server: a zombie is dead too.
    return cierra > 0 && cierra + 2 < texto.size() && texto.at(cierra + 2) == 'Z';
}

} // namespace

class tst_Servidor : public PruebaConBase {
    Q_OBJECT

private slots:
    void carpetasSoloDeLaCuenta_data();
    void carpetasSoloDeLaCuenta();
    void otraCuentaNoEntra_data();
    void otraCuentaNoEntra();
    void laCuentaPropiaEntraSinClave();
    void carpetaAntiguaSeCierraAlIniciar();
    void copiaYRestauracionAMano();

    void servidorMatadoSeReiniciaEntreAcciones();
    void servidorQueNoVuelveDaUnError();

private:
    QString carpetaServidor() const { return m_bd.carpeta() + QStringLiteral("/servidor"); }
    void matarServidor();
    QList<Mensajes::Mostrado> avisosDeReinicio() const;
};

void tst_Servidor::matarServidor()
{
    QFile archivo(carpetaServidor() + QStringLiteral("/mariadbd.pid"));
    QVERIFY2(archivo.open(QIODevice::ReadOnly), qPrintable(archivo.fileName()));
    const qint64 pid = archivo.readAll().trimmed().toLongLong();
    QVERIFY(pid > 0);
    QVERIFY(m_bd.servidor().vivo());
    QCOMPARE(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    QDeadlineTimer plazo(kPlazoMuerteMs);
    while (!muerto(pid) && !plazo.hasExpired())
        QTest::qWait(20);
    QVERIFY2(muerto(pid), "mariadbd no murió tras SIGKILL");
    QVERIFY(!m_bd.servidor().vivo());
}

QList<Mensajes::Mostrado> tst_Servidor::avisosDeReinicio() const
{
    QList<Mensajes::Mostrado> avisos;
    for (const Mensajes::Mostrado &m : m_mensajes) {
        if (m.tipo == Mensajes::Tipo::Informacion && m.texto == kAvisoReinicio)
            avisos << m;
    }
    return avisos;
}

void tst_Servidor::carpetasSoloDeLaCuenta_data()
{
    QTest::addColumn<bool>("existentes");
    QTest::newRow("made at the first start") << false;
    QTest::newRow("left open by an older version") << true;
}

// The program's data folder, its backup folder and everything the server keeps, the short
// socket folder under /tmp included, are this account's alone.
void tst_Servidor::carpetasSoloDeLaCuenta()
{
    QFETCH(bool, existentes);
    QTemporaryDir raiz(QStringLiteral("/tmp/nodrel-srv-XXXXXX"));
    // A deep home: the socket path would be too long, so it goes to a folder under /tmp.
    const QString datosUsuario = raiz.path() + QLatin1Char('/') + QString(70, QLatin1Char('x'));
    VariableTemporal xdg("XDG_DATA_HOME", QFile::encodeName(datosUsuario));
    const QString nodrel = Ajustes::carpetaDatos();
    QVERIFY2(nodrel.startsWith(datosUsuario), qPrintable(nodrel));

    ServidorPrivado servidor(nodrel + QStringLiteral("/servidor"));
    const QString carpetaSocket = QFileInfo(servidor.socket()).absolutePath();
    QVERIFY2(carpetaSocket.startsWith(QStringLiteral("/tmp/nodrel-")), qPrintable(carpetaSocket));
    const QStringList carpetas = {nodrel,
                                  nodrel + QStringLiteral("/copias"),
                                  nodrel + QStringLiteral("/servidor"),
                                  servidor.carpetaDatos(),
                                  nodrel + QStringLiteral("/servidor/tmp"),
                                  carpetaSocket};
    if (existentes) {
        for (const QString &c : carpetas) {
            QVERIFY(QDir().mkpath(c));
            QVERIFY(::chmod(QFile::encodeName(c).constData(), 0755) == 0);
        }
    }

    const bool iniciado = servidor.iniciar();
    QStringList abiertas;
    for (const QString &c : carpetas) {
        if (permisos(c) != 0700)
            abiertas << QStringLiteral("%1 (%2)").arg(c).arg(permisos(c), 0, 8);
    }
    servidor.detener();
    QDir(carpetaSocket).removeRecursively();
    QVERIFY2(iniciado, qPrintable(servidor.ultimoError()));
    QVERIFY2(abiertas.isEmpty(), qPrintable(abiertas.join(QStringLiteral(", "))));
}

void tst_Servidor::otraCuentaNoEntra_data()
{
    QTest::addColumn<bool>("caminoAbierto");
    QTest::addColumn<QString>("usuario"); // empty: this account's database user
    QTest::addColumn<QStringList>("errores");

    // The folder stops it before the server is reached: "can't connect" (2002).
    QTest::newRow("folder as made, as root") << false << "root" << QStringList{"2002"};
    QTest::newRow("folder as made, as the account's user") << false << "" << QStringList{"2002"};
    // With the socket reachable, the server itself refuses: access denied.
    QTest::newRow("socket reachable, as root") << true << "root" << QStringList{"1698", "1045"};
    QTest::newRow("socket reachable, as the account's user")
        << true << "" << QStringList{"1698", "1045"};
    QTest::newRow("socket reachable, as its own name")
        << true << "nobody" << QStringList{"1698", "1045"};
}

void tst_Servidor::otraCuentaNoEntra()
{
    QFETCH(bool, caminoAbierto);
    QFETCH(QString, usuario);
    QFETCH(QStringList, errores);
    if (!esRoot())
        QSKIP("Needs root to run a process with another uid.");
    if (!hayCliente())
        QSKIP("Needs the mariadb client and setpriv.");
    if (usuario.isEmpty())
        usuario = m_bd.servidor().usuario();

    Intento intento;
    {
        const QStringList camino = {m_bd.carpeta(), carpetaServidor()};
        std::unique_ptr<CaminoAbierto> abierto;
        if (caminoAbierto)
            abierto = std::make_unique<CaminoAbierto>(camino);
        intento = cliente(m_bd.servidor().socket(), usuario, true);
    }
    QVERIFY2(intento.codigo > 0, qPrintable(intento.salida));
    bool esperado = false;
    for (const QString &e : errores)
        esperado = esperado || intento.salida.contains(QStringLiteral("ERROR ") + e);
    QVERIFY2(esperado, qPrintable(intento.salida));
}

// What the program and the backup scripts do: the account's own user, no password.
void tst_Servidor::laCuentaPropiaEntraSinClave()
{
    if (QStandardPaths::findExecutable(QStringLiteral("mariadb")).isEmpty())
        QSKIP("Needs the mariadb client.");
    const QString usuario = m_bd.servidor().usuario();
    const Intento intento = cliente(m_bd.servidor().socket(), usuario, false);
    QVERIFY2(intento.codigo == 0, qPrintable(intento.salida));
    QCOMPARE(intento.salida, usuario + QStringLiteral("@localhost"));
}

// A data folder made when root had an empty password keeps its data and is locked to this
// account on its next start; an upgrade cut short (or root opened again by hand) is finished
// on the start after.
void tst_Servidor::carpetaAntiguaSeCierraAlIniciar()
{
    if (!hayCliente())
        QSKIP("Needs the mariadb client and setpriv.");
    QTemporaryDir raiz(QStringLiteral("/tmp/nodrel-srv-XXXXXX"));
    const QString carpeta = raiz.path() + QStringLiteral("/servidor");
    {
        QStringList argumentos = {QStringLiteral("--no-defaults"),
                                  QStringLiteral("--datadir=") + carpeta + QStringLiteral("/datos"),
                                  QStringLiteral("--auth-root-authentication-method=normal"),
                                  QStringLiteral("--skip-test-db"),
                                  QStringLiteral("--lower-case-table-names=1")};
        if (esRoot())
            argumentos << QStringLiteral("--user=root");
        QProcess instalador;
        instalador.setProcessChannelMode(QProcess::MergedChannels);
        instalador.start(QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db")),
                         argumentos);
        QVERIFY2(instalador.waitForFinished(120000), "mariadb-install-db no terminó en 120 s");
        QVERIFY2(instalador.exitCode() == 0, instalador.readAll().constData());
    }
    const QStringList camino = {raiz.path(), carpeta};

    auto comprobarCerrada = [&](ServidorPrivado &servidor) {
        const Intento root = intentoAjeno(servidor.socket(), camino, QStringLiteral("root"));
        QVERIFY2(root.codigo > 0 && (root.salida.contains(QStringLiteral("ERROR 1698")) ||
                                     root.salida.contains(QStringLiteral("ERROR 1045"))),
                 qPrintable(root.salida));
        // No anonymous account is left to let in any name.
        const Intento anonimo = intentoAjeno(servidor.socket(), camino, QStringLiteral("nodrelx"));
        QVERIFY2(anonimo.codigo > 0, qPrintable(anonimo.salida));
        const Intento propio = cliente(servidor.socket(), servidor.usuario(), false);
        QVERIFY2(propio.codigo == 0, qPrintable(propio.salida));
    };

    {
        ServidorPrivado servidor(carpeta);
        QVERIFY2(servidor.iniciar(), qPrintable(servidor.ultimoError()));
        comprobarCerrada(servidor);
        if (QTest::currentTestFailed())
            return;
        const Intento abrir = cliente(
            servidor.socket(), servidor.usuario(), false,
            QStringLiteral("INSERT INTO nodrex.ordenes (norden, apellido) VALUES (7, 'Guardada'); "
                           "ALTER USER 'root'@'localhost' IDENTIFIED VIA mysql_native_password "
                           "USING PASSWORD(''); CREATE USER ''@'localhost'"));
        QVERIFY2(abrir.codigo == 0, qPrintable(abrir.salida));
        servidor.detener();
    }
    ServidorPrivado servidor(carpeta);
    QVERIFY2(servidor.iniciar(), qPrintable(servidor.ultimoError()));
    comprobarCerrada(servidor);
    const Intento guardada = cliente(servidor.socket(), servidor.usuario(), false,
                                     QStringLiteral("SELECT apellido FROM nodrex.ordenes"));
    QCOMPARE(guardada.salida, QStringLiteral("Guardada"));
    servidor.detener();
}

// The backup scripts run by hand, with no connection set: the account's private server, as the
// account's own user; what the backup makes is the owner's alone.
void tst_Servidor::copiaYRestauracionAMano()
{
    if (QStandardPaths::findExecutable(QStringLiteral("mariadb")).isEmpty())
        QSKIP("Needs the mariadb client.");
    QTemporaryDir raiz(QStringLiteral("/tmp/nodrel-srv-XXXXXX"));
    VariableTemporal xdg("XDG_DATA_HOME", QFile::encodeName(raiz.path()));
    const QString nodrel = Ajustes::carpetaDatos();
    ServidorPrivado servidor(nodrel + QStringLiteral("/servidor"));
    QVERIFY2(servidor.iniciar(), qPrintable(servidor.ultimoError()));
    // Made by the script this time.
    const QString copias = nodrel + QStringLiteral("/copias");
    QVERIFY(QDir(copias).removeRecursively());
    const QString venta = QStringLiteral("SELECT COUNT(*) FROM nodrex.ventas WHERE importe=10");
    Intento sql =
        cliente(servidor.socket(), servidor.usuario(), false,
                QStringLiteral("INSERT INTO nodrex.ventas VALUES (NULL,'2004-11-05',10)"));
    QVERIFY2(sql.codigo == 0, qPrintable(sql.salida));

    auto guion = [](const QString &nombre, const QStringList &argumentos) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        for (const char *variable :
             {"NODREL_DB_SOCKET", "NODREL_DB_HOST", "NODREL_DB_PORT", "NODREL_DB_USER",
              "NODREL_DB_NAME", "MYSQL_PWD", "NODREL_BACKUP_DIR", "NODREL_BACKUP_DIR2"})
            entorno.remove(QString::fromLatin1(variable));
        QProcess p;
        p.setProcessEnvironment(entorno);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"),
                QStringList{QStringLiteral(NODREL_SOURCE_DIR "/scripts/") + nombre} + argumentos);
        Intento intento;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished(5000);
            intento.salida = nombre + QStringLiteral(" no terminó en 120 s");
            return intento;
        }
        intento.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        intento.salida = QString::fromLocal8Bit(p.readAll()).trimmed();
        return intento;
    };

    const Intento copia = guion(QStringLiteral("backup.sh"), {});
    QVERIFY2(copia.codigo == 0, qPrintable(copia.salida));
    const QStringList archivos = QDir(copias).entryList({QStringLiteral("nodrex-*.sql.gz")});
    QCOMPARE(archivos.size(), 1);
    const QString archivo = copias + QLatin1Char('/') + archivos.first();
    QCOMPARE(permisos(copias), 0700);
    QCOMPARE(permisos(archivo), 0600);

    sql = cliente(servidor.socket(), servidor.usuario(), false,
                  QStringLiteral("DELETE FROM nodrex.ventas"));
    QVERIFY2(sql.codigo == 0, qPrintable(sql.salida));
    const Intento restauracion = guion(QStringLiteral("restore.sh"), {"--yes", archivo});
    QVERIFY2(restauracion.codigo == 0, qPrintable(restauracion.salida));
    sql = cliente(servidor.socket(), servidor.usuario(), false, venta);
    QCOMPARE(sql.salida, QStringLiteral("1"));
    servidor.detener();
}

// Killed between two actions: the next action starts it again, works on the recovered data and
// tells the person once.
void tst_Servidor::servidorMatadoSeReiniciaEntreAcciones()
{
    QSqlQuery q;
    QVERIFY(ejecutar(q,
                     "INSERT INTO ordenes (norden, apellido, estado) VALUES (?, 'Antes', "
                     "'Pendiente'), (?, 'Antes', 'Entregada')",
                     {41, 42}));
    q = QSqlQuery();
    matarServidor();
    if (QTest::currentTestFailed())
        return;

    Inicio menu;
    menu.nuevaOrden();
    auto *editor = Pantallas::abierta<Nuevaorden>();
    QVERIFY(editor);
    QCOMPARE(Nuevaorden::norden, qint16(43));
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("Label19"))->text(),
             QStringLiteral("N°: 43"));
    QVERIFY(!editor->findChild<QLineEdit *>(QStringLiteral("Text2"))->text().isEmpty());
    QVERIFY(m_bd.servidor().vivo());
    QCOMPARE(avisosDeReinicio().size(), 1);
    QCOMPARE(m_mensajes.size(), 1);

    // Told once: the actions after it run quietly.
    QVERIFY(ejecutar(q, "SELECT COUNT(*) FROM ordenes WHERE apellido=?", {"Antes"}));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QCOMPARE(m_mensajes.size(), 1);
}

// A server that will not start again: one error in Spanish with the server's own last words,
// no crash; once the cause is gone, the next action starts it.
void tst_Servidor::servidorQueNoVuelveDaUnError()
{
    QSqlQuery q;
    QVERIFY(ejecutar(q, "INSERT INTO ordenes (norden, apellido) VALUES (?, ?)", {5, "Antes"}));
    q = QSqlQuery();
    matarServidor();
    if (QTest::currentTestFailed())
        return;

    // The system tablespace turned into something InnoDB cannot open.
    const QString ibdata = m_bd.servidor().carpetaDatos() + QStringLiteral("/ibdata1");
    QVERIFY(QFile::rename(ibdata, ibdata + QStringLiteral(".aparte")));
    QVERIFY(QDir().mkdir(ibdata));
    const bool fallo = !ejecutar(q, "SELECT COUNT(*) FROM ordenes", {});
    QDir().rmdir(ibdata);
    QVERIFY(QFile::rename(ibdata + QStringLiteral(".aparte"), ibdata));

    QVERIFY(fallo);
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes.first().tipo, Mensajes::Tipo::Error);
    QVERIFY2(m_mensajes.first().texto.contains(QStringLiteral("no se pudo volver a iniciar")),
             qPrintable(m_mensajes.first().texto));
    QVERIFY2(m_mensajes.first().texto.contains(QStringLiteral("ibdata1")),
             qPrintable(m_mensajes.first().texto));

    m_mensajes.clear();
    QVERIFY(ejecutar(q, "SELECT apellido FROM ordenes WHERE norden=?", {5}));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Antes"));
    QCOMPARE(avisosDeReinicio().size(), 1);
    QCOMPARE(m_mensajes.size(), 1);
}

QTEST_MAIN(tst_Servidor)
#include "tst_servidor.moc"

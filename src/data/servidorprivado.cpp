#include "data/servidorprivado.h"

#include "data/ajustes.h"
#include "data/registro.h"
#include "data/esquema.h"
#include "data/puesto.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kEsperaArranqueMs = 60000;
constexpr int kEsperaParadaMs = 30000;
constexpr qint64 kTamanoMaximoRegistro = 1024 * 1024;
// Unix socket paths are limited to about 100 bytes.
constexpr int kLargoMaximoSocket = 100;
// "Access denied": no such account, a wrong password, or a socket account of another user.
constexpr int kAccesoDenegado = 1045;
constexpr int kAccesoDenegadoSinClave = 1698;

const QStringList kCarpetasServidor = {
    QStringLiteral("/usr/sbin"), QStringLiteral("/usr/libexec"), QStringLiteral("/usr/local/sbin"),
    QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin")};

QString buscarPrograma(const QString &nombre)
{
    QString ruta = QStandardPaths::findExecutable(nombre);
    if (ruta.isEmpty())
        ruta = QStandardPaths::findExecutable(nombre, kCarpetasServidor);
    return ruta;
}

enum class Proceso { Ninguno, Vivo, Terminando };

// Whether a process runs, and its name, from /proc. A killed server whose parent never collects
// it leaves its main thread behind as a zombie (state Z): dead, but while its other threads are
// still ending, its files stay open and its socket still takes connections, which are then
// dropped. It has ended only when no thread is left.
Proceso estadoProceso(qint64 pid, QByteArray *nombre = nullptr)
{
    if (pid <= 0)
        return Proceso::Ninguno;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return Proceso::Ninguno;
    const QByteArray texto = stat.readAll();
    // "pid (name) S ...": the name may itself hold spaces and parentheses.
    const qsizetype abre = texto.indexOf('(');
    const qsizetype cierra = texto.lastIndexOf(')');
    if (abre < 0 || cierra < abre || cierra + 2 >= texto.size())
        return Proceso::Ninguno;
    if (nombre)
        *nombre = texto.mid(abre + 1, cierra - abre - 1);
    const char estado = texto.at(cierra + 2);
    if (estado != 'Z' && estado != 'X')
        return Proceso::Vivo;
    const QStringList hilos =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return hilos.size() > 1 ? Proceso::Terminando : Proceso::Ninguno;
}

bool procesoVivo(qint64 pid)
{
    return estadoProceso(pid) != Proceso::Ninguno;
}

bool esServidorMariadb(qint64 pid)
{
    QByteArray nombre;
    return estadoProceso(pid, &nombre) == Proceso::Vivo &&
           (nombre == "mariadbd" || nombre == "mysqld");
}

void dormir(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

// A killed server still holds its socket and its data files until its last thread has ended.
void esperarFin(qint64 pid)
{
    QDeadlineTimer plazo(kEsperaParadaMs);
    while (estadoProceso(pid) == Proceso::Terminando && !plazo.hasExpired())
        dormir(10);
}

// Makes the folder when missing and leaves it to this account alone (0700). A folder that
// belongs to another account is refused: whoever owns it could reach what we put there.
QString carpetaPrivada(const QString &ruta)
{
    const QByteArray nativa = QFile::encodeName(ruta);
    struct stat datos {};
    if (!QDir().mkpath(ruta) || ::stat(nativa.constData(), &datos) != 0 || !S_ISDIR(datos.st_mode))
        return QStringLiteral("No se pudo crear la carpeta %1.").arg(ruta);
    if (datos.st_uid != geteuid())
        return QStringLiteral("La carpeta %1 pertenece a otra cuenta del sistema.").arg(ruta);
    if ((datos.st_mode & 07777) != 0700 && ::chmod(nativa.constData(), 0700) != 0)
        return QStringLiteral("No se pudieron cambiar los permisos de la carpeta %1: %2")
            .arg(ruta, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

// An account name as an SQL string literal (account names cannot be bound).
QString literal(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString cuenta(const QString &usuario, const QString &host)
{
    return literal(usuario) + QLatin1Char('@') + literal(host);
}

// A connection of its own to the server, for the server's chores (accounts, tables, shutdown),
// closed and removed when it goes out of scope.
class ConexionPropia {
public:
    ConexionPropia(const QString &nombre, const QString &socket, const QString &usuario)
        : m_nombre(nombre)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
        m_db.setHostName(QStringLiteral("localhost"));
        m_db.setUserName(usuario);
        m_db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket +
                               QStringLiteral(";MYSQL_OPT_CONNECT_TIMEOUT=5"));
        m_abierta = m_db.open();
    }
    ~ConexionPropia()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nombre);
    }
    ConexionPropia(const ConexionPropia &) = delete;
    ConexionPropia &operator=(const ConexionPropia &) = delete;

    bool abierta() const { return m_abierta; }
    QSqlDatabase &db() { return m_db; }
    int numeroError() const { return m_db.lastError().nativeErrorCode().toInt(); }
    QString error() const { return m_db.lastError().text(); }

    bool accesoDenegado() const
    {
        return numeroError() == kAccesoDenegado || numeroError() == kAccesoDenegadoSinClave;
    }

    // The account the server let us in as; an anonymous account answers with an empty user.
    QString usuarioReal()
    {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT CURRENT_USER() AS usuario")) || !q.next())
            return {};
        const QString texto = q.value(QStringLiteral("usuario")).toString();
        return texto.left(texto.lastIndexOf(QLatin1Char('@')));
    }

private:
    QString m_nombre;
    QSqlDatabase m_db;
    bool m_abierta = false;
};

// Accounts anyone on the computer could use: anonymous ones, and root or ours with no
// password and no socket check. A data folder made before access was restricted has them.
int cuentasAbiertas(QSqlDatabase &db, const QString &usuario, QString *error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT COUNT(*) AS cuentas FROM mysql.global_priv "
                             "WHERE User = '' OR ((User = 'root' OR User = ?) "
                             "AND IFNULL(JSON_VALUE(Priv, '$.plugin'), '') "
                             "IN ('', 'mysql_native_password', 'mysql_old_password') "
                             "AND IFNULL(JSON_VALUE(Priv, '$.authentication_string'), '') = '')"));
    q.addBindValue(usuario);
    if (!q.exec() || !q.next()) {
        *error = q.lastError().text();
        return -1;
    }
    return q.value(QStringLiteral("cuentas")).toInt();
}

} // namespace

ServidorPrivado::ServidorPrivado(const QString &carpeta)
    : m_carpeta(QDir(carpeta).absolutePath()), m_usuario(Puesto::cuenta())
{
    m_socket = m_carpeta + QStringLiteral("/mysql.sock");
    if (m_socket.toLocal8Bit().size() >= kLargoMaximoSocket) {
        // A deep home folder: keep the socket in a short folder of its own, one per data folder.
        const QByteArray marca =
            QCryptographicHash::hash(m_carpeta.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
        m_socket = QStringLiteral("/tmp/nodrel-%1-%2/mysql.sock")
                       .arg(geteuid())
                       .arg(QString::fromLatin1(marca));
    }
    m_opciones = m_carpeta + QStringLiteral("/servidor.cnf");
}

ServidorPrivado::~ServidorPrivado()
{
    detener();
}

QString ServidorPrivado::carpetaDatos() const
{
    return m_carpeta + QStringLiteral("/datos");
}

QString ServidorPrivado::programaServidor()
{
    return buscarPrograma(QStringLiteral("mariadbd"));
}

bool ServidorPrivado::responde() const
{
    const QByteArray ruta = m_socket.toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    qstrncpy(direccion.sun_path, ruta.constData(), sizeof(direccion.sun_path));
    const bool conecta =
        ::connect(fd, reinterpret_cast<sockaddr *>(&direccion), sizeof(direccion)) == 0;
    ::close(fd);
    return conecta;
}

bool ServidorPrivado::vivo() const
{
    return m_pid > 0 ? esServidorMariadb(m_pid) : responde();
}

qint64 ServidorPrivado::pidDelArchivo() const
{
    QFile archivo(m_carpeta + QStringLiteral("/mariadbd.pid"));
    if (!archivo.open(QIODevice::ReadOnly))
        return 0;
    return archivo.readAll().trimmed().toLongLong();
}

void ServidorPrivado::limpiarRestos()
{
    // Left behind by a server that was killed: nothing listens on the socket any more.
    QFile::remove(m_socket);
    QFile::remove(m_socket + QStringLiteral(".lock"));
    QFile::remove(m_carpeta + QStringLiteral("/mariadbd.pid"));
}

bool ServidorPrivado::prepararCarpetas()
{
    if (!QDir().mkpath(m_carpeta) || !QFileInfo(m_carpeta).isWritable()) {
        m_error = QStringLiteral("No se puede escribir en la carpeta de datos %1.").arg(m_carpeta);
        return false;
    }
    // What the server keeps (the shop's data, its log, its socket) is this account's alone.
    QStringList carpetas = {m_carpeta, carpetaDatos(), m_carpeta + QStringLiteral("/tmp")};
    const QString carpetaSocket = QFileInfo(m_socket).absolutePath();
    if (carpetaSocket != m_carpeta)
        carpetas << carpetaSocket;
    for (const QString &carpeta : carpetas) {
        m_error = carpetaPrivada(carpeta);
        if (!m_error.isEmpty())
            return false;
    }

    // The server in its usual place: the program's data folder around it and the default
    // backup folder hold the instance lock and the dumps (with the password hashes). A backup
    // folder chosen in the settings is the shop's business and is left as it is.
    const QString nodrel = QDir(Ajustes::carpetaDatos()).absolutePath();
    if (QFileInfo(m_carpeta).absolutePath() == nodrel) {
        for (const QString &carpeta : {nodrel, nodrel + QStringLiteral("/copias")}) {
            const QString aviso = carpetaPrivada(carpeta);
            if (!aviso.isEmpty())
                qWarning("%s", qPrintable(aviso));
        }
    }
    return true;
}

void ServidorPrivado::escribirOpciones()
{
    QString texto;
    texto += QStringLiteral("[mysqld]\n");
    texto += QStringLiteral("datadir=%1\n").arg(carpetaDatos());
    texto += QStringLiteral("socket=%1\n").arg(m_socket);
    texto += QStringLiteral("pid-file=%1/mariadbd.pid\n").arg(m_carpeta);
    texto += QStringLiteral("log-error=%1/servidor.log\n").arg(m_carpeta);
    // A temporary folder of its own: servers sharing /tmp can collide on the names of their
    // temporary tables (seen when two data folders are created at the same moment).
    texto += QStringLiteral("tmpdir=%1/tmp\n").arg(m_carpeta);
    if (geteuid() == 0)
        texto += QStringLiteral("user=%1\n").arg(m_usuario);
    texto += QStringLiteral("skip-networking\n"
                            "skip-name-resolve\n"
                            "lower_case_table_names=1\n"
                            "character-set-server=utf8mb4\n"
                            "collation-server=utf8mb4_general_ci\n"
                            "innodb_buffer_pool_size=32M\n"
                            "innodb_log_file_size=16M\n"
                            // The database holds the till: every commit reaches the disk.
                            "innodb_flush_log_at_trx_commit=1\n"
                            "key_buffer_size=1M\n"
                            "performance_schema=OFF\n"
                            "max_connections=20\n"
                            "skip-log-bin\n"
                            "[client]\n");
    texto += QStringLiteral("socket=%1\n").arg(m_socket);
    QFile archivo(m_opciones);
    if (archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        archivo.write(texto.toLocal8Bit());
}

QString ServidorPrivado::ultimasLineasDelRegistro() const
{
    QFile registro(m_carpeta + QStringLiteral("/servidor.log"));
    if (!registro.open(QIODevice::ReadOnly))
        return {};
    const QStringList lineas = QString::fromLocal8Bit(registro.readAll()).split('\n');
    return lineas.mid(qMax(0, lineas.size() - 8)).join('\n').trimmed();
}

bool ServidorPrivado::crearCarpetaDatos()
{
    const QString instalador = buscarPrograma(QStringLiteral("mariadb-install-db"));
    if (instalador.isEmpty()) {
        m_error = QStringLiteral("No se encontró el programa mariadb-install-db. Instale el "
                                 "paquete mariadb-server.");
        return false;
    }
    // root and this account's user, both let in only by the socket's peer credentials: no
    // password exists that another account could find or guess.
    QProcess proceso;
    QStringList argumentos = {QStringLiteral("--defaults-file=") + m_opciones,
                              QStringLiteral("--auth-root-authentication-method=socket"),
                              QStringLiteral("--auth-root-socket-user=") + m_usuario,
                              QStringLiteral("--skip-test-db")};
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    proceso.start(instalador, argumentos);
    if (!proceso.waitForFinished(kEsperaArranqueMs) ||
        proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0) {
        const QStringList salida =
            QString::fromLocal8Bit(proceso.readAll()).trimmed().split(QLatin1Char('\n'));
        m_error = QStringLiteral("No se pudo crear la base de datos en %1 (código %2).\n%3")
                      .arg(carpetaDatos())
                      .arg(proceso.exitCode())
                      .arg(salida.mid(qMax(0, salida.size() - 4)).join(QLatin1Char('\n')) +
                           QLatin1Char('\n') + ultimasLineasDelRegistro());
        // Emptied, not removed: the folder keeps its owner-only permissions for the next try.
        QDir datos(carpetaDatos());
        datos.removeRecursively();
        carpetaPrivada(carpetaDatos());
        return false;
    }
    return true;
}

bool ServidorPrivado::asegurarAcceso()
{
    {
        ConexionPropia propia(QStringLiteral("nodrel-acceso"), m_socket, m_usuario);
        if (propia.abierta() && propia.usuarioReal() == m_usuario) {
            QString error;
            const int abiertas = cuentasAbiertas(propia.db(), m_usuario, &error);
            if (abiertas < 0) {
                m_error = QStringLiteral("No se pudieron revisar las cuentas del servidor de "
                                         "datos.\n") +
                          error;
                return false;
            }
            // Left open by an upgrade that was interrupted, or by hand.
            return abiertas == 0 || restringirCuentas(propia.db());
        }
        // Refused for another reason than the account (the server went away, say): trying
        // another account would not help.
        if (!propia.abierta() && !propia.accesoDenegado()) {
            m_error = QStringLiteral("No se pudo entrar al servidor de datos como «%1».\n%2")
                          .arg(m_usuario, propia.error());
            return false;
        }
    }
    // A data folder made before the server was locked to this account: root has no password.
    // It is upgraded once; from then on only this account gets in.
    {
        ConexionPropia antigua(QStringLiteral("nodrel-acceso-antiguo"), m_socket,
                               QStringLiteral("root"));
        if (!antigua.abierta() || antigua.usuarioReal() != QLatin1String("root")) {
            m_error = QStringLiteral("El servidor de datos no deja entrar a la cuenta «%1» de "
                                     "este sistema.\n%2")
                          .arg(m_usuario, antigua.error());
            return false;
        }
        if (!restringirCuentas(antigua.db()))
            return false;
    }
    ConexionPropia nueva(QStringLiteral("nodrel-acceso"), m_socket, m_usuario);
    if (!nueva.abierta()) {
        m_error = QStringLiteral("El servidor de datos no deja entrar a la cuenta «%1» de este "
                                 "sistema.\n%2")
                      .arg(m_usuario, nueva.error());
        return false;
    }
    m_error.clear();
    return true;
}

bool ServidorPrivado::restringirCuentas(QSqlDatabase &db)
{
    QSqlQuery q(db);
    auto fallo = [this, &q] {
        m_error = QStringLiteral("No se pudo restringir el acceso al servidor de datos a esta "
                                 "cuenta.\n") +
                  q.lastError().text();
        return false;
    };
    // Our own account first, so that an interruption at any point leaves a way in for the
    // next start, which finishes the job.
    const QString nuestra = cuenta(m_usuario, QStringLiteral("localhost"));
    const QStringList propias = {
        QStringLiteral("CREATE USER IF NOT EXISTS %1 IDENTIFIED VIA unix_socket").arg(nuestra),
        QStringLiteral("ALTER USER %1 IDENTIFIED VIA unix_socket").arg(nuestra),
        QStringLiteral("GRANT ALL PRIVILEGES ON *.* TO %1 WITH GRANT OPTION").arg(nuestra)};
    for (const QString &sentencia : propias) {
        if (!q.exec(sentencia))
            return fallo();
    }

    if (!q.exec(QStringLiteral("SELECT User, Host FROM mysql.global_priv "
                               "WHERE User = '' OR User = 'root'")))
        return fallo();
    // With networking off, a socket connection only ever matches 'localhost': root at any other
    // host (127.0.0.1, ::1, the computer's name) can never be used, and goes. (An account at a
    // host name cannot even be altered: the server ignores it with skip-name-resolve.)
    QStringList cambios;
    while (q.next()) {
        const QString usuario = q.value(QStringLiteral("User")).toString();
        const QString host = q.value(QStringLiteral("Host")).toString();
        if (usuario.isEmpty() || host != QLatin1String("localhost"))
            cambios << QStringLiteral("DROP USER %1").arg(cuenta(usuario, host));
        else if (usuario != m_usuario)
            cambios << QStringLiteral("ALTER USER %1 IDENTIFIED VIA unix_socket")
                           .arg(cuenta(usuario, host));
    }
    for (const QString &sentencia : cambios) {
        if (!q.exec(sentencia))
            return fallo();
    }
    Registro::escribir(Registro::Tipo::Actualizacion, {}, 0,
                       QStringLiteral("El acceso al servidor de datos quedó restringido a la "
                                      "cuenta «%1» de este sistema.")
                           .arg(m_usuario));
    return true;
}

bool ServidorPrivado::cargarEsquema()
{
    QString error;
    {
        ConexionPropia propia(QStringLiteral("nodrel-esquema"), m_socket, m_usuario);
        error = propia.abierta() ? Esquema::crear(propia.db(), QStringLiteral("nodrex"))
                                 : propia.error();
    }
    if (!error.isEmpty()) {
        m_error = QStringLiteral("No se pudieron crear las tablas de la base de datos.\n") + error;
        return false;
    }
    return true;
}

bool ServidorPrivado::reutilizar()
{
    // Left running by a program that ended without stopping it: ours to stop at the end.
    const qint64 pid = pidDelArchivo();
    m_iniciado = esServidorMariadb(pid);
    m_pid = m_iniciado ? pid : 0;
    return asegurarAcceso() && cargarEsquema();
}

bool ServidorPrivado::iniciar()
{
    const bool listo = arrancar();
    if (listo)
        Registro::escribir(Registro::Tipo::Servidor, {}, 0,
                           QStringLiteral("Servidor de datos listo en %1 (proceso %2).")
                               .arg(m_carpeta)
                               .arg(m_pid));
    else
        Registro::escribir(Registro::Tipo::Error, {}, 0,
                           QStringLiteral("El servidor de datos no se pudo iniciar: ") + m_error);
    return listo;
}

bool ServidorPrivado::arrancar()
{
    m_error.clear();
    if (m_usuario.isEmpty()) {
        m_error = QStringLiteral("La cuenta del sistema (uid %1) no tiene nombre de usuario; el "
                                 "servidor de datos no puede reconocerla.")
                      .arg(geteuid());
        return false;
    }
    if (!prepararCarpetas())
        return false;
    // Ours, found dead (killed, say): once it is wholly gone it is started again below.
    esperarFin(m_pid);
    esperarFin(pidDelArchivo());
    if (responde())
        return reutilizar();

    // A server of ours may still be starting (or shutting down) on this data folder; a second
    // one would block on its lock and die.
    const qint64 anterior = pidDelArchivo();
    if (esServidorMariadb(anterior)) {
        QDeadlineTimer plazo(kEsperaArranqueMs);
        while (!plazo.hasExpired() && esServidorMariadb(anterior) && !responde())
            dormir(50);
        if (responde())
            return reutilizar();
    }
    limpiarRestos();

    const QString servidor = programaServidor();
    if (servidor.isEmpty()) {
        m_error = QStringLiteral("No se encontró el servidor de base de datos (mariadbd). "
                                 "Instale el paquete mariadb-server.");
        return false;
    }
    escribirOpciones();
    if (!QFileInfo::exists(carpetaDatos() + QStringLiteral("/mysql")) && !crearCarpetaDatos())
        return false;

    QFile registro(m_carpeta + QStringLiteral("/servidor.log"));
    if (registro.size() > kTamanoMaximoRegistro) {
        QFile::remove(registro.fileName() + QStringLiteral(".1"));
        registro.rename(registro.fileName() + QStringLiteral(".1"));
    }

    QProcess proceso;
    proceso.setProgram(servidor);
    proceso.setArguments({QStringLiteral("--defaults-file=") + m_opciones});
    proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.setStandardErrorFile(m_carpeta + QStringLiteral("/servidor.log"), QIODevice::Append);
    if (!proceso.startDetached(&m_pid)) {
        m_error =
            QStringLiteral("No se pudo iniciar el servidor de base de datos %1.").arg(servidor);
        return false;
    }
    QDeadlineTimer plazo(kEsperaArranqueMs);
    while (!responde()) {
        if (!procesoVivo(m_pid) || plazo.hasExpired()) {
            m_error = QStringLiteral("El servidor de base de datos no arrancó%1.\n%2")
                          .arg(plazo.hasExpired() ? QStringLiteral(" a tiempo") : QString(),
                               ultimasLineasDelRegistro());
            if (procesoVivo(m_pid))
                ::kill(static_cast<pid_t>(m_pid), SIGTERM);
            return false;
        }
        dormir(10);
    }
    m_iniciado = true;
    return asegurarAcceso() && cargarEsquema();
}

void ServidorPrivado::detener()
{
    if (!m_iniciado)
        return;
    m_iniciado = false;
    Registro::escribir(Registro::Tipo::Servidor, {}, 0,
                       QStringLiteral("Deteniendo el servidor de datos (proceso %1).").arg(m_pid));
    bool pedido = false;
    {
        ConexionPropia propia(QStringLiteral("nodrel-parada"), m_socket, m_usuario);
        pedido = propia.abierta() && QSqlQuery(propia.db()).exec(QStringLiteral("SHUTDOWN"));
    }
    // SIGTERM is the server's own clean shutdown: the way when it would not take the SQL one
    // (for instance when it refused us), with no wait for a stop that was never asked for.
    if (!pedido && procesoVivo(m_pid))
        ::kill(static_cast<pid_t>(m_pid), SIGTERM);

    // Wait for a clean stop; signals only when the server does not go by itself.
    QDeadlineTimer plazo(kEsperaParadaMs);
    while (procesoVivo(m_pid) && !plazo.hasExpired())
        dormir(20);
    if (procesoVivo(m_pid)) {
        ::kill(static_cast<pid_t>(m_pid), SIGTERM);
        QDeadlineTimer segundoPlazo(kEsperaParadaMs);
        while (procesoVivo(m_pid) && !segundoPlazo.hasExpired())
            dormir(20);
    }
    if (procesoVivo(m_pid))
        ::kill(static_cast<pid_t>(m_pid), SIGKILL);
}

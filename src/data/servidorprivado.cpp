#include "data/servidorprivado.h"

#include "data/esquema.h"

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

#include <csignal>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kEsperaArranqueMs = 60000;
constexpr int kEsperaParadaMs = 30000;
constexpr qint64 kTamanoMaximoRegistro = 1024 * 1024;
// Unix socket paths are limited to about 100 bytes.
constexpr int kLargoMaximoSocket = 100;

const QStringList kCarpetasServidor = {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/libexec"),
                                       QStringLiteral("/usr/local/sbin"),
                                       QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin")};

QString buscarPrograma(const QString &nombre)
{
    QString ruta = QStandardPaths::findExecutable(nombre);
    if (ruta.isEmpty())
        ruta = QStandardPaths::findExecutable(nombre, kCarpetasServidor);
    return ruta;
}

QString usuarioDelSistema()
{
    const passwd *pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

bool procesoVivo(qint64 pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

bool esServidorMariadb(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return false;
    const QByteArray nombre = comm.readAll().trimmed();
    return nombre == "mariadbd" || nombre == "mysqld";
}

void dormir(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace

ServidorPrivado::ServidorPrivado(const QString &carpeta) : m_carpeta(QDir(carpeta).absolutePath())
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

void ServidorPrivado::escribirOpciones()
{
    QDir().mkpath(QFileInfo(m_socket).absolutePath());
    QString texto;
    texto += QStringLiteral("[mysqld]\n");
    texto += QStringLiteral("datadir=%1\n").arg(carpetaDatos());
    texto += QStringLiteral("socket=%1\n").arg(m_socket);
    texto += QStringLiteral("pid-file=%1/mariadbd.pid\n").arg(m_carpeta);
    texto += QStringLiteral("log-error=%1/servidor.log\n").arg(m_carpeta);
    // A temporary folder of its own: servers sharing /tmp can collide on the names of their
    // temporary tables (seen when two data folders are created at the same moment).
    QDir().mkpath(m_carpeta + QStringLiteral("/tmp"));
    texto += QStringLiteral("tmpdir=%1/tmp\n").arg(m_carpeta);
    if (geteuid() == 0)
        texto += QStringLiteral("user=%1\n").arg(usuarioDelSistema());
    texto += QStringLiteral(
        "skip-networking\n"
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
    QProcess proceso;
    QStringList argumentos = {QStringLiteral("--defaults-file=") + m_opciones,
                              QStringLiteral("--auth-root-authentication-method=normal"),
                              QStringLiteral("--skip-test-db")};
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    proceso.start(instalador, argumentos);
    if (!proceso.waitForFinished(kEsperaArranqueMs) || proceso.exitStatus() != QProcess::NormalExit ||
        proceso.exitCode() != 0) {
        const QStringList salida =
            QString::fromLocal8Bit(proceso.readAll()).trimmed().split(QLatin1Char('\n'));
        m_error = QStringLiteral("No se pudo crear la base de datos en %1 (código %2).\n%3")
                      .arg(carpetaDatos())
                      .arg(proceso.exitCode())
                      .arg(salida.mid(qMax(0, salida.size() - 4)).join(QLatin1Char('\n')) +
                           QLatin1Char('\n') + ultimasLineasDelRegistro());
        QDir(carpetaDatos()).removeRecursively();
        return false;
    }
    return true;
}

bool ServidorPrivado::cargarEsquema()
{
    const QString nombre = QStringLiteral("nodrel-esquema");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
        db.setHostName(QStringLiteral("localhost"));
        db.setUserName(QStringLiteral("root"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + m_socket +
                             QStringLiteral(";MYSQL_OPT_CONNECT_TIMEOUT=5"));
        if (!db.open())
            error = db.lastError().text();
        else
            error = Esquema::crear(db, QStringLiteral("nodrex"));
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    if (!error.isEmpty()) {
        m_error = QStringLiteral("No se pudieron crear las tablas de la base de datos.\n") + error;
        return false;
    }
    return true;
}

bool ServidorPrivado::reutilizar()
{
    // Left running by a Nodrel that ended without stopping it: ours to stop at the end.
    m_pid = pidDelArchivo();
    m_iniciado = procesoVivo(m_pid) && esServidorMariadb(m_pid);
    return cargarEsquema();
}

bool ServidorPrivado::iniciar()
{
    m_error.clear();
    if (!QDir().mkpath(m_carpeta) || !QFileInfo(m_carpeta).isWritable()) {
        m_error = QStringLiteral("No se puede escribir en la carpeta de datos %1.").arg(m_carpeta);
        return false;
    }
    if (responde())
        return reutilizar();

    // A server of ours may still be starting (or shutting down) on this data folder; a second
    // one would block on its lock and die.
    const qint64 anterior = pidDelArchivo();
    if (procesoVivo(anterior) && esServidorMariadb(anterior)) {
        QDeadlineTimer plazo(kEsperaArranqueMs);
        while (!plazo.hasExpired() && procesoVivo(anterior) && !responde())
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
        m_error = QStringLiteral("No se pudo iniciar el servidor de base de datos %1.").arg(servidor);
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
    return cargarEsquema();
}

void ServidorPrivado::detener()
{
    if (!m_iniciado)
        return;
    m_iniciado = false;
    const QString nombre = QStringLiteral("nodrel-parada");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), nombre);
        db.setHostName(QStringLiteral("localhost"));
        db.setUserName(QStringLiteral("root"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + m_socket +
                             QStringLiteral(";MYSQL_OPT_CONNECT_TIMEOUT=5"));
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("SHUTDOWN"));
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);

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

// Start-up cost of the private database server: from creating it to an open connection, the
// way the program starts, next to the bare server (mariadb-install-db and mariadbd started by
// hand with the same options), for a fresh and for an existing data folder. Medians of a few
// repetitions; --rapido runs each case once.

#include "carpetasprivadas.h"
#include "medicion.h"

#include "data/module1.h"
#include "data/servidorprivado.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using Medicion::comprobar;
using Medicion::fallar;

namespace {

constexpr int kRepeticiones = 5;
constexpr int kPlazoInstalacionMs = 120000;
constexpr int kPlazoArranqueMs = 60000;
constexpr int kPlazoParadaMs = 30000;

bool responde(const QString &socket)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un d{};
    d.sun_family = AF_UNIX;
    qstrncpy(d.sun_path, socket.toLocal8Bit().constData(), sizeof(d.sun_path));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&d), sizeof(d)) == 0;
    ::close(fd);
    return ok;
}

// A server that ended but was not yet collected by its parent (a zombie) counts as ended.
bool vivo(qint64 pid)
{
    if (pid <= 0)
        return false;
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) S ...": the state letter follows the last parenthesis.
    const QByteArray texto = estado.readAll();
    const qsizetype cierra = texto.lastIndexOf(')');
    const char letra = cierra >= 0 && cierra + 2 < texto.size() ? texto.at(cierra + 2) : 'X';
    return letra != 'Z' && letra != 'X';
}

QString ultimasLineas(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(sin registro en %1)").arg(archivo);
    const QStringList lineas = QString::fromLocal8Bit(f.readAll()).trimmed().split(u'\n');
    return lineas.mid(qMax(0, lineas.size() - 8)).join(u'\n');
}

// The program's way: ServidorPrivado plus the shared connection, from the server object's
// creation to a connection that reads the shop's tables.
double nodrel(const QString &raiz)
{
    QElapsedTimer reloj;
    reloj.start();
    double ms = 0;
    QString socket;
    {
        ServidorPrivado servidor(raiz);
        if (!servidor.iniciar())
            fallar(QStringLiteral("El servidor privado no arrancó en %1: %2")
                       .arg(raiz, servidor.ultimoError()));
        AjustesBaseDatos p;
        p.socket = servidor.socket();
        p.usuario = servidor.usuario();
        Module1::configurar(p);
        if (!Module1::conexion().Conectar())
            fallar(QStringLiteral("No se pudo conectar al servidor privado: %1")
                       .arg(Module1::conexion().ultimoError()));
        ms = reloj.nsecsElapsed() / 1e6;
        QSqlQuery q(Module1::conexion().db());
        comprobar(
            q.exec(QStringLiteral("SELECT COUNT(*) FROM ordenes")) && q.next(),
            QStringLiteral("La conexión no lee la tabla ordenes: %1").arg(q.lastError().text()));
        q.finish();
        Module1::conexion().Cerrar();
        socket = servidor.socket();
        servidor.detener();
    }
    // The next start must be a real one, not a reuse of a server still running here.
    comprobar(
        !responde(socket),
        QStringLiteral("El servidor privado de %1 sigue respondiendo tras detenerlo.").arg(raiz));
    return ms;
}

// A mariadbd started by hand; stopped on the way out if something failed before it was.
class ServidorSuelto {
public:
    ~ServidorSuelto()
    {
        if (!vivo(m_pid))
            return;
        ::kill(static_cast<pid_t>(m_pid), SIGTERM);
        QDeadlineTimer plazo(kPlazoParadaMs);
        while (vivo(m_pid) && !plazo.hasExpired())
            QThread::msleep(20);
        if (vivo(m_pid))
            ::kill(static_cast<pid_t>(m_pid), SIGKILL);
    }
    qint64 m_pid = 0;
};

// The options file the program wrote for `plantilla`, copied to `raiz` with every path moved
// there (the socket too, which may sit outside a deep folder). Returns the socket.
QString copiarOpciones(const QString &plantilla, const QString &raiz, const QString &cnf)
{
    QFile origen(plantilla + QStringLiteral("/servidor.cnf"));
    comprobar(origen.open(QIODevice::ReadOnly),
              QStringLiteral("No se pudo leer %1.").arg(origen.fileName()));
    const QString socket = raiz + QStringLiteral("/mysql.sock");
    QStringList lineas = QString::fromLocal8Bit(origen.readAll()).split(u'\n');
    for (QString &linea : lineas) {
        if (linea.startsWith(QLatin1String("socket=")))
            linea = QStringLiteral("socket=") + socket;
        linea.replace(plantilla, raiz);
        // Folders the server expects to find, as the program creates them before starting it.
        if (linea.startsWith(QLatin1String("tmpdir=")))
            comprobar(QDir().mkpath(linea.mid(7)),
                      QStringLiteral("No se pudo crear la carpeta %1.").arg(linea.mid(7)));
    }
    QFile destino(cnf);
    comprobar(destino.open(QIODevice::WriteOnly | QIODevice::Truncate),
              QStringLiteral("No se pudo escribir %1.").arg(cnf));
    destino.write(lineas.join(u'\n').toLocal8Bit());
    return socket;
}

// A data folder made as the program makes its own: root and the account's user let in by
// the socket's peer credentials.
void instalar(const QString &cnf, const QString &usuario)
{
    QProcess instalador;
    instalador.setProcessChannelMode(QProcess::MergedChannels);
    instalador.start(QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db")),
                     {QStringLiteral("--defaults-file=") + cnf,
                      QStringLiteral("--auth-root-authentication-method=socket"),
                      QStringLiteral("--auth-root-socket-user=") + usuario,
                      QStringLiteral("--skip-test-db")});
    if (!instalador.waitForFinished(kPlazoInstalacionMs)) {
        instalador.kill();
        instalador.waitForFinished(5000);
        fallar(QStringLiteral("mariadb-install-db no terminó en %1 s.\n%2")
                   .arg(kPlazoInstalacionMs / 1000)
                   .arg(QString::fromLocal8Bit(instalador.readAll())));
    }
    comprobar(instalador.exitStatus() == QProcess::NormalExit && instalador.exitCode() == 0,
              QStringLiteral("mariadb-install-db falló (código %1).\n%2")
                  .arg(instalador.exitCode())
                  .arg(QString::fromLocal8Bit(instalador.readAll())));
}

// The bare server with the options file the program wrote for `plantilla`, moved to `raiz`;
// `nuevo` creates its data folder first. Ready means a client gets in, as for the program.
double solo(const QString &plantilla, const QString &usuario, const QString &raiz, bool nuevo)
{
    comprobar(QDir().mkpath(raiz), QStringLiteral("No se pudo crear la carpeta %1.").arg(raiz));
    const QString cnf = raiz + QStringLiteral("/servidor.cnf");
    const QString socket = copiarOpciones(plantilla, raiz, cnf);
    const QString registro = raiz + QStringLiteral("/servidor.log");

    QElapsedTimer reloj;
    reloj.start();
    if (nuevo)
        instalar(cnf, usuario);
    ServidorSuelto servidor;
    QProcess p;
    p.setProgram(ServidorPrivado::programaServidor());
    p.setArguments({QStringLiteral("--defaults-file=") + cnf});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(registro, QIODevice::Append);
    comprobar(p.startDetached(&servidor.m_pid),
              QStringLiteral("No se pudo iniciar %1.").arg(p.program()));

    double ms = 0;
    const QString conexion = QStringLiteral("solo");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), conexion);
        db.setHostName(QStringLiteral("localhost"));
        db.setUserName(usuario);
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket +
                             QStringLiteral(";MYSQL_OPT_CONNECT_TIMEOUT=5"));
        Medicion::esperar(
            QStringLiteral("que mariadbd acepte una conexión en %1").arg(socket), kPlazoArranqueMs,
            [&] { return responde(socket) && db.open(); },
            [&] {
                if (!vivo(servidor.m_pid))
                    return QStringLiteral("mariadbd terminó.\n") + ultimasLineas(registro);
                // Refused for good, not just early: no use waiting for the deadline.
                const QString numero = db.lastError().nativeErrorCode();
                if (numero == QLatin1String("1045") || numero == QLatin1String("1698"))
                    return QStringLiteral("el servidor rechaza al usuario %1: %2")
                        .arg(usuario, db.lastError().text());
                return QString();
            });
        ms = reloj.nsecsElapsed() / 1e6;
        QSqlQuery q(db);
        comprobar(
            q.exec(QStringLiteral("SELECT VERSION()")) && q.next(),
            QStringLiteral("mariadbd no responde a una consulta: %1").arg(q.lastError().text()));
        comprobar(q.exec(QStringLiteral("SHUTDOWN")),
                  QStringLiteral("mariadbd no aceptó SHUTDOWN: %1").arg(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(conexion);
    Medicion::esperar(QStringLiteral("que mariadbd termine tras SHUTDOWN"), kPlazoParadaMs,
                      [&] { return !vivo(servidor.m_pid); });
    return ms;
}

struct Fila {
    double nodrel;
    double solo;
};

void imprimir(const char *nombre, const Fila &fila)
{
    std::printf("%-22s %14.1f %14.1f %8.2f\n", nombre, fila.nodrel, fila.solo,
                fila.nodrel / fila.solo);
}

void medir(int repeticiones)
{
    // A short folder keeps the servers' sockets well under the unix limit.
    QTemporaryDir carpeta(QStringLiteral("/tmp/nodrel-bench-XXXXXX"));
    comprobar(carpeta.isValid(), QStringLiteral("No se pudo crear la carpeta temporal."));
    qputenv("NODREL_SETTINGS", (carpeta.path() + QStringLiteral("/nodrel.ini")).toLocal8Bit());
    // The bare server lets in, and is reached as, the user the program uses.
    const QString usuario = ServidorPrivado(carpeta.path() + QStringLiteral("/a0")).usuario();

    std::vector<double> nuevoNodrel, existenteNodrel, nuevoSolo, existenteSolo;
    for (int r = 0; r < repeticiones; ++r) {
        const QString a = carpeta.path() + QStringLiteral("/a%1").arg(r);
        const QString b = carpeta.path() + QStringLiteral("/b%1").arg(r);
        nuevoNodrel.push_back(nodrel(a));
        existenteNodrel.push_back(nodrel(a));
        nuevoSolo.push_back(solo(a, usuario, b, true));
        existenteSolo.push_back(solo(a, usuario, b, false));
    }

    std::printf("%-22s %14s %14s %8s\n", "data folder", "nodrel (ms)", "mariadbd (ms)", "ratio");
    imprimir("fresh", {Medicion::mediana(nuevoNodrel), Medicion::mediana(nuevoSolo)});
    imprimir("existing", {Medicion::mediana(existenteNodrel), Medicion::mediana(existenteSolo)});
    std::printf("(median of %d)\n", repeticiones);
}

} // namespace

int main(int argc, char *argv[])
{
    usarCarpetasPrivadas();
    QCoreApplication app(argc, argv);
    const bool rapido = Medicion::modoRapido(argc, argv);
    return Medicion::ejecutar([&] { medir(rapido ? 1 : kRepeticiones); });
}

// Start-up cost of the private database server: from the program's start to an open
// connection, next to the bare server (mariadb-install-db and mariadbd started by hand with
// the same options), for a fresh and for an existing data folder.

#include "data/module1.h"
#include "data/servidorprivado.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool responde(const QString &socket)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un d{};
    d.sun_family = AF_UNIX;
    qstrncpy(d.sun_path, socket.toLocal8Bit().constData(), sizeof(d.sun_path));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&d), sizeof(d)) == 0;
    ::close(fd);
    return ok;
}

// Nodrel's way: ServidorPrivado plus the shared connection, measured from `desde`.
double nodrel(const QString &raiz, QElapsedTimer &desde)
{
    ServidorPrivado servidor(raiz);
    if (!servidor.iniciar()) {
        std::fprintf(stderr, "%s\n", qPrintable(servidor.ultimoError()));
        std::exit(1);
    }
    AjustesBaseDatos p;
    p.socket = servidor.socket();
    Module1::configurar(p);
    if (!Module1::conexion().Conectar())
        std::exit(1);
    const double ms = desde.nsecsElapsed() / 1e6;
    Module1::conexion().Cerrar();
    servidor.detener();
    return ms;
}

// The bare server with the options file Nodrel wrote for `plantilla`, moved to `raiz`.
double solo(const QString &plantilla, const QString &raiz, bool nuevo)
{
    QDir().mkpath(raiz);
    QFile origen(plantilla + "/servidor.cnf");
    origen.open(QIODevice::ReadOnly);
    QString opciones = QString::fromLocal8Bit(origen.readAll());
    opciones.replace(plantilla, raiz);
    const QString cnf = raiz + "/servidor.cnf";
    QFile destino(cnf);
    destino.open(QIODevice::WriteOnly);
    destino.write(opciones.toLocal8Bit());
    destino.close();
    const QString socket = raiz + "/mysql.sock";

    QElapsedTimer t;
    t.start();
    if (nuevo) {
        QProcess instalar;
        instalar.start(QStandardPaths::findExecutable("mariadb-install-db"),
                       {"--defaults-file=" + cnf, "--auth-root-authentication-method=normal",
                        "--skip-test-db"});
        instalar.waitForFinished(-1);
    }
    qint64 pid = 0;
    QProcess p;
    p.setProgram(ServidorPrivado::programaServidor());
    p.setArguments({"--defaults-file=" + cnf});
    p.setStandardErrorFile(QProcess::nullDevice());
    p.startDetached(&pid);
    // Ready means a client gets in, as for Nodrel's own connection.
    double ms = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QMYSQL", "solo");
        db.setHostName("localhost");
        db.setUserName("root");
        db.setConnectOptions("UNIX_SOCKET=" + socket);
        while (!responde(socket) || !db.open())
            QThread::usleep(500);
        ms = t.nsecsElapsed() / 1e6;
        QSqlQuery(db).exec("SHUTDOWN");
        db.close();
    }
    QSqlDatabase::removeDatabase("solo");
    while (::kill(static_cast<pid_t>(pid), 0) == 0)
        QThread::msleep(10);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer desdeInicio;
    desdeInicio.start();
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta(QStringLiteral("/tmp/nodrel-bench-XXXXXX"));
    const QString raiz = carpeta.path() + "/a";

    const double nuevoNodrel = nodrel(raiz, desdeInicio);
    QElapsedTimer otra;
    otra.start();
    const double existenteNodrel = nodrel(raiz, otra);
    const double nuevoSolo = solo(raiz, carpeta.path() + "/b", true);
    const double existenteSolo = solo(raiz, carpeta.path() + "/b", false);

    std::printf("%-22s %14s %14s %8s\n", "data folder", "nodrel (ms)", "mariadbd (ms)", "ratio");
    std::printf("%-22s %14.1f %14.1f %8.2f\n", "fresh", nuevoNodrel, nuevoSolo,
                nuevoNodrel / nuevoSolo);
    std::printf("%-22s %14.1f %14.1f %8.2f\n", "existing", existenteNodrel, existenteSolo,
                existenteNodrel / existenteSolo);
    return 0;
}

#include "ui/shell/copiaseguridad.h"

#include "data/ajustes.h"
#include "data/module1.h"
#include "data/registro.h"
#include "ui/common/mensajes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcessEnvironment>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <utility>

#include <unistd.h>

namespace {

const QString kTitulo = QStringLiteral("Ayuda Nodrel");

const QString kAviso = QStringLiteral(
    "El sistema generará a continuación una copia de respaldo de la base de datos, la misma "
    "será guardada en el disco rígido y en un disquete. En el caso de no tener un disquete solo "
    "se guardará la copia en el disco rígido de la computadora.");

// The number the shop's error boxes have always given a file that is not there.
constexpr int kErrorNoEncontrado = 53;

// How long a cancelled command gets for its own clean-up before it is killed.
constexpr int kGraciaMs = 5000;

// "12 s", "3 min 05 s".
QString duracion(qint64 ms)
{
    const qint64 segundos = ms / 1000;
    if (segundos < 60)
        return QStringLiteral("%1 s").arg(segundos);
    return QStringLiteral("%1 min %2 s")
        .arg(segundos / 60)
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

// What the command wrote on its error output is the reason; a long one is cut to its end,
// where the cause usually is.
QString motivoDe(const QByteArray &salidaError)
{
    constexpr int kLineasMaximas = 12;
    QStringList lineas = QString::fromUtf8(salidaError).trimmed().split(u'\n');
    if (lineas.size() > kLineasMaximas)
        lineas = lineas.mid(lineas.size() - kLineasMaximas);
    return lineas.join(u'\n').trimmed();
}

} // namespace

CopiaSeguridad::CopiaSeguridad(QWidget *ventana) : QObject(ventana), m_ventana(ventana)
{
    m_reloj = new QTimer(this);
    m_reloj->setInterval(1000);
    connect(m_reloj, &QTimer::timeout, this, &CopiaSeguridad::actualizarEspera);
    m_forzar = new QTimer(this);
    m_forzar->setSingleShot(true);
    m_forzar->setInterval(kGraciaMs);
    connect(m_forzar, &QTimer::timeout, this, [this] { senalarGrupo(SIGKILL); });
    // Ended by a termination signal the program quits without closing its windows; the
    // backup must not go on by itself.
    if (QCoreApplication *aplicacion = QCoreApplication::instance())
        connect(aplicacion, &QCoreApplication::aboutToQuit, this, &CopiaSeguridad::detenerYEsperar);
}

CopiaSeguridad::~CopiaSeguridad()
{
    detenerYEsperar();
}

QString CopiaSeguridad::scriptPorDefecto()
{
    // Installed next to the program, or still in the source tree it was built from.
    const QString programa = QCoreApplication::applicationDirPath();
    const QStringList candidatos = {
        programa + QStringLiteral("/backup.sh"),
        programa + QStringLiteral("/../share/nodrel/backup.sh"),
        QStringLiteral(NODREL_SOURCE_DIR) + QStringLiteral("/scripts/backup.sh"),
    };
    for (const QString &ruta : candidatos) {
        if (QFileInfo(ruta).isFile())
            return QDir::cleanPath(ruta);
    }
    return {};
}

bool CopiaSeguridad::enCurso() const
{
    return m_proceso && m_proceso->state() != QProcess::NotRunning;
}

void CopiaSeguridad::hacer()
{
    if (enCurso()) {
        Mensajes::informacion(QStringLiteral("Ya se está haciendo una copia de respaldo. Espere "
                                             "a que termine antes de empezar otra."),
                              kTitulo, Mensajes::Icono::Ninguno, m_ventana);
        return;
    }
    // The message only informs: the backup follows however the box is closed.
    Mensajes::informacion(kAviso, kTitulo, Mensajes::Icono::Pregunta, m_ventana);
    comenzar();
}

void CopiaSeguridad::esperarParaSalir()
{
    if (!enCurso() || m_saliendo)
        return;
    m_saliendo = true;
    mostrarEspera();
}

void CopiaSeguridad::cancelar()
{
    if (!enCurso() || m_cancelada)
        return;
    m_cancelada = true;
    Registro::escribir(Registro::Tipo::Copia, QStringLiteral("inicio"), 0,
                       QStringLiteral("Copia de respaldo cancelada."));
    senalarGrupo(SIGTERM);
    m_forzar->start();
    actualizarEspera();
}

void CopiaSeguridad::senalarGrupo(int senal)
{
    if (m_grupo > 0)
        ::kill(-static_cast<pid_t>(m_grupo), senal);
}

void CopiaSeguridad::detenerYEsperar()
{
    if (!enCurso())
        return;
    disconnect(m_proceso, nullptr, this, nullptr);
    senalarGrupo(SIGTERM);
    if (!m_proceso->waitForFinished(kGraciaMs)) {
        senalarGrupo(SIGKILL);
        m_proceso->waitForFinished(kGraciaMs);
    }
    // Whatever of the group outlived the command.
    senalarGrupo(SIGKILL);
    m_grupo = 0;
    cerrarEspera();
}

void CopiaSeguridad::mostrarEspera()
{
    m_espera = new QProgressDialog(m_ventana);
    m_espera->setObjectName(QStringLiteral("esperaCopia"));
    m_espera->setWindowTitle(kTitulo);
    m_espera->setWindowModality(Qt::WindowModal);
    m_espera->setRange(0, 0); // no end known: a moving bar
    m_espera->setAutoClose(false);
    m_espera->setAutoReset(false);
    m_botonCancelar = new QPushButton(QStringLiteral("Cancelar la copia"), m_espera);
    m_botonCancelar->setObjectName(QStringLiteral("cancelarCopia"));
    m_espera->setCancelButton(m_botonCancelar);
    // The dialog's own cancel would hide it at once; it stays, saying that the backup is
    // being cancelled, until the command has really ended.
    disconnect(m_espera, &QProgressDialog::canceled, m_espera, nullptr);
    connect(m_espera, &QProgressDialog::canceled, this, &CopiaSeguridad::cancelar);
    m_espera->installEventFilter(this);
    m_esperando.start();
    actualizarEspera();
    m_reloj->start();
    m_espera->show();
}

void CopiaSeguridad::actualizarEspera()
{
    if (!m_espera)
        return;
    const QString tiempo = duracion(m_esperando.elapsed());
    if (m_cancelada) {
        m_espera->setLabelText(
            QStringLiteral("Cancelando la copia de respaldo. Nodrel se cerrará enseguida.\n\n"
                           "Esperando desde hace %1.")
                .arg(tiempo));
        if (m_botonCancelar)
            m_botonCancelar->setEnabled(false);
        return;
    }
    m_espera->setLabelText(
        QStringLiteral("Se está haciendo una copia de respaldo de la base de datos. Nodrel se "
                       "cerrará cuando termine.\n\nEsperando desde hace %1.")
            .arg(tiempo));
}

void CopiaSeguridad::cerrarEspera()
{
    m_reloj->stop();
    if (!m_espera)
        return;
    m_espera->removeEventFilter(this);
    m_espera->hide();
    m_espera->deleteLater();
    m_espera = nullptr;
}

bool CopiaSeguridad::eventFilter(QObject *objeto, QEvent *evento)
{
    // Closing the waiting window, from its frame or with Escape, is its cancel button; the
    // window itself stays until the command has ended.
    if (objeto == m_espera) {
        const bool escape = evento->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape;
        if (escape || evento->type() == QEvent::Close) {
            evento->ignore();
            cancelar();
            return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}

void CopiaSeguridad::comenzar()
{
    const Ajustes ajustes = Ajustes::cargar();
    QString programa;
    QStringList argumentos;
    const QString comando = ajustes.copia.comando.trimmed();
    if (comando.isEmpty()) {
        const QString script = scriptPorDefecto();
        m_descripcionComando = QStringLiteral("scripts/backup.sh");
        if (script.isEmpty()) {
            informarFallo(kErrorNoEncontrado,
                          QStringLiteral("No se encontró el comando de copia de respaldo (%1).")
                              .arg(m_descripcionComando));
            return;
        }
        // Through bash, so that a copy that lost its execute bit still runs.
        programa = QStringLiteral("bash");
        argumentos = {script};
    } else {
        m_descripcionComando = comando;
        argumentos = QProcess::splitCommand(comando);
        programa = argumentos.takeFirst();
    }

    const AjustesBaseDatos &conexion = Module1::parametros();
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char *nombre : {"NODREL_DB_SOCKET", "NODREL_DB_HOST", "NODREL_DB_PORT",
                               "NODREL_BACKUP_DIR2", "MYSQL_PWD"})
        entorno.remove(QString::fromLatin1(nombre));
    if (!conexion.socket.isEmpty()) {
        entorno.insert(QStringLiteral("NODREL_DB_SOCKET"), conexion.socket);
    } else {
        entorno.insert(QStringLiteral("NODREL_DB_HOST"), conexion.host);
        entorno.insert(QStringLiteral("NODREL_DB_PORT"), QString::number(conexion.puerto));
    }
    entorno.insert(QStringLiteral("NODREL_DB_USER"), conexion.usuario);
    entorno.insert(QStringLiteral("NODREL_DB_NAME"), conexion.base);
    if (!conexion.clave.isEmpty())
        entorno.insert(QStringLiteral("MYSQL_PWD"), conexion.clave);
    entorno.insert(QStringLiteral("NODREL_BACKUP_DIR"), ajustes.copia.carpeta);
    if (!ajustes.copia.carpetaSecundaria.trimmed().isEmpty())
        entorno.insert(QStringLiteral("NODREL_BACKUP_DIR2"), ajustes.copia.carpetaSecundaria);

    // A new process each time: the previous one's output and state go with it.
    if (m_proceso)
        m_proceso->deleteLater();
    m_proceso = new QProcess(this);
    m_proceso->setProcessEnvironment(entorno);
    m_proceso->setStandardInputFile(QProcess::nullDevice());
    // A group of its own: a signal to the group reaches the dump under the script at once
    // (bash runs its traps only once the pipeline it waits for has ended).
    m_proceso->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(m_proceso, &QProcess::finished, this, &CopiaSeguridad::alTerminar);
    connect(m_proceso, &QProcess::errorOccurred, this, &CopiaSeguridad::alFallarInicio);
    m_cancelada = false;
    // Only the program's name: a command of the shop's own may carry a password.
    Registro::escribir(Registro::Tipo::Copia, QStringLiteral("inicio"), 0,
                       QStringLiteral("Copia de respaldo iniciada con %1.")
                           .arg(comando.isEmpty() ? m_descripcionComando
                                                 : QFileInfo(programa).fileName()));
    m_proceso->start(programa, argumentos);
    m_grupo = m_proceso->processId();
    // Also from here, so that the group exists even before the child has got to it.
    if (m_grupo > 0)
        ::setpgid(static_cast<pid_t>(m_grupo), static_cast<pid_t>(m_grupo));
}

void CopiaSeguridad::alFallarInicio(QProcess::ProcessError error)
{
    // Only a command that never ran is handled here; the end of one that ran comes through
    // alTerminar.
    if (error != QProcess::FailedToStart)
        return;
    informarFallo(kErrorNoEncontrado,
                  QStringLiteral("No se encontró el comando de copia de respaldo «%1», o no se "
                                 "pudo ejecutar.\n%2")
                      .arg(m_descripcionComando, m_proceso->errorString()));
}

void CopiaSeguridad::alTerminar(int codigo, QProcess::ExitStatus estado)
{
    m_forzar->stop();
    const bool cancelada = std::exchange(m_cancelada, false);
    if (cancelada)
        senalarGrupo(SIGKILL); // whatever of the group outlived the command
    m_grupo = 0;
    cerrarEspera();
    const bool saliendo = std::exchange(m_saliendo, false);
    if (cancelada) {
        emit terminada(false);
        return;
    }
    const QString motivo = motivoDe(m_proceso->readAllStandardError());
    if (estado == QProcess::NormalExit && codigo == 0) {
        Registro::escribir(Registro::Tipo::Copia, QStringLiteral("inicio"), 0,
                           QStringLiteral("Copia de respaldo terminada."));
        // Closing the program, the person waits only for the end: no box to dismiss.
        if (!saliendo)
            Mensajes::informacion(QStringLiteral("Copia de respaldo terminada"), kTitulo,
                                  Mensajes::Icono::Pregunta, m_ventana);
        emit terminada(true);
        return;
    }
    QString texto = estado == QProcess::CrashExit
                        ? QStringLiteral("La copia de respaldo se interrumpió antes de terminar.")
                        : QStringLiteral("La copia de respaldo no se completó: el comando «%1» "
                                         "terminó con el código %2.")
                              .arg(m_descripcionComando)
                              .arg(codigo);
    if (!motivo.isEmpty())
        texto += QStringLiteral("\n\n") + motivo;
    informarFallo(codigo, texto);
}

void CopiaSeguridad::informarFallo(int numero, const QString &motivo)
{
    m_grupo = 0;
    cerrarEspera();
    m_saliendo = false;
    Mensajes::error(numero, motivo, m_ventana);
    emit terminada(false);
}

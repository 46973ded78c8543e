#include "ui/shell/copiaseguridad.h"

#include "data/ajustes.h"
#include "data/module1.h"
#include "data/registro.h"
#include "data/rutas.h"
#include "ui/common/mensajes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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

// How often the size written is looked at: nothing goes half a second without a sign.
constexpr int kAvanceMs = 500;

// The name backup.sh gives the dump while it is being written (mktemp's X become letters).
const QString kArchivoEnCurso = QStringLiteral(".copia-en-curso-*");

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
    m_medidor = new QTimer(this);
    m_medidor->setInterval(kAvanceMs);
    connect(m_medidor, &QTimer::timeout, this, &CopiaSeguridad::medirAvance);
    // Ended by a termination signal the program quits without closing its windows; the
    // backup must not go on by itself.
    if (QCoreApplication *aplicacion = QCoreApplication::instance())
        connect(aplicacion, &QCoreApplication::aboutToQuit, this, &CopiaSeguridad::detenerYEsperar);
}

CopiaSeguridad::~CopiaSeguridad()
{
    detenerYEsperar();
}

QString CopiaSeguridad::duracionLegible(qint64 ms)
{
    const qint64 segundos = ms / 1000;
    if (segundos < 60)
        return QStringLiteral("%1 s").arg(segundos);
    return QStringLiteral("%1 min %2 s")
        .arg(segundos / 60)
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

QString CopiaSeguridad::tamanoLegible(qint64 bytes)
{
    const QLocale espanol(QLocale::Spanish, QLocale::Spain);
    constexpr double kKB = 1024.0;
    if (bytes < kKB * kKB)
        return QStringLiteral("%1 KB").arg(qRound64(bytes / kKB));
    if (bytes < kKB * kKB * kKB)
        return QStringLiteral("%1 MB").arg(espanol.toString(bytes / (kKB * kKB), 'f', 1));
    return QStringLiteral("%1 GB").arg(espanol.toString(bytes / (kKB * kKB * kKB), 'f', 2));
}

QString CopiaSeguridad::scriptPorDefecto()
{
    return Rutas::script(QStringLiteral("backup.sh"));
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
    m_sinAvisos = false;
    comenzar();
}

void CopiaSeguridad::hacerSinAvisos()
{
    if (enCurso())
        return;
    m_sinAvisos = true;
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
    ocultarIndicador();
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
    const QString tiempo = duracionLegible(m_esperando.elapsed());
    if (m_cancelada) {
        m_espera->setLabelText(
            QStringLiteral("Cancelando la copia de respaldo. Nodrel se cerrará enseguida.\n\n"
                           "Esperando desde hace %1.")
                .arg(tiempo));
        if (m_botonCancelar)
            m_botonCancelar->setEnabled(false);
        return;
    }
    QString texto =
        QStringLiteral("Se está haciendo una copia de respaldo de la base de datos. Nodrel se "
                       "cerrará cuando termine.\n\nEsperando desde hace %1.")
            .arg(tiempo);
    if (m_escrito > 0)
        texto += QStringLiteral("\nEscrito hasta ahora: %1.").arg(tamanoLegible(m_escrito));
    m_espera->setLabelText(texto);
}

void CopiaSeguridad::medirAvance()
{
    // Only files begun by this backup: one left by a backup that was killed outright keeps
    // its old time and is not counted.
    const QDateTime desde = m_comienzo.addSecs(-2);
    qint64 total = 0;
    for (const QString &carpeta : std::as_const(m_carpetasCopia)) {
        const QFileInfoList archivos =
            QDir(carpeta).entryInfoList({kArchivoEnCurso}, QDir::Files | QDir::Hidden);
        for (const QFileInfo &archivo : archivos) {
            if (archivo.lastModified() >= desde)
                total += archivo.size();
        }
    }
    // The dump is renamed when complete and the copy on the second disk begins from nothing:
    // what was written never goes down on screen.
    m_escrito = std::max(m_escrito, total);
    if (m_textoIndicador) {
        const QString tiempo = duracionLegible(m_duracion.elapsed());
        m_textoIndicador->setText(
            m_escrito > 0 ? QStringLiteral("Copia de respaldo en curso: %1 escritos · %2")
                                .arg(tamanoLegible(m_escrito), tiempo)
                          : QStringLiteral("Copia de respaldo en curso · %1").arg(tiempo));
    }
    emit avance(m_escrito);
}

void CopiaSeguridad::mostrarIndicador()
{
    if (!m_ventana)
        return;
    if (!m_indicador) {
        m_indicador = new QFrame(m_ventana);
        m_indicador->setObjectName(QStringLiteral("avanceCopia"));
        m_indicador->setFrameShape(QFrame::StyledPanel);
        m_indicador->setAutoFillBackground(true);
        auto *barra = new QProgressBar(m_indicador);
        barra->setObjectName(QStringLiteral("barraCopia"));
        barra->setRange(0, 0); // no end known: a moving bar
        barra->setTextVisible(false);
        barra->setFixedWidth(120);
        m_textoIndicador = new QLabel(m_indicador);
        m_textoIndicador->setObjectName(QStringLiteral("textoCopia"));
        auto *capas = new QHBoxLayout(m_indicador);
        capas->setContentsMargins(8, 4, 8, 4);
        capas->addWidget(barra);
        capas->addWidget(m_textoIndicador, 1);
    }
    // Along the bottom of the window, clear of the menu's buttons ("SALIR" is at the right).
    const int ancho = std::min(560, m_ventana->width() - 48);
    m_indicador->setGeometry(24, m_ventana->height() - 52, ancho, 34);
    m_indicador->show();
    m_indicador->raise();
}

void CopiaSeguridad::ocultarIndicador()
{
    m_medidor->stop();
    if (m_indicador)
        m_indicador->hide();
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
    m_salida.clear();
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
    m_carpetasCopia = {ajustes.copia.carpeta.trimmed().isEmpty()
                           ? Ajustes::carpetaDatos() + QStringLiteral("/copias")
                           : ajustes.copia.carpeta};
    if (!ajustes.copia.carpetaSecundaria.trimmed().isEmpty())
        m_carpetasCopia << ajustes.copia.carpetaSecundaria;
    m_comienzo = QDateTime::currentDateTime();
    m_duracion.start();
    m_escrito = 0;
    // A backup another window asked for shows in that window; the menu's own shows here.
    if (!m_sinAvisos)
        mostrarIndicador();
    medirAvance();
    m_medidor->start();
    // Only the program's name: a command of the shop's own may carry a password.
    Registro::escribir(
        Registro::Tipo::Copia, QStringLiteral("inicio"), 0,
        QStringLiteral("Copia de respaldo iniciada con %1.")
            .arg(comando.isEmpty() ? m_descripcionComando : QFileInfo(programa).fileName()));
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
    ocultarIndicador();
    cerrarEspera();
    const bool saliendo = std::exchange(m_saliendo, false);
    if (cancelada) {
        emit terminada(false);
        return;
    }
    const QString motivo = motivoDe(m_proceso->readAllStandardError());
    m_salida = QString::fromUtf8(m_proceso->readAllStandardOutput()).trimmed();
    if (estado == QProcess::NormalExit && codigo == 0) {
        Registro::escribir(Registro::Tipo::Copia, QStringLiteral("inicio"), 0,
                           QStringLiteral("Copia de respaldo terminada."));
        // Closing the program, the person waits only for the end: no box to dismiss.
        if (!saliendo && !m_sinAvisos)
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
    ocultarIndicador();
    cerrarEspera();
    m_saliendo = false;
    Mensajes::error(numero, motivo, m_ventana);
    emit terminada(false);
}

#include "ui/shell/copiaseguridad.h"

#include "data/ajustes.h"
#include "data/module1.h"
#include "ui/common/mensajes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QWidget>

namespace {

const QString kTitulo = QStringLiteral("Ayuda Nodrel");

const QString kAviso = QStringLiteral(
    "El sistema generará a continuación una copia de respaldo de la base de datos, la misma "
    "será guardada en el disco rígido y en un disquete. En el caso de no tener un disquete solo "
    "se guardará la copia en el disco rígido de la computadora.");

// The number the shop's error boxes have always given a file that is not there.
constexpr int kErrorNoEncontrado = 53;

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

CopiaSeguridad::CopiaSeguridad(QWidget *ventana) : QObject(ventana), m_ventana(ventana) {}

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

void CopiaSeguridad::esperarAlSalir()
{
    if (!enCurso())
        return;
    disconnect(m_proceso, nullptr, this, nullptr);
    constexpr int kEsperaMaximaMs = 10 * 60 * 1000;
    m_proceso->waitForFinished(kEsperaMaximaMs);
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
    connect(m_proceso, &QProcess::finished, this, &CopiaSeguridad::alTerminar);
    connect(m_proceso, &QProcess::errorOccurred, this, &CopiaSeguridad::alFallarInicio);
    m_proceso->start(programa, argumentos);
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
    const QString motivo = motivoDe(m_proceso->readAllStandardError());
    if (estado == QProcess::NormalExit && codigo == 0) {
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
    Mensajes::error(numero, motivo, m_ventana);
    emit terminada(false);
}

#include "ui/shell/arranque.h"

#include "data/module1.h"
#include "data/senalesterminacion.h"
#include "recursos.h"
#include "ui/common/mensajes.h"
#include "ui/common/traducciones.h"
#include "ui/shell/etiquetascampos.h"
#include "ui/shell/inicio.h"
#include "ui/shell/splash.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace {

// A server whose data folder exists starts in a fraction of a second: the picture says so only
// when it takes longer than this.
constexpr int kAvisoArranqueMs = 300;

} // namespace

Arranque::Arranque() = default;

Arranque::~Arranque()
{
    terminar();
}

bool Arranque::iniciar()
{
    inicializarRecursos();
    instalarTraduccionesDeQt();
    m_instancia = std::make_unique<InstanciaUnica>(Ajustes::carpetaDatos());
    if (!m_instancia->tomar()) {
        Mensajes::informacion(QStringLiteral("Nodrel ya está abierto en esta cuenta."));
        return false;
    }
    m_ajustes = Ajustes::cargar();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [this] { terminar(); });
    auto *senales = new SenalesTerminacion(qApp);
    // Asked from outside (the session ends, the computer shuts down): nobody is there to
    // wait for a backup, so the menu cancels it and ends the program in order.
    QObject::connect(senales, &SenalesTerminacion::terminacionPedida, qApp, [this] {
        if (m_menu)
            m_menu->terminarPorSenal();
        else
            QCoreApplication::quit();
    });

    // The program ends through the menu ("SALIR" or its frame), the start-up picture's frame,
    // a failed connection or a termination signal; never by itself because no window is left,
    // which would also turn the exit code of a failed start into 0.
    QApplication::setQuitOnLastWindowClosed(false);
    auto *splash = new Splash;
    m_splash = splash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(splash, &Splash::continuar, qApp, [this] { abrirMenu(); });
    QObject::connect(splash, &Splash::cancelado, qApp, &QCoreApplication::quit);

    if (m_ajustes.baseDatos.modo != AjustesBaseDatos::Modo::Privado) {
        splash->show();
        baseLista(m_ajustes.baseDatos);
        return true;
    }

    m_servidor =
        std::make_unique<ServidorPrivado>(Ajustes::carpetaDatos() + QStringLiteral("/servidor"));
    // The first start creates the database: a second or more, said at once. Later starts
    // only start the server, said if it is slow.
    if (!QFileInfo::exists(m_servidor->carpetaDatos() + QStringLiteral("/mysql")))
        splash->esperarBase(QStringLiteral("Preparando la base de datos…"));
    else
        splash->esperarBase(QString());
    QTimer::singleShot(kAvisoArranqueMs, splash, [this] {
        if (m_splash && m_hilo && !m_servidorListo && m_splash->aviso().isEmpty())
            m_splash->esperarBase(QStringLiteral("Iniciando la base de datos…"));
    });
    splash->show();

    ServidorPrivado *servidor = m_servidor.get();
    m_hilo = QThread::create([this, servidor] { m_servidorListo = servidor->iniciar(); });
    m_hilo->setObjectName(QStringLiteral("servidor"));
    // Delivered in the windows' thread; dropped with the thread object if the program ends first.
    QObject::connect(m_hilo, &QThread::finished, m_hilo, [this] { servidorPreparado(); });
    m_hilo->start();
    return true;
}

void Arranque::servidorPreparado()
{
    if (!m_hilo)
        return;
    m_hilo->wait();
    m_hilo->deleteLater();
    m_hilo = nullptr;
    if (!m_servidorListo) {
        Mensajes::informacion(QStringLiteral("No se pudo iniciar la base de datos de Nodrel.\n\n") +
                                  m_servidor->ultimoError(),
                              Mensajes::kTituloPrograma, Mensajes::Icono::Ninguno, m_splash);
        QCoreApplication::exit(1);
        return;
    }
    AjustesBaseDatos parametros = m_ajustes.baseDatos;
    parametros.socket = m_servidor->socket();
    // The server lets in only this account's own user, by the socket: no password.
    parametros.usuario = m_servidor->usuario();
    parametros.clave.clear();
    parametros.base = QStringLiteral("nodrex");
    baseLista(parametros);
}

void Arranque::baseLista(const AjustesBaseDatos &parametros)
{
    Module1::configurar(parametros, m_servidor.get());
    Mensajes::atenderBaseDatos();
    registrarEtiquetasDeCampos();
    // A click or key given while the database was being prepared opens the menu now.
    if (m_splash)
        m_splash->baseLista();
}

void Arranque::abrirMenu()
{
    auto *menu = new Inicio;
    m_menu = menu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!menu->cargar()) {
        delete menu;
        QCoreApplication::exit(1);
        return;
    }
    menu->show();
}

void Arranque::terminar()
{
    // A start still under way ends by itself (every wait in it has a deadline); the server it
    // started is then stopped below.
    if (m_hilo) {
        m_hilo->wait();
        delete m_hilo;
        m_hilo = nullptr;
    }
    Module1::conexion().Cerrar();
    if (m_servidor)
        m_servidor->detener();
}

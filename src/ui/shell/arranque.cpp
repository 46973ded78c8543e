#include "ui/shell/arranque.h"

#include "data/module1.h"
#include "data/senalesterminacion.h"
#include "recursos.h"
#include "ui/common/mensajes.h"
#include "ui/shell/inicio.h"
#include "ui/shell/splash.h"

#include <QApplication>

Arranque::Arranque() = default;

Arranque::~Arranque()
{
    terminar();
}

bool Arranque::iniciar()
{
    inicializarRecursos();
    m_instancia = std::make_unique<InstanciaUnica>(Ajustes::carpetaDatos());
    if (!m_instancia->tomar()) {
        Mensajes::informacion(QStringLiteral("Nodrel ya está abierto en esta cuenta."));
        return false;
    }
    m_ajustes = Ajustes::cargar();
    AjustesBaseDatos parametros = m_ajustes.baseDatos;
    if (parametros.modo == AjustesBaseDatos::Modo::Privado) {
        m_servidor = std::make_unique<ServidorPrivado>(Ajustes::carpetaDatos() +
                                                       QStringLiteral("/servidor"));
        if (!m_servidor->iniciar()) {
            Mensajes::informacion(
                QStringLiteral("No se pudo iniciar la base de datos de Nodrel.\n\n") +
                m_servidor->ultimoError());
            return false;
        }
        parametros.socket = m_servidor->socket();
        // The server lets in only this account's own user, by the socket: no password.
        parametros.usuario = m_servidor->usuario();
        parametros.clave.clear();
        parametros.base = QStringLiteral("nodrex");
    }
    Module1::configurar(parametros, m_servidor.get());
    Mensajes::atenderBaseDatos();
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
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(splash, &Splash::continuar, qApp, [this] { abrirMenu(); });
    QObject::connect(splash, &Splash::cancelado, qApp, &QCoreApplication::quit);
    splash->show();
    return true;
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
    Module1::conexion().Cerrar();
    if (m_servidor)
        m_servidor->detener();
}

#pragma once

#include "data/ajustes.h"
#include "data/instanciaunica.h"
#include "data/servidorprivado.h"

#include <QPointer>

#include <atomic>
#include <memory>

class Inicio;
class QThread;
class Splash;

// The program's start and end: one instance per account, the settings, the start-up picture,
// the private database server when no shared server is configured, and then the main menu.
//
// The private server is made ready in a thread of its own while the start-up picture is on
// screen: its first start creates the database, which takes a while, and the picture says so
// and keeps painting meanwhile. The server's chores open connections of their own in that
// thread; the program's shared connection is opened later, by the menu, in the windows'
// thread.
class Arranque {
public:
    Arranque();
    ~Arranque();

    // Shows the start-up picture and begins preparing the database. False after telling the
    // person why the program cannot start (another Nodrel of the account is open); a
    // database that cannot be started is told later, and ends the event loop with exit code 1.
    bool iniciar();

    // Stops the private server (when this program started it), after waiting for its start
    // to end if it is still under way.
    void terminar();

private:
    // The private server's start ended, in its thread; here in the windows' thread.
    void servidorPreparado();
    // The database is reachable: the menu may open.
    void baseLista(const AjustesBaseDatos &parametros);
    // The start-up picture asked for the menu: load it (which opens the connection) and show
    // it, or end the program with exit code 1 when the connection fails.
    void abrirMenu();

    Ajustes m_ajustes;
    std::unique_ptr<InstanciaUnica> m_instancia;
    std::unique_ptr<ServidorPrivado> m_servidor;
    QThread *m_hilo = nullptr;
    std::atomic_bool m_servidorListo = false;
    QPointer<Splash> m_splash;
    QPointer<Inicio> m_menu;
};

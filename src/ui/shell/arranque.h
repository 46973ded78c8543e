#pragma once

#include "data/ajustes.h"
#include "data/instanciaunica.h"
#include "data/servidorprivado.h"

#include <QPointer>

#include <memory>

class Inicio;

// The program's start and end: one instance per account, the settings, the private database
// server when no shared server is configured, the start-up picture and then the main menu.
class Arranque {
public:
    Arranque();
    ~Arranque();

    // False after telling the person why the program cannot start.
    bool iniciar();

    // Stops the private server (when this program started it).
    void terminar();

private:
    // The start-up picture asked for the menu: load it (which opens the connection) and show
    // it, or end the program with exit code 1 when the connection fails.
    void abrirMenu();

    Ajustes m_ajustes;
    std::unique_ptr<InstanciaUnica> m_instancia;
    std::unique_ptr<ServidorPrivado> m_servidor;
    QPointer<Inicio> m_menu;
};

#pragma once

#include "data/ajustes.h"
#include "data/instanciaunica.h"
#include "data/servidorprivado.h"

#include <memory>

// The program's start and end: one instance per account, the settings, the private database
// server when no shared server is configured, and the first window.
class Arranque {
public:
    Arranque();
    ~Arranque();

    // False after telling the person why the program cannot start.
    bool iniciar();

    // Stops the private server (when this program started it).
    void terminar();

private:
    Ajustes m_ajustes;
    std::unique_ptr<InstanciaUnica> m_instancia;
    std::unique_ptr<ServidorPrivado> m_servidor;
};

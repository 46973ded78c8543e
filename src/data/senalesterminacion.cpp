/*
 * Turns termination signals into a Qt signal through a socket pair: the handler writes one byte to
 * one end, and a notifier on the other end wakes the event loop, which reads it and emits
 * terminacionPedida().
 */
#include "data/senalesterminacion.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_tuberia[2] = {-1, -1};

void alRecibirSenal(int)
{
    // Only async-signal-safe work here: the event loop does the rest.
    const char uno = 1;
    [[maybe_unused]] const auto escrito = ::write(g_tuberia[0], &uno, 1);
}

} // namespace

SenalesTerminacion::SenalesTerminacion(QObject *padre) : QObject(padre)
{
    // When the pair cannot be made, no handler is installed and the signals keep their previous
    // behaviour.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_tuberia) != 0)
        return;
    m_aviso = new QSocketNotifier(g_tuberia[1], QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, &SenalesTerminacion::leerSenal);

    struct sigaction accion = {};
    accion.sa_handler = alRecibirSenal;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (int senal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(senal, &accion, nullptr);
}

SenalesTerminacion::~SenalesTerminacion()
{
    // Restores default handling, so a later signal no longer writes to the pair.
    for (int senal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(senal, SIG_DFL);
}

void SenalesTerminacion::leerSenal()
{
    char dato = 0;
    [[maybe_unused]] const auto leido = ::read(g_tuberia[1], &dato, 1);
    emit terminacionPedida();
}

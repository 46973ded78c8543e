#pragma once

#include "data/ajustes.h"
#include "data/class1.h"
#include "data/errorbasedatos.h"

#include <QString>

#include <functional>

class ServidorPrivado;

// The program-wide connection and the key of the record picked in a list.
namespace Module1 {

// The shared connection, created on first use.
Class1 &conexion();

// Key (id) of the record a screen has picked from a list; empty means none.
inline QString idactual;

// Name of the person who logged in last, for the records that say who did what; empty when
// nobody has since the start or the last "Cancelar".
inline QString usuario;

// Where Conectar() connects. Set once at start-up (from the settings and the private server).
// With the program's own server, a server found dead before an action is started again.
void configurar(const AjustesBaseDatos &parametros, ServidorPrivado *servidor = nullptr);
const AjustesBaseDatos &parametros();
ServidorPrivado *servidor();

// How the data layer tells the person what went wrong, without knowing about windows: the
// screens install one function for errors and one for notices, once, at start-up. With none
// installed, both go to the program's warnings.
struct Informador {
    std::function<void(const ErrorBaseDatos &)> error;
    std::function<void(const QString &)> aviso;
};
void instalarInformador(Informador informador);
void informar(const ErrorBaseDatos &error);
void avisar(const QString &aviso);

// Opens the shared connection. On failure reports the error and returns false; the caller
// ends the program.
bool abrir_conexion();

} // namespace Module1

#pragma once

#include "data/ajustes.h"
#include "data/class1.h"

#include <QString>

// The program-wide connection and the key of the record picked in a list.
namespace Module1 {

// The shared connection, created on first use.
Class1 &conexion();

// Key (id) of the record a screen has picked from a list; empty means none.
inline QString idactual;

// Where Conectar() connects. Set once at start-up (from the settings and the private server).
void configurar(const AjustesBaseDatos &parametros);
const AjustesBaseDatos &parametros();

// Opens the shared connection. On failure shows the error and returns false; the caller
// ends the program.
bool abrir_conexion();

} // namespace Module1

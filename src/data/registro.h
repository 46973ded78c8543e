#pragma once

#include <QString>

// The log for support: one line per event worth knowing after the fact (an error shown to the
// person, the private server started or stopped, a backup, an upgrade), with its time, the
// screen and the error number. It lives in the program's data folder as nodrel.log; when it
// grows past a megabyte it becomes nodrel.log.1 (the one before is dropped).
//
// Nothing secret is ever written: no password, no password hash, nothing typed in a password
// box. Texts from the server may quote a value, so every text passes through ocultarSecretos().
namespace Registro {

enum class Tipo { Error, Servidor, Copia, Actualizacion, Aviso };

// pantalla: the form name of the screen where it happened; empty when none.
void escribir(Tipo tipo, const QString &pantalla, int numero, const QString &texto);

// Where the log is written: the file under the program's data folder, or another one (tests).
QString archivo();
void usarArchivo(const QString &ruta);

// The text with anything that looks like a password hash or a connection password replaced by
// "***".
QString ocultarSecretos(QString texto);

} // namespace Registro

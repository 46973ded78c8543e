#pragma once

#include "data/errorbasedatos.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// The one way the program talks to the person through message boxes. Tests install a
// responder that answers the boxes and records what was shown.
namespace Mensajes {

inline const QString kTituloPrograma = QStringLiteral("Nodrel");

enum class Icono { Ninguno, Pregunta };

enum class Tipo { Informacion, Confirmacion, Error };

struct Mostrado {
    Tipo tipo;
    QString titulo;
    QString texto;
    Icono icono;
    QString detalles; // behind "Mostrar detalles"; empty when the box has none
};

// Information box with only an OK button.
void informacion(const QString &texto, const QString &titulo = kTituloPrograma,
                 Icono icono = Icono::Ninguno, QWidget *padre = nullptr);

// Yes/No box without icon; true when the answer is Yes.
bool confirmacion(const QString &texto, const QString &titulo, QWidget *padre = nullptr);

// Run-time error: the error number and the description (from the server, the printer, ...).
void error(int numero, const QString &descripcion, QWidget *padre = nullptr);

// A database error: the one way every screen shows what the server or the connection said. The
// text is in the shop's words (textoError()); the server's number and text are behind "Mostrar
// detalles". The error also goes to the log, with the screen where it happened.
void errorBaseDatos(const ErrorBaseDatos &error, QWidget *padre = nullptr);

// Makes the data layer's errors and notices reach the person through these boxes. Called once
// at start-up (and by the tests' fixture).
void atenderBaseDatos();

// For tests: every box goes to the responder instead of the screen. The responder's result
// is the answer to a confirmation (ignored for the other kinds). An empty function restores
// the real boxes.
using Responder = std::function<bool(const Mostrado &)>;
void instalarRespondedor(Responder respondedor);

} // namespace Mensajes

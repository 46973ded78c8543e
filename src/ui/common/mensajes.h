#pragma once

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
};

// Information box with only an OK button.
void informacion(const QString &texto, const QString &titulo = kTituloPrograma,
                 Icono icono = Icono::Ninguno, QWidget *padre = nullptr);

// Yes/No box without icon; true when the answer is Yes.
bool confirmacion(const QString &texto, const QString &titulo, QWidget *padre = nullptr);

// Run-time error: the error number and the description (from the server, the printer, ...).
void error(int numero, const QString &descripcion, QWidget *padre = nullptr);

// For tests: every box goes to the responder instead of the screen. The responder's result
// is the answer to a confirmation (ignored for the other kinds). An empty function restores
// the real boxes.
using Responder = std::function<bool(const Mostrado &)>;
void instalarRespondedor(Responder respondedor);

} // namespace Mensajes

/*
 * Every message box of the program passes through these functions. Each one first checks for an
 * installed responder; if there is one, it hands it a Mostrado record and returns without showing
 * anything. Otherwise it builds a modal QMessageBox owned by the given widget or the active
 * window, and runs it under the ordinary arrow cursor. Errors are also written to the log with the
 * form name of the screen involved, and database errors are reworded by textoError() first.
 * atenderBaseDatos() routes the data layer's error and notice callbacks into these same paths.
 */
#include "ui/common/mensajes.h"

#include "data/module1.h"
#include "data/registro.h"
#include "ui/common/textoerror.h"

#include <QApplication>
#include <QMessageBox>
#include <QTranslator>

namespace Mensajes {
namespace {

// One responder for the whole program, kept in a function-local static. An empty std::function
// means real boxes are shown.
Responder &respondedor()
{
    static Responder instancia;
    return instancia;
}

QWidget *padrePorDefecto(QWidget *padre)
{
    // With no owner given, the box goes over whatever window is active; this is still null when no
    // window is active.
    return padre ? padre : QApplication::activeWindow();
}

// The form name of the screen the person was using: the box's owner, or the active window.
QString pantallaDe(QWidget *padre)
{
    const QWidget *ventana = padrePorDefecto(padre);
    // window() climbs to the top-level widget, so a box owned by a child control still logs the
    // screen's form name. The name is empty when there is no window at all.
    return ventana ? ventana->window()->objectName() : QString();
}

// The message box's own button for the details speaks Spanish like the rest of the program.
class TextosDeCajas : public QTranslator {
public:
    using QTranslator::QTranslator;

    // Without a loaded catalogue the base class would count as empty; this override keeps the
    // translator reported as having content.
    bool isEmpty() const override { return false; }

    QString translate(const char *contexto, const char *texto, const char *, int) const override
    {
        // Only the two detail-button captions of QMessageBox are replaced. The empty string
        // returned for everything else leaves those texts to other translators or to the source
        // text.
        if (qstrcmp(contexto, "QMessageBox") != 0)
            return {};
        if (qstrcmp(texto, "Show Details...") == 0)
            return QStringLiteral("Mostrar detalles");
        if (qstrcmp(texto, "Hide Details...") == 0)
            return QStringLiteral("Ocultar detalles");
        return {};
    }
};

// A box shown during a long action (under the busy cursor) gets the ordinary arrow while it waits
// for the person, and the busy cursor comes back after it.
class CursorNormal {
public:
    // The cursor is swapped only when an override cursor is already active. With none, nothing is
    // pushed, so the destructor must not pop either.
    CursorNormal() : m_cambiado(QApplication::overrideCursor() != nullptr)
    {
        if (m_cambiado)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~CursorNormal()
    {
        // The push and the pop pair up on Qt's override-cursor stack, so the busy cursor
        // underneath returns once exec() ends.
        if (m_cambiado)
            QApplication::restoreOverrideCursor();
    }
    CursorNormal(const CursorNormal &) = delete;
    CursorNormal &operator=(const CursorNormal &) = delete;

private:
    bool m_cambiado;
};

void instalarTextosDeCajas()
{
    static bool instalados = false;
    // Installs at most once per process, and only once an application object exists to own the
    // translator. A call made before then installs nothing and leaves the next call free to try.
    if (instalados || !QCoreApplication::instance())
        return;
    instalados = true;
    QCoreApplication::installTranslator(new TextosDeCajas(QCoreApplication::instance()));
}

void mostrarError(const QString &texto, const QString &detalles, QWidget *padre)
{
    if (respondedor()) {
        // Under a responder the error carries the program title and its details; the caller's
        // parent plays no part.
        respondedor()({Tipo::Error, kTituloPrograma, texto, Icono::Ninguno, detalles});
        return;
    }
    instalarTextosDeCajas();
    QMessageBox caja(QMessageBox::Critical, kTituloPrograma, texto, QMessageBox::Ok,
                     padrePorDefecto(padre));
    // Without details, no "Mostrar detalles" button is added.
    if (!detalles.isEmpty())
        caja.setDetailedText(detalles);
    // Declared after the box is built and before exec(), so the arrow lasts only while the person
    // answers.
    const CursorNormal cursor;
    caja.exec();
}

} // namespace

void instalarRespondedor(Responder nuevo)
{
    // Every entry point tests the responder for emptiness, so an empty function switches back to
    // real boxes.
    respondedor() = std::move(nuevo);
}

void informacion(const QString &texto, const QString &titulo, Icono icono, QWidget *padre)
{
    if (respondedor()) {
        respondedor()({Tipo::Informacion, titulo, texto, icono, {}});
        return;
    }
    // Icono::Pregunta shows Qt's question icon; Ninguno shows none.
    QMessageBox caja(icono == Icono::Pregunta ? QMessageBox::Question : QMessageBox::NoIcon,
                     titulo, texto, QMessageBox::Ok, padrePorDefecto(padre));
    const CursorNormal cursor;
    caja.exec();
}

bool confirmacion(const QString &texto, const QString &titulo, QWidget *padre)
{
    if (respondedor())
        return respondedor()({Tipo::Confirmacion, titulo, texto, Icono::Ninguno, {}});
    QMessageBox caja(QMessageBox::NoIcon, titulo, texto, QMessageBox::Yes | QMessageBox::No,
                     padrePorDefecto(padre));
    const CursorNormal cursor;
    // Anything other than the Yes button, such as closing the box, counts as No.
    return caja.exec() == QMessageBox::Yes;
}

void error(int numero, const QString &descripcion, QWidget *padre)
{
    // The error is logged before it is shown, so the entry exists while the box waits. For
    // example, 42 with "sin papel" shows "Error 42", a blank line and "sin papel", with no
    // details.
    Registro::escribir(Registro::Tipo::Error, pantallaDe(padre), numero, descripcion);
    mostrarError(QStringLiteral("Error %1\n\n%2").arg(numero).arg(descripcion), {}, padre);
}

void errorBaseDatos(const ErrorBaseDatos &e, QWidget *padre)
{
    // Computed once and used both for the log and to choose which screen's labels name a column.
    const QString pantalla = pantallaDe(padre);
    Registro::escribir(Registro::Tipo::Error, pantalla, e.numero, e.texto);
    const TextoError t = textoError(e, pantalla);
    mostrarError(t.texto, t.detalles, padre);
}

void atenderBaseDatos()
{
    // Both callbacks leave the owner null, so their boxes attach to the active window.
    Module1::instalarInformador(
        {[](const ErrorBaseDatos &e) { errorBaseDatos(e); },
         [](const QString &aviso) {
             // Notices are logged as Aviso with number 0, then shown with the program title and no
             // icon.
             Registro::escribir(Registro::Tipo::Aviso, pantallaDe(nullptr), 0, aviso);
             informacion(aviso);
         }});
}

} // namespace Mensajes

#pragma once

// Measuring a screen: its controls found by name, keys sent to it, its paints counted, and the
// message boxes it shows recorded instead of waited on.

#include "medicion.h"

#include "ui/common/mensajes.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>

namespace Medicion {

inline QStringList &mensajesMostrados()
{
    static QStringList mostrados;
    return mostrados;
}

// A refused statement is shown in a message box: from here on every box is recorded, answered
// "no", and fails the run at the next check, instead of a quick failure being timed.
inline void registrarMensajes()
{
    Mensajes::instalarRespondedor([](const Mensajes::Mostrado &m) {
        mensajesMostrados().append(m.titulo + QStringLiteral(": ") + m.texto);
        return false;
    });
}

inline void comprobarSinMensajes(const QString &durante)
{
    comprobar(mensajesMostrados().isEmpty(), QStringLiteral("La pantalla mostró durante %1: %2")
                                                 .arg(durante, mensajesMostrados().join(u'\n')));
}

template <class T> T *control(QWidget *pantalla, const char *nombre)
{
    auto *hallado = pantalla->findChild<T *>(QLatin1String(nombre));
    comprobar(hallado, QStringLiteral("La pantalla %1 no tiene el control %2.")
                           .arg(pantalla->objectName(), QLatin1String(nombre)));
    return hallado;
}

// A key pressed and released on the widget, handled before this returns.
inline void tecla(QWidget *destino, int codigo, const QString &texto)
{
    QKeyEvent presion(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
    QApplication::sendEvent(destino, &presion);
    QKeyEvent suelta(QEvent::KeyRelease, codigo, Qt::NoModifier, texto);
    QApplication::sendEvent(destino, &suelta);
}

// Counts the paints of the widget it filters (a grid's rows), to be sure each measured
// keystroke painted them.
class ContadorPintadas : public QObject {
public:
    int pintadas = 0;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint)
            ++pintadas;
        return false;
    }
};

} // namespace Medicion

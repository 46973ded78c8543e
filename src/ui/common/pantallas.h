#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

// Every screen exists at most once. Opening a screen creates it when it is not open (its
// constructor does what the form's load did) and otherwise returns the open one; a screen
// deletes itself when it closes, so its next opening starts from its designed contents.
//
// Screens are keyed by their form name (their objectName), so one screen can reach another
// without including its header: Pantallas::abierta("buscar").
namespace Pantallas {

QHash<QString, QPointer<QWidget>> &registro();

// The open screen with this form name, or nullptr.
QWidget *abierta(const QString &nombre);

// Records a screen just created; it leaves the registry when it is destroyed.
void registrar(QWidget *pantalla);

// The screen of class T (whose objectName is its form name, given by T::kNombre), created
// when it is not open. The caller shows it.
template <class T> T *abrir()
{
    if (QWidget *existente = abierta(T::kNombre))
        return static_cast<T *>(existente);
    auto *nueva = new T();
    nueva->setAttribute(Qt::WA_DeleteOnClose);
    registrar(nueva);
    return nueva;
}

template <class T> T *abierta()
{
    return static_cast<T *>(abierta(T::kNombre));
}

// Shows a screen without waiting and brings it to the front.
void mostrar(QWidget *pantalla);

// Closes every open screen (the program is ending).
void cerrarTodas();

} // namespace Pantallas

/*
 * Keeps a registry of screens keyed by objectName, holding QPointer entries that turn null once a
 * screen is destroyed, so lookups and closing pass over deleted screens.
 */
#include "ui/common/pantallas.h"

namespace Pantallas {

QHash<QString, QPointer<QWidget>> &registro()
{
    static QHash<QString, QPointer<QWidget>> pantallas;
    return pantallas;
}

QWidget *abierta(const QString &nombre)
{
    return registro().value(nombre).data();
}

void registrar(QWidget *pantalla)
{
    // A second screen with the same objectName replaces the first one's entry.
    registro().insert(pantalla->objectName(), pantalla);
}

void mostrar(QWidget *pantalla)
{
    pantalla->show();
    pantalla->raise();
    pantalla->activateWindow();
}

void cerrarTodas()
{
    const auto pantallas = registro().values();
    for (const QPointer<QWidget> &p : pantallas) {
        if (p)
            p->close();
    }
}

} // namespace Pantallas

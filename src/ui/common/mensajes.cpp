#include "ui/common/mensajes.h"

#include <QApplication>
#include <QMessageBox>

namespace Mensajes {
namespace {

Responder &respondedor()
{
    static Responder instancia;
    return instancia;
}

QWidget *padrePorDefecto(QWidget *padre)
{
    return padre ? padre : QApplication::activeWindow();
}

} // namespace

void instalarRespondedor(Responder nuevo)
{
    respondedor() = std::move(nuevo);
}

void informacion(const QString &texto, const QString &titulo, Icono icono, QWidget *padre)
{
    if (respondedor()) {
        respondedor()({Tipo::Informacion, titulo, texto, icono});
        return;
    }
    QMessageBox caja(icono == Icono::Pregunta ? QMessageBox::Question : QMessageBox::NoIcon,
                     titulo, texto, QMessageBox::Ok, padrePorDefecto(padre));
    caja.exec();
}

bool confirmacion(const QString &texto, const QString &titulo, QWidget *padre)
{
    if (respondedor())
        return respondedor()({Tipo::Confirmacion, titulo, texto, Icono::Ninguno});
    QMessageBox caja(QMessageBox::NoIcon, titulo, texto, QMessageBox::Yes | QMessageBox::No,
                     padrePorDefecto(padre));
    return caja.exec() == QMessageBox::Yes;
}

void error(int numero, const QString &descripcion, QWidget *padre)
{
    const QString texto = QStringLiteral("Error %1\n\n%2").arg(numero).arg(descripcion);
    if (respondedor()) {
        respondedor()({Tipo::Error, kTituloPrograma, texto, Icono::Ninguno});
        return;
    }
    QMessageBox caja(QMessageBox::Critical, kTituloPrograma, texto, QMessageBox::Ok,
                     padrePorDefecto(padre));
    caja.exec();
}

} // namespace Mensajes

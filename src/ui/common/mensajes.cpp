#include "ui/common/mensajes.h"

#include "data/module1.h"

#include <QApplication>
#include <QMessageBox>
#include <QTranslator>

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

// The message box's own button for the details speaks Spanish like the rest of the program.
class TextosDeCajas : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *contexto, const char *texto, const char *, int) const override
    {
        if (qstrcmp(contexto, "QMessageBox") != 0)
            return {};
        if (qstrcmp(texto, "Show Details...") == 0)
            return QStringLiteral("Mostrar detalles");
        if (qstrcmp(texto, "Hide Details...") == 0)
            return QStringLiteral("Ocultar detalles");
        return {};
    }
};

void instalarTextosDeCajas()
{
    static bool instalados = false;
    if (instalados || !QCoreApplication::instance())
        return;
    instalados = true;
    QCoreApplication::installTranslator(new TextosDeCajas(QCoreApplication::instance()));
}

void mostrarError(const QString &texto, const QString &detalles, QWidget *padre)
{
    if (respondedor()) {
        respondedor()({Tipo::Error, kTituloPrograma, texto, Icono::Ninguno, detalles});
        return;
    }
    instalarTextosDeCajas();
    QMessageBox caja(QMessageBox::Critical, kTituloPrograma, texto, QMessageBox::Ok,
                     padrePorDefecto(padre));
    if (!detalles.isEmpty())
        caja.setDetailedText(detalles);
    caja.exec();
}

} // namespace

void instalarRespondedor(Responder nuevo)
{
    respondedor() = std::move(nuevo);
}

void informacion(const QString &texto, const QString &titulo, Icono icono, QWidget *padre)
{
    if (respondedor()) {
        respondedor()({Tipo::Informacion, titulo, texto, icono, {}});
        return;
    }
    QMessageBox caja(icono == Icono::Pregunta ? QMessageBox::Question : QMessageBox::NoIcon,
                     titulo, texto, QMessageBox::Ok, padrePorDefecto(padre));
    caja.exec();
}

bool confirmacion(const QString &texto, const QString &titulo, QWidget *padre)
{
    if (respondedor())
        return respondedor()({Tipo::Confirmacion, titulo, texto, Icono::Ninguno, {}});
    QMessageBox caja(QMessageBox::NoIcon, titulo, texto, QMessageBox::Yes | QMessageBox::No,
                     padrePorDefecto(padre));
    return caja.exec() == QMessageBox::Yes;
}

void error(int numero, const QString &descripcion, QWidget *padre)
{
    mostrarError(QStringLiteral("Error %1\n\n%2").arg(numero).arg(descripcion), {}, padre);
}

void errorBaseDatos(const ErrorBaseDatos &e, QWidget *padre)
{
    error(e.numero, e.texto, padre);
}

void atenderBaseDatos()
{
    Module1::instalarInformador(
        {[](const ErrorBaseDatos &e) { errorBaseDatos(e); },
         [](const QString &aviso) { informacion(aviso); }});
}

} // namespace Mensajes

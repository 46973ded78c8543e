#include "ui/reports/imprimir.h"

#include "data/reloj.h"
#include "ui/common/controles.h"
#include "ui/common/conversiones.h"
#include "ui/common/geometria.h"
#include "ui/common/mensajes.h"
#include "ui/reports/cajadiaria.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Geometry in twips (1/1440 inch), as the form was drawn. The combo boxes take the height of
// their font, as the editor's date boxes in the same font do.
constexpr int kAnchoTwips = 7530;
constexpr int kAltoTwips = 4515;

constexpr ControlGeometry kControles[] = {
    {"Label15", 2895, 1680, 1335, 240},  {"dia", 2160, 2040, 735, 360},
    {"mes", 3000, 2040, 855, 360},       {"anio", 3960, 2040, 1095, 360},
    {"Command1", 3000, 2760, 1335, 375}, {"Command2", 6000, 3960, 1335, 375},
};

QComboBox *comboFecha(QWidget *padre, const char *nombre, const QStringList &lista,
                      const QString &texto)
{
    auto *combo = crearComboEditable(padre, nombre, fuente(QStringLiteral("Verdana"), 9.75), lista);
    mostrarEnCombo(combo, texto);
    return combo;
}

QPushButton *boton(QWidget *padre, const char *nombre, const QString &texto)
{
    return crearControl<QPushButton>(padre, nombre, fuente(QStringLiteral("Tahoma"), 8.25), texto);
}

} // namespace

Imprimir::Imprimir(QWidget *padre)
    : VentanaFija(kAnchoTwips, kAltoTwips, QStringLiteral(":/img/imprimir.svg"), padre)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Imprimir Ventas"));
    setModal(true);

    Label15 = crearControl<QLabel>(this, "Label15", fuente(QStringLiteral("Verdana"), 9.75),
                                   QStringLiteral("Selecione Dia"));
    dia = comboFecha(this, "dia", listaNumerada(1, 31, 2), QStringLiteral("Día"));
    mes = comboFecha(this, "mes", listaNumerada(1, 12, 2), QStringLiteral("Mes"));
    anio = comboFecha(this, "anio", listaNumerada(2004, 2010, 4), QStringLiteral("Año"));
    Command1 = boton(this, "Command1", QStringLiteral("Imprimir Ventas"));
    Command2 = boton(this, "Command2", QStringLiteral("Cancelar"));
    // Enter prints; Escape, like "Cancelar", closes without printing.
    Command1->setDefault(true);
    colocarControles(this, kControles);

    connect(Command1, &QPushButton::clicked, this, &Imprimir::imprimirVentas);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    fechafun();
    dia->setFocus();
}

void Imprimir::fechafun()
{
    const QDate hoy = Reloj::hoy();
    mostrarEnCombo(dia, QString::number(hoy.day()));
    mostrarEnCombo(mes, QStringLiteral("%1").arg(hoy.month(), 2, 10, QLatin1Char('0')));
    mostrarEnCombo(anio, QStringLiteral("%1").arg(hoy.year(), 4, 10, QLatin1Char('0')));
}

void Imprimir::imprimirVentas()
{
    const QString d = dia->currentText();
    const QString m = mes->currentText();
    const QString a = anio->currentText();
    // The server would take some texts that are not a date for another day, or for none.
    const std::optional<QDate> fecha = Conversiones::fechaDeTextos(d, m, a);
    if (!fecha) {
        Mensajes::informacion(
            QStringLiteral("El día elegido, %1-%2-%3, no es una fecha válida: el día, el mes y "
                           "el año (de cuatro cifras) deben formar una fecha que exista. "
                           "No se imprimió nada.")
                .arg(d, m, a),
            QStringLiteral("Ayuda"), Mensajes::Icono::Pregunta, this);
        dia->setFocus();
        return;
    }
    // When the server or the printer failed, the window stays, so the person can try again.
    if (!CajaDiaria{*fecha, d, m, a}.imprimir())
        return;
    accept();
}

#include "ui/orders/accionesorden.h"

#include "data/consulta.h"
#include "data/module1.h"
#include "ui/common/conversiones.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/orders/nuevaorden.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTextEdit>

namespace {

// Columns of the order list that the actions read.
constexpr int kColNorden = 0;
constexpr int kColFechaRecepcion = 1;
constexpr int kColApellido = 2;
constexpr int kColDomicilio = 3;
constexpr int kColNMaquina = 4;
constexpr int kColMarca = 5;
constexpr int kColReparacion = 6;
constexpr int kColPrecio = 7;
constexpr int kColPrioridad = 9;
constexpr int kColId = 10;
constexpr int kColLocalidad = 11;
constexpr int kColTelefono = 12;
constexpr int kColTipoMaquina = 13;
constexpr int kColNSuplemento = 14;
constexpr int kColFechaEntrega = 15;
constexpr int kColPrimerAccesorio = 17; // tapa; Check1 to Check12 follow the columns
constexpr int kColObservaciones = 29;

// Puts a text into the editor's control of that name, whatever kind of box it is: a combo
// box takes the text even when it is none of its items.
void ponerTexto(QWidget *editor, const char *nombre, const QString &texto)
{
    QWidget *control = editor->findChild<QWidget *>(QString::fromLatin1(nombre));
    if (auto *caja = qobject_cast<QLineEdit *>(control))
        caja->setText(texto);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->isEditable() ? combo->setEditText(texto) : combo->setCurrentText(texto);
    else if (auto *etiqueta = qobject_cast<QLabel *>(control))
        etiqueta->setText(texto);
    else if (auto *lineas = qobject_cast<QPlainTextEdit *>(control))
        lineas->setPlainText(texto);
    else if (auto *lineasRicas = qobject_cast<QTextEdit *>(control))
        lineasRicas->setPlainText(texto);
    else
        qWarning("El editor de órdenes no tiene un control de texto llamado %s", nombre);
}

// A stored accessory flag: 1 ticked, 2 greyed, anything else (0, or a cell that is not a
// whole number) not ticked.
void ponerMarca(QWidget *editor, const QString &nombre, const QString &celda)
{
    auto *marca = editor->findChild<QCheckBox *>(nombre);
    if (!marca) {
        qWarning("El editor de órdenes no tiene una casilla llamada %s", qPrintable(nombre));
        return;
    }
    bool esNumero = false;
    const int valor = celda.trimmed().toInt(&esNumero);
    marca->setTristate(esNumero && valor == 2);
    if (esNumero && valor == 2)
        marca->setCheckState(Qt::PartiallyChecked);
    else
        marca->setCheckState(esNumero && valor == 1 ? Qt::Checked : Qt::Unchecked);
}

} // namespace

namespace AccionesOrden {

bool borrar(const QString &id, QWidget *padre)
{
    Module1::idactual = id;
    if (Mensajes::confirmacion(QStringLiteral("Desea borrar la Orden de Tranajo?"),
                               QStringLiteral("Confirmación"), padre)) {
        QSqlQuery q;
        if (!ejecutar(q, QStringLiteral("DELETE FROM ordenes WHERE id=?"), {Module1::idactual}))
            return false;
    }
    return true;
}

bool entregar(const QString &id, const QString &norden)
{
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return false;
    QSqlQuery q;
    if (!ejecutar(q, QStringLiteral("UPDATE ordenes SET estado='Entregada' WHERE id=?"), {id}))
        return false;
    if (!ejecutar(q, QStringLiteral("UPDATE reparaciones SET estado='Entregada' WHERE norden=?"),
                  {norden}))
        return false;
    return transaccion.confirmar();
}

void abrirEnEditor(const Grilla &grilla, int fila)
{
    // Opening the editor first lets its own start (the calendar on this month) happen before
    // the order's values arrive.
    Nuevaorden *editor = Pantallas::abrir<Nuevaorden>();
    const auto celda = [&grilla, fila](int columna) { return grilla.texto(fila, columna); };
    ponerTexto(editor, "Label19", QStringLiteral("N°: ") + celda(kColNorden));
    ponerTexto(editor, "Text1", celda(kColApellido));
    ponerTexto(editor, "Text3", celda(kColDomicilio));
    ponerTexto(editor, "Text6", celda(kColMarca));
    ponerTexto(editor, "Text7", celda(kColNMaquina));
    ponerTexto(editor, "Text8", celda(kColNSuplemento));
    ponerTexto(editor, "text9", celda(kColReparacion));
    ponerTexto(editor, "Text11", celda(kColPrecio));
    ponerTexto(editor, "Combo2", celda(kColPrioridad));
    ponerTexto(editor, "Text5", celda(kColTelefono));
    ponerTexto(editor, "text4", celda(kColLocalidad));
    ponerTexto(editor, "Text10", celda(kColObservaciones));
    const QString recibida = celda(kColFechaRecepcion);
    ponerTexto(editor, "dia", Conversiones::diaDeCelda(recibida));
    ponerTexto(editor, "mes", Conversiones::mesDeCelda(recibida));
    ponerTexto(editor, "anio", Conversiones::anioDeCelda(recibida));
    ponerTexto(editor, "Combo1", celda(kColTipoMaquina));
    const QString entrega = celda(kColFechaEntrega);
    ponerTexto(editor, "diae", Conversiones::diaDeCelda(entrega));
    ponerTexto(editor, "mese", Conversiones::mesDeCelda(entrega));
    ponerTexto(editor, "anioe", Conversiones::anioDeCelda(entrega));
    for (int i = 0; i < 12; ++i)
        ponerMarca(editor, QStringLiteral("Check%1").arg(i + 1), celda(kColPrimerAccesorio + i));

    editor->editarOrden(celda(kColId));
    Pantallas::mostrar(editor);
}

} // namespace AccionesOrden

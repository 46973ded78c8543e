#pragma once

#include <QString>
#include <QVariantHash>
#include <QVariantList>

#include <span>

class QWidget;

// A box of an editing screen, the column it is stored in, and the label the screen shows over
// it. An editing screen keeps one table of these beside its twips table; its INSERT, its
// UPDATE, the values they bind, the limits of its boxes and the names its error messages give
// the fields all come from that table.
struct CampoFormulario {
    // How what the box shows is stored.
    enum class Valor {
        Texto,   // the text as shown; an empty box is the empty text, never NULL
        Numero,  // the number the text begins with, 0 for none (Conversiones::numeroInicial)
        Importe, // that number as text, never with an exponent (Conversiones::textoNumero)
        Casilla, // a check box: 0 not ticked, 1 ticked, 2 greyed
        Propio,  // worked out by the screen (a date from three boxes, a password's hash)
    };

    const char *control; // the box's objectName; nullptr for a column the screen does not edit
    const char *columna;
    const char *etiqueta; // as the screen labels it; nullptr where the column's name is used
    Valor valor = Valor::Texto;
};

// A column an INSERT fills with the same thing on every row: a literal ("'Pendiente'") or a
// value the screen binds ("?"), bound before the fields' values.
struct ColumnaFija {
    const char *columna;
    const char *valor;
};

namespace CamposFormulario {

// "INSERT INTO tabla (fijas..., campos...) VALUES (...)", every column named.
QString insertar(const QString &tabla, std::span<const CampoFormulario> campos,
                 std::span<const ColumnaFija> fijas = {});

// "UPDATE tabla SET campo=?, ... WHERE id=?": the key is bound after the fields' values.
QString actualizar(const QString &tabla, std::span<const CampoFormulario> campos);

// The fields' values in the order of the table, read from the form's boxes and converted as
// each field is stored. A Propio field takes its value from propios, keyed by column.
QVariantList valores(const QWidget *formulario, std::span<const CampoFormulario> campos,
                     const QVariantHash &propios = {});

// Makes each box take only what its column holds (Limites): every field read from a box
// but the check boxes.
void limitar(QWidget *formulario, const QString &tabla, std::span<const CampoFormulario> campos);

// The label of the field stored in that column; the column's own name when it has none.
QString etiqueta(std::span<const CampoFormulario> campos, const QString &columna);

} // namespace CamposFormulario

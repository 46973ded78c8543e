/*
 * Turns a screen's table of fields into SQL text and the values bound to it. insertar and
 * actualizar write one placeholder per field in table order. valores reads each field's box, or
 * the propios hash for Propio fields, in that same order. A caller binds any fixed "?" columns
 * first, then the list from valores, then the key for an UPDATE. limitar and etiqueta use the same
 * table for box limits and message labels.
 */
#include "ui/common/campoformulario.h"

#include "ui/common/conversiones.h"
#include "ui/common/limites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

namespace {

// The box of a field among the form's descendants; a name that matches nothing is reported
// with qWarning, as a misspelt name in a twips table is.
QWidget *caja(const QWidget *formulario, const CampoFormulario &campo)
{
    auto *control = campo.control
                        ? formulario->findChild<QWidget *>(QString::fromLatin1(campo.control))
                        : nullptr;
    if (!control)
        qWarning("CamposFormulario: %s no tiene ningún control llamado %s (columna %s)",
                 qPrintable(formulario->objectName()), campo.control, campo.columna);
    return control;
}

// What a box shows, as the person reads it.
QString textoDe(const QWidget *control)
{
    if (auto *linea = qobject_cast<const QLineEdit *>(control))
        return linea->text();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (auto *plano = qobject_cast<const QPlainTextEdit *>(control))
        return plano->toPlainText();
    // Any other kind of box, a check box included, reads as a null text.
    return {};
}

// The digit a check box stands for: 0 not ticked, 1 ticked, 2 greyed (only a stored record
// can bring that one).
int digito(const QWidget *control)
{
    const auto *casilla = qobject_cast<const QCheckBox *>(control);
    // A box that is not a check box counts as not ticked.
    if (!casilla)
        return 0;
    switch (casilla->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

QVariant valorDe(const QWidget *control, CampoFormulario::Valor valor)
{
    using V = CampoFormulario::Valor;
    // Check boxes are read by their state, never by text.
    if (valor == V::Casilla)
        return digito(control);
    const QString texto = textoDe(control);
    switch (valor) {
    case V::Numero:
        return Conversiones::numeroInicial(texto);
    case V::Importe:
        // An amount goes through the number, so "1 500,75" is stored as "1500": the blank inside
        // the digits is skipped and the comma ends the number.
        return Conversiones::textoNumero(Conversiones::numeroInicial(texto));
    case V::Texto:
    case V::Casilla:
    case V::Propio:
        break;
    }
    // A null text, as from an unknown kind of box, becomes the empty text, so the column gets ""
    // rather than NULL.
    return texto.isNull() ? QStringLiteral("") : texto;
}

} // namespace

namespace CamposFormulario {

QString insertar(const QString &tabla, std::span<const CampoFormulario> campos,
                 std::span<const ColumnaFija> fijas)
{
    QStringList columnas;
    QStringList valores;
    // Fixed columns come first in both lists, so their "?" placeholders are bound before the
    // fields' ones.
    for (const ColumnaFija &f : fijas) {
        columnas << QString::fromLatin1(f.columna);
        valores << QString::fromLatin1(f.valor);
    }
    for (const CampoFormulario &c : campos) {
        columnas << QString::fromLatin1(c.columna);
        valores << QStringLiteral("?");
    }
    // For table t, a fixed column estado with 'Pendiente' and fields a and b, this gives INSERT
    // INTO t (estado, a, b) VALUES ('Pendiente', ?, ?), with the fixed value copied as written.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabla, columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

QString actualizar(const QString &tabla, std::span<const CampoFormulario> campos)
{
    QStringList asignaciones;
    for (const CampoFormulario &c : campos)
        asignaciones << QString::fromLatin1(c.columna) + QStringLiteral("=?");
    // The placeholders follow the table's order and end with the key's, matching the list from
    // valores with the id appended after it.
    return QStringLiteral("UPDATE %1 SET %2 WHERE id=?")
        .arg(tabla, asignaciones.join(QStringLiteral(", ")));
}

QVariantList valores(const QWidget *formulario, std::span<const CampoFormulario> campos,
                     const QVariantHash &propios)
{
    QVariantList lista;
    for (const CampoFormulario &c : campos) {
        // A Propio field has no box to read; a column missing from propios binds a null QVariant
        // after the warning.
        if (c.valor == CampoFormulario::Valor::Propio) {
            const QString columna = QString::fromLatin1(c.columna);
            if (!propios.contains(columna))
                qWarning("CamposFormulario: %s no da el valor de la columna %s",
                         qPrintable(formulario->objectName()), c.columna);
            lista << propios.value(columna);
            continue;
        }
        const QWidget *control = caja(formulario, c);
        // A box that is not found binds a null value, so the list still lines up with the
        // placeholders.
        lista << (control ? valorDe(control, c.valor) : QVariant());
    }
    return lista;
}

void limitar(QWidget *formulario, const QString &tabla, std::span<const CampoFormulario> campos)
{
    for (const CampoFormulario &c : campos) {
        // Fields without a box, check boxes and Propio fields have no text to limit.
        if (!c.control || c.valor == CampoFormulario::Valor::Casilla ||
            c.valor == CampoFormulario::Valor::Propio)
            continue;
        QWidget *control = caja(formulario, c);
        const QString columna = QString::fromLatin1(c.columna);
        // Other kinds of widget, and a box that is not found, are left without a limit.
        if (auto *linea = qobject_cast<QLineEdit *>(control))
            Limites::limitar(linea, tabla, columna);
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            Limites::limitar(combo, tabla, columna);
        else if (auto *plano = qobject_cast<QPlainTextEdit *>(control))
            Limites::limitar(plano, tabla, columna);
    }
}

QString etiqueta(std::span<const CampoFormulario> campos, const QString &columna)
{
    for (const CampoFormulario &c : campos) {
        // The first entry for the column that has a label wins; an entry without a label is passed
        // over.
        if (columna == QLatin1String(c.columna) && c.etiqueta)
            return QString::fromUtf8(c.etiqueta);
    }
    return columna;
}

} // namespace CamposFormulario

/*
 * Builds the items of a printed line and turns database values into their printed text: numbers
 * between blanks, dates in a fixed year-month-day form, and any other type through QVariant's own
 * text.
 */
#include "ui/common/impresion/itemimpresion.h"

#include "ui/common/conversiones.h"

#include <QDate>
#include <QDateTime>

ItemImpresion ItemImpresion::tab(int columna)
{
    ItemImpresion item;
    item.tipo = Tipo::Tab;
    item.columna = columna;
    return item;
}

ItemImpresion ItemImpresion::texto(const QString &texto)
{
    ItemImpresion item;
    item.contenido = texto;
    return item;
}

ItemImpresion ItemImpresion::valor(const QVariant &valorBase)
{
    return texto(textoDeValor(valorBase));
}

QString ItemImpresion::textoDeValor(const QVariant &valorBase)
{
    // A null QVariant of any type, a numeric one included, prints as this word before its type is
    // looked at.
    if (valorBase.isNull())
        return QStringLiteral("Null");

    switch (valorBase.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float: {
        // Whole numbers keep all their digits; the double route would round past 15.
        const bool entero = valorBase.metaType().id() != QMetaType::Double &&
                            valorBase.metaType().id() != QMetaType::Float;
        const QString numero =
            entero ? valorBase.toString() : Conversiones::textoNumero(valorBase.toDouble());
        // Example: the int 12 gives " 12 "; -2 gives "-2 ", the minus standing where the leading
        // blank would be.
        return (numero.startsWith(u'-') ? QString() : QStringLiteral(" ")) + numero +
               QStringLiteral(" ");
    }
    case QMetaType::QDate: {
        const QDate fecha = valorBase.toDate();
        // The server's zero date reaches us as an invalid date.
        return fecha.isValid() ? fecha.toString(QStringLiteral("yyyy-MM-dd"))
                               : QStringLiteral("0000-00-00");
    }
    case QMetaType::QDateTime:
        // An invalid date-time gives QDateTime's empty text here; unlike QDate, no zero form is
        // printed for it.
        return valorBase.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return valorBase.toString();
    }
}

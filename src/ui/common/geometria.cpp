/*
 * Turns the twips of the old forms into pixels at 15 to the pixel and places a form's controls
 * from its table by name. It also resolves font families against the installed ones, putting
 * DejaVu Sans in place of a missing Windows family.
 */
#include "ui/common/geometria.h"

#include <QFontDatabase>
#include <QHash>
#include <QWidget>
#include <QtMath>

namespace {

constexpr double kTwipsPorPixel = 15.0;

// Windows fonts the old forms and documents name.
bool esFuenteDeWindows(const QString &familia)
{
    static const QStringList nombres = {QStringLiteral("verdana"), QStringLiteral("tahoma"),
                                        QStringLiteral("ms sans serif")};
    return nombres.contains(familia.trimmed().toLower());
}

} // namespace

int twipsAPixeles(int twips)
{
    // qRound rounds to the nearest pixel: 1440 twips give 96, 22 twips (1.47) give 1, and 7 twips
    // (0.47) give 0.
    return qRound(twips / kTwipsPorPixel);
}

void colocar(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(twipsAPixeles(left), twipsAPixeles(top), twipsAPixeles(width),
                         twipsAPixeles(height));
}

void colocarControles(QWidget *formulario, std::span<const ControlGeometry> tabla)
{
    for (const ControlGeometry &g : tabla) {
        auto *control = formulario->findChild<QWidget *>(QString::fromLatin1(g.nombre));
        if (!control) {
            qWarning("colocarControles: %s no tiene ningún control llamado %s",
                     qPrintable(formulario->objectName()), g.nombre);
            // Later entries of the table are still placed after a missing name.
            continue;
        }
        colocar(control, g.left, g.top, g.width, g.height);
    }
}

void fijarAreaCliente(QWidget *ventana, int anchoTwips, int altoTwips)
{
    ventana->setFixedSize(twipsAPixeles(anchoTwips), twipsAPixeles(altoTwips));
}

QString familiaDisponible(const QString &familia)
{
    // The font list does not change while the program runs; ask it once per name.
    static QHash<QString, QString> resueltas;
    // The cache key is lowercased, so "Verdana" and "verdana" share one entry, and the first
    // spelling asked for is what a missing, non-Windows family returns from then on.
    const QString clave = familia.toLower();
    const auto hallada = resueltas.constFind(clave);
    if (hallada != resueltas.constEnd())
        return *hallada;

    QString resultado = familia;
    bool instalada = false;
    // The installed name's own spelling is returned: asking for "tahoma" gives "Tahoma" when that
    // family is installed.
    for (const QString &f : QFontDatabase::families()) {
        if (f.compare(familia, Qt::CaseInsensitive) == 0) {
            resultado = f;
            instalada = true;
            break;
        }
    }
    if (!instalada && esFuenteDeWindows(familia))
        resultado = QStringLiteral("DejaVu Sans");
    resueltas.insert(clave, resultado);
    return resultado;
}

QFont fuente(const QString &familia, double puntos, bool negrita)
{
    QFont f(familiaDisponible(familia));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

#pragma once

// The spare parts the catalogue, repair completion and sale tests store, and picking them from
// a screen's stock list.

#include <QMetaType>
#include <QString>
#include <QVariant>

class Grilla;
class QWidget;

// A part as the tests store it.
struct Parte {
    qint64 codigo = 1;
    QString nombre = QStringLiteral("Aguja");
    double costo = 10;
    double venta = 13;
    QVariant stock = 5;
    QVariant stockmin = 2;
};
Q_DECLARE_METATYPE(Parte)

namespace ArticulosPrueba {

// Stores the part and returns its key.
QString insertar(const Parte &p);

// A part for the picking screens, which show its sale price: its cost is half of it and its
// minimum stock 1.
QString insertarParte(qint64 codigo, const QString &nombre, double venta, int stock);

// The stock list of a screen (Grid1).
Grilla *stock(QWidget *pantalla);

// One unit of the part with this name: its row of the stock list, then the screen's button
// that takes it.
void tomarDelStock(QWidget *pantalla, const QString &nombre, const char *boton);

} // namespace ArticulosPrueba

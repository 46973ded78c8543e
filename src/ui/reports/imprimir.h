#pragma once

#include "ui/common/ventanafija.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// The daily cash report window: the day to report, proposed as today, "Imprimir Ventas" to
// print its report ("Caja Diaria") and close, "Cancelar" to close without printing. Shown
// modally from the main menu; each opening is a new window that proposes today again.
class Imprimir : public VentanaFija<QDialog> {
    Q_OBJECT

public:
    static constexpr auto kNombre = "imprimir";

    explicit Imprimir(QWidget *padre = nullptr);

    // Puts today into the three boxes: the day without a leading zero (5), the month with one
    // (05) and the year in four digits. The window's load runs it.
    void fechafun();

private slots:
    void imprimirVentas();

private:
    QLabel *Label15;
    QComboBox *dia;
    QComboBox *mes;
    QComboBox *anio;
    QPushButton *Command1;
    QPushButton *Command2;
};

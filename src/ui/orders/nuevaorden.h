#pragma once

#include "ui/common/formulario.h"
#include "ui/orders/ticketorden.h"

#include <QDate>
#include <QVariantList>

#include <optional>

struct OrdenListada;

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The work order editor. The same window takes a new order (the menu empties idactual and
// calls fecha() and inicio(), which propose the number and the dates) and edits a stored one
// (the order list calls mostrarOrden()); "Guardar" inserts or updates accordingly.
class Nuevaorden : public Formulario {
    Q_OBJECT

public:
    static constexpr auto kNombre = "nuevaorden";

    // Number of the new order being entered: proposed by inicio(), written by the save. It
    // outlives the window.
    static inline qint16 norden = 0;

    explicit Nuevaorden(QWidget *padre = nullptr);

    // The labels of the order's fields, for the database errors that name them.
    static void registrarEtiquetas();

    // The order as the screen shows it now, saved or not.
    TicketOrden ticket() const;

    // The promised delivery date counted from hoy: one working day ahead, and one more for
    // every 13 pending orders. Weekends are skipped; holidays are not known.
    static QDate fechaPrometida(const QDate &hoy, qint64 pendientes);

    // Shows a stored order from the list (its double-click) and puts its key in idactual:
    // "Guardar" then updates it. The window keeps the key itself too, because the shared
    // idactual changes whenever another screen picks a row, and saving must never write this
    // order over a different one. Controls without a column in the list keep what they showed.
    void mostrarOrden(const OrdenListada &orden);

public slots:
    // Today into the three boxes of the date received, and marked in the calendar.
    void fecha();
    // Prepares a new order: the next order number and the promised delivery date.
    void inicio();

private slots:
    void mostrarSuplemento();
    void copiarMarca();
    void guardar();
    void imprimirTicket();

private:
    QString m_idOrden;
    // The number of the stored order shown, for telling that it is gone.
    QString m_nordenEditada;
    // The number caption ("N°: 42") on the ticket printed from this window, if one was.
    std::optional<QString> m_ticketImpreso;

    struct Fechas {
        QDate recepcion;
        QDate entrega;
    };

    void crearControles();
    std::optional<Fechas> fechasValidas();
    // The fields' values for the INSERT and the UPDATE, in the order of the field table.
    QVariantList valores(const Fechas &fechas) const;
    bool actualizarOrden(const Fechas &fechas);
    bool insertarOrden(const Fechas &fechas);
    QList<QCheckBox *> accesorios() const;

    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *Text1;
    QLabel *Label6;
    QLineEdit *Text5;
    QLabel *Label19;
    QLabel *Label4;
    QLineEdit *Text3;
    QLabel *Label5;
    QComboBox *text4;
    QLabel *Label7;
    QLabel *Label8;
    QComboBox *Combo3;
    QLabel *Label3;
    QLineEdit *Text6;
    QLabel *Label10;
    QLineEdit *Text7;
    QLabel *Label9;
    QComboBox *Combo1;
    QLabel *Label11;
    QLineEdit *Text8;
    QLabel *Label13;
    QLabel *Label12;
    QComboBox *text9;
    QLabel *Label14;
    QPlainTextEdit *Text10;
    QCheckBox *Check1;
    QCheckBox *Check2;
    QCheckBox *Check3;
    QCheckBox *Check4;
    QCheckBox *Check5;
    QCheckBox *Check6;
    QCheckBox *Check7;
    QCheckBox *Check8;
    QCheckBox *Check9;
    QCheckBox *Check10;
    QCheckBox *Check11;
    QCheckBox *Check12;
    QLabel *Label20;
    QComboBox *Combo2;
    QLabel *Label17;
    QLabel *Label18;
    QLineEdit *Text11;
    QCalendarWidget *Calendar1;
    QLabel *Label15;
    QComboBox *dia;
    QComboBox *mes;
    QComboBox *anio;
    QLabel *Label16;
    QComboBox *diae;
    QComboBox *mese;
    QComboBox *anioe;
    QPushButton *Command3;
    QPushButton *Command2;
    QPushButton *Command1;
    QLineEdit *Text2;
};

#include "ui/orders/buscar.h"

#include "data/cambiosordenes.h"
#include "data/consulta.h"
#include "ui/common/busqueda.h"
#include "ui/common/controles.h"
#include "ui/common/grilla.h"
#include "ui/common/textoerror.h"
#include "ui/orders/accionesorden.h"
#include "ui/orders/filasordenes.h"
#include "ui/orders/ordendefila.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

#include <array>
#include <memory>
#include <utility>

namespace {

// Geometry in twips (1/1440 inch), as the form was drawn.
constexpr int kAnchoTwips = 11880;
constexpr int kAltoTwips = 8880;

constexpr ControlGeometry kControles[] = {
    {"Label1", 2040, 840, 2160, 315},     {"Combo1", 2040, 1080, 2175, 315},
    {"buscar1", 2040, 1440, 2175, 285},   {"Option1", 4320, 1200, 2055, 255},
    {"Option2", 4320, 1440, 1215, 255},   {"Label2", 240, 2160, 11520, 315},
    {"Grid1", 240, 2400, 11535, 5775},    {"Command5", 5040, 8280, 1575, 375},
    {"Command4", 6720, 8280, 1575, 375},  {"Command2", 8400, 8280, 1575, 375},
    {"Command1", 10080, 8280, 1575, 375},
};

// Widths of the ten columns under the titles; the other twenty are hidden.
constexpr int kColumnasVisibles = 10;
constexpr int kAnchos[kColumnasVisibles] = {400, 1000, 1800, 2150, 600, 800, 2600, 500, 900, 900};

// The field names the search understands, compared with the field box exactly, and the
// column each one searches. "Fecha Recepción" is not in the box's list but may be typed.
const std::array<Busqueda::Campo, 8> kCampos = {{
    {QStringLiteral("N° de Orden"), QStringLiteral("norden")},
    {QStringLiteral("Fecha Recepción"), QStringLiteral("fecharecepcion")},
    {QStringLiteral("Cliente"), QStringLiteral("apellido")},
    {QStringLiteral("Domicilio del Cliente"), QStringLiteral("domicilio")},
    {QStringLiteral("N° de Máquina"), QStringLiteral("n_maquina")},
    {QStringLiteral("Marca de la Máquina"), QStringLiteral("marca")},
    {QStringLiteral("Estado"), QStringLiteral("estado")},
    {QStringLiteral("Prioridad"), QStringLiteral("prioridad")},
}};

// Tahoma is a narrow face. Where it is missing and DejaVu Sans stands in, the condensed cut of
// DejaVu keeps the texts inside the buttons, options and grid columns drawn for Tahoma.
QFont tahoma(double puntos)
{
    QFont f = fuente(QStringLiteral("Tahoma"), puntos);
    if (f.family().compare(QStringLiteral("Tahoma"), Qt::CaseInsensitive) != 0)
        f.setStretch(QFont::SemiCondensed);
    return f;
}

// The order number column is narrow: cells keep only a pixel from their borders, as the shop's
// grid did, so that four digits fit in it.
class EstiloCeldasJuntas : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metrica, const QStyleOption *opcion,
                    const QWidget *control) const override
    {
        if (metrica == PM_FocusFrameHMargin)
            return 0;
        return QProxyStyle::pixelMetric(metrica, opcion, control);
    }
};

QRadioButton *opcion(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *o = crearControl<QRadioButton>(padre, nombre, tahoma(9.75), texto);
    o->setAutoFillBackground(true);
    QPalette colores = o->palette();
    colores.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    o->setPalette(colores);
    return o;
}

} // namespace

Buscar::Buscar(QWidget *padre)
    : Formulario(kNombre, QStringLiteral("Buscar Orden de Trabajo"), kAnchoTwips, kAltoTwips,
                 QStringLiteral(":/img/buscar.svg"), padre)
{
    crearControles();
    colocar(kControles);
    ordenDeTabulacion(
        {Combo1, buscar1, Option1, Option2, Grid1, Command5, Command4, Command2, Command1});
    buscar1->setFocus();

    connect(buscar1, &QLineEdit::textChanged, this, &Buscar::buscar);
    connect(Option1, &QRadioButton::clicked, this, &Buscar::buscar);
    connect(Option2, &QRadioButton::clicked, this, &Buscar::buscar);
    connect(Command2, &QPushButton::clicked, this, &Buscar::borrarOrden);
    connect(Command5, &QPushButton::clicked, this, &Buscar::entregarOrden);
    connect(Grid1, &Grilla::dobleClic, this, &Buscar::abrirEnEditor);
    connect(Command4, &QPushButton::clicked, this, &Buscar::terminarOrden);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    // The editor and the repair completion screen tell when they changed an order.
    connect(&CambiosOrdenes::instancia(), &CambiosOrdenes::ordenesCambiadas, this, &Buscar::buscar);

    buscar();
}

void Buscar::crearControles()
{
    const QFont verdana = fuente(QStringLiteral("Verdana"), 8.25);

    Label1 = etiqueta("Label1", QStringLiteral("Buscar por:"), verdana);

    // The field is compared exactly as typed.
    Combo1 = crearComboEditable(this, "Combo1", verdana);
    for (const auto &campo : kCampos) {
        if (campo.nombre != QStringLiteral("Fecha Recepción"))
            Combo1->addItem(campo.nombre);
    }
    Combo1->setCurrentIndex(Combo1->findText(QStringLiteral("Cliente")));

    buscar1 = caja("buscar1", fuente(QStringLiteral("Verdana"), 9.75));

    Option1 = opcion(this, "Option1", QStringLiteral("Solo las Pendientes"));
    Option2 = opcion(this, "Option2", QStringLiteral("Ver Todas"));
    Option1->setChecked(true);

    Label2 = etiqueta("Label2",
                      QStringLiteral("Orden  Recibida    Cliente                     Domiclio"
                                     "                    N° Máq   Marca      Detalle Reparación"
                                     "           Precio   Estado  Priorid."),
                      verdana);
    // The titles were spaced for Verdana.
    Busqueda::alinearTitulos(Label2, kAnchos);

    Grid1 = new Grilla(FilasOrdenes::kColumnas, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(tahoma(8.25));
    auto *estilo = new EstiloCeldasJuntas;
    estilo->setParent(Grid1);
    Grid1->setStyle(estilo);

    const QFont botones = tahoma(9.75);
    Command5 = boton("Command5", QStringLiteral("Entregar Orden"), botones);
    Command4 = boton("Command4", QStringLiteral("Terminar Orden"), botones);
    Command2 = boton("Command2", QStringLiteral("Borrar Orden"), botones);
    Command1 = boton("Command1", QStringLiteral("Volver"), botones);
}

void Buscar::mostrarBorrarOrden(bool visible)
{
    Command2->setVisible(visible);
}

// The list holds the keys of every matching order in the order the server gives them; the
// grid reads the cells of the rows it shows as it shows them (FilasOrdenes).
void Buscar::buscar()
{
    Grid1->setFilas(0);
    Grid1->limpiar();
    for (int c = 0; c < FilasOrdenes::kColumnas; ++c)
        Grid1->setAnchoColumna(c, c < kColumnasVisibles ? kAnchos[c] : 0);

    // A field the list does not know finds nothing.
    const QString columna = Busqueda::columna(kCampos, Combo1->currentText());
    if (columna.isEmpty())
        return;
    QString sql =
        QStringLiteral("SELECT id FROM ordenes WHERE ") + columna + QStringLiteral("  LIKE ? ");
    if (Option1->isChecked())
        sql += QStringLiteral("AND estado='pendiente' ");
    const QString patron = Busqueda::patron(buscar1->text());

    auto filas = std::make_unique<FilasOrdenes>();
    if (!filas->buscar([&sql, &patron] { return preparar(sql, {patron}); }))
        return;
    Grid1->setFuente(std::move(filas));
}

// The current row, with its cells read; -1 when the list is empty or the order of the row
// was deleted from another workstation after the search.
int Buscar::filaElegida() const
{
    if (Grid1->filas() == 0)
        return -1;
    const int fila = Grid1->filaActual();
    if (fila < 0)
        return -1;
    auto *filas = dynamic_cast<FilasOrdenes *>(Grid1->fuente());
    if (filas && !filas->cargar(fila))
        return -1;
    return Grid1->texto(fila, FilasOrdenes::kColumnaNorden).isEmpty() ? -1 : fila;
}

void Buscar::cambiarOrdenElegida(AccionSobreOrden accion)
{
    const int fila = filaElegida();
    if (fila < 0)
        return;
    if (accion(Grid1->texto(fila, FilasOrdenes::kColumnaId),
               Grid1->texto(fila, FilasOrdenes::kColumnaNorden), this))
        buscar();
}

void Buscar::borrarOrden()
{
    cambiarOrdenElegida(&AccionesOrden::borrar);
}

void Buscar::entregarOrden()
{
    cambiarOrdenElegida(&AccionesOrden::entregar);
}

void Buscar::terminarOrden()
{
    const int fila = filaElegida();
    if (fila < 0)
        return;
    AccionesOrden::terminar(ordenDeFila(*Grid1, fila));
}

void Buscar::abrirEnEditor()
{
    const int fila = filaElegida();
    if (fila < 0)
        return;
    AccionesOrden::abrirEnEditor(ordenDeFila(*Grid1, fila));
}

void Buscar::registrarEtiquetas()
{
    // The list changes an order's state: an error on it names the state as the list does.
    static constexpr CampoFormulario kEstado[] = {{nullptr, "estado", "Estado"}};
    registrarCampos(QString::fromLatin1(kNombre), QStringLiteral("ordenes"), kEstado);
}

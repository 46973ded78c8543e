#include "ui/sales/ventas.h"

#include "data/consulta.h"
#include "data/module1.h"
#include "data/reloj.h"
#include "ui/common/busqueda.h"
#include "ui/common/campoformulario.h"
#include "ui/common/controles.h"
#include "ui/common/conversiones.h"
#include "ui/common/grilla.h"
#include "ui/common/textoerror.h"
#include "ui/inventory/listaarticulos.h"
#include "ui/inventory/seleccionarticulos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Geometry in twips (1/1440 inch), as the form was drawn.
constexpr int kAnchoTwips = 12000;
constexpr int kAltoTwips = 9000;

constexpr ControlGeometry kControles[] = {
    {"Label11", 480, 1320, 5145, 315},    {"Grid2", 240, 1560, 5535, 6375},
    {"Label7", 6480, 2160, 1560, 315},    {"Combo1", 6480, 2400, 1455, 315},
    {"Label9", 8880, 2160, 840, 315},     {"Label8", 9840, 2160, 1200, 315},
    {"buscar1", 8760, 2400, 2175, 285},   {"Label12", 5880, 2880, 5865, 315},
    {"Grid1", 5880, 3120, 5895, 3375},    {"Command2", 6960, 6600, 1575, 375},
    {"Command3", 8880, 6600, 1575, 375},  {"Label10", 3240, 8400, 1920, 315},
    {"Text2", 4800, 8280, 855, 405},      {"Command4", 8880, 8280, 1335, 375},
    {"Command1", 10320, 8280, 1335, 375},
};

// The amount charged, the column of the sale that stores it and the label it is known by.
constexpr CampoFormulario kImporte[] = {
    {"Text2", "importe", "Total", CampoFormulario::Valor::Importe},
};

// The sale's lines: code, name, sale price, then the part's key and its stock, hidden.
constexpr int kAnchosVenta[SeleccionArticulos::kColumnas] = {700, 4000, 500, 0, 0};
// The same columns as seen from their titles, which start 240 twips right of the grid.
constexpr int kAnchosBajoTitulos[SeleccionArticulos::kColumnas] = {460, 4000, 500, 0, 0};

// The form was drawn for a narrower face than the one standing in for it here: a caption that
// would touch its button's frame gets a smaller size of the same font.
void ajustarAlBoton(QPushButton *boton)
{
    constexpr double kMargen = 10; // the frame and a little air on both sides, in pixels
    QFont f = boton->font();
    while (f.pointSizeF() > 6 &&
           QFontMetricsF(f).horizontalAdvance(boton->text()) + kMargen > boton->width())
        f.setPointSizeF(f.pointSizeF() - 0.25);
    boton->setFont(f);
}

} // namespace

Ventas::Ventas(QWidget *padre)
    : Formulario(kNombre, QStringLiteral("Nueva Venta"), kAnchoTwips, kAltoTwips,
                 QStringLiteral(":/img/ventas.svg"), padre)
{
    crearControles();
    colocar(kControles);
    for (QPushButton *boton : {Command2, Command3, Command4, Command1})
        ajustarAlBoton(boton);
    ordenDeTabulacion(
        {Combo1, buscar1, Grid1, Command2, Command3, Grid2, Text2, Command4, Command1});
    buscar1->setFocus();

    m_lista =
        new ListaArticulos(Grid1, Combo1, buscar1, Label8, SeleccionArticulos::kAnchosStock, this);
    m_seleccion = new SeleccionArticulos(m_lista, Grid1, Grid2, Text2, kAnchosVenta, this,
                                         QStringLiteral("venta"));
    connect(m_lista, &ListaArticulos::busquedaCambiada, this, &Ventas::actualizar);
    connect(m_seleccion, &SeleccionArticulos::stockCambiado, this, &Ventas::actualizar);
    // The part of the line put back is the record in hand, as for the other lists.
    connect(m_seleccion, &SeleccionArticulos::unidadDevuelta, this,
            [](const QString &id) { Module1::idactual = id; });
    connect(Command2, &QPushButton::clicked, this, &Ventas::agregar);
    connect(Command3, &QPushButton::clicked, this, &Ventas::borrar);
    connect(Command4, &QPushButton::clicked, this, &Ventas::guardar);
    connect(Command1, &QPushButton::clicked, this, &Ventas::salirSinGuardar);
    // No list yet: the main menu fills it before it shows the screen.
}

void Ventas::crearControles()
{
    const QFont normal = fuente(QStringLiteral("MS Sans Serif"), 8.25);

    Label11 = etiqueta(
        "Label11",
        QStringLiteral("Código    Descripcion                                              Precio"),
        normal);
    Busqueda::alinearTitulos(Label11, kAnchosBajoTitulos);
    Grid2 = crearControl<Grilla>(this, "Grid2", normal, SeleccionArticulos::kColumnas);

    ListaArticulos::crearBusqueda(this, normal, Label7, Combo1, Label9, Label8, buscar1);
    SeleccionArticulos::crearListaDeStock(this, normal, Label12, Grid1);

    Command2 = boton("Command2", QStringLiteral("Agregar a la Venta"), normal);
    Command3 = boton("Command3", QStringLiteral("Borrar de la Venta"), normal);

    Label10 = etiqueta("Label10", QStringLiteral("Total Venta: $"), normal);
    Text2 = caja("Text2", fuente(QStringLiteral("Verdana"), 12, true));
    // The amount is stored as the number it begins with: a number too big for its column is
    // refused as it is typed, not by the server when the sale is saved.
    CamposFormulario::limitar(this, QStringLiteral("ventas"), kImporte);

    Command4 = boton("Command4", QStringLiteral("Guardar Venta"), normal);
    Command1 = boton("Command1", QStringLiteral("Salir sin Guardar"), normal);
}

void Ventas::actualizar()
{
    m_lista->llenar();
}

void Ventas::agregar()
{
    m_seleccion->agregar();
}

void Ventas::borrar()
{
    m_seleccion->quitar();
}

// Stores the sale and closes. When the database kept nothing (the person was told why), the
// screen stays with the sale as it was, to save it again or leave.
void Ventas::guardar()
{
    // A pick whose answer was lost is settled first: the sale holds what the stock gave.
    if (!m_seleccion->aclararPendiente())
        return;
    VentaEscrita venta;
    // From the calendar date itself: the regional settings play no part.
    venta.fecha = Conversiones::fechaBase(Reloj::hoy(), true);
    venta.importe = Conversiones::textoNumero(Conversiones::numeroInicial(Text2->text()));
    venta.articulos = m_seleccion->ids();

    switch (escribir(venta)) {
    case Guardado::Rechazado:
        return;
    case Guardado::Dudoso:
        m_sinRespuesta.append(venta);
        return;
    case Guardado::Hecho:
        break;
    }
    m_sinRespuesta.clear();
    m_guardada = true;
    m_seleccion->olvidar();
    close();
}

// The sale row and its lines in one transaction, together with the removal of any earlier
// attempt that may have been stored: the database ends with this sale once, or as it was.
Ventas::Guardado Ventas::escribir(VentaEscrita &venta)
{
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return Guardado::Rechazado;
    if (!borrarIntentosDudosos())
        return Guardado::Rechazado;

    QSqlQuery q;
    if (!ejecutar(q, QStringLiteral("INSERT INTO ventas VALUES (NULL,?,?)"),
                  {venta.fecha, venta.importe}))
        return Guardado::Rechazado;
    // The key the server gave this row, not the highest one: another workstation may save a
    // sale at the same moment.
    venta.id = q.lastInsertId().toInt();
    // The amount as the column keeps it, to recognise the row later.
    q = prepararDecimalesExactos(QStringLiteral("SELECT importe FROM ventas WHERE id=?"),
                                 {venta.id});
    if (!ejecutar(q) || !q.next())
        return Guardado::Rechazado;
    venta.importe = q.value(QStringLiteral("importe")).toString();
    q.finish();

    // Every unit is its own line.
    q = preparar(QStringLiteral("INSERT INTO ventaxarticulo VALUES(NULL,?,?,1)"));
    for (int articulo : std::as_const(venta.articulos)) {
        q.bindValue(0, venta.id);
        q.bindValue(1, articulo);
        if (!ejecutar(q))
            return Guardado::Rechazado;
    }
    // The units are sold: a later start must not put them back.
    if (!Stock::cerrarDocumento(m_seleccion->documento()))
        return Guardado::Rechazado;
    // A commit that fails may have been done by the server all the same: the answer is what
    // was lost.
    return transaccion.confirmar() ? Guardado::Hecho : Guardado::Dudoso;
}

// Inside the caller's transaction: removes each earlier attempt whose commit got no answer and
// that the database holds exactly as it was written (date, amount and lines). A row that only
// shares the key is another sale and stays.
bool Ventas::borrarIntentosDudosos()
{
    for (const VentaEscrita &anterior : std::as_const(m_sinRespuesta)) {
        QSqlQuery q = prepararDecimalesExactos(
            QStringLiteral("SELECT fecha, importe FROM ventas WHERE id=? FOR UPDATE"),
            {anterior.id});
        if (!ejecutar(q))
            return false;
        if (!q.next())
            continue;
        const bool mismaFila =
            q.value(QStringLiteral("fecha")).toDate().toString(QStringLiteral("yyyy-MM-dd")) ==
                anterior.fecha &&
            q.value(QStringLiteral("importe")).toString() == anterior.importe;
        q.finish();
        if (!mismaFila)
            continue;
        if (!ejecutar(q,
                      QStringLiteral("SELECT id_articulo, cantidad FROM ventaxarticulo "
                                     "WHERE id_venta=? ORDER BY id FOR UPDATE"),
                      {anterior.id}))
            return false;
        QList<int> articulos;
        bool unidades = true;
        while (q.next()) {
            articulos << q.value(QStringLiteral("id_articulo")).toInt();
            unidades = unidades && q.value(QStringLiteral("cantidad")).toInt() == 1;
        }
        q.finish();
        if (articulos != anterior.articulos || !unidades)
            continue;
        if (!ejecutar(q, QStringLiteral("DELETE FROM ventaxarticulo WHERE id_venta=?"),
                      {anterior.id}) ||
            !ejecutar(q, QStringLiteral("DELETE FROM ventas WHERE id=?"), {anterior.id}))
            return false;
    }
    return true;
}

// What leaving without saving undoes: an earlier save that may have been stored, then the units
// taken. False when that could not be done (the person was told); the sale stays on screen.
bool Ventas::deshacer()
{
    if (!m_sinRespuesta.isEmpty()) {
        Transaccion transaccion;
        if (!transaccion.iniciada() || !borrarIntentosDudosos() || !transaccion.confirmar())
            return false;
        m_sinRespuesta.clear();
    }
    return m_seleccion->vacia() || m_seleccion->quitarTodos();
}

void Ventas::salirSinGuardar()
{
    if (deshacer())
        close();
}

// However the screen closes without saving, its units go back to the stock. When they cannot
// (the connection is gone), the person was told and the screen stays with the sale, to try
// again; when the program is ending it ends all the same.
void Ventas::closeEvent(QCloseEvent *evento)
{
    if (m_guardada || deshacer())
        evento->accept();
    else
        evento->ignore();
}

void Ventas::registrarEtiquetas()
{
    registrarCampos(QString::fromLatin1(kNombre), QStringLiteral("ventas"), kImporte);
}

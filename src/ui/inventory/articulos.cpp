#include "ui/inventory/articulos.h"

#include "data/consulta.h"
#include "data/module1.h"
#include "data/stock.h"
#include "ui/common/campoformulario.h"
#include "ui/common/conversiones.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/common/textoerror.h"
#include "ui/inventory/articuloelegido.h"
#include "ui/inventory/listaarticulos.h"
#include "ui/inventory/listafaltantes.h"
#include "ui/inventory/movimientos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <string_view>

namespace {

// Geometry in twips (1/1440 inch), as the form was drawn.
constexpr int kAnchoTwips = 12000;
constexpr int kAltoTwips = 9000;

constexpr ControlGeometry kControles[] = {
    {"Label7", 1680, 480, 1560, 315},     {"Combo1", 1680, 720, 1455, 315},
    {"Label9", 3720, 480, 840, 315},      {"Label8", 4560, 480, 1200, 315},
    {"buscar1", 3720, 720, 2175, 285},    {"Label6", 1200, 1440, 8520, 255},
    {"Grid1", 1200, 1680, 8775, 5535},    {"Label1", 600, 7200, 1080, 315},
    {"Label2", 1920, 7200, 3840, 315},    {"Label3", 6120, 7200, 840, 315},
    {"stockmi", 6960, 7200, 720, 315},    {"Label4", 7800, 7200, 1080, 315},
    {"Label5", 9120, 7200, 1080, 315},    {"Label10", 10320, 7200, 600, 315},
    {"codigo", 600, 7440, 1215, 285},     {"descripcion", 1920, 7440, 4215, 285},
    {"stock", 6240, 7440, 615, 285},      {"stockmin", 7080, 7440, 495, 285},
    {"preciocto", 7800, 7440, 1095, 285}, {"Preciovta", 9120, 7440, 1095, 285},
    {"porcent", 10320, 7440, 615, 285},   {"Command5", 480, 8040, 1695, 615},
    {"Command6", 2280, 8280, 1335, 375},  {"Command3", 3720, 8280, 1695, 375},
    {"Command2", 5640, 8280, 1695, 375},  {"Command4", 7560, 8280, 1695, 375},
    {"Command1", 10200, 8280, 1455, 375},
};

const QString kTabla = QStringLiteral("articulos");

using Valor = CampoFormulario::Valor;

// The fields of a part, the columns they are stored in and the labels they are known by. The
// numbers are stored as the numbers their fields begin with. The percentage is not stored.
// The stock comes last: a new part is added with it, but a picked part's save writes only the
// fields before it and applies the stock as a difference (ArticuloElegido).
constexpr CampoFormulario kCampos[] = {
    {"codigo", "codigo", "Código", Valor::Numero},
    {"descripcion", "nombre", "Descripción"},
    {"preciocto", "preciocto", "P. Costo", Valor::Numero},
    {"Preciovta", "preciovta", "P. Venta", Valor::Numero},
    {"stockmin", "stockmin", "S. Min", Valor::Numero},
    {"stock", "stock", "Stock", Valor::Numero},
};
static_assert(std::string_view(std::end(kCampos)[-1].columna) == "stock");
constexpr std::span<const CampoFormulario> kSinStock(std::begin(kCampos), std::size(kCampos) - 1);

const QString kInsertar = CamposFormulario::insertar(kTabla, kCampos);

// Widths of the grid's columns: code, name, stock, cost, sale price, then the key and the
// minimum stock, hidden.
constexpr int kAnchos[ListaArticulos::kColumnas] = {1000, 5000, 500, 1000, 1000, 0, 0};

// Controls without a font of their own use the forms' default font.
QFont fuentePorDefecto()
{
    return fuente(QStringLiteral("MS Sans Serif"), 8.25);
}

void avisar(const QString &texto, QWidget *padre)
{
    Mensajes::informacion(texto, QStringLiteral("Ayuda"), Mensajes::Icono::Ninguno, padre);
}

} // namespace

Articulos::Articulos(QWidget *padre)
    : Formulario(kNombre, QStringLiteral("Stock de Repuestos"), kAnchoTwips, kAltoTwips,
                 QStringLiteral(":/img/articulos.svg"), padre),
      m_elegido(kSinStock)
{
    crearControles();
    colocar(kControles);
    ordenDeTabulacion({Combo1, buscar1, Grid1, codigo, descripcion, stock, stockmin, preciocto,
                       Preciovta, porcent, Command2, Command4, Command3, Command5, Command6,
                       Command1});
    buscar1->setFocus();

    m_lista = new ListaArticulos(Grid1, Combo1, buscar1, Label8, kAnchos, this);
    connect(m_lista, &ListaArticulos::busquedaCambiada, this, &Articulos::actualizar);
    connect(Grid1, &Grilla::clic, this, &Articulos::elegirArticulo);
    connect(preciocto, &QLineEdit::textChanged, this, &Articulos::proponerPrecioVenta);
    connect(Command2, &QPushButton::clicked, this, &Articulos::guardar);
    connect(Command3, &QPushButton::clicked, this, &Articulos::borrarArticulo);
    connect(Command4, &QPushButton::clicked, this, &Articulos::borracampos);
    connect(Command5, &QPushButton::clicked, this, &Articulos::imprimirFaltantes);
    connect(Command6, &QPushButton::clicked, this, &Articulos::verMovimientos);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    actualizar();
}

void Articulos::crearControles()
{
    const QFont normal = fuentePorDefecto();

    ListaArticulos::crearBusqueda(this, normal, Label7, Combo1, Label9, Label8, buscar1);

    Label6 = etiqueta("Label6",
                      QStringLiteral("  Código        Descripción") + QString(64, u' ') +
                          QStringLiteral("Stock    P. Costo    P. Venta"),
                      normal);
    Grid1 = ListaArticulos::crearGrilla(this, normal, Label6, kAnchos);

    Label1 = etiqueta("Label1", QStringLiteral("Código"), normal);
    // The label reads as the shop has always seen it.
    Label2 = etiqueta("Label2", QStringLiteral("Descripcción"), normal);
    Label3 = etiqueta("Label3", QStringLiteral("Stock"), normal);
    stockmi = etiqueta("stockmi", QStringLiteral("S. Min"), normal);
    Label4 = etiqueta("Label4", QStringLiteral("P. Costo"), normal);
    Label5 = etiqueta("Label5", QStringLiteral("P. Venta"), normal);
    Label10 = etiqueta("Label10", QStringLiteral("%"), normal);

    codigo = caja("codigo", normal);
    descripcion = caja("descripcion", normal);
    stock = caja("stock", normal);
    stockmin = caja("stockmin", normal);
    preciocto = caja("preciocto", normal);
    Preciovta = caja("Preciovta", normal);
    porcent = caja("porcent", normal);
    porcent->setText(QStringLiteral("30"));
    // Each field takes only what its column holds: a number too big for it is refused as it is
    // typed instead of by the server at the save.
    CamposFormulario::limitar(this, kTabla, kCampos);

    // The caption takes two lines of the button, as it did on the shop's form.
    Command5 = boton("Command5", QStringLiteral("Imprimir Articulos\nStock Minimo"), normal);
    Command3 = boton("Command3", QStringLiteral("Borrar Articulo"), normal);
    Command2 = boton("Command2", QStringLiteral("Guardar/Modificar"), normal);
    Command4 = boton("Command4", QStringLiteral("Borrar Campos"), normal);
    Command6 = boton("Command6", QStringLiteral("Movimientos"), normal);
    Command1 = boton("Command1", QStringLiteral("Volver"), normal);
}

void Articulos::actualizar()
{
    m_lista->llenar();
    borracampos();
    m_elegido.olvidar();
    Module1::idactual.clear();
}

void Articulos::borracampos()
{
    codigo->clear();
    descripcion->clear();
    stock->clear();
    preciocto->clear();
    Preciovta->clear();
    stockmin->clear();
}

// The fields show the part as stored: the cost proposes a price as it is set, and the stored
// price right after it replaces the proposal.
void Articulos::elegirArticulo()
{
    const int fila = Grid1->filaActual();
    if (fila < 0 || m_lista->leerFila(fila) != ListaArticulos::Fila::Leida)
        return;
    codigo->setText(Grid1->texto(fila, ListaArticulos::kColumnaCodigo));
    descripcion->setText(Grid1->texto(fila, ListaArticulos::kColumnaNombre));
    stock->setText(Grid1->texto(fila, ListaArticulos::kColumnaStock));
    preciocto->setText(Grid1->texto(fila, ListaArticulos::kColumnaPrecioCosto));
    Preciovta->setText(Grid1->texto(fila, ListaArticulos::kColumnaPrecioVenta));
    const QString id = Grid1->texto(fila, ListaArticulos::kColumnaId);
    Module1::idactual = id;
    stockmin->setText(Grid1->texto(fila, ListaArticulos::kColumnaStockMinimo));
    m_elegido.elegir(id, CamposFormulario::valores(this, kSinStock), stock->text().toLongLong());
}

// The cost plus the percentage of it, at every change of the cost. A percentage changed
// afterwards applies from the next change of the cost.
void Articulos::proponerPrecioVenta()
{
    Preciovta->clear();
    if (preciocto->text().isEmpty())
        return;
    const double c = Conversiones::numeroInicial(preciocto->text());
    const double p = Conversiones::numeroInicial(porcent->text());
    Preciovta->setText(Conversiones::textoNumero(c + (p * c) / 100));
}

// Without a code or a description nothing is saved and nothing is said, as the shop is used
// to. The numbers are stored as the numbers their fields begin with.
// A new part and the journal row of the stock it starts with, together.
bool Articulos::insertarArticulo()
{
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return false;
    QSqlQuery q;
    if (!ejecutar(q, kInsertar, CamposFormulario::valores(this, kCampos)))
        return false;
    return Stock::alta(q.lastInsertId().toInt(),
                       Stock::Operacion::nueva(QStringLiteral("Catálogo"))) &&
           transaccion.confirmar();
}

void Articulos::guardar()
{
    if (descripcion->text().isEmpty() || codigo->text().isEmpty())
        return;
    if (!m_elegido.hay()) {
        if (insertarArticulo())
            actualizar();
        return;
    }
    const qint64 stockEscrito = qRound64(Conversiones::numeroInicial(stock->text()));
    switch (m_elegido.guardar(CamposFormulario::valores(this, kSinStock), stockEscrito)) {
    case ArticuloElegido::Guardado::Hecho:
        actualizar();
        return;
    case ArticuloElegido::Guardado::Rechazado:
        return;
    case ArticuloElegido::Guardado::Borrado:
        // What the person typed stays, and the next save adds it as a new part.
        Module1::idactual.clear();
        avisar(QStringLiteral("El artículo que estaba modificando ya no existe; fue borrado desde "
                              "otra pantalla o computadora. Sus datos siguen en pantalla: "
                              "\"Guardar/Modificar\" lo agrega como artículo nuevo."),
               this);
        break;
    case ArticuloElegido::Guardado::Cambiado:
        // What the person typed stays; the list shows the part as it is stored now.
        avisar(QStringLiteral("El artículo fue modificado desde otra pantalla o computadora "
                              "mientras lo editaba; no se guardó nada. Sus datos siguen en "
                              "pantalla y la lista muestra el artículo como está guardado: "
                              "\"Guardar/Modificar\" guarda sus datos sobre él."),
               this);
        break;
    }
    m_lista->llenar();
}

void Articulos::borrarArticulo()
{
    // With an empty list there is nothing to delete.
    const int fila = Grid1->filaActual();
    if (fila < 0 || m_lista->leerFila(fila) == ListaArticulos::Fila::Rechazada)
        return;
    const QString id = Grid1->texto(fila, ListaArticulos::kColumnaId);
    Module1::idactual = id;
    if (Mensajes::confirmacion(QStringLiteral("Desea borrar el artículo?"), QStringLiteral("Ayuda"),
                               this)) {
        QSqlQuery q;
        if (!ejecutar(q, QStringLiteral("DELETE FROM articulos WHERE id=?"), {id}))
            return;
        if (q.numRowsAffected() == 0) {
            // A part deleted before its row was shown has no name to give.
            const QString nombre = Grid1->texto(fila, ListaArticulos::kColumnaNombre);
            avisar(QStringLiteral("El artículo %1ya no existe; fue borrado desde otra "
                                  "pantalla o computadora.")
                       .arg(nombre.isEmpty() ? QString() : u'"' + nombre + "\" "),
                   this);
        }
    }
    actualizar();
}

void Articulos::registrarEtiquetas()
{
    registrarCampos(QString::fromLatin1(kNombre), kTabla, kCampos);
}

void Articulos::imprimirFaltantes()
{
    ListaFaltantes::imprimir();
}

// The movements of the part of the current row; nothing with an empty list or a row whose part
// was deleted since the search.
void Articulos::verMovimientos()
{
    const int fila = Grid1->filaActual();
    if (fila < 0 || m_lista->leerFila(fila) != ListaArticulos::Fila::Leida)
        return;
    auto *movimientos = Pantallas::abrir<Movimientos>();
    movimientos->mostrarArticulo(Grid1->texto(fila, ListaArticulos::kColumnaId).toInt(),
                                 Grid1->texto(fila, ListaArticulos::kColumnaCodigo),
                                 Grid1->texto(fila, ListaArticulos::kColumnaNombre));
    Pantallas::mostrar(movimientos);
}

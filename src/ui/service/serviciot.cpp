#include "ui/service/serviciot.h"

#include "data/cambiosordenes.h"
#include "data/consulta.h"
#include "data/ordenlistada.h"
#include "data/reloj.h"
#include "ui/common/busqueda.h"
#include "ui/common/campoformulario.h"
#include "ui/common/controles.h"
#include "ui/common/conversiones.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/common/textoerror.h"
#include "ui/inventory/listaarticulos.h"
#include "ui/inventory/seleccionarticulos.h"
#include "ui/service/reciboservicio.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Geometry in twips (1/1440 inch), as the form was drawn.
constexpr int kAnchoTwips = 12000;
constexpr int kAltoTwips = 9000;

constexpr ControlGeometry kControles[] = {
    {"Label5", 600, 1440, 3525, 285},    {"Label2", 480, 1800, 1785, 315},
    {"Text3", 4200, 720, 375, 285},      {"Text4", 5520, 840, 495, 375},
    {"Label11", 600, 2160, 3345, 315},   {"Grid2", 480, 2400, 3495, 3855},
    {"Label10", 960, 6360, 1920, 315},   {"Text2", 3000, 6360, 855, 405},
    {"Label1", 1080, 6840, 1440, 315},   {"Text1", 3000, 6840, 855, 405},
    {"Label16", 1230, 7320, 1785, 240},  {"diae", 720, 7560, 795, 315},
    {"mese", 1560, 7560, 855, 315},      {"anioe", 2520, 7560, 1095, 315},
    {"Command1", 4440, 3360, 735, 375},  {"Label3", 4440, 3840, 735, 255},
    {"Command2", 4440, 4800, 735, 375},  {"Label4", 4560, 5160, 615, 255},
    {"Command5", 4080, 5760, 1335, 495}, {"Label6", 6600, 1920, 3615, 255},
    {"Label7", 6360, 2280, 1455, 255},   {"Combo1", 6360, 2520, 1455, 315},
    {"Label9", 8760, 2280, 840, 255},    {"Label8", 9600, 2280, 1215, 255},
    {"buscar1", 8640, 2520, 2175, 285},  {"Label12", 5520, 3000, 5865, 315},
    {"Grid1", 5520, 3240, 6015, 4335},   {"Command4", 720, 8280, 1935, 375},
    {"Command6", 4560, 8280, 1935, 375}, {"Command3", 9360, 8280, 1935, 375},
};

// The amounts the person may type, the columns of the repair record that store them and the
// labels they are known by.
constexpr CampoFormulario kImportes[] = {
    {"Text2", "precio", "Total", CampoFormulario::Valor::Importe},
    {"Text1", "mano_obra", "Mano de Obra", CampoFormulario::Valor::Importe},
};

// The used parts: code, name, sale price, then the part's key and its stock, hidden.
constexpr int kAnchosUsados[SeleccionArticulos::kColumnas] = {700, 2000, 500, 0, 0};
// The same columns as seen from their titles, which start 120 twips right of the grid.
constexpr int kAnchosBajoTitulos[SeleccionArticulos::kColumnas] = {580, 2000, 500, 0, 0};

enum class Fin { Hecho, Rechazado, OrdenBorrada, NoPendiente };

struct Terminacion {
    Fin fin = Fin::Rechazado;
    QString estado; // the order's stored state, when NoPendiente
};

// The order as stored now: gone (OrdenBorrada), pending (Hecho: nothing stands in the way of
// finishing it) or in another state (NoPendiente).
Terminacion estadoActual(QSqlQuery &q, const QString &id)
{
    if (!ejecutar(q, QStringLiteral("SELECT estado FROM ordenes WHERE id=?"), {id}))
        return {};
    if (!q.next())
        return {Fin::OrdenBorrada, {}};
    const QString estado = q.value(QStringLiteral("estado")).toString();
    const bool pendiente = estado.compare(QLatin1String("pendiente"), Qt::CaseInsensitive) == 0;
    return {pendiente ? Fin::Hecho : Fin::NoPendiente, estado};
}

// The order becomes "Terminado" and its repair record is added, together or not at all: a
// connection lost between the two leaves the order pending, to be finished again. Only a
// pending order finishes: the update asks for it, so of two workstations finishing the same
// order at once the second waits for the first's lock on the row, then finds it finished and
// stores nothing. The screen's document (documento) is closed with them: the units are used
// for good and a later start must not put them back.
Terminacion terminarJuntas(const QString &id, const QVariantList &reparacion,
                           const QString &documento)
{
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return {};
    QSqlQuery q;
    if (!ejecutar(q,
                  QStringLiteral("UPDATE ordenes SET estado='Terminado' WHERE id=? AND "
                                 "estado='pendiente'"),
                  {id}))
        return {};
    if (q.numRowsAffected() == 0) {
        Terminacion t = estadoActual(q, id);
        // Whatever the order holds by now, this update found it not pending.
        if (t.fin == Fin::Hecho)
            t.fin = Fin::NoPendiente;
        return t;
    }
    if (!ejecutar(q, QStringLiteral("INSERT INTO reparaciones VALUES (NULL,?,?,?,?,?)"),
                  reparacion) ||
        !Stock::cerrarDocumento(documento))
        return {};
    return {transaccion.confirmar() ? Fin::Hecho : Fin::Rechazado, {}};
}

// Tells the person why the order cannot be finished, when it cannot. The picked units stay on
// the screen: "Cancelar y Volver" puts them back.
bool sePuedeTerminar(const Terminacion &t, const QString &norden, QWidget *pantalla)
{
    switch (t.fin) {
    case Fin::Hecho:
        return true;
    case Fin::Rechazado:
        return false;
    case Fin::OrdenBorrada:
        Mensajes::informacion(OrdenListada::textoBorrada(norden), QStringLiteral("Ayuda"),
                              Mensajes::Icono::Ninguno, pantalla);
        return false;
    case Fin::NoPendiente:
        Mensajes::informacion(
            QStringLiteral("La orden N° %1 ya fue terminada (estado: %2); no se guardó nada.")
                .arg(norden, t.estado),
            QStringLiteral("Ayuda"), Mensajes::Icono::Ninguno, pantalla);
        // The order list may still show it as pending.
        CambiosOrdenes::avisar();
        return false;
    }
    return false;
}

} // namespace

Serviciot::Serviciot(QWidget *padre)
    : Formulario(kNombre, QStringLiteral("Servicio Técnico"), kAnchoTwips, kAltoTwips,
                 QStringLiteral(":/img/serviciot.svg"), padre)
{
    crearControles();
    colocar(kControles);
    ordenDeTabulacion({Combo1, buscar1, Grid1, Command1, Grid2, Command2, Command5, Text2, Text1,
                       diae, mese, anioe, Command4, Command6, Command3});
    buscar1->setFocus();

    m_lista =
        new ListaArticulos(Grid1, Combo1, buscar1, Label8, SeleccionArticulos::kAnchosStock, this);
    m_seleccion = new SeleccionArticulos(m_lista, Grid1, Grid2, Text2, kAnchosUsados, this,
                                         QStringLiteral("reparacion"));
    connect(m_lista, &ListaArticulos::busquedaCambiada, this, &Serviciot::actualizar);
    connect(m_seleccion, &SeleccionArticulos::stockCambiado, this, &Serviciot::actualizar);
    connect(Command1, &QPushButton::clicked, this, &Serviciot::agregar);
    connect(Command2, &QPushButton::clicked, this, &Serviciot::quitar);
    connect(Command5, &QPushButton::clicked, this, &Serviciot::quitarTodos);
    connect(Command4, &QPushButton::clicked, this, &Serviciot::imprimirYTerminar);
    connect(Command6, &QPushButton::clicked, this, &Serviciot::terminarYVolver);
    connect(Command3, &QPushButton::clicked, this, &Serviciot::cancelarYVolver);

    actualizar();
}

void Serviciot::crearControles()
{
    const QFont normal = fuente(QStringLiteral("MS Sans Serif"), 8.25);
    const QFont importes = fuente(QStringLiteral("Verdana"), 12, true);

    Label5 = etiqueta("Label5", QStringLiteral("Registro  de Servicio Técnico"),
                      fuente(QStringLiteral("Verdana"), 9.75, true));
    Label2 =
        etiqueta("Label2", QStringLiteral("Orden N°"), fuente(QStringLiteral("Verdana"), 9.75));
    // The order's key and number, from the order list; never shown.
    Text3 = caja("Text3", normal);
    Text3->hide();
    Text4 = caja("Text4", normal);
    Text4->hide();

    Label11 =
        etiqueta("Label11", QStringLiteral("Código    Descripcion              Precio"), normal);
    Busqueda::alinearTitulos(Label11, kAnchosBajoTitulos);
    Grid2 = crearControl<Grilla>(this, "Grid2", normal, SeleccionArticulos::kColumnas);
    Label10 = etiqueta("Label10", QStringLiteral("Total Repuestos: $"), normal);
    Text2 = caja("Text2", importes);
    Label1 = etiqueta("Label1", QStringLiteral("Mano de Obra"), normal);
    Text1 = caja("Text1", importes);
    // The amounts are stored as the numbers they begin with: a number too big for its column
    // is refused as it is typed, not by the server when the order is finished.
    CamposFormulario::limitar(this, QStringLiteral("reparaciones"), kImportes);

    Label16 = etiqueta("Label16", QStringLiteral("Fecha de Entrega"), normal);
    diae = crearComboEditable(this, "diae", normal, listaNumerada(1, 31, 2));
    mese = crearComboEditable(this, "mese", normal, listaNumerada(1, 12, 2));
    anioe = crearComboEditable(this, "anioe", normal, listaNumerada(2004, 2010, 4));
    mostrarEnCombo(diae, QStringLiteral("Día"));
    mostrarEnCombo(mese, QStringLiteral("Mes"));
    mostrarEnCombo(anioe, QStringLiteral("Año"));

    Command1 = boton("Command1", QStringLiteral("<--"), normal);
    Label3 = etiqueta("Label3", QStringLiteral("Agregar"), normal);
    Command2 = boton("Command2", QStringLiteral("-->"), normal);
    Label4 = etiqueta("Label4", QStringLiteral("Quitar"), normal);
    Command5 = boton("Command5", QStringLiteral("Quitar Todos"), normal);

    Label6 = etiqueta("Label6", QStringLiteral("Repuestos Disponibles en Stock"),
                      fuente(QStringLiteral("Verdana"), 9.75, true));
    ListaArticulos::crearBusqueda(this, normal, Label7, Combo1, Label9, Label8, buscar1);
    SeleccionArticulos::crearListaDeStock(this, normal, Label12, Grid1);

    Command4 = boton("Command4", QStringLiteral("Imprimir y Terminar"), normal);
    Command6 = boton("Command6", QStringLiteral("Terminar y Volver"), normal);
    Command3 = boton("Command3", QStringLiteral("Cancelar y Volver"), normal);
}

void Serviciot::recibirOrden(const OrdenListada &orden)
{
    Text3->setText(orden.id);
    mostrarEnCombo(diae, Conversiones::diaDeCelda(orden.fechaEntrega));
    mostrarEnCombo(mese, Conversiones::mesDeCelda(orden.fechaEntrega));
    mostrarEnCombo(anioe, Conversiones::anioDeCelda(orden.fechaEntrega));
    Label2->setText(Label2->text() + orden.norden);
    Text4->setText(orden.norden);
}

void Serviciot::actualizar()
{
    m_lista->llenar();
}

void Serviciot::agregar()
{
    m_seleccion->agregar();
}

void Serviciot::quitar()
{
    m_seleccion->quitar();
}

void Serviciot::quitarTodos()
{
    m_seleccion->quitarTodos();
}

ReciboServicio Serviciot::recibo() const
{
    ReciboServicio r;
    r.titulo = Label5->text();
    r.orden = Label2->text();
    r.diae = diae->currentText();
    r.mese = mese->currentText();
    r.anioe = anioe->currentText();
    for (int fila = 0; fila < Grid2->filas(); ++fila) {
        r.repuestos.append({Grid2->texto(fila, SeleccionArticulos::kColumnaCodigo),
                            Grid2->texto(fila, SeleccionArticulos::kColumnaNombre),
                            Grid2->texto(fila, SeleccionArticulos::kColumnaPrecio)});
    }
    r.total = Text2->text();
    r.manoObra = Text1->text();
    return r;
}

// The receipt first: a printer that refuses it finishes nothing, and the screen stays as it is.
// An order that is no longer pending gets no receipt.
void Serviciot::imprimirYTerminar()
{
    // A pick whose answer was lost is settled first: the receipt and the record hold what the
    // stock gave.
    if (!m_seleccion->aclararPendiente())
        return;
    QSqlQuery q;
    if (!sePuedeTerminar(estadoActual(q, Text3->text()), Text4->text(), this) ||
        !recibo().imprimir())
        return;
    terminar(QStringLiteral("Terminda"));
}

void Serviciot::terminarYVolver()
{
    if (!m_seleccion->aclararPendiente())
        return;
    terminar(QStringLiteral("Terminada"));
}

// Stores the finished order, refreshes the order list and closes. When nothing could be stored
// (the person was told why) the screen stays as it is, to try again or cancel.
void Serviciot::terminar(const QString &estadoReparacion)
{
    const QVariantList reparacion{
        Text4->text(),
        Conversiones::fechaBase(Reloj::hoy(), false),
        Conversiones::textoNumero(Conversiones::numeroInicial(Text2->text())),
        Conversiones::textoNumero(Conversiones::numeroInicial(Text1->text())),
        estadoReparacion,
    };
    if (!sePuedeTerminar(terminarJuntas(Text3->text(), reparacion, m_seleccion->documento()),
                         Text4->text(), this))
        return;
    m_terminada = true;
    m_seleccion->olvidar();
    CambiosOrdenes::avisar();
    close();
}

void Serviciot::cancelarYVolver()
{
    if (m_seleccion->quitarTodos())
        close();
}

// However the screen closes without finishing, its picked units go back to the stock. When
// they cannot (the connection is gone), the person was told and the screen stays with them,
// to try again.
void Serviciot::closeEvent(QCloseEvent *evento)
{
    if (m_terminada || m_seleccion->vacia() || m_seleccion->quitarTodos())
        evento->accept();
    else
        evento->ignore();
}

void Serviciot::registrarEtiquetas()
{
    registrarCampos(QString::fromLatin1(kNombre), QStringLiteral("reparaciones"), kImportes);
}

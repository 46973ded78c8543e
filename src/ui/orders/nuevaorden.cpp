#include "ui/orders/nuevaorden.h"

#include "data/cambiosordenes.h"
#include "data/consulta.h"
#include "data/module1.h"
#include "data/numeracionordenes.h"
#include "data/ordenlistada.h"
#include "data/reloj.h"
#include "ui/common/campoformulario.h"
#include "ui/common/controles.h"
#include "ui/common/conversiones.h"
#include "ui/common/mensajes.h"
#include "ui/common/textoerror.h"
#include "ui/orders/accionesorden.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Geometry in twips (1/1440 inch), as the form was drawn.
constexpr ControlGeometry kLayout[] = {
    {"Label1", 360, 360, 2640, 315},      {"Label2", 360, 720, 1800, 315},
    {"Text1", 360, 960, 4095, 285},       {"Label6", 4680, 720, 1800, 195},
    {"Text5", 4680, 960, 1815, 285},      {"Label19", 8760, 960, 1575, 255},
    {"Label4", 360, 1320, 1800, 315},     {"Text3", 360, 1560, 4095, 285},
    {"Label5", 4680, 1320, 1800, 195},    {"text4", 4680, 1560, 2775, 315},
    {"Label7", 360, 1920, 2880, 315},     {"Label8", 360, 2400, 1320, 315},
    {"Combo3", 360, 2640, 1455, 315},     {"Label3", 2040, 2400, 1320, 315},
    {"Text6", 2040, 2640, 3015, 285},     {"Label10", 5160, 2400, 1800, 195},
    {"Text7", 5160, 2640, 1815, 285},     {"Label9", 7200, 2400, 1800, 315},
    {"Combo1", 7200, 2640, 1815, 315},    {"Label11", 9240, 2400, 2040, 315},
    {"Text8", 9240, 2640, 1815, 285},     {"Label13", 360, 3240, 2880, 315},
    {"Label12", 360, 3600, 1800, 315},    {"text9", 360, 3960, 9015, 315},
    {"Label14", 360, 4560, 1800, 315},    {"Text10", 360, 4800, 9015, 645},
    {"Check1", 360, 5520, 735, 255},      {"Check2", 360, 5760, 735, 255},
    {"Check3", 360, 6000, 855, 255},      {"Check4", 360, 6240, 975, 255},
    {"Check5", 360, 6480, 1095, 255},     {"Check6", 360, 6720, 1095, 255},
    {"Check7", 1680, 5520, 1095, 255},    {"Check8", 1680, 5760, 1215, 255},
    {"Check9", 1680, 6000, 1215, 255},    {"Check10", 1680, 6240, 1335, 255},
    {"Check11", 1680, 6480, 1575, 255},   {"Check12", 1680, 6720, 1935, 255},
    {"Label20", 4920, 6360, 1200, 315},   {"Combo2", 4920, 6600, 1215, 315},
    {"Label17", 6240, 6240, 1800, 315},   {"Label18", 6840, 6480, 240, 315},
    {"Text11", 7080, 6480, 975, 405},     {"Calendar1", 8400, 5640, 3375, 2175},
    {"Label15", 795, 7800, 1695, 240},    {"dia", 240, 8040, 735, 360},
    {"mes", 1080, 8040, 855, 360},        {"anio", 2040, 8040, 1095, 360},
    {"Label16", 3990, 7800, 1785, 240},   {"diae", 3480, 8040, 735, 360},
    {"mese", 4320, 8040, 855, 360},       {"anioe", 5280, 8040, 1095, 360},
    {"Command3", 7800, 8280, 1215, 375},  {"Command2", 9120, 8280, 1215, 375},
    {"Command1", 10440, 8280, 1215, 375}, {"Text2", 2640, 360, 150, 285},
};

constexpr int kAnchoTwips = 11880;
constexpr int kAltoTwips = 8880;

const QString kTituloAyuda = QStringLiteral("Ayuda");

// Label19 shows this followed by the order number.
const QString kRotuloNumero = QStringLiteral("N°: ");

const QString kTabla = QStringLiteral("ordenes");

using Valor = CampoFormulario::Valor;

// Each box of an order, the column it is stored in and the label it is known by, in the
// table's order. A date is read from its three boxes and checked before the save (its control
// is the day's box, where the person corrects it); a check box has no label over it, only its
// caption.
constexpr CampoFormulario kCampos[] = {
    {"Text1", "apellido", "Apellido y Nombre"},
    {"Text3", "domicilio", "Domicilio"},
    {"text4", "localidad", "Localidad"},
    {"Text5", "telefono", "Teléfono"},
    {"Text6", "marca", "Modelo"},
    {"Combo1", "tipomaquina", "Tipo"},
    {"Text7", "n_maquina", "Número"},
    {"Text8", "n_suplemento", "Número Suplemento"},
    {"text9", "reparacion", "Servicio a Realizar"},
    {"Text10", "observaciones", "Observaciones"},
    {"dia", "fecharecepcion", "Fecha Recepción", Valor::Propio},
    {"diae", "fechaentrega", "Fecha de Entrega", Valor::Propio},
    {"Check1", "tapa", nullptr, Valor::Casilla},
    {"Check2", "base", nullptr, Valor::Casilla},
    {"Check3", "brazo", nullptr, Valor::Casilla},
    {"Check4", "bobina", nullptr, Valor::Casilla},
    {"Check5", "mueble", nullptr, Valor::Casilla},
    {"Check6", "disco", nullptr, Valor::Casilla},
    {"Check7", "lampara", nullptr, Valor::Casilla},
    {"Check8", "reostato", nullptr, Valor::Casilla},
    {"Check9", "prensatela", nullptr, Valor::Casilla},
    {"Check10", "carretelillos", nullptr, Valor::Casilla},
    {"Check11", "funda", nullptr, Valor::Casilla},
    {"Check12", "chapa", nullptr, Valor::Casilla},
    {"Text11", "precio", "Servicio Completo", Valor::Importe},
    {"Combo2", "prioridad", "Prioridad"},
};

// The number is no box's: the save binds the one it could take.
constexpr CampoFormulario kNumero[] = {{nullptr, "norden", "N° de Orden"}};

// A new order is stored under its number, pending and not collected yet (the zero date);
// a change leaves norden, estado and fecharetiro as they are.
constexpr ColumnaFija kNueva[] = {
    {"norden", "?"}, {"fecharetiro", "'0000-00-00'"}, {"estado", "'Pendiente'"}};

const QString kInsertar = CamposFormulario::insertar(kTabla, kCampos, kNueva);
const QString kActualizar = CamposFormulario::actualizar(kTabla, kCampos);

// The first row's "cantidad" of a query that has just run.
std::optional<QVariant> cantidad(QSqlQuery &q)
{
    if (!q.next())
        return std::nullopt;
    return q.value(QStringLiteral("cantidad"));
}

// The busy cursor while a save talks to the server, which may have to wait for another
// workstation; the normal one again however the save ends.
class CursorOcupado {
public:
    CursorOcupado() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { QGuiApplication::restoreOverrideCursor(); }
    CursorOcupado(const CursorOcupado &) = delete;
    CursorOcupado &operator=(const CursorOcupado &) = delete;
};

// What became of the save of a new order.
struct Insercion {
    enum Resultado { Guardada, CerrojoOcupado, SinNumero, Rechazada } resultado;
    NumeracionOrdenes::Numero numero;
};

// Stores a new order under the proposed number, or the next free one when another
// workstation took it. valores are the fields', in the order of kCampos. The
// lock and the transaction end before the function returns, so nobody waits on this
// workstation while the person reads what the screen then says.
Insercion insertarNumerada(qint16 propuesto, const QVariantList &valores)
{
    CursorOcupado ocupado;
    NumeracionOrdenes::Cerrojo cerrojo;
    if (!cerrojo.tomar())
        return {Insercion::CerrojoOcupado, {}};
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return {Insercion::Rechazada, {}};
    const std::optional<NumeracionOrdenes::Numero> numero =
        NumeracionOrdenes::numeroLibre(propuesto);
    if (!numero)
        return {Insercion::Rechazada, {}};
    if (!numero->disponible())
        return {Insercion::SinNumero, *numero};
    QSqlQuery q;
    if (!ejecutar(q, kInsertar, QVariantList{int(numero->valor)} + valores) ||
        !transaccion.confirmar())
        return {Insercion::Rechazada, *numero};
    return {Insercion::Guardada, *numero};
}

QString mensajeSinNumero(qint64 siguiente)
{
    return QStringLiteral("No quedan números de orden: el siguiente sería el %1 y el último "
                          "permitido es el %2. La orden no se puede guardar como nueva.")
        .arg(siguiente)
        .arg(NumeracionOrdenes::kUltimo);
}

} // namespace

Nuevaorden::Nuevaorden(QWidget *padre)
    : Formulario(kNombre, QStringLiteral("Nueva Orden de Trabajo"), kAnchoTwips, kAltoTwips,
                 QStringLiteral(":/img/nuevaorden.svg"), padre)
{
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);
    setAutoFillBackground(true);

    crearControles();
    colocar(kLayout);
    ordenDeTabulacion({
        Text1,   Text5,    Text3,    Text6,    Text7,     Combo1, Text8,  Text10, Check1,
        Check2,  Check3,   Check4,   Check5,   Check6,    Check7, Check8, Check9, Check10,
        Check11, Check12,  Combo2,   Text11,   dia,       mes,    anio,   diae,   mese,
        anioe,   Command2, Command3, Command1, Calendar1, text4,  Combo3, text9,
    });

    connect(Combo1, &QComboBox::activated, this, &Nuevaorden::mostrarSuplemento);
    connect(Combo3, &QComboBox::activated, this, &Nuevaorden::copiarMarca);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    connect(Command2, &QPushButton::clicked, this, &Nuevaorden::guardar);
    connect(Command3, &QPushButton::clicked, this, &Nuevaorden::imprimirTicket);

    // The calendar opens on this month with no day marked; fecha() marks today. The widget
    // always holds a selected date (today, unless told otherwise) and paints it even when
    // nothing can be selected, so the selection is parked on its earliest date, far from any
    // month shown.
    const QDate hoy = Reloj::hoy();
    Calendar1->setSelectedDate(Calendar1->minimumDate());
    Calendar1->setCurrentPage(hoy.year(), hoy.month());
    Calendar1->setSelectionMode(QCalendarWidget::NoSelection);

    Text1->setFocus();
}

void Nuevaorden::crearControles()
{
    const QFont verdana = fuente(QStringLiteral("Verdana"), 9.75);
    const QFont titulo = fuente(QStringLiteral("Verdana"), 12, true);
    const QFont verdanaChica = fuente(QStringLiteral("Verdana"), 8.25);
    const QFont tahoma = fuente(QStringLiteral("Tahoma"), 9.75);

    // The texts of this form sit at the top of their labels.
    auto rotulo = [this](const char *nombre, const QString &texto, const QFont &f) {
        QLabel *l = etiqueta(nombre, texto, f);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    // Typing "Elna" in the brand box must not count as picking it, or it would overwrite the
    // model already typed.
    auto combo = [this](const char *nombre, const QStringList &lista, const QString &inicial,
                        const QFont &f) {
        auto *c = crearComboEditable(this, nombre, f, lista);
        mostrarEnCombo(c, inicial);
        return c;
    };
    // A button fills its background with the Button colour, not the Window one.
    QPalette gris = palette();
    gris.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    gris.setColor(QPalette::Button, QColor(0xE0, 0xE0, 0xE0));
    auto accesorio = [this, &verdanaChica, &gris](const char *nombre, const QString &texto) {
        auto *c = crearControl<QCheckBox>(this, nombre, verdanaChica, texto);
        c->setPalette(gris);
        c->setAutoFillBackground(true);
        return c;
    };
    QPalette botonBlanco = palette();
    botonBlanco.setColor(QPalette::Button, Qt::white);
    auto botonBlancoTahoma = [this, &tahoma, &botonBlanco](const char *nombre,
                                                           const QString &texto) {
        QPushButton *b = boton(nombre, texto, tahoma);
        b->setPalette(botonBlanco);
        b->setAutoDefault(false);
        return b;
    };

    Label1 = rotulo("Label1", QStringLiteral("Datos del Cliente"), titulo);
    Label2 = rotulo("Label2", QStringLiteral("Apellido y Nombre"), verdana);
    Text1 = caja("Text1", verdana);
    Label6 = rotulo("Label6", QStringLiteral("Teléfono"), verdana);
    Text5 = caja("Text5", verdana);
    Label19 = rotulo("Label19", QString(), fuente(QStringLiteral("Tahoma"), 11.25, true));
    Label4 = rotulo("Label4", QStringLiteral("Domicilio"), verdana);
    Text3 = caja("Text3", verdana);
    Label5 = rotulo("Label5", QStringLiteral("Localidad"), verdana);
    text4 = combo("text4",
                  {QStringLiteral("Ciudad"), QStringLiteral("Godoy Cruz"),
                   QStringLiteral("Guaymallen"), QStringLiteral("Las Heras"),
                   QStringLiteral("Tunuyan"), QStringLiteral("San Martin")},
                  QStringLiteral("Ciudad"), verdanaChica);

    Label7 = rotulo("Label7", QStringLiteral("Datos de la Máquina"), titulo);
    Label8 = rotulo("Label8", QStringLiteral("Marca"), verdana);
    Combo3 =
        combo("Combo3",
              {QStringLiteral("Singer"), QStringLiteral("Knittax"), QStringLiteral("Silver Reed"),
               QStringLiteral("Godeco"), QStringLiteral("Elna"), QStringLiteral("Brother")},
              QStringLiteral("Singer"), verdanaChica);
    Label3 = rotulo("Label3", QStringLiteral("Modelo"), verdana);
    Text6 = caja("Text6", verdana);
    Label10 = rotulo("Label10", QStringLiteral("Número"), verdana);
    Text7 = caja("Text7", verdana);
    Label9 = rotulo("Label9", QStringLiteral("Tipo"), verdana);
    Combo1 =
        combo("Combo1",
              {QStringLiteral("Coser"), QStringLiteral("Tejer"), QStringLiteral("Over. 3H Fam."),
               QStringLiteral("Over .3H Indus."), QStringLiteral("Over. 5H"),
               QStringLiteral("Collareta Fam."), QStringLiteral("Collareta Ind."),
               QStringLiteral("Recta"), QStringLiteral("Otra...")},
              QStringLiteral("Coser"), verdanaChica);
    Label11 = rotulo("Label11", QStringLiteral("Número Suplemento"), verdana);
    Text8 = caja("Text8", verdana);
    // Only knitting machines carry a supplement number.
    Label11->hide();
    Text8->hide();

    Label13 = rotulo("Label13", QStringLiteral("Datos del Servicio"), titulo);
    Label12 = rotulo("Label12", QStringLiteral("Servicio a Realizar"), verdana);
    text9 = combo("text9",
                  {QStringLiteral("Service Completo"), QStringLiteral("Conexion Directa"),
                   QStringLiteral("Puesta a Punto"), QStringLiteral("Parte Electrica")},
                  QStringLiteral("Service Completo"), verdanaChica);
    Label14 = rotulo("Label14", QStringLiteral("Observaciones"), verdana);
    Text10 = crearControl<QPlainTextEdit>(this, "Text10", verdana);
    Text10->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text10->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next field, as in every other box of the form.
    Text10->setTabChangesFocus(true);

    Check1 = accesorio("Check1", QStringLiteral("Tapa"));
    Check2 = accesorio("Check2", QStringLiteral("Base"));
    Check3 = accesorio("Check3", QStringLiteral("Brazo"));
    Check4 = accesorio("Check4", QStringLiteral("Bobina"));
    Check5 = accesorio("Check5", QStringLiteral("Mueble"));
    Check6 = accesorio("Check6", QStringLiteral("Disco n°"));
    Check7 = accesorio("Check7", QStringLiteral("Lámpara"));
    Check8 = accesorio("Check8", QStringLiteral("Reostato"));
    Check9 = accesorio("Check9", QStringLiteral("Prensatela"));
    Check10 = accesorio("Check10", QStringLiteral("Carretelillos"));
    Check11 = accesorio("Check11", QStringLiteral("Bolso o Funda"));
    Check12 = accesorio("Check12", QStringLiteral("Chapa Corrediza"));

    Label20 = rotulo("Label20", QStringLiteral("Prioridad"), verdana);
    Combo2 =
        combo("Combo2", {QStringLiteral("Alta"), QStringLiteral("Normal"), QStringLiteral("Poca")},
              QStringLiteral("Normal"), verdanaChica);
    Label17 = rotulo("Label17", QStringLiteral("Servicio Completo"), verdana);
    Label18 = rotulo("Label18", QStringLiteral("$"), fuente(QStringLiteral("Verdana"), 14.25));
    Text11 = caja("Text11", fuente(QStringLiteral("Verdana"), 12, true));

    // Shows the month only; nothing reads it.
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setFont(verdanaChica);
    Calendar1->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    Calendar1->setGridVisible(true);

    const QFont fechas = verdana;
    Label15 = rotulo("Label15", QStringLiteral("Fecha Recepción"), verdana);
    dia = combo("dia", listaNumerada(1, 31, 2), QStringLiteral("Día"), fechas);
    mes = combo("mes", listaNumerada(1, 12, 2), QStringLiteral("Mes"), fechas);
    anio = combo("anio", listaNumerada(2004, 2010, 4), QStringLiteral("Año"), fechas);
    Label16 = rotulo("Label16", QStringLiteral("Fecha de Entrega"), verdana);
    diae = combo("diae", listaNumerada(1, 31, 2), QStringLiteral("Día"), fechas);
    mese = combo("mese", listaNumerada(1, 12, 2), QStringLiteral("Mes"), fechas);
    anioe = combo("anioe", listaNumerada(2004, 2010, 4), QStringLiteral("Año"), fechas);

    Command3 = botonBlancoTahoma("Command3", QStringLiteral("Imprimir"));
    Command2 = botonBlancoTahoma("Command2", QStringLiteral("Guardar"));
    Command1 = botonBlancoTahoma("Command1", QStringLiteral("Volver"));

    // Holds the promised date as dd/mm/yyyy; never shown.
    Text2 = caja("Text2", verdana);
    Text2->hide();

    // Each box takes only what its column can store, so a long text or a price too big is
    // stopped as it is typed, not by the server when the order is saved.
    CamposFormulario::limitar(this, kTabla, kCampos);
}

QList<QCheckBox *> Nuevaorden::accesorios() const
{
    return {Check1, Check2, Check3, Check4,  Check5,  Check6,
            Check7, Check8, Check9, Check10, Check11, Check12};
}

QDate Nuevaorden::fechaPrometida(const QDate &hoy, qint64 pendientes)
{
    QDate d = hoy;
    const qint64 veces = pendientes / 13 + 1;
    for (qint64 i = 0; i < veces; ++i) {
        d = d.addDays(1);
        if (d.dayOfWeek() == Qt::Saturday)
            d = d.addDays(2);
        else if (d.dayOfWeek() == Qt::Sunday)
            d = d.addDays(1);
    }
    return d;
}

void Nuevaorden::fecha()
{
    const QDate hoy = Reloj::hoy();
    mostrarEnCombo(dia, QString::number(hoy.day()));
    mostrarEnCombo(mes, QStringLiteral("%1").arg(hoy.month(), 2, 10, QLatin1Char('0')));
    mostrarEnCombo(anio, QStringLiteral("%1").arg(hoy.year(), 4, 10, QLatin1Char('0')));

    // The calendar marks that day of the month it shows.
    const QDate marcado(Calendar1->yearShown(), Calendar1->monthShown(),
                        dia->currentText().toInt());
    if (marcado.isValid()) {
        Calendar1->setSelectionMode(QCalendarWidget::SingleSelection);
        Calendar1->setSelectedDate(marcado);
    }
}

void Nuevaorden::inicio()
{
    // Until the number is known there is none: a save after a failed query takes the next
    // free one and says which.
    Module1::idactual.clear();
    m_idOrden.clear();
    m_nordenEditada.clear();
    m_ticketImpreso.reset();
    norden = 0;
    Label19->setText(kRotuloNumero);

    const std::optional<NumeracionOrdenes::Numero> propuesta = NumeracionOrdenes::proponer();
    if (!propuesta)
        return;
    if (propuesta->disponible()) {
        norden = qint16(propuesta->valor);
        Label19->setText(kRotuloNumero + QString::number(norden));
    } else {
        Mensajes::informacion(mensajeSinNumero(propuesta->valor), kTituloAyuda);
    }

    // The comparison ignores letter case: new orders are stored as "Pendiente".
    QSqlQuery q;
    if (!ejecutar(q,
                  QStringLiteral("SELECT COUNT(*) as cantidad FROM ordenes "
                                 "WHERE estado='pendiente'"),
                  {}))
        return;
    const qint64 pendientes = cantidad(q).value_or(0).toLongLong();
    Text2->setText(fechaPrometida(Reloj::hoy(), pendientes).toString(QStringLiteral("dd/MM/yyyy")));
    mostrarEnCombo(diae, Text2->text().mid(0, 2));
    mostrarEnCombo(mese, Text2->text().mid(3, 2));
    mostrarEnCombo(anioe, Text2->text().right(4));
}

void Nuevaorden::mostrarOrden(const OrdenListada &orden)
{
    Label19->setText(kRotuloNumero + orden.norden);
    Text1->setText(orden.apellido);
    Text3->setText(orden.domicilio);
    Text6->setText(orden.marca);
    Text7->setText(orden.nMaquina);
    Text8->setText(orden.nSuplemento);
    mostrarEnCombo(text9, orden.reparacion);
    Text11->setText(orden.precio);
    mostrarEnCombo(Combo2, orden.prioridad);
    Text5->setText(orden.telefono);
    mostrarEnCombo(text4, orden.localidad);
    Text10->setPlainText(orden.observaciones);
    mostrarEnCombo(dia, Conversiones::diaDeCelda(orden.fechaRecepcion));
    mostrarEnCombo(mes, Conversiones::mesDeCelda(orden.fechaRecepcion));
    mostrarEnCombo(anio, Conversiones::anioDeCelda(orden.fechaRecepcion));
    mostrarEnCombo(Combo1, orden.tipoMaquina);
    mostrarEnCombo(diae, Conversiones::diaDeCelda(orden.fechaEntrega));
    mostrarEnCombo(mese, Conversiones::mesDeCelda(orden.fechaEntrega));
    mostrarEnCombo(anioe, Conversiones::anioDeCelda(orden.fechaEntrega));
    const QList<QCheckBox *> casillas = accesorios();
    for (qsizetype i = 0; i < casillas.size(); ++i) {
        // Greyed (2) only comes from a stored order; a box that shows it may go back to it.
        const int valor = orden.accesorios[i];
        casillas[i]->setTristate(valor == 2);
        casillas[i]->setCheckState(valor == 2   ? Qt::PartiallyChecked
                                   : valor == 1 ? Qt::Checked
                                                : Qt::Unchecked);
    }

    m_idOrden = orden.id;
    m_nordenEditada = orden.norden;
    m_ticketImpreso.reset();
    Module1::idactual = orden.id;
}

void Nuevaorden::mostrarSuplemento()
{
    const bool tejer = Combo1->currentText() == QStringLiteral("Tejer");
    Label11->setVisible(tejer);
    Text8->setVisible(tejer);
}

void Nuevaorden::copiarMarca()
{
    Text6->setText(Combo3->currentText());
}

void Nuevaorden::registrarEtiquetas()
{
    registrarCampos(QString::fromLatin1(kNombre), kTabla, kCampos);
    registrarCampos(QString::fromLatin1(kNombre), kTabla, kNumero);
}

TicketOrden Nuevaorden::ticket() const
{
    TicketOrden t;
    t.orden = Label19->text();
    t.apellido = Text1->text();
    t.telefono = Text5->text();
    t.domicilio = Text3->text();
    t.localidad = text4->currentText();
    t.marca = Text6->text();
    t.nMaquina = Text7->text();
    t.tipoMaquina = Combo1->currentText();
    t.nSuplemento = Text8->text();
    t.reparacion = text9->currentText();
    t.observaciones = Text10->toPlainText();
    t.dia = dia->currentText();
    t.mes = mes->currentText();
    t.anio = anio->currentText();
    t.diae = diae->currentText();
    t.mese = mese->currentText();
    t.anioe = anioe->currentText();
    t.precio = Text11->text();
    return t;
}

void Nuevaorden::imprimirTicket()
{
    const TicketOrden t = ticket();
    if (t.imprimir())
        m_ticketImpreso = t.orden;
}

std::optional<Nuevaorden::Fechas> Nuevaorden::fechasValidas()
{
    struct Caja {
        QString nombre;
        QComboBox *dia, *mes, *anio;
    };
    const Caja cajas[] = {
        {CamposFormulario::etiqueta(kCampos, QStringLiteral("fecharecepcion")), dia, mes, anio},
        {CamposFormulario::etiqueta(kCampos, QStringLiteral("fechaentrega")), diae, mese, anioe}};
    QDate leidas[2];
    for (int i = 0; i < 2; ++i) {
        const Caja &c = cajas[i];
        const std::optional<QDate> f = Conversiones::fechaDeTextos(
            c.dia->currentText(), c.mes->currentText(), c.anio->currentText());
        if (!f) {
            Mensajes::informacion(
                QStringLiteral("La %1 %2/%3/%4 no es una fecha válida: el día, el mes y el año "
                               "(de cuatro cifras) deben formar una fecha que exista. "
                               "La orden no se guardó.")
                    .arg(c.nombre, c.dia->currentText(), c.mes->currentText(),
                         c.anio->currentText()),
                kTituloAyuda, Mensajes::Icono::Pregunta, this);
            c.dia->setFocus();
            return std::nullopt;
        }
        leidas[i] = *f;
    }
    return Fechas{leidas[0], leidas[1]};
}

void Nuevaorden::guardar()
{
    // The name is the only field the shop requires.
    if (Text1->text().isEmpty()) {
        Mensajes::informacion(QStringLiteral("No se guardará la orden, tiene campos vacios"),
                              kTituloAyuda, Mensajes::Icono::Pregunta, this);
        return;
    }
    const std::optional<Fechas> fechas = fechasValidas();
    if (!fechas)
        return;

    if (!m_idOrden.isEmpty()) {
        if (!actualizarOrden(*fechas))
            return;
        // An open order list shows the change at once.
        CambiosOrdenes::avisar();
        Module1::idactual.clear();
        m_idOrden.clear();
        close();
        return;
    }
    if (insertarOrden(*fechas))
        close();
}

QVariantList Nuevaorden::valores(const Fechas &fechas) const
{
    return CamposFormulario::valores(this, kCampos,
                                     {{QStringLiteral("fecharecepcion"), fechas.recepcion},
                                      {QStringLiteral("fechaentrega"), fechas.entrega}});
}

bool Nuevaorden::actualizarOrden(const Fechas &fechas)
{
    QSqlQuery q;
    {
        CursorOcupado ocupado;
        if (!ejecutar(q, kActualizar, valores(fechas) << m_idOrden))
            return false;
    }
    // The connection counts found rows, so an unchanged order still counts: none means that
    // the order was deleted since it was listed. The window keeps what was typed.
    if (q.numRowsAffected() == 0) {
        AccionesOrden::avisarOrdenBorrada(m_nordenEditada, this);
        return false;
    }
    return true;
}

bool Nuevaorden::insertarOrden(const Fechas &fechas)
{
    const qint16 propuesto = norden;
    const Insercion insercion = insertarNumerada(propuesto, valores(fechas));
    switch (insercion.resultado) {
    case Insercion::Guardada:
        break;
    case Insercion::CerrojoOcupado:
        Mensajes::informacion(QStringLiteral("Otra computadora está guardando una orden en este "
                                             "momento. Espere un instante y vuelva a presionar "
                                             "Guardar."),
                              kTituloAyuda);
        return false;
    case Insercion::SinNumero:
        Mensajes::informacion(mensajeSinNumero(insercion.numero.valor), kTituloAyuda);
        return false;
    case Insercion::Rechazada:
        return false;
    }

    // The window shows the number the order was stored with before anything is said.
    norden = qint16(insercion.numero.valor);
    Label19->setText(kRotuloNumero + QString::number(norden));
    QString aviso;
    if (insercion.numero.propuestaUsada) {
        aviso = QStringLiteral("La orden N° %1 ya fue usada en otra computadora; se guardó como "
                               "N° %2.")
                    .arg(propuesto)
                    .arg(norden);
    } else if (propuesto != norden) {
        aviso = QStringLiteral("La orden se guardó como N° %1.").arg(norden);
    }
    // The customer must not take home a ticket with another number than the order's.
    if (m_ticketImpreso && *m_ticketImpreso != Label19->text()) {
        const QString impreso = m_ticketImpreso->mid(kRotuloNumero.size()).trimmed();
        aviso += impreso.isEmpty()
                     ? QStringLiteral(" Vuelva a imprimir el ticket: el impreso no lleva número.")
                     : QStringLiteral(" Vuelva a imprimir el ticket: el impreso lleva el N° %1.")
                           .arg(impreso);
    }
    if (!aviso.isEmpty())
        Mensajes::informacion(aviso.trimmed(), Mensajes::kTituloPrograma, Mensajes::Icono::Ninguno,
                              this);
    return true;
}

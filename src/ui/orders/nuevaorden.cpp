#include "ui/orders/nuevaorden.h"

#include "data/consulta.h"
#include "data/module1.h"
#include "data/reloj.h"
#include "ui/common/conversiones.h"
#include "ui/common/controles.h"
#include "ui/common/dibujo.h"
#include "ui/common/geometria.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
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

// The order columns after the key, in the table's order; the two constants are the state
// of a new order and its date collected (the zero date: not collected yet).
const QString kInsertar =
    QStringLiteral("INSERT INTO ordenes VALUES (NULL,?,?,?,?,?,?,?,?,?,?,?,?,?,'0000-00-00',"
                   "?,?,?,?,?,?,?,?,?,?,?,?,?,'Pendiente',?)");

// norden, estado and fecharetiro stay as they are.
const QString kActualizar = QStringLiteral(
    "UPDATE ordenes SET fecharecepcion=?, apellido=?, domicilio=?, localidad=?, telefono=?, "
    "marca=?, n_maquina=?, n_suplemento=?, reparacion=?, observaciones=?, fechaentrega=?, "
    "prioridad=?, precio=?, tipomaquina=?, tapa=?, base=?, brazo=?, bobina=?, mueble=?, "
    "disco=?, lampara=?, reostato=?, prensatela=?, carretelillos=?, funda=?, chapa=? "
    "WHERE id=?");

QStringList numerados(int desde, int hasta, int cifras)
{
    QStringList lista;
    for (int n = desde; n <= hasta; ++n)
        lista << QStringLiteral("%1").arg(n, cifras, 10, QLatin1Char('0'));
    return lista;
}

// Shows a text in a combo box: its list entry when it is one, otherwise as typed.
void ponerTexto(QComboBox *combo, const QString &texto)
{
    combo->setCurrentIndex(combo->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive));
    combo->setEditText(texto);
}

// A text box's text for binding: an empty box is the empty text, never NULL.
QVariant texto(const QString &valor)
{
    return valor.isNull() ? QVariant(QStringLiteral("")) : QVariant(valor);
}

// The digit a check box stands for: 0 not ticked, 1 ticked, 2 greyed (only a stored order
// can bring that one).
int digito(const QCheckBox *check)
{
    switch (check->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

// The first row's "cantidad" of a query that has just run.
std::optional<QVariant> cantidad(QSqlQuery &q)
{
    if (!q.next())
        return std::nullopt;
    return q.value(QStringLiteral("cantidad"));
}

// A date typed in a day, a month and a year box, checked before any statement sees it: the
// server would read a two-digit year as another date, or refuse the statement.
std::optional<QDate> fechaDeCajas(const QComboBox *dia, const QComboBox *mes, const QComboBox *anio)
{
    static const QRegularExpression unaODosCifras(QStringLiteral("^\\d{1,2}$"));
    static const QRegularExpression cuatroCifras(QStringLiteral("^\\d{4}$"));
    const QString d = dia->currentText().trimmed();
    const QString m = mes->currentText().trimmed();
    const QString a = anio->currentText().trimmed();
    if (!unaODosCifras.match(d).hasMatch() || !unaODosCifras.match(m).hasMatch() ||
        !cuatroCifras.match(a).hasMatch() || a.toInt() < 1000)
        return std::nullopt;
    const QDate fecha(a.toInt(), m.toInt(), d.toInt());
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

// Keeps two workstations from numbering new orders at the same moment. Inside the
// transaction the locking reads alone would keep the numbers apart, but two of them waiting
// on each other's range make the server cancel one save as a deadlock; this lock lets the
// second save wait its turn instead. A server that does not offer named locks (a cluster)
// still has the locking reads.
class CerrojoNumeracion {
public:
    CerrojoNumeracion() = default;
    CerrojoNumeracion(const CerrojoNumeracion &) = delete;
    CerrojoNumeracion &operator=(const CerrojoNumeracion &) = delete;

    ~CerrojoNumeracion()
    {
        if (!m_tomado)
            return;
        QSqlQuery q(Module1::conexion().db());
        q.exec(QStringLiteral("SELECT RELEASE_LOCK(CONCAT(DATABASE(), '.ordenes.norden'))"));
    }

    // False only when another workstation held the lock for too long (after telling so).
    bool tomar()
    {
        QSqlQuery q(Module1::conexion().db());
        if (!q.exec(QStringLiteral(
                "SELECT GET_LOCK(CONCAT(DATABASE(), '.ordenes.norden'), 15) AS cerrojo")) ||
            !q.next() || q.value(0).isNull())
            return true;
        if (q.value(0).toInt() == 1) {
            m_tomado = true;
            return true;
        }
        Mensajes::informacion(QStringLiteral("Otra computadora está guardando una orden en este "
                                             "momento. Espere un instante y vuelva a presionar "
                                             "Guardar."),
                              kTituloAyuda);
        return false;
    }

private:
    bool m_tomado = false;
};

QString mensajeSinNumero(double siguiente)
{
    return QStringLiteral("No quedan números de orden: el siguiente sería el %1 y el último "
                          "permitido es el 32767. La orden no se puede guardar como nueva.")
        .arg(Conversiones::textoNumero(siguiente));
}

} // namespace

Nuevaorden::Nuevaorden(QWidget *padre) : QWidget(padre)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Nueva Orden de Trabajo"));

    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);
    setAutoFillBackground(true);

    m_fondo = dibujarFondo(QStringLiteral(":/img/nuevaorden.svg"), devicePixelRatioF());

    crearControles();
    colocarControles(this, kLayout);
    fijarAreaCliente(this, kAnchoTwips, kAltoTwips);
    ordenDeTeclado();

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

    auto etiqueta = [this](const char *nombre, const QString &texto, const QFont &f) {
        auto *l = crearControl<QLabel>(this, nombre, f, texto);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    auto caja = [this, &verdana](const char *nombre) {
        return crearControl<QLineEdit>(this, nombre, verdana);
    };
    // Typing "Elna" in the brand box must not count as picking it, or it would overwrite the
    // model already typed.
    auto combo = [this](const char *nombre, const QStringList &lista, const QString &inicial,
                        const QFont &f) {
        auto *c = crearComboEditable(this, nombre, f, lista);
        ponerTexto(c, inicial);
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
    auto boton = [this, &tahoma, &botonBlanco](const char *nombre, const QString &texto) {
        auto *b = crearControl<QPushButton>(this, nombre, tahoma, texto);
        b->setPalette(botonBlanco);
        b->setAutoDefault(false);
        return b;
    };

    Label1 = etiqueta("Label1", QStringLiteral("Datos del Cliente"), titulo);
    Label2 = etiqueta("Label2", QStringLiteral("Apellido y Nombre"), verdana);
    Text1 = caja("Text1");
    Label6 = etiqueta("Label6", QStringLiteral("Teléfono"), verdana);
    Text5 = caja("Text5");
    Label19 = etiqueta("Label19", QString(), fuente(QStringLiteral("Tahoma"), 11.25, true));
    Label4 = etiqueta("Label4", QStringLiteral("Domicilio"), verdana);
    Text3 = caja("Text3");
    Label5 = etiqueta("Label5", QStringLiteral("Localidad"), verdana);
    text4 = combo("text4",
                  {QStringLiteral("Ciudad"), QStringLiteral("Godoy Cruz"),
                   QStringLiteral("Guaymallen"), QStringLiteral("Las Heras"),
                   QStringLiteral("Tunuyan"), QStringLiteral("San Martin")},
                  QStringLiteral("Ciudad"), verdanaChica);

    Label7 = etiqueta("Label7", QStringLiteral("Datos de la Máquina"), titulo);
    Label8 = etiqueta("Label8", QStringLiteral("Marca"), verdana);
    Combo3 =
        combo("Combo3",
              {QStringLiteral("Singer"), QStringLiteral("Knittax"), QStringLiteral("Silver Reed"),
               QStringLiteral("Godeco"), QStringLiteral("Elna"), QStringLiteral("Brother")},
              QStringLiteral("Singer"), verdanaChica);
    Label3 = etiqueta("Label3", QStringLiteral("Modelo"), verdana);
    Text6 = caja("Text6");
    Label10 = etiqueta("Label10", QStringLiteral("Número"), verdana);
    Text7 = caja("Text7");
    Label9 = etiqueta("Label9", QStringLiteral("Tipo"), verdana);
    Combo1 =
        combo("Combo1",
              {QStringLiteral("Coser"), QStringLiteral("Tejer"), QStringLiteral("Over. 3H Fam."),
               QStringLiteral("Over .3H Indus."), QStringLiteral("Over. 5H"),
               QStringLiteral("Collareta Fam."), QStringLiteral("Collareta Ind."),
               QStringLiteral("Recta"), QStringLiteral("Otra...")},
              QStringLiteral("Coser"), verdanaChica);
    Label11 = etiqueta("Label11", QStringLiteral("Número Suplemento"), verdana);
    Text8 = caja("Text8");
    // Only knitting machines carry a supplement number.
    Label11->hide();
    Text8->hide();

    Label13 = etiqueta("Label13", QStringLiteral("Datos del Servicio"), titulo);
    Label12 = etiqueta("Label12", QStringLiteral("Servicio a Realizar"), verdana);
    text9 = combo("text9",
                  {QStringLiteral("Service Completo"), QStringLiteral("Conexion Directa"),
                   QStringLiteral("Puesta a Punto"), QStringLiteral("Parte Electrica")},
                  QStringLiteral("Service Completo"), verdanaChica);
    Label14 = etiqueta("Label14", QStringLiteral("Observaciones"), verdana);
    Text10 = new QPlainTextEdit(this);
    Text10->setObjectName(QStringLiteral("Text10"));
    Text10->setFont(verdana);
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

    Label20 = etiqueta("Label20", QStringLiteral("Prioridad"), verdana);
    Combo2 =
        combo("Combo2", {QStringLiteral("Alta"), QStringLiteral("Normal"), QStringLiteral("Poca")},
              QStringLiteral("Normal"), verdanaChica);
    Label17 = etiqueta("Label17", QStringLiteral("Servicio Completo"), verdana);
    Label18 = etiqueta("Label18", QStringLiteral("$"), fuente(QStringLiteral("Verdana"), 14.25));
    Text11 = caja("Text11");
    Text11->setFont(fuente(QStringLiteral("Verdana"), 12, true));

    // Shows the month only; nothing reads it.
    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setFont(verdanaChica);
    Calendar1->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar1->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    Calendar1->setGridVisible(true);

    const QFont fechas = verdana;
    Label15 = etiqueta("Label15", QStringLiteral("Fecha Recepción"), verdana);
    dia = combo("dia", numerados(1, 31, 2), QStringLiteral("Día"), fechas);
    mes = combo("mes", numerados(1, 12, 2), QStringLiteral("Mes"), fechas);
    anio = combo("anio", numerados(2004, 2010, 4), QStringLiteral("Año"), fechas);
    Label16 = etiqueta("Label16", QStringLiteral("Fecha de Entrega"), verdana);
    diae = combo("diae", numerados(1, 31, 2), QStringLiteral("Día"), fechas);
    mese = combo("mese", numerados(1, 12, 2), QStringLiteral("Mes"), fechas);
    anioe = combo("anioe", numerados(2004, 2010, 4), QStringLiteral("Año"), fechas);

    Command3 = boton("Command3", QStringLiteral("Imprimir"));
    Command2 = boton("Command2", QStringLiteral("Guardar"));
    Command1 = boton("Command1", QStringLiteral("Volver"));

    // Holds the promised date as dd/mm/yyyy; never shown.
    Text2 = caja("Text2");
    Text2->hide();
}

void Nuevaorden::ordenDeTeclado()
{
    const QList<QWidget *> orden = {
        Text1,   Text5,    Text3,    Text6,    Text7,     Combo1, Text8,  Text10, Check1,
        Check2,  Check3,   Check4,   Check5,   Check6,    Check7, Check8, Check9, Check10,
        Check11, Check12,  Combo2,   Text11,   dia,       mes,    anio,   diae,   mese,
        anioe,   Command2, Command3, Command1, Calendar1, text4,  Combo3, text9,
    };
    for (qsizetype i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}

QList<QCheckBox *> Nuevaorden::accesorios() const
{
    return {Check1, Check2, Check3, Check4,  Check5,  Check6,
            Check7, Check8, Check9, Check10, Check11, Check12};
}

void Nuevaorden::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    pintor.drawPixmap(0, 0, m_fondo);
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
    ponerTexto(dia, QString::number(hoy.day()));
    ponerTexto(mes, QStringLiteral("%1").arg(hoy.month(), 2, 10, QLatin1Char('0')));
    ponerTexto(anio, QStringLiteral("%1").arg(hoy.year(), 4, 10, QLatin1Char('0')));

    // The calendar marks that day of the month it shows.
    const QDate marcado(Calendar1->yearShown(), Calendar1->monthShown(),
                        dia->currentText().toInt());
    if (marcado.isValid()) {
        Calendar1->setSelectionMode(QCalendarWidget::SingleSelection);
        Calendar1->setSelectedDate(marcado);
    }
}

void Nuevaorden::editarOrden(const QString &id)
{
    m_idOrden = id;
    Module1::idactual = id;
}

void Nuevaorden::inicio()
{
    // Until the number is known there is none: a save after a failed query takes the next
    // free one and says which.
    Module1::idactual.clear();
    m_idOrden.clear();
    norden = 0;
    Label19->setText(QStringLiteral("N°: "));

    QSqlQuery q;
    if (!ejecutar(q, QStringLiteral("select MAX(norden) as cantidad from ordenes"), {}))
        return;
    const std::optional<QVariant> maximo = cantidad(q);
    if (!ejecutar(q, QStringLiteral("SELECT COUNT(*) as cantidad FROM ordenes"), {}))
        return;
    const qint64 ordenes = cantidad(q).value_or(0).toLongLong();

    const double siguiente = ordenes == 0 ? 1.0 : maximo.value_or(0).toDouble() + 1;
    if (const std::optional<qint16> numero = Conversiones::entero16(siguiente)) {
        norden = *numero;
        Label19->setText(QStringLiteral("N°: ") + QString::number(norden));
    } else {
        Mensajes::informacion(mensajeSinNumero(siguiente), kTituloAyuda);
    }

    // The comparison ignores letter case: new orders are stored as "Pendiente".
    if (!ejecutar(q,
                  QStringLiteral("SELECT COUNT(*) as cantidad FROM ordenes "
                                 "WHERE estado='pendiente'"),
                  {}))
        return;
    const qint64 pendientes = cantidad(q).value_or(0).toLongLong();
    Text2->setText(fechaPrometida(Reloj::hoy(), pendientes).toString(QStringLiteral("dd/MM/yyyy")));
    ponerTexto(diae, Text2->text().mid(0, 2));
    ponerTexto(mese, Text2->text().mid(3, 2));
    ponerTexto(anioe, Text2->text().right(4));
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
    ticket().imprimir();
}

std::optional<Nuevaorden::Fechas> Nuevaorden::fechasValidas()
{
    struct Caja {
        QString nombre;
        QComboBox *dia, *mes, *anio;
    };
    const Caja cajas[] = {{QStringLiteral("Fecha Recepción"), dia, mes, anio},
                          {QStringLiteral("Fecha de Entrega"), diae, mese, anioe}};
    QDate leidas[2];
    for (int i = 0; i < 2; ++i) {
        const Caja &c = cajas[i];
        const std::optional<QDate> f = fechaDeCajas(c.dia, c.mes, c.anio);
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
        if (QWidget *lista = Pantallas::abierta(QStringLiteral("buscar")))
            QMetaObject::invokeMethod(lista, "buscar");
        Module1::idactual.clear();
        m_idOrden.clear();
        close();
        return;
    }
    if (insertarOrden(*fechas))
        close();
}

bool Nuevaorden::actualizarOrden(const Fechas &fechas)
{
    QVariantList valores = {
        fechas.recepcion,
        texto(Text1->text()),
        texto(Text3->text()),
        texto(text4->currentText()),
        texto(Text5->text()),
        texto(Text6->text()),
        texto(Text7->text()),
        texto(Text8->text()),
        texto(text9->currentText()),
        texto(Text10->toPlainText()),
        fechas.entrega,
        texto(Combo2->currentText()),
        Conversiones::textoNumero(Conversiones::numeroInicial(Text11->text())),
        texto(Combo1->currentText()),
    };
    for (const QCheckBox *c : accesorios())
        valores << digito(c);
    valores << m_idOrden;
    QSqlQuery q;
    return ejecutar(q, kActualizar, valores);
}

// The number a new order is stored with, read inside the saving transaction with locking
// reads, which also wait for a save on another workstation that is not committed yet. The
// proposal is kept while no order holds it; otherwise (or when there was none) the order
// takes the next number after the highest, as the proposal did. usado tells the caller the
// proposal was taken meanwhile.
std::optional<qint16> Nuevaorden::numeroLibre(bool *usado)
{
    *usado = false;
    QSqlQuery q;
    if (norden > 0) {
        if (!ejecutar(q,
                      QStringLiteral("SELECT COUNT(*) AS cantidad FROM ordenes WHERE norden=? "
                                     "FOR UPDATE"),
                      {int(norden)}))
            return std::nullopt;
        if (cantidad(q).value_or(0).toLongLong() == 0)
            return norden;
        *usado = true;
    }
    if (!ejecutar(q, QStringLiteral("SELECT MAX(norden) AS cantidad FROM ordenes FOR UPDATE"), {}))
        return std::nullopt;
    const QVariant maximo = cantidad(q).value_or(QVariant());
    const double siguiente = maximo.isNull() ? 1.0 : maximo.toDouble() + 1;
    const std::optional<qint16> numero = Conversiones::entero16(siguiente);
    if (!numero)
        Mensajes::informacion(mensajeSinNumero(siguiente), kTituloAyuda);
    return numero;
}

bool Nuevaorden::insertarOrden(const Fechas &fechas)
{
    CerrojoNumeracion cerrojo;
    if (!cerrojo.tomar())
        return false;
    Transaccion transaccion;
    if (!transaccion.iniciada())
        return false;

    bool usado = false;
    const qint16 propuesto = norden;
    const std::optional<qint16> numero = numeroLibre(&usado);
    if (!numero)
        return false;

    QVariantList valores = {
        int(*numero),
        texto(Text1->text()),
        texto(Text3->text()),
        texto(text4->currentText()),
        texto(Text5->text()),
        texto(Text6->text()),
        texto(Combo1->currentText()),
        texto(Text7->text()),
        texto(Text8->text()),
        texto(text9->currentText()),
        texto(Text10->toPlainText()),
        fechas.recepcion,
        fechas.entrega,
    };
    for (const QCheckBox *c : accesorios())
        valores << digito(c);
    valores << Conversiones::textoNumero(Conversiones::numeroInicial(Text11->text()));
    valores << texto(Combo2->currentText());

    QSqlQuery q;
    if (!ejecutar(q, kInsertar, valores) || !transaccion.confirmar())
        return false;

    norden = *numero;
    if (usado) {
        Mensajes::informacion(QStringLiteral("La orden N° %1 ya fue usada en otra computadora; "
                                             "se guardó como N° %2.")
                                  .arg(propuesto)
                                  .arg(norden),
                              Mensajes::kTituloPrograma, Mensajes::Icono::Ninguno, this);
    } else if (propuesto != norden) {
        Mensajes::informacion(QStringLiteral("La orden se guardó como N° %1.").arg(norden),
                              Mensajes::kTituloPrograma, Mensajes::Icono::Ninguno, this);
    }
    return true;
}

/*
 * Drives the order screen Nuevaorden through its widgets as a person would, against a test
 * database, and checks what it stores, shows and prints. Each case opens the screen either the way
 * the main menu does or by double-clicking a row in the order list. It then types, picks and
 * clicks by object name, and reads the rows back with plain SQL. The hooks reset the static order
 * number before each case. After each case they fail it if the busy cursor stayed on or an error
 * box was left in m_mensajes. Several cases open a second connection from otraComputadora, some on
 * a std::thread, to stand for another workstation contending for order numbers and the numbering
 * lock.
 */
#include "lineaesperada.h"
#include "ordenesprueba.h"
#include "pruebaconbase.h"
#include "salidagrabada.h"
#include "teclado.h"

#include "data/module1.h"
#include "data/reloj.h"
#include "ui/common/impresion/impresora.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/orders/buscar.h"
#include "ui/orders/filasordenes.h"
#include "ui/orders/nuevaorden.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <future>
#include <thread>

using Mensajes::Mostrado;
using namespace OrdenesPrueba;

namespace {

// A printer that refuses every document, as one out of paper would.
class SalidaSinPapel : public SalidaGrabada {
public:
    // How many documents reached their end; the no-paper case expects exactly one, showing that
    // printing stops after the first refusal.
    int documentosEnviados = 0;
    // Lets the base class finish the document as usual, then reports the failure whatever the base
    // returned, so every document ends in an error.
    std::optional<ErrorImpresion> terminarDocumento() override
    {
        ++documentosEnviados;
        SalidaGrabada::terminarDocumento();
        return ErrorImpresion{482, QStringLiteral("La impresora no tiene papel.")};
    }
};

// Builds the blank lines that separate printed fields in the expected ticket. They use the same
// puntos value as the lines around them, so the text compares equal line by line.
QStringList vacias(int cuantas, int puntos)
{
    return QStringList(cuantas, Linea(puntos));
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data fills the rows that the case of the
// same name fetches with QFETCH.
class tst_Nuevaorden : public PruebaConBase {
    Q_OBJECT

private slots:
    void fechaDeHoy_data();
    void fechaDeHoy();
    void fechaPrometida_data();
    void fechaPrometida();
    void numeracion();
    void numeroHasta32767();
    void tipoYMarca();
    void ordenDeTeclado();

    void guardarNueva();
    void precioSinTocar();
    void guardarEditada();
    void guardarEditadaIgnoraOtraSeleccion();
    void guardarOrdenBorrada();
    void nombreVacio();
    void fechaInvalida_data();
    void fechaInvalida();
    void volverNoGuarda();
    void servidorRechaza();
    void numeroUsadoEnOtraComputadora_data();
    void numeroUsadoEnOtraComputadora();
    void numeroGuardandoseEnOtraComputadora();
    void cerrojoOcupadoEnOtraComputadora();

    void ticket();
    void ticketSinPapel();

private:
    // Answers every box the screen raises; returning true lets the code under test carry on, for
    // example through the list's delete confirmation.
    bool responder(const Mostrado &m) override;
    void antesDelCaso() override;
    void despuesDelCaso() override;
    Nuevaorden *abrirNueva();
    Nuevaorden *abrirDesdeLista(int id);
    template <class T> T *control(QWidget *w, const char *nombre)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(nombre));
        if (!c)
            qFatal("No hay control %s", nombre);
        return c;
    }
    void escribir(QWidget *w, const char *nombre, const QString &texto);
    void clic(QWidget *w, const char *nombre);
    void elegir(QWidget *w, const char *nombre, int pasos);
    static int insertar(int norden, const QString &apellido, const QString &estado);
    static int contar(const QString &sql);
    // True only once the screen object is gone and Pantallas no longer knows a "nuevaorden"
    // screen.
    static bool cerrado(QPointer<Nuevaorden> &w);

    // Runs as each box is shown, while the screen that shows it is still waiting.
    std::function<void(const Mostrado &)> m_alMostrar;
};

// The hook runs before the answer, so it sees the screen in the state it had when it raised the
// box.
bool tst_Nuevaorden::responder(const Mostrado &m)
{
    if (m_alMostrar)
        m_alMostrar(m);
    return true;
}

// Runs before every case, including each data row.
void tst_Nuevaorden::antesDelCaso()
{
    // Drops the previous case's hook, which may capture locals that no longer exist.
    m_alMostrar = nullptr;
    // norden is static and survives between cases; several cases compare it afterwards, so each
    // one starts from zero.
    Nuevaorden::norden = 0;
}

// The cursor is checked first and then every override is popped, so one case that leaves it on
// does not also fail the cases after it.
void tst_Nuevaorden::despuesDelCaso()
{
    // Every way out of a save gives the normal cursor back.
    const bool cursorOcupado = QGuiApplication::overrideCursor() != nullptr;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    QVERIFY2(!cursorOcupado, "the busy cursor stayed on");
    // Cases that expect an error box clear m_mensajes after checking it; any other error box fails
    // the case here.
    for (const Mostrado &m : std::as_const(m_mensajes))
        QVERIFY2(m.tipo != Mensajes::Tipo::Error, qPrintable(m.texto));
}

// As the main menu opens a new order.
Nuevaorden *tst_Nuevaorden::abrirNueva()
{
    // A new order starts with no selected order id.
    Module1::idactual.clear();
    auto *w = Pantallas::abrir<Nuevaorden>();
    // fecha and inicio run before the screen is shown. fechaDeHoy shows that fecha is what fills
    // the date boxes and selects today in the calendar.
    w->fecha();
    w->inicio();
    Pantallas::mostrar(w);
    return w;
}

// As a person opens a stored order: a double-click on its row in the order list, every
// state listed.
Nuevaorden *tst_Nuevaorden::abrirDesdeLista(int id)
{
    Buscar *lista = abrirLista();
    QTest::mouseClick(lista->findChild<QRadioButton *>(QStringLiteral("Option2")), Qt::LeftButton);
    // indexOf gives -1 when no row carries the id, which stops the run instead of clicking a wrong
    // row.
    const int fila = int(columna(lista, FilasOrdenes::kColumnaId).indexOf(QString::number(id)));
    if (fila < 0)
        qFatal("La lista no muestra la orden %d", id);
    dobleClicEnFila(lista, fila);
    // The double-click must both register the screen and show it; a hidden or missing screen stops
    // the run.
    auto *w = Pantallas::abierta<Nuevaorden>();
    if (!w || !w->isVisible())
        qFatal("El doble clic no abrió la orden %d", id);
    return w;
}

// Selects what a box holds and types over it, as a person would.
void tst_Nuevaorden::escribir(QWidget *w, const char *nombre, const QString &texto)
{
    QWidget *c = control<QWidget>(w, nombre);
    QWidget *destino = c;
    // An editable combo box takes typing through its line edit, so that is where the keys go.
    if (auto *combo = qobject_cast<QComboBox *>(c))
        destino = combo->lineEdit();
    // Ctrl+A then Delete empties the box first, so texto replaces the old contents instead of
    // being added to them.
    QTest::keyClick(destino, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(destino, Qt::Key_Delete);
    teclear(destino, texto);
}

void tst_Nuevaorden::clic(QWidget *w, const char *nombre)
{
    QTest::mouseClick(control<QWidget>(w, nombre), Qt::LeftButton);
}

// Picks a list entry with the arrow keys, which is a pick like one from the open list.
void tst_Nuevaorden::elegir(QWidget *w, const char *nombre, int pasos)
{
    // Arrow keys on a closed combo box move its current entry one step each. A positive count goes
    // down, a negative one goes up, and zero does nothing.
    auto *combo = control<QComboBox>(w, nombre);
    for (int i = 0; i < qAbs(pasos); ++i)
        QTest::keyClick(combo, pasos > 0 ? Qt::Key_Down : Qt::Key_Up);
}

int tst_Nuevaorden::insertar(int norden, const QString &apellido, const QString &estado)
{
    QSqlQuery q(Module1::conexion().db());
    q.prepare(QStringLiteral("INSERT INTO ordenes (norden, apellido, estado, fecharecepcion, "
                             "fechaentrega, fecharetiro) VALUES (?, ?, ?, '2004-11-01', "
                             "'2004-11-03', '0000-00-00')"));
    // Bound values keep apostrophes and accents in the surname intact without quoting them in the
    // SQL.
    q.addBindValue(norden);
    q.addBindValue(apellido);
    q.addBindValue(estado);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    return q.lastInsertId().toInt();
}

// Returns the first column of the first row. A query that fails or finds no row stops the whole
// run rather than returning 0, so asking for the norden of a surname that was never saved cannot
// pass by accident.
int tst_Nuevaorden::contar(const QString &sql)
{
    QSqlQuery q(Module1::conexion().db());
    if (!q.exec(sql) || !q.next())
        qFatal("%s", qPrintable(q.lastError().text()));
    return q.value(0).toInt();
}

bool tst_Nuevaorden::cerrado(QPointer<Nuevaorden> &w)
{
    // Closing a screen schedules its deletion; processing the pending deferred deletes first lets
    // the QPointer turn null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.isNull() && !Pantallas::abierta(QStringLiteral("nuevaorden"));
}

void tst_Nuevaorden::fechaDeHoy_data()
{
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<QStringList>("cajas"); // day, month, year
    QTest::newRow("día de una cifra") << QDate(2004, 11, 7) << QStringList{"7", "11", "2004"};
    // A one-digit month is shown with its leading zero, while a one-digit day is not.
    QTest::newRow("mes de una cifra") << QDate(2010, 3, 17) << QStringList{"17", "03", "2010"};
    // The machine's own date, which the calendar also knows by itself.
    const QDate hoy = QDate::currentDate();
    QTest::newRow("fecha de la máquina")
        << hoy
        << QStringList{QString::number(hoy.day()), hoy.toString(QStringLiteral("MM")),
                       hoy.toString(QStringLiteral("yyyy"))};
}

void tst_Nuevaorden::fechaDeHoy()
{
    QFETCH(QDate, hoy);
    QFETCH(QStringList, cajas);
    // The screen reads the fixed clock, not the machine's date.
    Reloj::fijar(hoy);
    // Opened without fecha(): the calendar already shows the right page but no date is selected
    // yet.
    auto *w = Pantallas::abrir<Nuevaorden>();
    auto *calendario = control<QCalendarWidget>(w, "Calendar1");
    QCOMPARE(calendario->monthShown(), hoy.month());
    QCOMPARE(calendario->yearShown(), hoy.year());
    QCOMPARE(calendario->selectionMode(), QCalendarWidget::NoSelection);
    // No day of the page is marked: the page shows a week or two of the months around it.
    const QDate primero(hoy.year(), hoy.month(), 1);
    const QDate marcada = calendario->selectedDate();
    // The selected date must fall off the visible page: more than a week before the first of the
    // month or more than two weeks after the month's end. This covers the days of the neighbouring
    // months that the page shows.
    QVERIFY2(marcada < primero.addDays(-7) || marcada > primero.addMonths(1).addDays(14),
             qPrintable(marcada.toString(Qt::ISODate)));

    // Only fecha() fills the boxes and turns on selection of today.
    w->fecha();
    const QStringList mostradas = {control<QComboBox>(w, "dia")->currentText(),
                                   control<QComboBox>(w, "mes")->currentText(),
                                   control<QComboBox>(w, "anio")->currentText()};
    QCOMPARE(mostradas, cajas);
    QCOMPARE(calendario->selectionMode(), QCalendarWidget::SingleSelection);
    QCOMPARE(calendario->selectedDate(), hoy);
}

void tst_Nuevaorden::fechaPrometida_data()
{
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<int>("pendientes");
    QTest::addColumn<QString>("prometida");

    // One working day ahead, one more for every 13 pending orders; 1 to 7 November 2004 run
    // from Monday to Sunday.
    const char *dias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
    const char *esperadas[7][3] = {
        {"02/11/2004", "03/11/2004", "04/11/2004"}, {"03/11/2004", "04/11/2004", "05/11/2004"},
        {"04/11/2004", "05/11/2004", "08/11/2004"}, {"05/11/2004", "08/11/2004", "09/11/2004"},
        {"08/11/2004", "09/11/2004", "10/11/2004"}, {"08/11/2004", "09/11/2004", "10/11/2004"},
        {"08/11/2004", "09/11/2004", "10/11/2004"},
    };
    // These are the counts at and just below each multiple of 13. Pending orders divided by 13 add
    // that many working days to the base one: 12 gives one day, 13 and 25 give two, 26 gives
    // three.
    const int pendientes[] = {0, 12, 13, 25, 26};
    // Index into the three expected dates of each weekday for the count at the same position in
    // pendientes.
    const int columna[] = {0, 0, 1, 1, 2};
    // Worked row: a Wednesday with 26 pending needs three working days, Thursday, Friday and then
    // Monday, because the weekend is skipped. Saturday and Sunday rows match Friday's because they
    // all land on the same working days.
    for (int d = 0; d < 7; ++d) {
        for (int p = 0; p < 5; ++p) {
            QTest::addRow("%s, %d pendientes", dias[d], pendientes[p])
                << QDate(2004, 11, 1 + d) << pendientes[p]
                << QString::fromLatin1(esperadas[d][columna[p]]);
        }
    }
    // 26 pending gives three working days, which cross the year end and skip its weekend.
    QTest::newRow("fin de año") << QDate(2004, 12, 31) << 26 << "05/01/2005";
}

void tst_Nuevaorden::fechaPrometida()
{
    QFETCH(QDate, hoy);
    QFETCH(int, pendientes);
    QFETCH(QString, prometida);

    // Finished and delivered orders are no workload.
    QSqlQuery q(Module1::conexion().db());
    QStringList filas;
    // Pending orders are numbered from 1, and the finished and delivered ones from 100, so the two
    // groups never share a number.
    for (int i = 0; i < pendientes; ++i)
        filas << QStringLiteral("(%1, 'Pendiente')").arg(i + 1);
    // Thirteen rows, exactly enough to add a day if finished or delivered orders were counted.
    for (int i = 0; i < 13; ++i)
        filas << QStringLiteral("(%1, '%2')").arg(100 + i).arg(i % 2 ? "Terminado" : "Entregada");
    QVERIFY2(
        q.exec(QStringLiteral("INSERT INTO ordenes (norden, estado) VALUES ") + filas.join(u',')),
        qPrintable(q.lastError().text()));

    Reloj::fijar(hoy);
    auto *w = abrirNueva();
    // Text2 holds the promised date as dd/MM/yyyy; the three delivery boxes hold its day, month
    // and four-digit year.
    QCOMPARE(control<QLineEdit>(w, "Text2")->text(), prometida);
    QCOMPARE(control<QComboBox>(w, "diae")->currentText(), prometida.left(2));
    QCOMPARE(control<QComboBox>(w, "mese")->currentText(), prometida.mid(3, 2));
    QCOMPARE(control<QComboBox>(w, "anioe")->currentText(), prometida.right(4));
    QVERIFY(m_mensajes.isEmpty());
}

void tst_Nuevaorden::numeracion()
{
    auto *w = abrirNueva();
    // An empty table gives number 1.
    QCOMPARE(control<QLabel>(w, "Label19")->text(), QStringLiteral("N°: 1"));
    // The number shown is also kept in the static norden.
    QCOMPARE(Nuevaorden::norden, qint16(1));
    w->close();

    // Inserted out of order and in every state: the next number is the highest stored plus one, 41
    // + 1 = 42, whatever the state.
    insertar(5, QStringLiteral("Uno"), QStringLiteral("Entregada"));
    insertar(41, QStringLiteral("Dos"), QStringLiteral("Pendiente"));
    insertar(17, QStringLiteral("Tres"), QStringLiteral("Terminado"));
    Module1::idactual = QStringLiteral("99"); // left by the list; a new order forgets it
    QPointer<Nuevaorden> nueva = abrirNueva();
    QCOMPARE(control<QLabel>(nueva, "Label19")->text(), QStringLiteral("N°: 42"));
    QVERIFY(Module1::idactual.isEmpty());
    escribir(nueva, "Text1", QStringLiteral("Cuatro"));
    // Command2 saves and closes the screen.
    clic(nueva, "Command2");
    QVERIFY(cerrado(nueva));
    QCOMPARE(contar(QStringLiteral("SELECT norden FROM ordenes WHERE apellido='Cuatro'")), 42);

    // The number of an order deleted above the highest one is given out again.
    QSqlQuery q(Module1::conexion().db());
    // With 42 gone the highest is 41 again, so 42 is shown again.
    QVERIFY(q.exec(QStringLiteral("DELETE FROM ordenes WHERE norden=42")));
    w = abrirNueva();
    QCOMPARE(control<QLabel>(w, "Label19")->text(), QStringLiteral("N°: 42"));
    QVERIFY(m_mensajes.isEmpty());
}

void tst_Nuevaorden::numeroHasta32767()
{
    // 32767 is the largest value a qint16 holds, and norden is a qint16.
    insertar(32766, QStringLiteral("Penúltima"), QStringLiteral("Entregada"));
    QPointer<Nuevaorden> w = abrirNueva();
    QCOMPARE(control<QLabel>(w, "Label19")->text(), QStringLiteral("N°: 32767"));
    escribir(w, "Text1", QStringLiteral("Última"));
    clic(w, "Command2");
    QVERIFY(cerrado(w));
    QCOMPARE(contar(QStringLiteral("SELECT MAX(norden) FROM ordenes")), 32767);
    QVERIFY(m_mensajes.isEmpty());

    // No number is left: the person is told, and a new order cannot be saved.
    w = abrirNueva();
    QCOMPARE(m_mensajes.size(), 1);
    QVERIFY2(m_mensajes[0].texto.contains(QStringLiteral("32768")) &&
                 m_mensajes[0].texto.contains(QStringLiteral("32767")),
             qPrintable(m_mensajes[0].texto));
    // The label is left with no number at all.
    QCOMPARE(control<QLabel>(w, "Label19")->text(), QStringLiteral("N°: "));
    escribir(w, "Text1", QStringLiteral("Una más"));
    clic(w, "Command2");
    // The save gives the same box again, stores nothing (still the two rows), and keeps the screen
    // and its text.
    QCOMPARE(m_mensajes.size(), 2);
    QCOMPARE(m_mensajes[1].texto, m_mensajes[0].texto);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes")), 2);
    QVERIFY(!cerrado(w));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("Una más"));
}

void tst_Nuevaorden::tipoYMarca()
{
    auto *w = abrirNueva();
    auto *suplemento = control<QLineEdit>(w, "Text8");
    auto *titulo = control<QLabel>(w, "Label11");
    // The supplement box and its title start hidden.
    QVERIFY(!suplemento->isVisible() && !titulo->isVisible());

    // One step down picks the type that shows the supplement box.
    elegir(w, "Combo1", 1);
    QCOMPARE(control<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("Tejer"));
    QVERIFY(suplemento->isVisible() && titulo->isVisible());
    escribir(w, "Text8", QStringLiteral("S-55"));
    // Going back hides the box but keeps what was typed in it.
    elegir(w, "Combo1", -1);
    QVERIFY(!suplemento->isVisible() && !titulo->isVisible());
    QCOMPARE(suplemento->text(), QStringLiteral("S-55"));

    // Typing a type is not picking one, not even when Enter ends it.
    escribir(w, "Combo1", QStringLiteral("Tejer"));
    // Typed text confirmed with Enter does not count as a pick, so the box stays hidden.
    QTest::keyClick(control<QComboBox>(w, "Combo1")->lineEdit(), Qt::Key_Return);
    QVERIFY(!suplemento->isVisible());

    // Nor is typing a brand: the model typed stays.
    escribir(w, "Text6", QStringLiteral("lo que había"));
    escribir(w, "Combo3", QStringLiteral("Elna"));
    QTest::keyClick(control<QComboBox>(w, "Combo3")->lineEdit(), Qt::Key_Return);
    QCOMPARE(control<QLineEdit>(w, "Text6")->text(), QStringLiteral("lo que había"));
    // Four steps down pick the same brand from the list, and only that pick copies it into the
    // model box.
    elegir(w, "Combo3", 4);
    QCOMPARE(control<QLineEdit>(w, "Text6")->text(), QStringLiteral("Elna"));
}

void tst_Nuevaorden::ordenDeTeclado()
{
    auto *w = abrirNueva();
    // Tab moves focus only inside an active window.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));

    // The supplement number is hidden, so the keyboard passes it by.
    const QStringList esperado = {
        "Text1",    "Text5",    "Text3",     "Text6",   "Text7",   "Combo1", "Text10",
        "Check1",   "Check2",   "Check3",    "Check4",  "Check5",  "Check6", "Check7",
        "Check8",   "Check9",   "Check10",   "Check11", "Check12", "Combo2", "Text11",
        "dia",      "mes",      "anio",      "diae",    "mese",    "anioe",  "Command2",
        "Command3", "Command1", "Calendar1", "text4",   "Combo3",  "text9",  "Text1",
    };
    // Focus often lands on an inner child, such as a combo box's line edit or part of the
    // calendar, so the walk goes up to the nearest ancestor named in the list. Anything else shows
    // as <name> or <nada>, which makes the mismatch readable in the failure.
    auto conFoco = [w, &esperado]() {
        for (QWidget *f = QApplication::focusWidget(); f && f != w; f = f->parentWidget()) {
            if (esperado.contains(f->objectName()))
                return f->objectName();
        }
        return QStringLiteral("<%1>").arg(QApplication::focusWidget()
                                              ? QApplication::focusWidget()->objectName()
                                              : QStringLiteral("nada"));
    };
    // The first entry is the focus right after opening; each Tab adds one more, so the last Tab
    // must come back to Text1 and close the cycle.
    QStringList recorrido = {conFoco()};
    for (qsizetype i = 1; i < esperado.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        recorrido << conFoco();
    }
    QCOMPARE(recorrido, esperado);
}

void tst_Nuevaorden::guardarNueva()
{
    // The highest stored number is 41, so this order takes 42.
    insertar(41, QStringLiteral("Anterior"), QStringLiteral("Entregada"));
    Reloj::fijar(QDate(2004, 11, 7));
    QPointer<Nuevaorden> w = abrirNueva();

    // Apostrophe, double quotes, backslash and percent sign in the surname and address check that
    // the text is stored exactly as typed.
    const QString nombre = QStringLiteral("D'Angelo Núñez, María \"Pocha\"");
    escribir(w, "Text1", nombre);
    escribir(w, "Text5", QStringLiteral("0261-4251234"));
    escribir(w, "Text3", QStringLiteral("Av. San Martín 1234 \\ 50% fondo"));
    escribir(w, "text4", QStringLiteral("Luján de Cuyo"));
    // Picking the brand writes it into Text6; the typed " 2000" is then appended to it, giving the
    // stored marca.
    elegir(w, "Combo3", 4);
    teclear(control<QLineEdit>(w, "Text6"), QStringLiteral(" 2000"));
    escribir(w, "Text7", QStringLiteral("A123456"));
    // Down and up again leaves the first type, and the supplement typed while it was visible is
    // still saved.
    elegir(w, "Combo1", 1);
    escribir(w, "Text8", QStringLiteral("S-55"));
    elegir(w, "Combo1", -1);
    escribir(w, "text9", QStringLiteral("Cambio de motor"));
    auto *observaciones = control<QPlainTextEdit>(w, "Text10");
    teclear(observaciones, QStringLiteral("Sin pedal."));
    // The line break typed in the observations is stored as \n.
    QTest::keyClick(observaciones, Qt::Key_Return);
    teclear(observaciones, QStringLiteral("Trae bolso."));
    // Check3 is clicked twice and ends unchecked, so only the first, fifth and twelfth flags are
    // stored as 1.
    for (const char *check : {"Check1", "Check5", "Check12", "Check3", "Check3"})
        clic(w, check);
    // One step up on Combo2 gives the priority "Alta".
    elegir(w, "Combo2", -1);
    // Only the leading number of the price text is stored: "150 pesos" becomes 150.
    escribir(w, "Text11", QStringLiteral("150 pesos"));
    // Only the delivery day is changed; month and year stay as filled, giving the 15th of the same
    // month.
    escribir(w, "diae", QStringLiteral("15"));

    clic(w, "Command2");
    QVERIFY(m_mensajes.isEmpty());
    QVERIFY(cerrado(w));
    QCOMPARE(Nuevaorden::norden, qint16(42));

    QSqlQuery q(Module1::conexion().db());
    // The zero withdrawal date does not convert to a valid QDate, so it is read back as text
    // through CAST.
    QVERIFY(q.exec(QStringLiteral("SELECT *, CAST(fecharetiro AS CHAR) AS retiro FROM ordenes "
                                  "WHERE norden=42")));
    QVERIFY(q.next());
    QCOMPARE(q.value("apellido").toString(), nombre);
    QCOMPARE(q.value("domicilio").toString(), QStringLiteral("Av. San Martín 1234 \\ 50% fondo"));
    QCOMPARE(q.value("localidad").toString(), QStringLiteral("Luján de Cuyo"));
    QCOMPARE(q.value("telefono").toString(), QStringLiteral("0261-4251234"));
    QCOMPARE(q.value("marca").toString(), QStringLiteral("Elna 2000"));
    QCOMPARE(q.value("tipomaquina").toString(), QStringLiteral("Coser"));
    QCOMPARE(q.value("n_maquina").toString(), QStringLiteral("A123456"));
    QCOMPARE(q.value("n_suplemento").toString(), QStringLiteral("S-55"));
    QCOMPARE(q.value("reparacion").toString(), QStringLiteral("Cambio de motor"));
    QCOMPARE(q.value("observaciones").toString(), QStringLiteral("Sin pedal.\nTrae bolso."));
    QCOMPARE(q.value("fecharecepcion").toDate(), QDate(2004, 11, 7));
    QCOMPARE(q.value("fechaentrega").toDate(), QDate(2004, 11, 15));
    QCOMPARE(q.value("retiro").toString(), QStringLiteral("0000-00-00"));
    const QList<int> marcas = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    const char *flags[] = {"tapa",    "base",     "brazo",      "bobina",        "mueble", "disco",
                           "lampara", "reostato", "prensatela", "carretelillos", "funda",  "chapa"};
    for (int i = 0; i < 12; ++i)
        QCOMPARE(q.value(QString::fromLatin1(flags[i])).toInt(), marcas[i]);
    QCOMPARE(q.value("precio").toDouble(), 150.0);
    QCOMPARE(q.value("estado").toString(), QStringLiteral("Pendiente"));
    QCOMPARE(q.value("prioridad").toString(), QStringLiteral("Alta"));
    // Exactly one row carries number 42.
    QVERIFY(!q.next());
}

void tst_Nuevaorden::precioSinTocar()
{
    QPointer<Nuevaorden> w = abrirNueva();
    escribir(w, "Text1", QStringLiteral("Sin precio"));
    clic(w, "Command2");
    QVERIFY(cerrado(w));
    // A price box left untouched is stored as 0.
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes WHERE apellido='Sin precio' AND "
                                   "precio=0")),
             1);
}

// Another screen picking a row changes the shared key; the editor still saves the order it
// shows, and only that one.
void tst_Nuevaorden::guardarEditadaIgnoraOtraSeleccion()
{
    const int mostrada = insertar(20, QStringLiteral("Mostrada"), QStringLiteral("Pendiente"));
    const int otra = insertar(21, QStringLiteral("Otra"), QStringLiteral("Pendiente"));
    QPointer<Nuevaorden> w = abrirDesdeLista(mostrada);
    // The shared key now points at the other order, as if another screen had picked it after this
    // one opened.
    Module1::idactual = QString::number(otra);
    escribir(w, "Text1", QStringLiteral("Mostrada corregida"));
    clic(w, "Command2");

    QVERIFY(m_mensajes.isEmpty());
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes WHERE id=%1 AND "
                                   "apellido='Mostrada corregida'")
                        .arg(mostrada)),
             1);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes WHERE id=%1 AND apellido='Otra'")
                        .arg(otra)),
             1);
}

void tst_Nuevaorden::guardarEditada()
{
    QSqlQuery q(Module1::conexion().db());
    // Positional values for every column: the twelve flags run from tapa (1) to chapa (1) with
    // lampara at 2, followed by price 80, state and priority.
    QVERIFY2(q.exec(QStringLiteral(
                 "INSERT INTO ordenes VALUES (NULL, 17, 'Viejo', 'Calle 1', 'Ciudad', '111', "
                 "'Singer', 'Coser', 'M1', '', 'Service Completo', 'nada', '2004-11-01', "
                 "'2004-11-03', '2004-11-20', 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 80, "
                 "'Terminado', 'Normal')")),
             qPrintable(q.lastError().text()));
    const int id = q.lastInsertId().toInt();
    // Editing must leave the static number alone; the 5 set here is checked after the save.
    Nuevaorden::norden = 5;

    QPointer<Nuevaorden> w = abrirDesdeLista(id);
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("Viejo"));
    escribir(w, "Text1", QStringLiteral("O'Higgins Peña"));
    escribir(w, "text4", QStringLiteral("Las Heras"));
    // Seven steps down pick the type stored as "Recta".
    elegir(w, "Combo1", 7);
    // Each click toggles a flag: tapa goes from 1 to 0 and base from 0 to 1.
    clic(w, "Check1");
    clic(w, "Check2");
    // Check7 shows the stored 2 greyed, and keeps it.
    QCOMPARE(control<QCheckBox>(w, "Check7")->checkState(), Qt::PartiallyChecked);
    escribir(w, "Text11", QStringLiteral("95.5"));
    // Reception day becomes 2; delivery becomes the first of the next month through the day and
    // month boxes.
    escribir(w, "dia", QStringLiteral("2"));
    escribir(w, "diae", QStringLiteral("01"));
    escribir(w, "mese", QStringLiteral("12"));

    clic(w, "Command2");
    QVERIFY(m_mensajes.isEmpty());
    QVERIFY(cerrado(w));
    // The open list shows the change.
    Buscar *lista = Pantallas::abierta<Buscar>();
    QVERIFY(lista);
    // The list still open behind the editor is refreshed and shows the new surname in column 2.
    QCOMPARE(columna(lista, 2), QStringList{QStringLiteral("O'Higgins Peña")});
    // A successful save clears the shared key.
    QVERIFY(Module1::idactual.isEmpty());
    QCOMPARE(Nuevaorden::norden, qint16(5));

    QVERIFY(q.exec(QStringLiteral("SELECT *, CAST(fecharetiro AS CHAR) AS retiro FROM ordenes")));
    QVERIFY(q.next());
    // Still one row with the same id: the order is updated, not inserted. Number, state,
    // withdrawal date, address, observations and priority keep their stored values.
    QCOMPARE(q.value("id").toInt(), id);
    QCOMPARE(q.value("norden").toInt(), 17);
    QCOMPARE(q.value("estado").toString(), QStringLiteral("Terminado"));
    QCOMPARE(q.value("retiro").toString(), QStringLiteral("2004-11-20"));
    QCOMPARE(q.value("apellido").toString(), QStringLiteral("O'Higgins Peña"));
    QCOMPARE(q.value("domicilio").toString(), QStringLiteral("Calle 1"));
    QCOMPARE(q.value("localidad").toString(), QStringLiteral("Las Heras"));
    QCOMPARE(q.value("tipomaquina").toString(), QStringLiteral("Recta"));
    QCOMPARE(q.value("fecharecepcion").toDate(), QDate(2004, 11, 2));
    QCOMPARE(q.value("fechaentrega").toDate(), QDate(2004, 12, 1));
    QCOMPARE(q.value("tapa").toInt(), 0);
    QCOMPARE(q.value("base").toInt(), 1);
    QCOMPARE(q.value("lampara").toInt(), 2);
    QCOMPARE(q.value("chapa").toInt(), 1);
    QCOMPARE(q.value("precio").toDouble(), 95.5);
    QCOMPARE(q.value("prioridad").toString(), QStringLiteral("Normal"));
    QCOMPARE(q.value("observaciones").toString(), QStringLiteral("nada"));
    QVERIFY(!q.next());
}

// The order shown was deleted from the list meanwhile: saving says so, stores nothing and
// keeps the window with what was typed.
void tst_Nuevaorden::guardarOrdenBorrada()
{
    const int id = insertar(42, QStringLiteral("Borrada"), QStringLiteral("Pendiente"));
    insertar(43, QStringLiteral("Otra"), QStringLiteral("Pendiente"));
    QPointer<Nuevaorden> w = abrirDesdeLista(id);
    Buscar *lista = Pantallas::abierta<Buscar>();
    // The list's Command2 deletes the selected order once responder confirms, leaving only order
    // 43.
    clic(lista, "Command2");
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Confirmacion);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes")), 1);
    m_mensajes.clear();

    escribir(w, "Text1", QStringLiteral("Nombre corregido"));
    // The save must not insert the deleted order again as a new one.
    clic(w, "Command2");
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].texto,
             QStringLiteral("La orden N° 42 ya no existe; fue borrada desde otra pantalla o "
                            "computadora."));
    QVERIFY(!cerrado(w));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("Nombre corregido"));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes")), 1);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes WHERE apellido='Otra'")), 1);
}

void tst_Nuevaorden::nombreVacio()
{
    QPointer<Nuevaorden> w = abrirNueva();
    escribir(w, "Text5", QStringLiteral("4251234"));
    escribir(w, "Text11", QStringLiteral("150"));
    clic(w, "Command2");

    // An empty surname gives one information box and stores nothing; the window keeps what was
    // typed.
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Informacion);
    QCOMPARE(m_mensajes[0].titulo, QStringLiteral("Ayuda"));
    QCOMPARE(m_mensajes[0].texto, QStringLiteral("No se guardará la orden, tiene campos vacios"));
    QCOMPARE(m_mensajes[0].icono, Mensajes::Icono::Pregunta);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes")), 0);
    QVERIFY(!cerrado(w));
    QCOMPARE(control<QLineEdit>(w, "Text5")->text(), QStringLiteral("4251234"));
}

void tst_Nuevaorden::fechaInvalida_data()
{
    // entrega chooses the delivery boxes instead of the reception ones; editando opens the stored
    // order instead of a new one.
    QTest::addColumn<bool>("entrega");
    QTest::addColumn<QStringList>("cajas"); // day, month, year
    QTest::addColumn<bool>("editando");
    QTest::newRow("31 de febrero") << false << QStringList{"31", "02", "2004"} << false;
    // The boxes' own placeholder texts, left as they were, count as an invalid date.
    QTest::newRow("cajas sin tocar") << false << QStringList{"Día", "Mes", "Año"} << false;
    QTest::newRow("día cero") << false << QStringList{"0", "11", "2004"} << false;
    QTest::newRow("mes con letras") << false << QStringList{"7", "nov", "2004"} << false;
    QTest::newRow("año de dos cifras") << true << QStringList{"5", "11", "04"} << false;
    QTest::newRow("mes 13") << true << QStringList{"10", "13", "2004"} << false;
    QTest::newRow("vacía") << true << QStringList{"", "", ""} << false;
    // A 30 February while editing an existing order.
    QTest::newRow("al editar") << true << QStringList{"30", "02", "2005"} << true;
}

void tst_Nuevaorden::fechaInvalida()
{
    QFETCH(bool, entrega);
    QFETCH(QStringList, cajas);
    QFETCH(bool, editando);

    // A stored order that must survive the failed save untouched, even when it is the one being
    // edited.
    const int id = insertar(3, QStringLiteral("Guardada"), QStringLiteral("Pendiente"));
    QPointer<Nuevaorden> w = editando ? abrirDesdeLista(id) : abrirNueva();
    escribir(w, "Text1", QStringLiteral("Cliente nuevo"));
    escribir(w, entrega ? "diae" : "dia", cajas[0]);
    escribir(w, entrega ? "mese" : "mes", cajas[1]);
    escribir(w, entrega ? "anioe" : "anio", cajas[2]);
    clic(w, "Command2");

    QCOMPARE(m_mensajes.size(), 1);
    const QString texto = m_mensajes[0].texto;
    QVERIFY2(texto.contains(entrega ? QStringLiteral("Fecha de Entrega")
                                    : QStringLiteral("Fecha Recepción")),
             qPrintable(texto));
    // The box quotes the date as typed, the three boxes joined with '/'.
    QVERIFY2(texto.contains(cajas.join(u'/')), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("no se guardó")), qPrintable(texto));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes")), 1);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes WHERE apellido='Guardada'")), 1);
    QVERIFY(!cerrado(w));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("Cliente nuevo"));
    QCOMPARE(control<QComboBox>(w, entrega ? "mese" : "mes")->currentText(), cajas[1]);
    // A failed save keeps the shared key of the order being edited; a new order has none.
    QCOMPARE(Module1::idactual, editando ? QString::number(id) : QString());
}

void tst_Nuevaorden::volverNoGuarda()
{
    const int id = insertar(8, QStringLiteral("Sin cambios"), QStringLiteral("Pendiente"));
    QPointer<Nuevaorden> w = abrirDesdeLista(id);
    escribir(w, "Text1", QStringLiteral("Cambiado"));
    // Command1 closes without saving and leaves the shared key at the order that was open.
    clic(w, "Command1");
    QVERIFY(cerrado(w));
    QCOMPARE(Module1::idactual, QString::number(id));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes WHERE apellido='Sin cambios'")),
             1);

    // The next opening starts from the form's own contents.
    auto *otra = abrirNueva();
    QVERIFY(control<QLineEdit>(otra, "Text1")->text().isEmpty());
    QVERIFY(!control<QLineEdit>(otra, "Text8")->isVisible());
}

void tst_Nuevaorden::servidorRechaza()
{
    QPointer<Nuevaorden> w = abrirNueva();
    escribir(w, "Text1", QStringLiteral("Largo"));
    // A text past the box's own limit, as when the column was narrowed after the editor
    // opened: the server has the last word. The column holds 255.
    control<QLineEdit>(w, "Text5")->setValidator(nullptr);
    control<QLineEdit>(w, "Text5")->setText(QString(300, u'9'));
    clic(w, "Command2");

    QCOMPARE(m_mensajes.size(), 1);
    // An error box is expected here; clearing m_mensajes afterwards keeps despuesDelCaso from
    // failing the case.
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Error);
    // Named as the form labels the box, not by its column.
    QCOMPARE(m_mensajes[0].texto,
             QStringLiteral("El texto de «Teléfono» es demasiado largo: hasta 255 letras. No se "
                            "guardó nada; corrija el dato y vuelva a intentarlo."));
    m_mensajes.clear();
    QVERIFY(!cerrado(w));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes")), 0);
    {
        // Other workstations are not kept waiting by the save that failed.
        QSqlDatabase otra = otraComputadora(QStringLiteral("otra"));
        QSqlQuery q(otra);
        // The numbering lock is named after the current database; another connection must find it
        // free after the failed save.
        QVERIFY(q.exec(QStringLiteral("SELECT IS_FREE_LOCK(CONCAT(DATABASE(), "
                                      "'.ordenes.norden'))")) &&
                q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }
    // The connection is removed only after its QSqlDatabase and QSqlQuery have gone out of scope,
    // as Qt requires.
    QSqlDatabase::removeDatabase(QStringLiteral("otra"));

    // The same window saves once the text is corrected.
    escribir(w, "Text5", QStringLiteral("4251234"));
    clic(w, "Command2");
    QVERIFY(m_mensajes.isEmpty());
    QVERIFY(cerrado(w));
    QCOMPARE(contar(QStringLiteral("SELECT norden FROM ordenes WHERE telefono='4251234'")), 1);
}

void tst_Nuevaorden::numeroUsadoEnOtraComputadora_data()
{
    QTest::addColumn<bool>("impreso");
    QTest::addColumn<QString>("aviso");
    const QString renumerada =
        QStringLiteral("La orden N° 42 ya fue usada en otra computadora; se guardó como N° 43.");
    // Both rows expect the same renumbering; a printed ticket adds a request to print it again.
    QTest::newRow("sin ticket") << false << renumerada;
    // The customer holds a ticket with the old number.
    QTest::newRow("ticket impreso")
        << true
        << renumerada + QStringLiteral(" Vuelva a imprimir el ticket: el impreso lleva el N° 42.");
}

void tst_Nuevaorden::numeroUsadoEnOtraComputadora()
{
    QFETCH(bool, impreso);
    QFETCH(QString, aviso);
    insertar(41, QStringLiteral("Anterior"), QStringLiteral("Pendiente"));
    QPointer<Nuevaorden> w = abrirNueva();
    // The screen shows 42 when it opens, before the other workstation takes that number.
    QCOMPARE(control<QLabel>(w, "Label19")->text(), QStringLiteral("N°: 42"));
    escribir(w, "Text1", QStringLiteral("Esta"));
    if (impreso) {
        // Command3 prints two documents.
        clic(w, "Command3");
        QCOMPARE(m_impresion->documentos().size(), 2);
    }
    {
        QSqlDatabase otra = otraComputadora(QStringLiteral("otra"));
        QVERIFY2(otra.isOpen(), qPrintable(otra.lastError().text()));
        QSqlQuery q(otra);
        QVERIFY2(q.exec(QStringLiteral(
                     "INSERT INTO ordenes (norden, apellido, estado) VALUES (42, 'Otra', "
                     "'Pendiente')")),
                 qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("otra"));

    QString numeroMostrado;
    // Reads the number label while the box is up, showing that the screen already displays the new
    // number before the person answers.
    m_alMostrar = [&w, &numeroMostrado](const Mostrado &) {
        numeroMostrado = w ? w->findChild<QLabel *>(QStringLiteral("Label19"))->text() : QString();
    };
    clic(w, "Command2");
    QVERIFY(cerrado(w));
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].texto, aviso);
    // 42 was taken, so the order is saved as 43 and the other workstation's 42 stays as it was.
    QCOMPARE(numeroMostrado, QStringLiteral("N°: 43"));
    QCOMPARE(contar(QStringLiteral("SELECT norden FROM ordenes WHERE apellido='Esta'")), 43);
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes WHERE norden=42")), 1);
    // The static number follows the renumbered order.
    QCOMPARE(Nuevaorden::norden, qint16(43));
}

void tst_Nuevaorden::numeroGuardandoseEnOtraComputadora()
{
    insertar(41, QStringLiteral("Anterior"), QStringLiteral("Pendiente"));
    QPointer<Nuevaorden> w = abrirNueva();
    escribir(w, "Text1", QStringLiteral("Esta"));

    // The other workstation has inserted order 42 and not committed yet; it commits only
    // once it sees this save waiting for it.
    std::promise<QString> insertada;
    // The future makes the click wait until the other connection has inserted 42 or reported why
    // it could not.
    std::future<QString> listo = insertada.get_future();
    std::atomic<bool> vioEspera = false;
    // A connection belongs to the thread that opened it, so the other workstation opens its own
    // inside the thread and removes it there.
    std::thread otra([&insertada, &vioEspera] {
        const QString nombre = QStringLiteral("otra-en-curso");
        {
            QSqlDatabase db = otraComputadora(nombre);
            QSqlQuery q(db);
            if (!db.isOpen() || !db.transaction() ||
                !q.exec(QStringLiteral("INSERT INTO ordenes (norden, apellido, estado) VALUES "
                                       "(42, 'Otra', 'Pendiente')"))) {
                // Failure is reported through the promise rather than a test macro, which works
                // only on the test's own thread.
                insertada.set_value(db.lastError().text() + q.lastError().text());
            } else {
                insertada.set_value(QString());
                QElapsedTimer reloj;
                reloj.start();
                QSqlQuery espera(db);
                // Polls every 20 ms, for at most 10 seconds, for another session whose statement
                // has run longer than 300 ms. Only then does it commit, so the save is shown to
                // wait on the uncommitted row instead of finishing first.
                while (!vioEspera && reloj.elapsed() < 10000) {
                    // The save is blocked when its statement has been running for a
                    // while: without a lock to wait for it takes a few milliseconds.
                    vioEspera = espera.exec(QStringLiteral(
                                    "SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                    "WHERE ID <> CONNECTION_ID() AND INFO IS NOT NULL "
                                    "AND TIME_MS > 300")) &&
                                espera.next() && espera.value(0).toInt() > 0;
                    QThread::msleep(20);
                }
                db.commit();
            }
        }
        QSqlDatabase::removeDatabase(nombre);
    });
    const QString error = listo.get();
    // The thread is joined before QFAIL returns from the case, because destroying a std::thread
    // that can still be joined ends the program.
    if (!error.isEmpty()) {
        otra.join();
        QFAIL(qPrintable(error));
    }
    // Blocks until the other transaction commits; the save then finds 42 taken.
    clic(w, "Command2");
    otra.join();

    // The save really did wait, and then took 43 with a single notice.
    QVERIFY(vioEspera);
    QVERIFY(cerrado(w));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes WHERE norden=42")), 1);
    QCOMPARE(contar(QStringLiteral("SELECT norden FROM ordenes WHERE apellido='Esta'")), 43);
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(
        m_mensajes[0].texto,
        QStringLiteral("La orden N° 42 ya fue usada en otra computadora; se guardó como N° 43."));
}

// Another workstation holds the numbering lock and does not let it go: the editor shows the
// busy cursor while it waits, and after a short wait asks to try again.
void tst_Nuevaorden::cerrojoOcupadoEnOtraComputadora()
{
    QPointer<Nuevaorden> w = abrirNueva();
    escribir(w, "Text1", QStringLiteral("Esta"));

    std::promise<QString> tomado;
    std::future<QString> listo = tomado.get_future();
    std::atomic<bool> terminado = false;
    std::atomic<bool> vioEspera = false;
    // -1 until the thread reads a cursor; it stays -1 when no override cursor is set.
    std::atomic<int> cursorEnEspera = -1;
    std::thread otra([&] {
        const QString nombre = QStringLiteral("otra-con-cerrojo");
        {
            QSqlDatabase db = otraComputadora(nombre);
            QSqlQuery q(db);
            // A timeout of 0 takes the lock at once or fails, so setup never hangs; only a result
            // of 1 means it was taken.
            if (!db.isOpen() ||
                !q.exec(
                    QStringLiteral("SELECT GET_LOCK(CONCAT(DATABASE(), '.ordenes.norden'), 0)")) ||
                !q.next() || q.value(0).toInt() != 1) {
                tomado.set_value(QStringLiteral("no se tomó el cerrojo: ") + db.lastError().text() +
                                 q.lastError().text());
            } else {
                tomado.set_value(QString());
                QElapsedTimer reloj;
                reloj.start();
                // Holds the lock until the main thread sets terminado, or for 30 seconds at most.
                while (!terminado && reloj.elapsed() < 30000) {
                    if (!vioEspera &&
                        q.exec(QStringLiteral(
                            "SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                            "WHERE ID <> CONNECTION_ID() AND INFO LIKE 'SELECT GET_LOCK%'")) &&
                        q.next() && q.value(0).toInt() > 0) {
                        // The editor's thread is inside that statement, so it leaves the
                        // cursor alone while this one reads it.
                        const QCursor *cursor = QGuiApplication::overrideCursor();
                        // The shape is stored as an int so the main thread can compare it with
                        // Qt::WaitCursor.
                        cursorEnEspera = cursor ? int(cursor->shape()) : -1;
                        vioEspera = true;
                    }
                    QThread::msleep(20);
                }
            }
        }
        QSqlDatabase::removeDatabase(nombre);
    });
    const QString error = listo.get();
    if (!error.isEmpty()) {
        otra.join();
        QFAIL(qPrintable(error));
    }
    QElapsedTimer espera;
    espera.start();
    clic(w, "Command2");
    // Time spent inside the click, which covers the save's whole wait for the lock; it must give
    // up well before the other side lets go.
    const qint64 esperado = espera.elapsed();
    // Only now is the other side told to let go, so the save could not have obtained the lock.
    terminado = true;
    otra.join();

    QVERIFY2(vioEspera, "the save never waited for the lock");
    QCOMPARE(cursorEnEspera.load(), int(Qt::WaitCursor));
    QVERIFY2(esperado < 8000, qPrintable(QStringLiteral("waited %1 ms").arg(esperado)));
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].texto,
             QStringLiteral("Otra computadora está guardando una orden en este momento. Espere "
                            "un instante y vuelva a presionar Guardar."));
    // Nothing is stored and the window keeps its text, so the person can press Guardar again.
    QVERIFY(!cerrado(w));
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("Esta"));
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes")), 0);
}

void tst_Nuevaorden::ticket()
{
    insertar(41, QStringLiteral("Anterior"), QStringLiteral("Entregada"));
    Reloj::fijar(QDate(2004, 11, 7));
    QPointer<Nuevaorden> w = abrirNueva();

    // The service text is 60 characters and breaks after the first 50. The observations are 150
    // characters with a line break, which prints as a space: 50 + 50 + 50.
    const QString servicio1 = QStringLiteral("Service completo, cambiar correa y ajustar lanzade");
    const QString servicio2 = QStringLiteral("ra y pieza");
    const QString obs1 = QStringLiteral("Trae pedal sin cable y le falta un tornillo de la ");
    const QString obs2a = QStringLiteral("tapa.");
    const QString obs2b = QStringLiteral("El cliente pide presupuesto antes de arregla");
    const QString obs3 = QStringLiteral("r. Tercera parte que no entra en el ticket impreso");
    QCOMPARE(servicio1.size() + servicio2.size(), 60);
    QCOMPARE(obs1.size(), 50);
    QCOMPARE(obs2a.size() + 1 + obs2b.size(), 50);
    QCOMPARE(obs3.size(), 50);

    escribir(w, "Text1", QStringLiteral("García, Ana"));
    escribir(w, "Text5", QStringLiteral("4251234"));
    escribir(w, "Text3", QStringLiteral("San Martín 1234"));
    // One step down picks the first locality.
    elegir(w, "text4", 1);
    escribir(w, "Text6", QStringLiteral("Singer 3116"));
    escribir(w, "Text7", QStringLiteral("M-7788"));
    elegir(w, "Combo1", 1);
    escribir(w, "Text8", QStringLiteral("S-55"));
    elegir(w, "Combo1", -1); // the supplement is hidden again, and still printed
    escribir(w, "text9", servicio1 + servicio2);
    auto *observaciones = control<QPlainTextEdit>(w, "Text10");
    teclear(observaciones, obs1 + obs2a);
    QTest::keyClick(observaciones, Qt::Key_Return);
    teclear(observaciones, obs2b + obs3);
    escribir(w, "Text11", QStringLiteral("150 pesos"));

    clic(w, "Command3");
    // Printing also saves the order before any Guardar.
    QVERIFY(m_mensajes.isEmpty());
    QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM ordenes")), 1);

    QStringList a;
    // The service gets four slices of which only two are filled. The observations print two slices
    // and leave out the third. The reception day prints without a leading zero and the year with
    // two digits.
    a << vacias(5, 10) << Linea(10).en(56, QStringLiteral("Orden N°: 42")) << vacias(5, 10)
      << Linea(10).en(18, QStringLiteral("García, Ana")).en(63, QStringLiteral("4251234"))
      << Linea(10).en(18, QStringLiteral("San Martín 1234")).en(63, QStringLiteral("Godoy Cruz"))
      << vacias(3, 10)
      << Linea(10).en(32, QStringLiteral("Singer 3116")).en(63, QStringLiteral("M-7788"))
      << vacias(1, 10) << Linea(10).en(32, QStringLiteral("Coser")).en(70, QStringLiteral("S-55"))
      << vacias(2, 10) << Linea(10).en(7, servicio1) << Linea(10).en(7, servicio2)
      << vacias(2, 10) /* slices 3 and 4 */ << vacias(2, 10) << Linea(10).en(7, obs1)
      << Linea(10).en(7, obs2a + u' ' + obs2b) << vacias(3, 10)
      << Linea(11).en(8, QStringLiteral("7  11  04       150 pesos")) << vacias(2, 11)
      << Linea(11).en(8, QStringLiteral("08  11  04"));
    // The second document is the first plus a stub with surname, machine number, address and the
    // order number again.
    QStringList b = a;
    b << vacias(3, 11) << Linea(11).en(7, QStringLiteral("Apellido:García, Ana"))
      << Linea(11).en(7, QStringLiteral("Maquina N°:M-7788"))
      << Linea(11).en(7, QStringLiteral("Direccion:San Martín 1234"))
      << Linea(9).en(56, QStringLiteral("Orden N°: 42"));

    const QList<DocumentoGrabado> documentos = m_impresion->documentos();
    QCOMPARE(documentos.size(), 2);
    QCOMPARE(documentos[0].comoTexto(), a.join(u'\n'));
    QCOMPARE(documentos[1].comoTexto(), b.join(u'\n'));
    for (const LineaGrabada &linea : documentos[1].lineas)
        QCOMPARE(linea.fuente, QStringLiteral("VERDANA"));

    // Printed before saving; the order keeps the number on its ticket, so nothing is said.
    clic(w, "Command2");
    QVERIFY(cerrado(w));
    QVERIFY(m_mensajes.isEmpty());
    QCOMPARE(contar(QStringLiteral("SELECT norden FROM ordenes WHERE apellido='García, Ana'")), 42);
}

void tst_Nuevaorden::ticketSinPapel()
{
    auto salida = std::make_unique<SalidaSinPapel>();
    // Kept before the move, since the printer owns the output once it is installed.
    SalidaSinPapel *sinPapel = salida.get();
    impresora().instalarSalida(std::move(salida));
    auto *w = abrirNueva();
    escribir(w, "Text1", QStringLiteral("García"));

    clic(w, "Command3");
    // One document only: printing stops after the first refusal.
    QCOMPARE(sinPapel->documentosEnviados, 1);
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Error);
    QVERIFY(m_mensajes[0].texto.contains(QStringLiteral("no tiene papel")));
    m_mensajes.clear();
    // The failed print leaves the form as it was.
    QCOMPARE(control<QLineEdit>(w, "Text1")->text(), QStringLiteral("García"));
}

// Creates the application object and runs every slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_Nuevaorden)
#include "tst_nuevaorden.moc"

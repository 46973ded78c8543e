/*
 * Tests of the order list screen, driven through its widgets against the real database. Each test
 * stores orders with insertar, opens the list as the main menu does, then types, clicks options
 * and buttons or double-clicks rows. It then compares the grid's cells, the rows the server holds
 * (read back with valor) and the messages collected in m_mensajes. m_respuesta sets the answer a
 * confirmation gets, as the borrar cases show. The row counts each test expects hold only when the
 * tables start with none of its orders.
 */
#include "ordenesprueba.h"
#include "pruebaconbase.h"

#include "data/module1.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/orders/buscar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>

using namespace OrdenesPrueba;

// An order as the tests store it; every field has a plain default.
struct Orden {
    // Order number as the person sees it, not the row id that insertar returns.
    int norden = 1;
    QString apellido = QStringLiteral("Cliente");
    QString domicilio = QStringLiteral("Calle 1");
    QString localidad = QStringLiteral("Ciudad");
    QString telefono = QStringLiteral("4251234");
    QString marca = QStringLiteral("Singer 401");
    QString tipomaquina = QStringLiteral("Coser");
    QString nMaquina = QStringLiteral("M1");
    // An empty string, not NULL: the supplement column gets a value even when the order has none.
    QString nSuplemento = QStringLiteral("");
    // QVariant so a test can store NULL here, as celdasDeLaFila does with a null QString variant.
    QVariant reparacion = QStringLiteral("Service Completo");
    QVariant observaciones = QString();
    QVariant recepcion = QStringLiteral("2004-11-26");
    QVariant entrega = QStringLiteral("2004-11-29");
    // The all-zero date the tests use for "not collected yet"; the grid shows it as an empty cell.
    QVariant retiro = QStringLiteral("0000-00-00");
    // Exactly twelve entries: insertar binds one placeholder per entry, and the statement has
    // twelve slots for them, so another count makes the insert fail.
    QList<int> accesorios = QList<int>(12, 0);
    double precio = 150;
    QString estado = QStringLiteral("Pendiente");
    QString prioridad = QStringLiteral("Normal");
};

// Each private slot is one test function run by QtTest; a slot ending in _data supplies the rows
// for the slot of the same name.
class tst_Buscar : public PruebaConBase {
    Q_OBJECT

private slots:
    void busqueda_data();
    void busqueda();
    void sigueCadaTecla();
    void celdasDeLaFila();
    void listaLargaLeeCadaFila();
    void volverYReabrir();
    void borrar_data();
    void borrar();
    void entregar();
    void entregarFallidoNoDejaNada();
    void ordenBorradaMientras_data();
    void ordenBorradaMientras();
    void lecturaFallidaAlPintar_data();
    void lecturaFallidaAlPintar();
    void accionesConListaVacia();
    void dobleClicLlenaElEditorYGuardarActualiza();

private:
    // Static so the anonymous-namespace helpers and every test can store orders without an
    // instance.
    static QString insertar(const Orden &o);
};

// Stores one order through the list's own connection and returns the new row id as text, which
// tests compare with Module1::idactual and with grid column 10.
QString tst_Buscar::insertar(const Orden &o)
{
    QSqlQuery q(Module1::conexion().db());
    // 29 placeholders after the NULL id: 14 plain fields, 12 accessories and 3 trailing fields (14
    // + 12 + 3 = 29), in the table's column order.
    q.prepare(QStringLiteral("INSERT INTO ordenes VALUES (NULL,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                             "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Binding order must follow the column order of the table, since the statement names no
    // columns.
    for (const QVariant &v :
         QVariantList{o.norden, o.apellido, o.domicilio, o.localidad, o.telefono, o.marca,
                      o.tipomaquina, o.nMaquina, o.nSuplemento, o.reparacion, o.observaciones,
                      o.recepcion, o.entrega, o.retiro})
        q.addBindValue(v);
    for (int a : o.accesorios)
        q.addBindValue(a);
    q.addBindValue(o.precio);
    q.addBindValue(o.estado);
    q.addBindValue(o.prioridad);
    // qFatal ends the whole test program, not just the current test, so a broken schema stops
    // every later case too.
    if (!q.exec())
        qFatal("insertar: %s", qPrintable(q.lastError().text()));
    // The id comes from the NULL first column, which the server fills in.
    return q.lastInsertId().toString();
}

namespace {

// The shop's orders for the search cases: states in several letter cases, numbers that
// share prefixes, names with a quote, a percent sign, an underscore and a backslash.
void cargarOrdenesDeBusqueda(QList<Orden> &ordenes)
{
    // Only these eight fields vary between the search orders; the rest keep the Orden defaults.
    auto orden = [&](int norden, const QString &apellido, const QString &domicilio,
                     const QString &maquina, const QString &marca, const QString &estado,
                     const QString &prioridad, const QString &recepcion) {
        Orden o;
        o.norden = norden;
        o.apellido = apellido;
        o.domicilio = domicilio;
        o.nMaquina = maquina;
        o.marca = marca;
        o.estado = estado;
        o.prioridad = prioridad;
        o.recepcion = recepcion;
        ordenes << o;
    };
    orden(1, "Pérez, Juan", "San Martín 100", "A100", "Singer 401", "Pendiente", "Alta",
          "2004-11-05");
    // Same state as order 1 in capitals, so the initial pending filter must ignore letter case.
    orden(10, "Pereyra, Ana", "Belgrano 20", "B20", "Knittax", "PENDIENTE", "Normal", "2004-11-26");
    orden(12, "Gómez, Luis", "Mitre 5", "A150", "Brother", "Terminado", "Normal", "2004-10-30");
    // Delivered, so it is listed only with "Ver Todas"; the quote in the name must not break the
    // search.
    orden(100, "O'Brien, Pat", "Las Heras 1", "C1", "singer 2", "Entregada", "Poca", "2004-12-01");
    // A real percent sign in the name, for the case that types "50%".
    orden(2, "50% Descuento", "Godoy Cruz 7", "D7", "Elna", "pendiente", "Normal", "2005-01-02");
    // The C++ escape stores a single backslash in the name.
    orden(21, "Barra\\Invertida", "Lavalle 3", "E3", "Godeco", "Pendiente", "Poca", "2004-11-30");
    // Underscore in the name, and same prefix as order 1 apart from the accent.
    orden(3, "Perez_Sosa", "Lavalle 9", "F9", "Silver Reed", "Pendiente", "Normal", "2004-09-15");
}

} // namespace

void tst_Buscar::busqueda_data()
{
    // Campo is put into the field box as typed text, so names outside the box's list can be tried.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("todas");
    QTest::addColumn<QStringList>("ordenes");

    // One case per line: name, field box text, search text, "Ver Todas", orders listed.
    const auto caso = [](const char *nombre, const QString &campo, const QString &texto, bool todas,
                         const QStringList &ordenes) {
        QTest::newRow(nombre) << campo << texto << todas << ordenes;
    };
    // Orders 1, 10, 2, 21 and 3 are pending in three letter cases; 12 is finished and 100
    // delivered. The expected lists are in string order because busqueda sorts the column as text.
    caso("initial state: pending in any case", "Cliente", "", false, {"1", "10", "2", "21", "3"});
    caso("all states", "Cliente", "", true, {"1", "10", "100", "12", "2", "21", "3"});
    // Number searched as a text prefix: "1" finds 1, 10, 100 and 12 but not 21.
    caso("order number 1 as text prefix", "N° de Orden", "1", true, {"1", "10", "100", "12"});
    // Of those four, only 1 and 10 are pending.
    caso("order number 1, pending", "N° de Orden", "1", false, {"1", "10"});
    // Matches dates received 11-05, 11-26 and 11-30; order 100 was received 2004-12-01.
    caso("date received in November 2004", "Fecha Recepción", "2004-11", true, {"1", "10", "21"});
    caso("customer, other case and accent", "Cliente", "gómez", true, {"12"});
    caso("customer with a quote", "Cliente", "O'B", true, {"100"});
    caso("percent sign typed", "Cliente", "50%", true, {"2"});
    // The typed percent is passed on as a wildcard: "%eyra" finds "Pereyra" only.
    caso("percent acts as wildcard", "Cliente", "%eyra", true, {"10"});
    // "Per_z" finds "Pérez" (accent ignored, underscore any one letter) and "Perez_Sosa" as a
    // prefix, but not "Pereyra".
    caso("underscore acts as wildcard", "Cliente", "Per_z", true, {"1", "3"});
    caso("backslash found as typed", "Cliente", "Barra\\Inv", true, {"21"});
    // With pending only, both Lavalle addresses (21 and 3) match in lower case.
    caso("address", "Domicilio del Cliente", "lavalle", false, {"21", "3"});
    // Prefix "A1" finds machines A100 and A150.
    caso("machine number", "N° de Máquina", "A1", true, {"1", "12"});
    caso("brand", "Marca de la Máquina", "SINGER", true, {"1", "100"});
    caso("state", "Estado", "term", true, {"12"});
    // Order 12 is finished, so the pending filter leaves nothing.
    caso("state while pending only", "Estado", "term", false, {});
    caso("priority", "Prioridad", "poca", true, {"100", "21"});
    // A field the box does not offer gives an empty list and no message, even with empty text.
    caso("field outside the list", "Teléfono", "", true, {});
    // The field name is matched with its letter case, so lower-case "cliente" is not recognised.
    caso("field name in another case", "cliente", "", true, {});
    caso("nothing matches", "Cliente", "Zz", true, {});
}

void tst_Buscar::busqueda()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(bool, todas);
    QFETCH(QStringList, ordenes);
    QList<Orden> guardadas;
    cargarOrdenesDeBusqueda(guardadas);
    for (const Orden &o : guardadas)
        insertar(o);

    Buscar *b = abrirLista();
    auto *campos = b->findChild<QComboBox *>(QStringLiteral("Combo1"));
    // setEditText changes only the box's text, not the chosen index, matching a person typing a
    // field name.
    campos->setEditText(campo);
    // Option2 is the "Ver Todas" option; the list starts with Option1, pending only.
    if (todas)
        QTest::mouseClick(b->findChild<QRadioButton *>(QStringLiteral("Option2")), Qt::LeftButton);
    auto *caja = b->findChild<QLineEdit *>(QStringLiteral("buscar1"));
    // The text arrives as one change, the field box having been set before it.
    caja->setText(texto);
    // Setting an empty box to empty is no change, so nothing would search; the search is run
    // directly instead.
    if (texto.isEmpty())
        b->buscar();

    QStringList halladas = columna(b, 0);
    // Sorted as text, so "10" comes before "2", as the expected lists are written.
    std::sort(halladas.begin(), halladas.end());
    QCOMPARE(halladas, ordenes);
    // A search, even one that finds nothing, shows no message.
    QCOMPARE(m_mensajes.size(), 0);
}

// The list follows every keystroke and every click of an option; choosing another field
// alone changes nothing until the next keystroke.
void tst_Buscar::sigueCadaTecla()
{
    // Five pending orders sharing prefixes of "Martine", plus one delivered below.
    for (const char *nombre : {"Marta Gil", "Martín Paz", "Martínez, Ana", "Mario Sosa", "Luis"}) {
        Orden o;
        o.apellido = QString::fromUtf8(nombre);
        // Each address starts with "Mitre", so the address search later finds none of these names.
        o.domicilio = QStringLiteral("Mitre ") + o.apellido;
        insertar(o);
    }
    Orden entregada;
    entregada.apellido = QStringLiteral("Martín Entregada");
    entregada.estado = QStringLiteral("Entregada");
    // Delivered, so it appears only when Option2 is clicked.
    insertar(entregada);

    Buscar *b = abrirLista();
    QCOMPARE(grilla(b)->filas(), 5);
    auto *caja = b->findChild<QLineEdit *>(QStringLiteral("buscar1"));
    const QString tecleado = QStringLiteral("Martine");
    // After M, Ma and Mar, four names match (Luis never). "Mart" drops Mario (3), "Marti" drops
    // Marta (2, accent ignored), "Martin" keeps 2 and "Martine" leaves only Martínez.
    const QList<int> filasTrasCadaTecla{4, 4, 4, 3, 2, 2, 1};
    for (int i = 0; i < tecleado.size(); ++i) {
        // One character per call, so the count is checked after every keystroke.
        QTest::keyClicks(caja, tecleado.mid(i, 1));
        QCOMPARE(grilla(b)->filas(), filasTrasCadaTecla[i]);
    }
    QTest::keyClick(caja, Qt::Key_Backspace);
    // Back to "Martin": Martín Paz and Martínez again.
    QCOMPARE(grilla(b)->filas(), 2);

    QTest::mouseClick(b->findChild<QRadioButton *>(QStringLiteral("Option2")), Qt::LeftButton);
    // The delivered "Martín Entregada" joins the two pending matches.
    QCOMPARE(grilla(b)->filas(), 3);
    QTest::mouseClick(b->findChild<QRadioButton *>(QStringLiteral("Option1")), Qt::LeftButton);
    QCOMPARE(grilla(b)->filas(), 2);

    auto *campos = b->findChild<QComboBox *>(QStringLiteral("Combo1"));
    campos->setCurrentText(QStringLiteral("Domicilio del Cliente"));
    // Changing the field does not search by itself, so the previous two rows stay.
    QCOMPARE(grilla(b)->filas(), 2);
    QTest::keyClick(caja, Qt::Key_Backspace);
    QCOMPARE(grilla(b)->filas(), 0); // no address begins with "Martí"
    caja->clear();
    // Clearing the box searches again with empty text, listing all five pending orders.
    QCOMPARE(grilla(b)->filas(), 5);
    QCOMPARE(m_mensajes.size(), 0);
}

// Every column of the grid carries its column of the order, as the actions read them back.
void tst_Buscar::celdasDeLaFila()
{
    Orden o;
    o.norden = 42;
    o.apellido = QStringLiteral("Núñez, José");
    o.domicilio = QStringLiteral("Av. San Martín 1200");
    o.localidad = QStringLiteral("Godoy Cruz");
    o.telefono = QStringLiteral("4221100");
    o.marca = QStringLiteral("Knittax M2");
    o.tipomaquina = QStringLiteral("Tejer");
    o.nMaquina = QStringLiteral("K-77");
    o.nSuplemento = QStringLiteral("S9");
    o.reparacion = QStringLiteral("Puesta a Punto");
    o.observaciones = QStringLiteral("Trae \"funda\" rota; 50% pago");
    // The day is written without a leading zero; the grid shows the date as dd/MM/yyyy.
    o.recepcion = QStringLiteral("2004-11-5");
    // A null QString variant stores NULL in the delivery date.
    o.entrega = QVariant(QMetaType::fromType<QString>()); // NULL
    o.retiro = QStringLiteral("0000-00-00");
    o.accesorios = {1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1};
    o.precio = 150.5;
    o.estado = QStringLiteral("Pendiente");
    o.prioridad = QStringLiteral("Alta");
    const QString id = insertar(o);
    Orden sinReparacion;
    sinReparacion.norden = 43;
    // NULL repair text, which the grid shows as an empty cell.
    sinReparacion.reparacion = QVariant(QMetaType::fromType<QString>());
    sinReparacion.precio = 0;
    sinReparacion.recepcion = QStringLiteral("2010-01-31");
    insertar(sinReparacion);

    Buscar *b = abrirLista();
    // Both orders are pending, so both are listed.
    QCOMPARE(grilla(b)->filas(), 2);
    const int fila = filaDeOrden(b, QStringLiteral("42"));
    QVERIFY(fila >= 0);
    QStringList celdas;
    // All 30 grid columns, hidden ones included.
    for (int c = 0; c < 30; ++c)
        celdas << grilla(b)->texto(fila, c);
    // Columns 0 to 9 are the visible ones. Next come the row id, locality, phone, machine type and
    // supplement. Delivery date (NULL) and collection date (all zero) show as empty. The twelve
    // accessories follow in stored order, and the observations, with quotes, semicolon and
    // percent, come last.
    const QStringList esperadas{"42",
                                "05/11/2004",
                                "Núñez, José",
                                "Av. San Martín 1200",
                                "K-77",
                                "Knittax M2",
                                "Puesta a Punto",
                                "150.5",
                                "Pendiente",
                                "Alta",
                                id,
                                "Godoy Cruz",
                                "4221100",
                                "Tejer",
                                "S9",
                                "",
                                "",
                                "1",
                                "0",
                                "1",
                                "0",
                                "0",
                                "1",
                                "0",
                                "0",
                                "0",
                                "0",
                                "1",
                                "1",
                                "Trae \"funda\" rota; 50% pago"};
    QCOMPARE(celdas, esperadas);

    const int otra = filaDeOrden(b, QStringLiteral("43"));
    // The date stored as 2010-01-31 shows as 31/01/2010.
    QCOMPARE(grilla(b)->texto(otra, 1), QStringLiteral("31/01/2010"));
    QCOMPARE(grilla(b)->texto(otra, 6), QString());
    // A zero price shows as "0", not empty.
    QCOMPARE(grilla(b)->texto(otra, 7), QStringLiteral("0"));

    // Ten columns under the titles, at their widths; the other twenty hidden.
    const int anchos[] = {400, 1000, 1800, 2150, 600, 800, 2600, 500, 900, 900};
    // Columns 10 to 29 have width 0, which is how they are hidden.
    for (int c = 0; c < 30; ++c)
        QCOMPARE(grilla(b)->anchoColumna(c), c < 10 ? anchos[c] : 0);
}

// More orders than the list reads at once: every row still reads back as its own order.
void tst_Buscar::listaLargaLeeCadaFila()
{
    QSqlQuery q(Module1::conexion().db());
    // One multi-row insert for all 300 orders instead of 300 statements.
    QString sql = QStringLiteral("INSERT INTO ordenes (norden, apellido, estado, fecharecepcion) "
                                 "VALUES ");
    QVariantList valores;
    for (int n = 1; n <= 300; ++n) {
        // The first group has no leading comma; every later one does.
        sql += n == 1 ? QStringLiteral("(?,?,?,?)") : QStringLiteral(",(?,?,?,?)");
        // Zero-padded to three digits, e.g. n = 7 gives "Cliente 007", so names and numbers can be
        // checked against each other.
        valores << n << QStringLiteral("Cliente %1").arg(n, 3, 10, QLatin1Char('0'))
                << (n % 3 ? QStringLiteral("Pendiente") : QStringLiteral("Entregada"))
                << QDate(2004, 1, 1).addDays(n);
    }
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));

    Buscar *b = abrirLista();
    // n % 3 is zero for 3, 6, …, 300, so 100 orders are delivered and 200 pending.
    QCOMPARE(grilla(b)->filas(), 200);
    QTest::mouseClick(b->findChild<QRadioButton *>(QStringLiteral("Option2")), Qt::LeftButton);
    QCOMPARE(grilla(b)->filas(), 300);

    // Rows read from the bottom up, the way a person drags the scroll bar to the end.
    QSet<int> vistas;
    // Reading from the last row first makes the grid fetch later pages before earlier ones.
    for (int f = grilla(b)->filas() - 1; f >= 0; --f) {
        const int norden = grilla(b)->texto(f, 0).toInt();
        QCOMPARE(grilla(b)->texto(f, 2),
                 QStringLiteral("Cliente %1").arg(norden, 3, 10, QLatin1Char('0')));
        QCOMPARE(grilla(b)->texto(f, 1),
                 QDate(2004, 1, 1).addDays(norden).toString(QStringLiteral("dd/MM/yyyy")));
        vistas.insert(norden);
    }
    // 300 distinct numbers: no row repeats another's order.
    QCOMPARE(vistas.size(), 300);
    grilla(b)->setFilaActual(299);
    // Painting with the last row current must produce an image.
    QVERIFY(!b->grab().isNull());
}

void tst_Buscar::volverYReabrir()
{
    // One default, pending order, so the reopened list shows one row.
    insertar(Orden{});
    Buscar *b = abrirLista();
    b->findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("Estado"));
    QTest::mouseClick(b->findChild<QRadioButton *>(QStringLiteral("Option2")), Qt::LeftButton);
    QTest::keyClicks(b->findChild<QLineEdit *>(QStringLiteral("buscar1")), QStringLiteral("x"));

    // Command1 closes the list.
    QTest::mouseClick(b->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    // Deletes still queued by deleteLater run here, so the check below sees whether the screen was
    // really released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // No list screen remains open after closing.
    QCOMPARE(Pantallas::abierta(QStringLiteral("buscar")), nullptr);

    b = abrirLista();
    // The reopened list starts over: pending only, field "Cliente", empty text. The earlier "x"
    // under "Estado" is not carried over.
    QVERIFY(b->findChild<QRadioButton *>(QStringLiteral("Option1"))->isChecked());
    QCOMPARE(b->findChild<QComboBox *>(QStringLiteral("Combo1"))->currentText(),
             QStringLiteral("Cliente"));
    QCOMPARE(b->findChild<QLineEdit *>(QStringLiteral("buscar1"))->text(), QString());
    QCOMPARE(grilla(b)->filas(), 1);
}

void tst_Buscar::borrar_data()
{
    QTest::addColumn<bool>("si");
    QTest::newRow("answered No") << false;
    QTest::newRow("answered Yes") << true;
}

void tst_Buscar::borrar()
{
    QFETCH(bool, si);
    // Designated initializers: only norden changes, the rest keep their defaults.
    insertar({.norden = 5});
    const QString id = insertar({.norden = 6});
    QSqlQuery q(Module1::conexion().db());
    // A repair record for order 6, to show that deleting the order leaves it.
    QVERIFY(q.exec("INSERT INTO reparaciones VALUES (NULL, 6, '2004-11-30', 10, 20, 'Terminda')"));

    Buscar *b = abrirLista();
    grilla(b)->setFilaActual(filaDeOrden(b, QStringLiteral("6")));
    // An order stored meanwhile shows that the list was rebuilt, whatever the answer.
    insertar({.norden = 7});

    // The answer given to the confirmation this case expects.
    m_respuesta = si;
    // Command2 is "Borrar Orden".
    QTest::mouseClick(b->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Confirmacion);
    QCOMPARE(m_mensajes[0].titulo, QStringLiteral("Confirmación"));
    QCOMPARE(m_mensajes[0].texto, QStringLiteral("Desea borrar la Orden de Tranajo?"));
    // The current row's id is recorded before the question, so it holds for a No answer too.
    QCOMPARE(Module1::idactual, id);

    QStringList quedan = columna(b, 0);
    std::sort(quedan.begin(), quedan.end());
    // Order 7 was stored after the list was read; its presence shows the list was read again after
    // either answer.
    QCOMPARE(quedan, si ? QStringList({"5", "7"}) : QStringList({"5", "6", "7"}));
    QCOMPARE(valor("SELECT COUNT(*) FROM ordenes WHERE id=?", {id}), QString(si ? "0" : "1"));
    // The repair records of the order stay.
    QCOMPARE(valor("SELECT COUNT(*) FROM reparaciones WHERE norden=6"), QStringLiteral("1"));
}

void tst_Buscar::entregar()
{
    insertar({.norden = 8});
    const QString id = insertar({.norden = 7});
    QSqlQuery q(Module1::conexion().db());
    QVERIFY(q.exec("INSERT INTO reparaciones VALUES (NULL, 7, '2004-11-30', 10, 20, 'Terminda'),"
                   "(NULL, 7, '2004-12-02', 5, 0, 'Terminada'),"
                   "(NULL, 8, '2004-12-02', 5, 0, 'Terminda')"));

    Buscar *b = abrirLista();
    grilla(b)->setFilaActual(filaDeOrden(b, QStringLiteral("7")));
    // Command5 is "Entregar Orden".
    QTest::mouseClick(b->findChild<QPushButton *>(QStringLiteral("Command5")), Qt::LeftButton);

    QCOMPARE(m_mensajes.size(), 0);
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id}), QStringLiteral("Entregada"));
    // Both repair records of order 7 become "Entregada", whatever state each had before.
    QCOMPARE(valor("SELECT COUNT(*) FROM reparaciones WHERE norden=7 AND estado='Entregada'"),
             QStringLiteral("2"));
    // Repairs and order 8, not selected, are untouched.
    QCOMPARE(valor("SELECT estado FROM reparaciones WHERE norden=8"), QStringLiteral("Terminda"));
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE norden=8"), QStringLiteral("Pendiente"));
    // Only pending orders are listed: the delivered one is gone from the list.
    QCOMPARE(columna(b, 0), QStringList{"8"});
}

// A refused second statement undoes the first: the order is not left delivered while its
// repair records are not.
void tst_Buscar::entregarFallidoNoDejaNada()
{
    const QString id = insertar({.norden = 9});
    QSqlQuery q(Module1::conexion().db());
    QVERIFY(q.exec("INSERT INTO reparaciones VALUES (NULL, 9, '2004-11-30', 10, 20, 'Terminda')"));
    // The trigger refuses every update of reparaciones, with the message "cerrado".
    QVERIFY2(q.exec("CREATE TRIGGER reparaciones_cerradas BEFORE UPDATE ON reparaciones "
                    "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cerrado'"),
             qPrintable(q.lastError().text()));

    Buscar *b = abrirLista();
    // No row is chosen first; with only order 9 listed, the checks below expect the action to
    // reach it.
    QTest::mouseClick(b->findChild<QPushButton *>(QStringLiteral("Command5")), Qt::LeftButton);
    // Dropped before any check, so a failed check cannot leave the trigger for the tests after
    // this one.
    QVERIFY(q.exec("DROP TRIGGER reparaciones_cerradas"));

    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Error);
    // The server's own message reaches the person.
    QVERIFY(m_mensajes[0].texto.contains(QStringLiteral("cerrado")));
    // The order's change was undone along with the refused update of its repairs.
    QCOMPARE(valor("SELECT estado FROM ordenes WHERE id=?", {id}), QStringLiteral("Pendiente"));
    QCOMPARE(valor("SELECT estado FROM reparaciones WHERE norden=9"), QStringLiteral("Terminda"));
    QCOMPARE(columna(b, 0), QStringList{"9"});
}

// The order of the row was deleted from another workstation after the list read it: the
// action says so, writes nothing, and the rebuilt list no longer shows the order.
void tst_Buscar::ordenBorradaMientras_data()
{
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QStringList>("textos");
    const QString aviso = QStringLiteral(
        "La orden N° 9 ya no existe; fue borrada desde otra pantalla o computadora.");
    // Delivering shows only the notice; deleting first asks for confirmation, then shows the
    // notice.
    QTest::newRow("Entregar Orden") << "Command5" << QStringList{aviso};
    QTest::newRow("Borrar Orden")
        << "Command2" << QStringList{QStringLiteral("Desea borrar la Orden de Tranajo?"), aviso};
}

void tst_Buscar::ordenBorradaMientras()
{
    QFETCH(QString, boton);
    QFETCH(QStringList, textos);
    insertar({.norden = 8});
    const QString id = insertar({.norden = 9});
    QSqlQuery q(Module1::conexion().db());
    QVERIFY(q.exec("INSERT INTO reparaciones VALUES (NULL, 9, '2004-11-30', 10, 20, 'Terminda')"));

    Buscar *b = abrirLista();
    grilla(b)->setFilaActual(filaDeOrden(b, QStringLiteral("9")));
    // Deleted after the list read it and the row was chosen, as another workstation would.
    QVERIFY2(q.exec(QStringLiteral("DELETE FROM ordenes WHERE id=") + id),
             qPrintable(q.lastError().text()));
    QTest::mouseClick(b->findChild<QPushButton *>(boton), Qt::LeftButton);

    QStringList mostrados;
    for (const Mensajes::Mostrado &m : std::as_const(m_mensajes))
        mostrados << m.texto;
    QCOMPARE(mostrados, textos);
    // The repair record of the deleted order is not touched by either action.
    QCOMPARE(valor("SELECT estado FROM reparaciones WHERE norden=9"), QStringLiteral("Terminda"));
    // The list was read again, and order 9 is gone.
    QCOMPARE(columna(b, 0), QStringList{"8"});
}

// A page of the list read while the grid paints fails: the person hears of it once, after
// the paint, with the server's own words. Only a lost connection is opened again.
void tst_Buscar::lecturaFallidaAlPintar_data()
{
    QTest::addColumn<bool>("cortada");
    QTest::addColumn<QStringList>("errores"); // the numbers the server may give
    // The numbers this case accepts for the missing table.
    QTest::newRow("tabla renombrada") << false << QStringList{"1146"};
    // Either number is accepted for a cut connection.
    QTest::newRow("conexión cortada") << true << QStringList{"2006", "2013"};
}

void tst_Buscar::lecturaFallidaAlPintar()
{
    QFETCH(bool, cortada);
    QFETCH(QStringList, errores);
    QSqlQuery q(Module1::conexion().db());
    // 200 pending orders from a generated 1 to 200 sequence, named "Cliente <n>".
    QVERIFY2(q.exec("INSERT INTO ordenes (norden, apellido, estado) "
                    "SELECT seq, CONCAT('Cliente ', seq), 'Pendiente' FROM seq_1_to_200"),
             qPrintable(q.lastError().text()));
    // The server's id for the list's connection, or -1 if it cannot be read; a new id later shows
    // the connection was opened again.
    const auto conexionActual = [] {
        QSqlQuery id(Module1::conexion().db());
        return id.exec(QStringLiteral("SELECT CONNECTION_ID()")) && id.next() ? id.value(0).toInt()
                                                                              : -1;
    };
    const int antes = conexionActual();

    Buscar *b = abrirLista();
    QCOMPARE(grilla(b)->filas(), 200);
    if (cortada) {
        // The kill comes from a separate connection, since the list's own connection cannot cut
        // itself and still report.
        QSqlDatabase otra = otraComputadora(QStringLiteral("otra"));
        QSqlQuery corte(otra);
        QVERIFY2(corte.exec(QStringLiteral("KILL CONNECTION %1").arg(antes)),
                 qPrintable(corte.lastError().text()));
    }
    // Called after the block ends, when the otra handle and its query are gone, so no live handle
    // remains on the name.
    QSqlDatabase::removeDatabase(QStringLiteral("otra"));
    // The table comes back whatever the checks below find, for the cases after this one.
    struct TablaAparte {
        // True only while the table is renamed, so volver renames it back at most once.
        bool aparte = false;
        void volver()
        {
            QSqlQuery vuelta(Module1::conexion().db());
            // Renaming back failing leaves no ordenes table for any later test, so the program
            // stops.
            if (aparte && !vuelta.exec("RENAME TABLE ordenes_aparte TO ordenes"))
                qFatal("%s", qPrintable(vuelta.lastError().text()));
            aparte = false;
        }
        // Runs when the test returns early on a failed check, too.
        ~TablaAparte() { volver(); }
    } tabla;
    if (!cortada) {
        QVERIFY2(q.exec("RENAME TABLE ordenes TO ordenes_aparte"),
                 qPrintable(q.lastError().text()));
        tabla.aparte = true;
    }

    // The last rows lie in a page that was not read yet.
    grilla(b)->scrollTo(grilla(b)->model()->index(199, 0));
    // grab paints the grid, which must read the missing page and fail.
    QVERIFY(!b->grab().isNull());
    // Recorded now, before events run, to tell a message shown during the paint from one shown
    // after.
    const bool mostradoAlPintar = !m_mensajes.isEmpty();
    // Lets the message queued by the failed read appear.
    QCoreApplication::processEvents();

    QVERIFY(!mostradoAlPintar);
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Error);
    // The server's number is behind "Mostrar detalles": "Error 1146: ...".
    const QString numero = m_mensajes[0].detalles.section(u':', 0, 0).section(u' ', 1);
    QVERIFY2(errores.contains(numero), qPrintable(m_mensajes[0].detalles));
    // For the missing table the text names it; for the cut connection the text is not checked.
    QVERIFY2(cortada || m_mensajes[0].texto.contains(QStringLiteral("ordenes")),
             qPrintable(m_mensajes[0].texto));
    // The paint asks no more; the next search reads the list afresh.
    QVERIFY(!b->grab().isNull());
    // The second paint raises no second message.
    QCOMPARE(m_mensajes.size(), 1);
    // The connection id changes only in the cut case, where it was opened again.
    QCOMPARE(conexionActual() != antes, cortada);
    // The table returns before the new search, which must read the last row without error.
    tabla.volver();
    b->buscar();
    // The last row's name matches its own number, e.g. order 200 and "Cliente 200".
    QCOMPARE(grilla(b)->texto(199, 2), QStringLiteral("Cliente ") + grilla(b)->texto(199, 0));
    // Still one message: the new search succeeded.
    QCOMPARE(m_mensajes.size(), 1);
}

void tst_Buscar::accionesConListaVacia()
{
    Orden entregada;
    entregada.estado = QStringLiteral("Entregada");
    insertar(entregada);
    // A marker value that none of the actions on an empty list may replace.
    Module1::idactual = QStringLiteral("previo");

    Buscar *b = abrirLista();
    // The only order is delivered, so the pending list is empty.
    QCOMPARE(grilla(b)->filas(), 0);
    QTest::mouseClick(b->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    QTest::mouseClick(b->findChild<QPushButton *>(QStringLiteral("Command5")), Qt::LeftButton);
    // Every action button and a double-click on empty space must do nothing.
    QTest::mouseClick(b->findChild<QPushButton *>(QStringLiteral("Command4")), Qt::LeftButton);
    Grilla *g = grilla(b);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, QPoint(40, 10));

    QCOMPARE(m_mensajes.size(), 0);
    QCOMPARE(Module1::idactual, QStringLiteral("previo"));
    // No order editor was opened.
    QCOMPARE(Pantallas::abierta(QStringLiteral("nuevaorden")), nullptr);
    // The delivered order was neither deleted nor changed.
    QCOMPARE(valor("SELECT estado FROM ordenes"), QStringLiteral("Entregada"));
}

void tst_Buscar::dobleClicLlenaElEditorYGuardarActualiza()
{
    Orden o;
    o.norden = 42;
    o.apellido = QStringLiteral("Núñez, José");
    o.domicilio = QStringLiteral("Av. San Martín 1200");
    o.localidad = QStringLiteral("Maipú");
    o.telefono = QStringLiteral("4221100");
    o.marca = QStringLiteral("Knittax M2");
    o.tipomaquina = QStringLiteral("Tejer");
    o.nMaquina = QStringLiteral("K-77");
    o.nSuplemento = QStringLiteral("S9");
    o.reparacion = QStringLiteral("Cambio de correa");
    o.observaciones = QStringLiteral("Trae funda");
    o.recepcion = QStringLiteral("2004-11-05");
    o.entrega = QStringLiteral("2004-11-08");
    o.accesorios = {1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1, 1};
    o.precio = 150.5;
    o.estado = QStringLiteral("Terminado");
    o.prioridad = QStringLiteral("Urgente");
    const QString id = insertar(o);
    Orden sinFechas;
    sinFechas.norden = 43;
    sinFechas.apellido = QStringLiteral("Sin Fechas");
    // NULL received and delivery dates.
    sinFechas.recepcion = QVariant(QMetaType::fromType<QString>());
    sinFechas.entrega = QVariant(QMetaType::fromType<QString>());
    // Each accessory stored as 2, shown by the editor as partly checked.
    sinFechas.accesorios = QList<int>(12, 2);
    insertar(sinFechas);

    Buscar *b = abrirLista();
    // Option2 lists both orders whatever their state.
    QTest::mouseClick(b->findChild<QRadioButton *>(QStringLiteral("Option2")), Qt::LeftButton);

    // First the order without dates, then the full one over it, in the same editor.
    dobleClicEnFila(b, filaDeOrden(b, QStringLiteral("43")));
    // The editor is found by its screen name, as the list opened it.
    QWidget *editor = Pantallas::abierta(QStringLiteral("nuevaorden"));
    QVERIFY(editor);
    const auto combo = [&editor](const char *nombre) {
        return editor->findChild<QComboBox *>(QString::fromLatin1(nombre))->currentText();
    };
    const auto caja = [&editor](const char *nombre) {
        return editor->findChild<QLineEdit *>(QString::fromLatin1(nombre))->text();
    };
    const auto marcas = [&editor] {
        QList<int> estados;
        for (int i = 1; i <= 12; ++i)
            estados
                << editor->findChild<QCheckBox *>(QStringLiteral("Check%1").arg(i))->checkState();
        return estados;
    };
    // NULL dates leave the day, month and year boxes of both dates empty.
    for (const char *fecha : {"dia", "mes", "anio", "diae", "mese", "anioe"})
        QCOMPARE(combo(fecha), QString());
    QCOMPARE(marcas(), QList<int>(12, Qt::PartiallyChecked));
    QCOMPARE(caja("Text1"), QStringLiteral("Sin Fechas"));

    dobleClicEnFila(b, filaDeOrden(b, QStringLiteral("42")));
    // The second double-click fills the same editor window instead of opening another.
    QCOMPARE(Pantallas::abierta(QStringLiteral("nuevaorden")), editor);
    QVERIFY(editor->isVisible());
    // The id of the double-clicked row becomes Module1::idactual, which the save uses.
    QCOMPARE(Module1::idactual, id);
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("Label19"))->text(),
             QStringLiteral("N°: 42"));
    QCOMPARE(caja("Text1"), QStringLiteral("Núñez, José"));
    QCOMPARE(caja("Text3"), QStringLiteral("Av. San Martín 1200"));
    QCOMPARE(caja("Text6"), QStringLiteral("Knittax M2"));
    QCOMPARE(caja("Text7"), QStringLiteral("K-77"));
    QCOMPARE(caja("Text8"), QStringLiteral("S9"));
    QCOMPARE(caja("Text5"), QStringLiteral("4221100"));
    QCOMPARE(caja("Text11"), QStringLiteral("150.5"));
    QCOMPARE(combo("text9"), QStringLiteral("Cambio de correa"));
    QCOMPARE(combo("text4"), QStringLiteral("Maipú"));
    QCOMPARE(combo("Combo1"), QStringLiteral("Tejer"));
    QCOMPARE(combo("Combo2"), QStringLiteral("Urgente"));
    QCOMPARE(editor->findChild<QPlainTextEdit *>(QStringLiteral("Text10"))->toPlainText(),
             QStringLiteral("Trae funda"));
    // "2004-11-05" is split into "05", "11" and "2004" across the three boxes.
    QCOMPARE(QStringList({combo("dia"), combo("mes"), combo("anio")}),
             QStringList({"05", "11", "2004"}));
    QCOMPARE(QStringList({combo("diae"), combo("mese"), combo("anioe")}),
             QStringList({"08", "11", "2004"}));
    const int si = Qt::Checked, no = Qt::Unchecked;
    // Stored 1 shows checked and 0 unchecked, in the twelve boxes' order.
    QCOMPARE(marcas(), (QList<int>{si, no, si, no, no, si, no, no, no, no, si, si}));

    // "Guardar" in the editor updates this order, and the open list shows the change.
    auto *nombre = editor->findChild<QLineEdit *>(QStringLiteral("Text1"));
    // Moves the cursor to the end without selecting, so the typed text is appended.
    nombre->end(false);
    QTest::keyClicks(nombre, QStringLiteral(" Maria"));
    // Command2 in the editor is "Guardar".
    QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    QCOMPARE(m_mensajes.size(), 0);
    // Still two orders: saving updated the existing row instead of inserting one.
    QCOMPARE(valor("SELECT COUNT(*) FROM ordenes"), QStringLiteral("2"));
    QCOMPARE(valor("SELECT apellido FROM ordenes WHERE id=?", {id}),
             QStringLiteral("Núñez, José Maria"));
    // Fields not edited keep their stored values, the price with two decimals ("150.50").
    QCOMPARE(valor("SELECT CONCAT_WS('|', norden, estado, fecharecepcion, fechaentrega, "
                   "precio, tapa, base, prioridad, n_suplemento, localidad) FROM ordenes "
                   "WHERE id=?",
                   {id}),
             QStringLiteral("42|Terminado|2004-11-05|2004-11-08|150.50|1|0|Urgente|S9|Maipú"));
    // The saved order's id is cleared once the update is done.
    QVERIFY(Module1::idactual.isEmpty());
    // The open list shows the new name without a new search.
    QCOMPARE(grilla(b)->texto(filaDeOrden(b, QStringLiteral("42")), 2),
             QStringLiteral("Núñez, José Maria"));
}

// Creates the application and runs the private slots in declared order, each _data slot before its
// test.
QTEST_MAIN(tst_Buscar)
#include "tst_buscar.moc"

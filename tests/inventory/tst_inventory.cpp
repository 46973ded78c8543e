#include "articulosprueba.h"
#include "lineaesperada.h"
#include "pantallaprueba.h"
#include "pruebaconbase.h"
#include "salidagrabada.h"
#include "teclado.h"

#include "data/claves.h"
#include "data/module1.h"
#include "data/reloj.h"
#include "ui/common/grilla.h"
#include "ui/common/impresion/impresora.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/inventory/articulos.h"
#include "ui/inventory/movimientos.h"
#include "ui/sales/ventas.h"
#include "ui/shell/comandosprotegidos.h"
#include "ui/shell/inicio.h"
#include "ui/shell/login.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

using ArticulosPrueba::insertar;
using namespace PantallaPrueba;

namespace {

QLineEdit *caja(QWidget *w, const char *nombre)
{
    return control<QLineEdit>(w, nombre);
}

Grilla *grilla(QWidget *w)
{
    return control<Grilla>(w, "Grid1");
}

// A pick from the search field's list, as a click on the item.
void elegirCampo(QWidget *w, const QString &campo)
{
    auto *combo = control<QComboBox>(w, "Combo1");
    const int indice = combo->findText(campo);
    QVERIFY2(indice >= 0, qPrintable(campo));
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
}

// A person's click on a row of the list.
void clicEnFila(QWidget *w, int fila)
{
    Grilla *g = grilla(w);
    const QModelIndex indice = g->model()->index(fila, 1);
    g->scrollTo(indice);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(indice).center());
}

// The stored parts, one text per part ordered by id: "codigo|nombre|costo|venta|stock|min".
QStringList guardados()
{
    QSqlQuery q(Module1::conexion().db());
    if (!q.exec(QStringLiteral("SELECT codigo, nombre, preciocto, preciovta, stock, stockmin "
                               "FROM articulos ORDER BY id")))
        qFatal("guardados: %s", qPrintable(q.lastError().text()));
    QStringList filas;
    while (q.next()) {
        QStringList celdas;
        for (int c = 0; c < 6; ++c)
            celdas << q.value(c).toString();
        filas << celdas.join(u'|');
    }
    return filas;
}

} // namespace

class tst_Inventory : public PruebaConBase {
    Q_OBJECT

private slots:
    void abrirDesdeElMenu();
    void propuestaDePrecio_data();
    void propuestaDePrecio();
    void guardarNuevo_data();
    void guardarNuevo();
    void guardarSegunSeleccion_data();
    void guardarSegunSeleccion();
    void guardarArticuloBorradoEnOtroPuesto();
    void guardarSobreCambiosDeOtroPuesto_data();
    void guardarSobreCambiosDeOtroPuesto();
    void guardarNoSigueLaParteDeOtraPantalla();
    void numerosDemasiadoGrandes();
    void busqueda_data();
    void busqueda();
    void borrar_data();
    void borrar();
    void borrarConListaVacia();
    void listaLarga();
    void lecturaFallidaAlPintar();
    void listaFaltantes_data();
    void listaFaltantes();
    void listaFaltantesConStockVacio();
    void movimientosDeUnArticulo();
    void movimientosConListaVacia();
    void movimientosDelCatalogo();

private:
    void despuesDelCaso() override;
    Articulos *abrir();
};

void tst_Inventory::despuesDelCaso()
{
    Login::grupo = QStringLiteral("venta");
}

Articulos *tst_Inventory::abrir()
{
    auto *w = Pantallas::abrir<Articulos>();
    Pantallas::mostrar(w);
    return w;
}

// "Stock de Repuestos" as an Admin: the login, then the catalogue with every part, ordered by
// code, its key and minimum stock in hidden columns. "Volver" closes it, and the next opening
// starts from the designed contents.
void tst_Inventory::abrirDesdeElMenu()
{
    QSqlQuery q(Module1::conexion().db());
    q.prepare(QStringLiteral("INSERT INTO usuarios VALUES (NULL,'Ana',?,'Admin')"));
    q.addBindValue(Claves::hash(QStringLiteral("clave")));
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    const QString idB = insertar({20, QStringLiteral("Bobina"), 1.5, 2.25, 7, 3});
    insertar({3, QStringLiteral("Aguja"), 10, 13, 5, 2});
    Module1::idactual = QStringLiteral("99");

    // The login is modal: the person's steps run once it is up.
    bool login = false;
    QTimer::singleShot(0, this, [&] {
        auto *dlg = qobject_cast<Login *>(QApplication::activeModalWidget());
        if (!dlg) {
            // Never leave a window waiting for a person who is not there.
            for (QWidget *v : QApplication::topLevelWidgets()) {
                if (qobject_cast<Login *>(v) && v->isVisible())
                    v->close();
            }
            return;
        }
        login = true;
        teclear(control<QComboBox>(dlg, "Combo1"), QStringLiteral("Ana"));
        teclear(caja(dlg, "buscar1"), QStringLiteral("clave"));
        clic(dlg, "Command3");
    });
    ComandosProtegidos::stockDeRepuestos(nullptr);
    QVERIFY2(login, "no login window was shown");
    QCOMPARE(Login::grupo, QStringLiteral("Admin"));

    auto *w = Pantallas::abierta<Articulos>();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->objectName(), QStringLiteral("articulos"));
    QCOMPARE(columnaDe(grilla(w), 0), (QStringList{"3", "20"}));
    QCOMPARE(columnaDe(grilla(w), 1), (QStringList{"Aguja", "Bobina"}));
    QCOMPARE(columnaDe(grilla(w), 2), (QStringList{"5", "7"}));
    QCOMPARE(columnaDe(grilla(w), 3), (QStringList{"10", "1.5"}));
    QCOMPARE(columnaDe(grilla(w), 4), (QStringList{"13", "2.25"}));
    QCOMPARE(grilla(w)->texto(1, 5), idB);
    QCOMPARE(grilla(w)->texto(1, 6), QStringLiteral("3"));
    for (int c = 0; c < 7; ++c)
        QCOMPARE(grilla(w)->isColumnHidden(c), c >= 5);
    QVERIFY(Module1::idactual.isEmpty());
    QVERIFY(m_mensajes.isEmpty());

    // The search and the fields change; closing forgets them.
    elegirCampo(w, QStringLiteral("Stock"));
    teclear(caja(w, "buscar1"), QStringLiteral("7"));
    escribir(w, "porcent", QStringLiteral("50"));
    escribir(w, "codigo", QStringLiteral("4"));
    clic(w, "Command1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Pantallas::abierta<Articulos>());

    w = abrir();
    QCOMPARE(control<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("Código"));
    QCOMPARE(control<QLabel>(w, "Label8")->text(), QStringLiteral("Código"));
    QCOMPARE(control<QLabel>(w, "Label2")->text(), QStringLiteral("Descripcción"));
    QVERIFY(caja(w, "buscar1")->text().isEmpty());
    QVERIFY(caja(w, "codigo")->text().isEmpty());
    QCOMPARE(caja(w, "porcent")->text(), QStringLiteral("30"));
    QCOMPARE(grilla(w)->filas(), 2);
}

// The sale price proposed from the cost: c + p × c / 100 at every change of the cost, the
// percentage read as it stands then.
void tst_Inventory::propuestaDePrecio_data()
{
    QTest::addColumn<QString>("porcentaje");
    QTest::addColumn<QString>("costo");
    QTest::addColumn<QString>("porcentajeDespues");
    QTest::addColumn<QString>("propuesta");

    QTest::newRow("100 at 30%") << "30"
                                << "100"
                                << ""
                                << "130";
    QTest::newRow("12.5 at 30%") << "30"
                                 << "12.5"
                                 << ""
                                 << "16.25";
    QTest::newRow("no percentage") << ""
                                   << "100"
                                   << ""
                                   << "100";
    QTest::newRow("percentage typed after the cost") << "30"
                                                     << "100"
                                                     << "50"
                                                     << "130";
    QTest::newRow("comma ends the number") << "30"
                                           << "12,5"
                                           << ""
                                           << "15.6";
    QTest::newRow("words after the cost") << "10"
                                          << "40 pesos"
                                          << ""
                                          << "44";
    QTest::newRow("not a number") << "30"
                                  << "x"
                                  << ""
                                  << "0";
    QTest::newRow("cost erased") << "30"
                                 << ""
                                 << ""
                                 << "";
}

void tst_Inventory::propuestaDePrecio()
{
    QFETCH(QString, porcentaje);
    QFETCH(QString, costo);
    QFETCH(QString, porcentajeDespues);
    QFETCH(QString, propuesta);

    Articulos *w = abrir();
    escribir(w, "porcent", porcentaje);
    // The person types a first cost and then the one of the case over it.
    teclear(caja(w, "preciocto"), QStringLiteral("7"));
    escribir(w, "preciocto", costo);
    if (!porcentajeDespues.isEmpty())
        escribir(w, "porcent", porcentajeDespues);
    QCOMPARE(caja(w, "Preciovta")->text(), propuesta);
}

// A new part as typed, and what is stored: the numbers as the numbers their fields begin
// with, the description as typed. Without a code or a description nothing is stored and
// nothing is said.
void tst_Inventory::guardarNuevo_data()
{
    QTest::addColumn<QStringList>("campos"); // codigo, descripcion, stock, stockmin, costo
    QTest::addColumn<QString>("venta");      // typed over the proposal; empty keeps it
    QTest::addColumn<QString>("guardado");   // empty: nothing stored

    QTest::newRow("proposed price kept") << QStringList{"15", "Correa", "4", "2", "100"} << ""
                                         << "15|Correa|100|130|4|2";
    QTest::newRow("price typed over") << QStringList{"15", "Correa", "4", "2", "12.50"} << "20"
                                      << "15|Correa|12.5|20|4|2";
    QTest::newRow("code A12 is 0") << QStringList{"A12", "Correa", "4", "2", "1"} << ""
                                   << "0|Correa|1|1.3|4|2";
    QTest::newRow("code 0012 is 12") << QStringList{"0012", "Correa", "4", "2", "1"} << ""
                                     << "12|Correa|1|1.3|4|2";
    QTest::newRow("fractions in whole-number fields round")
        << QStringList{"7.6", "Correa", "2.6", "1", "1"} << ""
        << "8|Correa|1|1.3|3|1";
    QTest::newRow("empty stock and cost are 0") << QStringList{"7", "Correa", "", "", ""} << ""
                                                << "7|Correa|0|0|0|0";
    QTest::newRow("quote and accents stored as typed")
        << QStringList{"8", "Pie d'oro «ñandú» 100% \\", "1", "1", "2"} << ""
        << "8|Pie d'oro «ñandú» 100% \\|2|2.6|1|1";
    QTest::newRow("no code") << QStringList{"", "Correa", "4", "2", "1"} << ""
                             << "";
    QTest::newRow("no description") << QStringList{"15", "", "4", "2", "1"} << ""
                                    << "";
}

void tst_Inventory::guardarNuevo()
{
    QFETCH(QStringList, campos);
    QFETCH(QString, venta);
    QFETCH(QString, guardado);

    Articulos *w = abrir();
    const char *nombres[] = {"codigo", "descripcion", "stock", "stockmin", "preciocto"};
    for (int i = 0; i < 5; ++i)
        escribir(w, nombres[i], campos[i]);
    if (!venta.isEmpty())
        escribir(w, "Preciovta", venta);
    clic(w, "Command2");

    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
    QCOMPARE(guardados(), guardado.isEmpty() ? QStringList() : QStringList{guardado});
    if (guardado.isEmpty()) {
        // A refused save keeps what was typed.
        QCOMPARE(caja(w, "descripcion")->text(), campos[1]);
        return;
    }
    // Saved: the list shows it, the fields are empty and no part is picked.
    QCOMPARE(columnaDe(grilla(w), 1), QStringList{campos[1]});
    for (const char *nombre : nombres)
        QVERIFY(caja(w, nombre)->text().isEmpty());
    QVERIFY(caja(w, "Preciovta")->text().isEmpty());
    QVERIFY(Module1::idactual.isEmpty());

    // The part is found again by its description.
    elegirCampo(w, QStringLiteral("Descripción"));
    teclear(caja(w, "buscar1"), campos[1].left(6));
    QCOMPARE(columnaDe(grilla(w), 1), QStringList{campos[1]});
}

// What a save does depends on the part picked, not on what the fields show.
void tst_Inventory::guardarSegunSeleccion_data()
{
    QTest::addColumn<QString>("antes"); // what the person does after picking Bobina
    QTest::addColumn<QStringList>("esperado");

    QTest::newRow("picked and changed")
        << "cambiar" << QStringList{"10|Aguja|10|13|5|2", "20|Bobina grande|1.5|2.25|6|3"};
    QTest::newRow("Borrar Campos, then another part typed")
        << "borrarCampos" << QStringList{"10|Aguja|10|13|5|2", "30|Correa|100|130|1|1"};
    QTest::newRow("search changed: a new part")
        << "buscar"
        << QStringList{"10|Aguja|10|13|5|2", "20|Bobina|1.5|2.25|7|3", "30|Correa|100|130|1|1"};
}

void tst_Inventory::guardarSegunSeleccion()
{
    QFETCH(QString, antes);
    QFETCH(QStringList, esperado);

    insertar({10, QStringLiteral("Aguja"), 10, 13, 5, 2});
    const QString idB = insertar({20, QStringLiteral("Bobina"), 1.5, 2.25, 7, 3});
    Articulos *w = abrir();
    clicEnFila(w, 1);
    // The fields show the part as stored, its stored price and not a proposal.
    QCOMPARE(caja(w, "codigo")->text(), QStringLiteral("20"));
    QCOMPARE(caja(w, "descripcion")->text(), QStringLiteral("Bobina"));
    QCOMPARE(caja(w, "stock")->text(), QStringLiteral("7"));
    QCOMPARE(caja(w, "stockmin")->text(), QStringLiteral("3"));
    QCOMPARE(caja(w, "preciocto")->text(), QStringLiteral("1.5"));
    QCOMPARE(caja(w, "Preciovta")->text(), QStringLiteral("2.25"));
    QCOMPARE(Module1::idactual, idB);

    if (antes == QLatin1String("cambiar")) {
        teclear(caja(w, "descripcion"), QStringLiteral(" grande"));
        escribir(w, "stock", QStringLiteral("6"));
    } else {
        if (antes == QLatin1String("borrarCampos")) {
            clic(w, "Command4");
            QVERIFY(caja(w, "descripcion")->text().isEmpty());
            QCOMPARE(Module1::idactual, idB);
        } else {
            teclear(caja(w, "buscar1"), QStringLiteral("2"));
            QVERIFY(caja(w, "descripcion")->text().isEmpty());
            QVERIFY(Module1::idactual.isEmpty());
        }
        const std::pair<const char *, const char *> otraParte[] = {{"codigo", "30"},
                                                                   {"descripcion", "Correa"},
                                                                   {"stock", "1"},
                                                                   {"stockmin", "1"},
                                                                   {"preciocto", "100"}};
        for (const auto &[nombre, texto] : otraParte)
            escribir(w, nombre, QString::fromLatin1(texto));
    }
    clic(w, "Command2");
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
    QCOMPARE(guardados(), esperado);
    QVERIFY(Module1::idactual.isEmpty());
    QVERIFY(caja(w, "codigo")->text().isEmpty());
}

// Another workstation deleted the picked part while it was being changed: the save says so,
// keeps what was typed and stores nothing; saving again adds it as a new part.
void tst_Inventory::guardarArticuloBorradoEnOtroPuesto()
{
    const QString id = insertar({20, QStringLiteral("Bobina"), 1.5, 2.25, 7, 3});
    Articulos *w = abrir();
    clicEnFila(w, 0);
    escribir(w, "stock", QStringLiteral("9"));
    QSqlQuery otro(Module1::conexion().db());
    QVERIFY(otro.exec(QStringLiteral("DELETE FROM articulos WHERE id=") + id));

    clic(w, "Command2");
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Informacion);
    QVERIFY2(m_mensajes[0].texto.contains(QLatin1String("ya no existe")),
             qPrintable(m_mensajes[0].texto));
    QVERIFY(guardados().isEmpty());
    QCOMPARE(caja(w, "descripcion")->text(), QStringLiteral("Bobina"));
    QCOMPARE(caja(w, "stock")->text(), QStringLiteral("9"));
    QCOMPARE(grilla(w)->filas(), 0);

    clic(w, "Command2");
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(guardados(), QStringList{"20|Bobina|1.5|2.25|9|3"});
}

// The catalogue shows Bobina; meanwhile a sale or another workstation changes it. The stock is
// applied as the difference between what was typed and what was shown, so units sold
// meanwhile stay sold, and a save that leaves the stock as shown leaves it as stored. Another
// field changed meanwhile is not written over unseen: the save says so, stores nothing and keeps
// what was typed; the next save writes it.
void tst_Inventory::guardarSobreCambiosDeOtroPuesto_data()
{
    QTest::addColumn<QString>("otroPuesto"); // what happens elsewhere after the pick
    QTest::addColumn<QString>("campo");      // the box typed over
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("cambiado");    // the first save finds another field changed
    QTest::addColumn<QString>("guardado"); // once saved

    const QString venta = QStringLiteral("UPDATE articulos SET stock=stock-2");
    QTest::newRow("sale meanwhile, only the price changed")
        << venta << "Preciovta"
        << "3" << false << "20|Bobina|1.5|3|5|3";
    QTest::newRow("sale meanwhile, stock typed") << venta << "stock"
                                                 << "10" << false << "20|Bobina|1.5|2.25|8|3";
    QTest::newRow("nothing meanwhile, stock lowered") << QString() << "stock"
                                                      << "4" << false << "20|Bobina|1.5|2.25|4|3";
    QTest::newRow("name changed meanwhile") << "UPDATE articulos SET nombre='Bobina chica'"
                                            << "Preciovta"
                                            << "3" << true << "20|Bobina|1.5|3|7|3";
    QTest::newRow("price changed meanwhile")
        << "UPDATE articulos SET preciovta=2.5"
        << "descripcion"
        << "Bobina grande" << true << "20|Bobina grande|1.5|2.25|7|3";
    QTest::newRow("minimum changed and a sale meanwhile")
        << "UPDATE articulos SET stockmin=4, stock=stock-2"
        << "stock"
        << "10" << true << "20|Bobina|1.5|2.25|8|3";
}

void tst_Inventory::guardarSobreCambiosDeOtroPuesto()
{
    QFETCH(QString, otroPuesto);
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(bool, cambiado);
    QFETCH(QString, guardado);

    insertar({20, QStringLiteral("Bobina"), 1.5, 2.25, 7, 3});
    Articulos *w = abrir();
    clicEnFila(w, 0);
    escribir(w, qPrintable(campo), texto);
    QSqlQuery otro(Module1::conexion().db());
    if (!otroPuesto.isEmpty())
        QVERIFY2(otro.exec(otroPuesto), qPrintable(otro.lastError().text()));
    const QStringList antes = guardados();

    clic(w, "Command2");
    if (cambiado) {
        QCOMPARE(m_mensajes.size(), 1);
        QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Informacion);
        QCOMPARE(m_mensajes[0].texto,
                 QStringLiteral("El artículo fue modificado desde otra pantalla o computadora "
                                "mientras lo editaba; no se guardó nada. Sus datos siguen en "
                                "pantalla y la lista muestra el artículo como está guardado: "
                                "\"Guardar/Modificar\" guarda sus datos sobre él."));
        QCOMPARE(guardados(), antes);
        QCOMPARE(control<QLineEdit>(w, qPrintable(campo))->text(), texto);
        QCOMPARE(columnaDe(grilla(w), 1), QStringList{antes[0].section(u'|', 1, 1)});
        clic(w, "Command2");
    }
    QCOMPARE(m_mensajes.size(), cambiado ? 1 : 0);
    QCOMPARE(guardados(), QStringList{guardado});
    QVERIFY(caja(w, "codigo")->text().isEmpty());
}

// The catalogue writes the part it picked, whatever another screen picked since: here the sale
// screen takes a unit of Bobina and puts it back, which names Bobina as the shared record in
// hand.
void tst_Inventory::guardarNoSigueLaParteDeOtraPantalla()
{
    insertar({10, QStringLiteral("Aguja"), 10, 13, 5, 2});
    const QString idB = insertar({20, QStringLiteral("Bobina"), 1.5, 2.25, 7, 3});
    Articulos *w = abrir();
    clicEnFila(w, 0);

    Inicio menu;
    QTest::mouseClick(control<QWidget>(&menu, "Image6"), Qt::LeftButton);
    auto *venta = Pantallas::abierta<Ventas>();
    QVERIFY(venta);
    ArticulosPrueba::tomarDelStock(venta, QStringLiteral("Bobina"), "Command2");
    clic(venta, "Command3");
    QCOMPARE(Module1::idactual, idB);

    teclear(caja(w, "descripcion"), QStringLiteral(" fina"));
    clic(w, "Command2");
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
    QCOMPARE(guardados(), (QStringList{"10|Aguja fina|10|13|5|2", "20|Bobina|1.5|2.25|7|3"}));
}

// A stock or a code too big for its column cannot be typed; a proposed price too big for its
// column is refused at the save with a message that names the field, and nothing is lost.
void tst_Inventory::numerosDemasiadoGrandes()
{
    Articulos *w = abrir();
    teclear(caja(w, "stock"), QStringLiteral("99999999999"));
    QCOMPARE(caja(w, "stock")->text(), QStringLiteral("999999999"));
    teclear(caja(w, "codigo"), QStringLiteral("99999999999999999999"));
    QCOMPARE(caja(w, "codigo")->text(), QStringLiteral("999999999999999999"));

    escribir(w, "codigo", QStringLiteral("1"));
    escribir(w, "descripcion", QStringLiteral("Motor"));
    escribir(w, "porcent", QStringLiteral("900"));
    escribir(w, "preciocto", QStringLiteral("9999999999"));
    QCOMPARE(caja(w, "Preciovta")->text(), QStringLiteral("99999999990"));
    clic(w, "Command2");
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Error);
    QVERIFY2(m_mensajes[0].texto.contains(QStringLiteral("«P. Venta» es demasiado grande")),
             qPrintable(m_mensajes[0].texto));
    QVERIFY(guardados().isEmpty());
    QCOMPARE(caja(w, "descripcion")->text(), QStringLiteral("Motor"));
    QCOMPARE(caja(w, "Preciovta")->text(), QStringLiteral("99999999990"));
}

// The list: the parts whose field begins with the typed text, ordered by that field.
void tst_Inventory::busqueda_data()
{
    QTest::addColumn<QString>("campo"); // picked from the list; "~" first: typed over the box
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("codigos");

    QTest::newRow("everything, by code") << "Código"
                                         << "" << QStringList{"1", "5", "10", "12", "15", "100"};
    QTest::newRow("code as text prefix") << "Código"
                                         << "1" << QStringList{"1", "10", "12", "15", "100"};
    QTest::newRow("description co, by name") << "Descripción"
                                             << "co" << QStringList{"1", "12", "5"};
    QTest::newRow("description, other case and accent") << "Descripción"
                                                        << "CORREA" << QStringList{"12", "5"};
    QTest::newRow("description with a quote") << "Descripción"
                                              << "Pie d'" << QStringList{"100"};
    QTest::newRow("stock 1: 1, 10, 150 by stock") << "Stock"
                                                  << "1" << QStringList{"10", "15", "5"};
    QTest::newRow("field typed over the box") << "~Precio"
                                              << "1" << QStringList{};
    QTest::newRow("nothing matches") << "Descripción"
                                     << "zz" << QStringList{};
}

void tst_Inventory::busqueda()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QStringList, codigos);

    insertar({1, QStringLiteral("Cono de hilo"), 1, 1, 25, 0});
    insertar({5, QStringLiteral("Correa plana"), 1, 1, 150, 0});
    insertar({10, QStringLiteral("Aguja 80"), 1, 1, 1, 0});
    insertar({12, QStringLiteral("correa dentada"), 1, 1, 40, 0});
    insertar({15, QStringLiteral("Bobina"), 1, 1, 10, 0});
    insertar({100, QStringLiteral("Pie d'oro"), 1, 1, 3, 0});

    Articulos *w = abrir();
    auto *combo = control<QComboBox>(w, "Combo1");
    if (campo.startsWith(u'~')) {
        combo->setFocus();
        combo->lineEdit()->selectAll();
        teclear(combo, campo.mid(1));
    } else {
        elegirCampo(w, campo);
    }
    // A picked field is repeated after "Ingrese"; a typed one is not a pick.
    QCOMPARE(control<QLabel>(w, "Label8")->text(),
             campo.startsWith(u'~') ? QStringLiteral("Código") : campo);
    // The list follows each keystroke; a picked part is forgotten with it.
    if (!texto.isEmpty()) {
        clicEnFila(w, 0);
        teclear(caja(w, "buscar1"), texto);
    }
    QCOMPARE(columnaDe(grilla(w), 0), codigos);
    QVERIFY(caja(w, "codigo")->text().isEmpty());
    QVERIFY(Module1::idactual.isEmpty());
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
}

void tst_Inventory::borrar_data()
{
    QTest::addColumn<bool>("respuesta");
    QTest::addColumn<bool>("borradoEnOtroPuesto");
    QTest::addColumn<QStringList>("quedan");

    QTest::newRow("No") << false << false << QStringList{"Aguja", "Bobina", "Correa"};
    QTest::newRow("Yes") << true << false << QStringList{"Aguja", "Correa"};
    QTest::newRow("already deleted elsewhere") << true << true << QStringList{"Aguja", "Correa"};
}

void tst_Inventory::borrar()
{
    QFETCH(bool, respuesta);
    QFETCH(bool, borradoEnOtroPuesto);
    QFETCH(QStringList, quedan);

    insertar({1, QStringLiteral("Aguja")});
    const QString idB = insertar({2, QStringLiteral("Bobina")});
    insertar({3, QStringLiteral("Correa")});
    Articulos *w = abrir();
    clicEnFila(w, 1);
    escribir(w, "stock", QStringLiteral("8"));
    if (borradoEnOtroPuesto) {
        QSqlQuery otro(Module1::conexion().db());
        QVERIFY(otro.exec(QStringLiteral("DELETE FROM articulos WHERE id=") + idB));
    }

    m_respuesta = respuesta;
    clic(w, "Command3");
    QCOMPARE(m_mensajes.size(), borradoEnOtroPuesto ? 2 : 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Confirmacion);
    QCOMPARE(m_mensajes[0].texto, QStringLiteral("Desea borrar el artículo?"));
    QCOMPARE(m_mensajes[0].titulo, QStringLiteral("Ayuda"));
    if (borradoEnOtroPuesto)
        QCOMPARE(m_mensajes[1].texto,
                 QStringLiteral("El artículo \"Bobina\" ya no existe; fue borrado desde otra "
                                "pantalla o computadora."));

    QStringList nombres;
    for (const QString &fila : guardados())
        nombres << fila.section(u'|', 1, 1);
    QCOMPARE(nombres, quedan);
    // Whatever the answer, the list is rebuilt and the fields emptied.
    QCOMPARE(columnaDe(grilla(w), 1), quedan);
    QVERIFY(caja(w, "stock")->text().isEmpty());
    QVERIFY(Module1::idactual.isEmpty());
}

void tst_Inventory::borrarConListaVacia()
{
    Articulos *w = abrir();
    escribir(w, "descripcion", QStringLiteral("Correa"));
    clic(w, "Command3");
    QVERIFY(m_mensajes.isEmpty());
    QCOMPARE(caja(w, "descripcion")->text(), QStringLiteral("Correa"));
    QVERIFY(Module1::idactual.isEmpty());
}

// A list longer than its first page: the other rows are read as they are shown or picked, and
// a part deleted from another workstation before its row was read cannot be picked.
void tst_Inventory::listaLarga()
{
    QSqlQuery q(Module1::conexion().db());
    QVERIFY2(q.exec("INSERT INTO articulos SELECT NULL, seq, CONCAT('Parte ', seq), seq + 0.5, "
                    "seq * 2, seq MOD 10, 3 FROM seq_1_to_150"),
             qPrintable(q.lastError().text()));
    Articulos *w = abrir();
    QCOMPARE(grilla(w)->filas(), 150);
    QVERIFY(q.exec(QStringLiteral("DELETE FROM articulos WHERE codigo=140")));

    clicEnFila(w, 139);
    QCOMPARE(grilla(w)->texto(139, 0), QString());
    QVERIFY(caja(w, "codigo")->text().isEmpty());
    QVERIFY(Module1::idactual.isEmpty());
    clic(w, "Command3");
    QCOMPARE(m_mensajes.size(), 2);
    QCOMPARE(m_mensajes[1].texto, QStringLiteral("El artículo ya no existe; fue borrado desde "
                                                 "otra pantalla o computadora."));
    QCOMPARE(grilla(w)->filas(), 149);

    clicEnFila(w, 100);
    QCOMPARE(caja(w, "codigo")->text(), QStringLiteral("101"));
    QCOMPARE(caja(w, "descripcion")->text(), QStringLiteral("Parte 101"));
    QCOMPARE(caja(w, "stock")->text(), QStringLiteral("1"));
    QCOMPARE(caja(w, "stockmin")->text(), QStringLiteral("3"));
    QCOMPARE(caja(w, "preciocto")->text(), QStringLiteral("101.5"));
    QCOMPARE(caja(w, "Preciovta")->text(), QStringLiteral("202"));
    QStringList codigos;
    for (int c = 1; c <= 150; ++c) {
        if (c != 140)
            codigos << QString::number(c);
    }
    QCOMPARE(columnaDe(grilla(w), 0), codigos);
}

// A page that the server refuses while the grid paints it is told once, after the paint, and
// not inside it.
void tst_Inventory::lecturaFallidaAlPintar()
{
    QSqlQuery q(Module1::conexion().db());
    QVERIFY2(q.exec("INSERT INTO articulos SELECT NULL, seq, CONCAT('Parte ', seq), 1, 1, 1, 1 "
                    "FROM seq_1_to_200"),
             qPrintable(q.lastError().text()));
    Articulos *w = abrir();
    QCOMPARE(grilla(w)->filas(), 200);
    QVERIFY2(q.exec("RENAME TABLE articulos TO articulos_aparte"),
             qPrintable(q.lastError().text()));
    const auto volver = qScopeGuard([] {
        QSqlQuery vuelta(Module1::conexion().db());
        if (!vuelta.exec("RENAME TABLE articulos_aparte TO articulos"))
            qFatal("%s", qPrintable(vuelta.lastError().text()));
    });

    grilla(w)->scrollTo(grilla(w)->model()->index(199, 0));
    QVERIFY(!w->grab().isNull());
    QVERIFY(m_mensajes.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].tipo, Mensajes::Tipo::Error);
    QVERIFY2(m_mensajes[0].detalles.startsWith(QLatin1String("Error 1146")),
             qPrintable(m_mensajes[0].detalles));
    // Painting again does not ask again.
    QVERIFY(!w->grab().isNull());
    QCoreApplication::processEvents();
    QCOMPARE(m_mensajes.size(), 1);
}

// The printed list of parts below their minimum, whatever the screen shows.
void tst_Inventory::listaFaltantes_data()
{
    QTest::addColumn<QList<Parte>>("partes");
    QTest::addColumn<QStringList>("renglones");

    const QString largo = QStringLiteral("Motor con pedal electrónico y cable");
    QTest::newRow("none below") << QList<Parte>{{1, QStringLiteral("Aguja"), 1, 1, 3, 3}}
                                << QStringList{};
    QTest::newRow("below, equal, above, long name")
        << QList<Parte>{{7, QStringLiteral("Bobina"), 1, 1, 2, 3},
                        {8, QStringLiteral("Aguja"), 1, 1, 3, 3},
                        {9, QStringLiteral("Correa"), 1, 1, 9, 10},
                        {12, largo, 1, 1, -1, 0},
                        {13, QStringLiteral("Pie"), 1, 1, 20, 4}}
        << QStringList{Linea(12).en(3, " 7 ").en(15, "Bobina").en(40, " 2 "),
                       Linea(12).en(3, " 9 ").en(15, "Correa").en(40, " 9 "),
                       Linea(12).en(3, " 12 ").en(15, largo), Linea(12).en(40, "-1 ")};
}

void tst_Inventory::listaFaltantes()
{
    QFETCH(QList<Parte>, partes);
    QFETCH(QStringList, renglones);

    for (const Parte &p : partes)
        insertar(p);
    Reloj::fijar(QDate(2004, 11, 5));
    Articulos *w = abrir();
    teclear(caja(w, "buscar1"), QStringLiteral("8"));
    clic(w, "Command5");
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));

    QStringList esperado{
        Linea(12),
        Linea(12).en(10, QStringLiteral("Articulos por debajo del Stock mínimo05/11/2004")),
        Linea(12),
        Linea(12),
        Linea(12),
        Linea(12).en(4, QStringLiteral("Lista de Repuestos Faltantes")),
        Linea(12).en(
            1, QStringLiteral(" Código           Detalle                      Stock        ")),
        Linea(12).en(1, QString(60, u'-')),
    };
    esperado << renglones;
    const QList<DocumentoGrabado> documentos = m_impresion->documentos();
    QCOMPARE(documentos.size(), 1);
    QCOMPARE(documentos[0].comoTexto(), esperado.join(u'\n'));
    for (const LineaGrabada &linea : documentos[0].lineas)
        QCOMPARE(linea.fuente, QStringLiteral("VERDANA"));
    // The screen is left as it was.
    QCOMPARE(caja(w, "buscar1")->text(), QStringLiteral("8"));
    QCOMPARE(guardados().size(), partes.size());
}

// A database made by the shop's old program may hold parts without a stock or a minimum:
// such a part is not below its minimum.
void tst_Inventory::listaFaltantesConStockVacio()
{
    QSqlQuery q(Module1::conexion().db());
    const auto restaurar = qScopeGuard([] {
        QSqlQuery r(Module1::conexion().db());
        r.exec(QStringLiteral("DELETE FROM articulos"));
        r.exec(QStringLiteral("ALTER TABLE articulos MODIFY stock INT NOT NULL DEFAULT 0, "
                              "MODIFY stockmin INT NOT NULL DEFAULT 0"));
    });
    QVERIFY2(q.exec(QStringLiteral("ALTER TABLE articulos MODIFY stock INT NULL, "
                                   "MODIFY stockmin INT NULL")),
             qPrintable(q.lastError().text()));
    insertar({1, QStringLiteral("Sin stock"), 1, 1, QVariant(), 3});
    insertar({2, QStringLiteral("Sin mínimo"), 1, 1, 0, QVariant()});
    insertar({3, QStringLiteral("Bobina"), 1, 1, 0, 1});

    Articulos *w = abrir();
    QCOMPARE(columnaDe(grilla(w), 2), (QStringList{"", "0", "0"}));
    clic(w, "Command5");
    const QList<DocumentoGrabado> documentos = m_impresion->documentos();
    QCOMPARE(documentos.size(), 1);
    QCOMPARE(documentos[0].lineas.size(), 9);
    QCOMPARE(documentos[0].comoTexto().section(u'\n', -1),
             QString(Linea(12).en(3, " 3 ").en(15, "Bobina").en(40, " 0 ")));
}

// Every unit a sale took and put back shows in the part's movements, newest first, with the
// stock each movement left; another part's movements do not.
void tst_Inventory::movimientosDeUnArticulo()
{
    ArticulosPrueba::insertarParte(1048, QStringLiteral("Aguja overlock"), 4, 9);
    ArticulosPrueba::insertarParte(1050, QStringLiteral("Bobina"), 2, 5);

    // As the main menu opens the sale: its list filled before it shows.
    auto *venta = Pantallas::abrir<Ventas>();
    venta->actualizar();
    Pantallas::mostrar(venta);
    ArticulosPrueba::tomarDelStock(venta, QStringLiteral("Aguja overlock"), "Command2");
    ArticulosPrueba::tomarDelStock(venta, QStringLiteral("Aguja overlock"), "Command2");
    ArticulosPrueba::tomarDelStock(venta, QStringLiteral("Bobina"), "Command2");
    control<Grilla>(venta, "Grid2")->setFilaActual(2);
    clic(venta, "Command3"); // "Borrar de la Venta": the bobbin goes back
    clic(venta, "Command1"); // "Salir sin Guardar": both needles go back
    QVERIFY(m_mensajes.isEmpty());

    Articulos *w = abrir();
    clicEnFila(w, 0);
    clic(w, "Command6");
    auto *movimientos = Pantallas::abierta<Movimientos>();
    QVERIFY(movimientos);
    QCOMPARE(control<QLabel>(movimientos, "Label1")->text(),
             QStringLiteral("Artículo 1048 - Aguja overlock"));
    const Grilla *g = grilla(movimientos);
    // Leaving puts both needles back in one movement.
    QCOMPARE(columnaDe(g, Movimientos::kColumnaTipo),
             QStringList({"Devuelto a la lista", "Tomado de la lista", "Tomado de la lista"}));
    QCOMPARE(columnaDe(g, Movimientos::kColumnaCantidad), QStringList({"+2", "-1", "-1"}));
    QCOMPARE(columnaDe(g, Movimientos::kColumnaStock), QStringList({"9", "7", "8"}));
    QCOMPARE(columnaDe(g, Movimientos::kColumnaEquipo).size(), 3);
    QVERIFY(!columnaDe(g, Movimientos::kColumnaEquipo).contains(QString()));
    QCOMPARE(control<QLabel>(movimientos, "Label3")->text(), QStringLiteral("3 movimientos."));
}

void tst_Inventory::movimientosConListaVacia()
{
    Articulos *w = abrir();
    QCOMPARE(grilla(w)->filas(), 0);
    clic(w, "Command6");
    QVERIFY(!Pantallas::abierta<Movimientos>());
    QVERIFY(m_mensajes.isEmpty());
}

// The catalogue journals the stock a new part starts with and every stock it types as an
// adjustment by the difference; a save that keeps the stock journals nothing.
void tst_Inventory::movimientosDelCatalogo()
{
    Articulos *w = abrir();
    escribir(w, "codigo", QStringLiteral("77"));
    escribir(w, "descripcion", QStringLiteral("Motor"));
    escribir(w, "stock", QStringLiteral("5"));
    clic(w, "Command2");
    clicEnFila(w, 0);
    escribir(w, "stock", QStringLiteral("8"));
    clic(w, "Command2");
    clicEnFila(w, 0);
    escribir(w, "Preciovta", QStringLiteral("20"));
    clic(w, "Command2");
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));

    clicEnFila(w, 0);
    clic(w, "Command6");
    auto *movimientos = Pantallas::abierta<Movimientos>();
    QVERIFY(movimientos);
    const Grilla *g = grilla(movimientos);
    QCOMPARE(columnaDe(g, Movimientos::kColumnaTipo),
             QStringList({"Ajuste del catálogo", "Ajuste del catálogo"}));
    QCOMPARE(columnaDe(g, Movimientos::kColumnaCantidad), QStringList({"+3", "+5"}));
    QCOMPARE(columnaDe(g, Movimientos::kColumnaStock), QStringList({"8", "5"}));
}

QTEST_MAIN(tst_Inventory)
#include "tst_inventory.moc"

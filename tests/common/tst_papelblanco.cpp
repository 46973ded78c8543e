/*
 * Checks what the shop's printouts look like on plain ("blanco") paper, and that the preprinted
 * form layout still works, by comparing recorded documents line by line. Before each case,
 * antesDelCaso resets the settings file named by NODREL_SETTINGS to blanco with the shop's details
 * and fixes the clock. The test data goes in through the model types or through rows written with
 * sql(). The expected text is built with linea(), each entry placing a string at a column, and
 * joined with '\n' to match comoTexto(). kMembrete is the heading every blanco document starts
 * with when all three shop fields are set.
 */
#include "lineaesperada.h"
#include "pruebaconbase.h"
#include "salidagrabada.h"
#include "vistapreviaprueba.h"

#include "data/ajustes.h"
#include "data/module1.h"
#include "data/reloj.h"
#include "ui/common/impresion/impresora.h"
#include "ui/common/impresion/papelblanco.h"
#include "ui/common/mensajes.h"
#include "ui/inventory/listafaltantes.h"
#include "ui/orders/ticketorden.h"
#include "ui/reports/cajadiaria.h"
#include "ui/service/reciboservicio.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using Respuesta = VistaPreviaPrueba::Respuesta;

namespace {

// A full-width rule of 64 underscores from column 1, built with the same 10 as body lines;
// documents use it under the heading and around tables.
const QString kRaya = linea(10, {{1, QString(64, u'_')}});

// The shop's heading as the settings of these tests give it.
const QStringList kMembrete{
    linea(14, {{1, u"Taller La Puntada"_qs}}),
    linea(10, {{1, u"Av. Mitre 1234, Rosario - Tel. 341 555-0101"_qs}}),
    kRaya,
    linea(10),
};

// Runs one fixture statement on the application's own connection. A failure aborts the whole run
// with the statement and driver error, so a broken fixture cannot pass off as an empty table and
// mislead a later comparison.
void sql(const QString &sentencia)
{
    QSqlQuery q(Module1::conexion().db());
    if (!q.exec(sentencia))
        qFatal("%s: %s", qPrintable(sentencia), qPrintable(q.lastError().text()));
}

// The settings file every helper and the code under test share; ajustes() points it elsewhere for
// a while and restores it.
QString rutaAjustes()
{
    return QString::fromLocal8Bit(qgetenv("NODREL_SETTINGS"));
}

// Overrides only the paper kind after antesDelCaso's reset. The QSettings goes out of scope at
// return, so the value is written before the caller prints.
void fijarPapel(const QString &papel)
{
    QSettings s(rutaAjustes(), QSettings::IniFormat);
    s.setValue(QStringLiteral("printing/papel"), papel);
}

// One ticket used for both layouts and for the preview case, so their expected text is built from
// the same values.
TicketOrden ticketDePrueba()
{
    TicketOrden t;
    t.orden = QStringLiteral("N°: 42");
    t.apellido = QStringLiteral("Pérez, Ana");
    t.telefono = QStringLiteral("555-1234");
    t.domicilio = QStringLiteral("Mitre 12");
    t.localidad = QStringLiteral("Rosario");
    t.marca = QStringLiteral("Singer 550");
    t.nMaquina = QStringLiteral("A123");
    t.tipoMaquina = QStringLiteral("Tejer");
    t.nSuplemento = QStringLiteral("9");
    // Wrapped at the last blank within 62 columns: "limpiar" ends on the 62nd.
    t.reparacion = QStringLiteral("Cambiar correa y lanzadera, ajustar tensión del hilo y "
                                  "limpiar el conjunto");
    // The embedded newline must come out as two separate indented lines under "Observaciones:".
    t.observaciones = QStringLiteral("Trae funda.\nFalta la tapa.");
    t.dia = QStringLiteral("7");
    t.mes = QStringLiteral("11");
    t.anio = QStringLiteral("2004");
    t.diae = QStringLiteral("15");
    t.mese = QStringLiteral("11");
    t.anioe = QStringLiteral("2004");
    t.precio = QStringLiteral("150 pesos");
    return t;
}

} // namespace

// Qt Test class built on PruebaConBase, whose hooks alEmpezar (once) and antesDelCaso (per case)
// it overrides; the slots ending in _data feed rows to the slot of the same name.
class tst_PapelBlanco : public PruebaConBase {
    Q_OBJECT

private slots:
    void ajustes_data();
    void ajustes();
    void renglones_data();
    void renglones();
    void membrete_data();
    void membrete();
    void ticket();
    void recibo_data();
    void recibo();
    void listaFaltantes_data();
    void listaFaltantes();
    void cajaDiaria_data();
    void cajaDiaria();
    void preimpresoSinCambios();
    void vistaPreviaDelTicket_data();
    void vistaPreviaDelTicket();

private:
    void alEmpezar() override;
    void antesDelCaso() override;

    // Lives for the whole run: it holds the unreachable CUPS socket path and, per data row, the
    // preview case's PDF folders.
    QTemporaryDir m_dir;
};

void tst_PapelBlanco::alEmpezar()
{
    QVERIFY(m_dir.isValid());
    // No print server: a document can never reach a real printer.
    qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath(QStringLiteral("sin-cups.sock"))));
}

// Runs before every case, so no case sees the keys another left behind (preview, pdf,
// papel=preimpreso). The date 26/11/2004 set here is the one listaFaltantes prints in its title.
void tst_PapelBlanco::antesDelCaso()
{
    Reloj::fijar(QDate(2004, 11, 26));
    QSettings s(rutaAjustes(), QSettings::IniFormat);
    // Clearing first drops keys that the next lines do not rewrite, such as printing/preview and
    // printing/pdf_folder.
    s.clear();
    s.setValue(QStringLiteral("printing/papel"), QStringLiteral("blanco"));
    s.setValue(QStringLiteral("shop/name"), QStringLiteral("Taller La Puntada"));
    s.setValue(QStringLiteral("shop/address"), QStringLiteral("Av. Mitre 1234, Rosario"));
    s.setValue(QStringLiteral("shop/phone"), QStringLiteral("341 555-0101"));
}

// The new keys: written with their defaults to a new file, read with the defaults from a file
// written before they existed, and read as written.
void tst_PapelBlanco::ajustes_data()
{
    QTest::addColumn<QByteArray>("archivo"); // null: no file yet
    QTest::addColumn<bool>("vistaPrevia");
    QTest::addColumn<bool>("blanco");
    QTest::addColumn<QStringList>("taller");

    // Three null strings: what nombre, direccion and telefono read as when the file has no shop
    // keys.
    const QStringList vacio{QString(), QString(), QString()};
    QTest::newRow("archivo nuevo") << QByteArray() << false << false << vacio;
    // A file with other sections but without these keys still loads, with preview and blanco both
    // off.
    QTest::newRow("archivo viejo sin las claves")
        << QByteArray("[database]\nmode=private\n[printing]\npdf=false\n") << false << false
        << vacio;
    QTest::newRow("papel blanco, vista previa y taller")
        << QByteArray("[printing]\npreview=true\npapel=blanco\n[shop]\nname=Taller Ñandú\n"
                      "address=Córdoba 12\nphone=4321\n")
        << true << true << QStringList{u"Taller Ñandú"_qs, u"Córdoba 12"_qs, u"4321"_qs};
    // Quoted, capitalised and padded, the value still counts as blanco, so reading ignores case
    // and surrounding blanks.
    QTest::newRow("mayúsculas y blancos")
        << QByteArray("[printing]\npapel=\" Blanco \"\n") << false << true << vacio;
    // Any value other than blanco, known or not, leaves the preprinted layout.
    QTest::newRow("papel desconocido")
        << QByteArray("[printing]\npapel=carta\n") << false << false << vacio;
    QTest::newRow("preimpreso") << QByteArray("[printing]\npapel=preimpreso\n") << false << false
                                << vacio;
}

void tst_PapelBlanco::ajustes()
{
    QFETCH(QByteArray, archivo);
    QFETCH(bool, vistaPrevia);
    QFETCH(bool, blanco);
    QFETCH(QStringList, taller);

    // The scope guard puts the shared path back even when a QVERIFY or QCOMPARE returns early, so
    // later cases keep using the file antesDelCaso prepared.
    const QByteArray antes = qgetenv("NODREL_SETTINGS");
    const auto restaurar = qScopeGuard([&] { qputenv("NODREL_SETTINGS", antes); });
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("nodrel.ini"));
    qputenv("NODREL_SETTINGS", QFile::encodeName(ruta));
    // A null array means no file at all; only then is cargar expected to create one.
    if (!archivo.isNull()) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(archivo);
    }

    const Ajustes a = Ajustes::cargar();
    QCOMPARE(a.impresion.vistaPrevia, vistaPrevia);
    QCOMPARE(a.impresion.papel == AjustesImpresion::Papel::Blanco, blanco);
    QCOMPARE(QStringList({a.taller.nombre, a.taller.direccion, a.taller.telefono}), taller);

    // Only a new file is checked for written defaults: preview "false", papel "preimpreso", and
    // all three shop keys present even though they read back as null.
    if (archivo.isNull()) {
        // A new file shows the shop what there is to change.
        const QSettings s(ruta, QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("printing/preview")).toString(), u"false"_qs);
        QCOMPARE(s.value(QStringLiteral("printing/papel")).toString(), u"preimpreso"_qs);
        for (const char *clave : {"shop/name", "shop/address", "shop/phone"})
            QVERIFY2(s.contains(QLatin1String(clave)), clave);
    }
}

void tst_PapelBlanco::renglones_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QStringList>("lineas");
    // Empty or all-blank text yields no lines at all, not one empty line.
    QTest::newRow("vacío") << "" << 10 << QStringList();
    QTest::newRow("solo blancos") << "   " << 10 << QStringList();
    // Width is counted in characters: "abcde fghi" is exactly 10 and stays whole, while "abcde
    // fghij" is 11 and breaks at the blank.
    QTest::newRow("entra justo") << "abcde fghi" << 10 << QStringList{"abcde fghi"};
    QTest::newRow("corta en el blanco") << "abcde fghij" << 10 << QStringList{"abcde", "fghij"};
    // Runs of blanks collapse to one and leading or trailing blanks vanish.
    QTest::newRow("blancos repetidos") << "  uno   dos  " << 10 << QStringList{"uno dos"};
    // A word wider than the line is cut at the width: 14 letters at width 5 give "cdefg", "hijkl",
    // "mnop".
    QTest::newRow("palabra más larga que el renglón")
        << "ab cdefghijklmnop" << 5 << QStringList{"ab", "cdefg", "hijkl", "mnop"};
    // Written "\n" and "\r\n" both end a line, and an empty paragraph between them is dropped.
    QTest::newRow("saltos escritos")
        << "uno\ndos\r\ntres" << 20 << QStringList{"uno", "dos", "tres"};
    QTest::newRow("renglón vacío entre párrafos")
        << "uno\n\ndos" << 20 << QStringList{"uno", "dos"};
}

void tst_PapelBlanco::renglones()
{
    QFETCH(QString, texto);
    QFETCH(int, ancho);
    QFETCH(QStringList, lineas);
    QCOMPARE(PapelBlanco::renglones(texto, ancho), lineas);
}

// Only what the settings give is printed; with nothing, no heading and no rule.
void tst_PapelBlanco::membrete_data()
{
    QTest::addColumn<QStringList>("taller");
    QTest::addColumn<QStringList>("impreso");
    QTest::newRow("completo") << QStringList{"Taller La Puntada", "Av. Mitre 1234, Rosario",
                                             "341 555-0101"}
                              << kMembrete;
    // A phone of one blank counts as missing: the address line then lacks the " - Tel. ..." part
    // that kMembrete[1] has.
    QTest::newRow("sin teléfono") << QStringList{"Taller La Puntada", "Av. Mitre 1234, Rosario",
                                                 " "}
                                  << QStringList{kMembrete[0],
                                                 linea(10, {{1, u"Av. Mitre 1234, Rosario"_qs}}),
                                                 kRaya, linea(10)};
    // With only the phone, the line is prefixed "Tel. ", and no name line is printed.
    QTest::newRow("solo teléfono")
        << QStringList{"", "", "341 555-0101"}
        << QStringList{linea(10, {{1, u"Tel. 341 555-0101"_qs}}), kRaya, linea(10)};
    // Nothing set means no heading lines and no rule; the document holds only the "fin" marker.
    QTest::newRow("nada") << QStringList{"", "", ""} << QStringList();
}

void tst_PapelBlanco::membrete()
{
    QFETCH(QStringList, taller);
    QFETCH(QStringList, impreso);
    PapelBlanco::membrete(AjustesTaller{taller[0], taller[1], taller[2]});
    // The marker line is printed after the heading so the document is never empty, and the
    // comparison shows exactly where the heading ends.
    impresora().imprimir({ItemImpresion::texto(u"fin"_qs)});
    QVERIFY(impresora().finDocumento());
    QCOMPARE(m_impresion->documentos().size(), 1);
    // Appending the marker's line to the expected list mirrors the print order; joining with '\n'
    // matches comoTexto's layout.
    QCOMPARE(m_impresion->documentos().first().comoTexto(),
             (impreso << linea(10, {{1, u"fin"_qs}})).join(u'\n'));
}

// Both documents of the ticket, each with the shop's heading and every value labelled; the
// second with the stub the customer takes, below a line to cut along.
void tst_PapelBlanco::ticket()
{
    // Prints with blanco paper from antesDelCaso; labels stand at columns 1 and 37, values at 13
    // and 52.
    QVERIFY(ticketDePrueba().imprimir());

    const QStringList cuerpo =
        kMembrete +
        QStringList{
            linea(12, {{1, u"Orden de Trabajo"_qs}, {40, u"N°: 42"_qs}}),
            linea(10),
            linea(10, {{1, u"Cliente:"_qs},
                       {13, u"Pérez, Ana"_qs},
                       {37, u"Teléfono:"_qs},
                       {52, u"555-1234"_qs}}),
            linea(10, {{1, u"Domicilio:"_qs},
                       {13, u"Mitre 12"_qs},
                       {37, u"Localidad:"_qs},
                       {52, u"Rosario"_qs}}),
            linea(10),
            linea(10, {{1, u"Máquina:"_qs},
                       {13, u"Singer 550"_qs},
                       {37, u"Máquina N°:"_qs},
                       {52, u"A123"_qs}}),
            linea(10,
                  {{1, u"Tipo:"_qs}, {13, u"Tejer"_qs}, {37, u"Suplemento:"_qs}, {52, u"9"_qs}}),
            linea(10),
            linea(10, {{1, u"Reparación:"_qs}}),
            linea(10, {{3, u"Cambiar correa y lanzadera, ajustar tensión del hilo y limpiar"_qs}}),
            linea(10, {{3, u"el conjunto"_qs}}),
            linea(10, {{1, u"Observaciones:"_qs}}),
            linea(10, {{3, u"Trae funda."_qs}}),
            linea(10, {{3, u"Falta la tapa."_qs}}),
            linea(10),
            linea(10, {{1, u"Recibida:"_qs},
                       {13, u"7/11/2004"_qs},
                       {37, u"Entrega:"_qs},
                       {52, u"15/11/2004"_qs}}),
            linea(11, {{1, u"Precio: 150 pesos"_qs}}),
        };
    // The second document repeats the whole first one, then a blank line, then the cut line: 32 "-
    // " pairs are 64 characters, trimmed to 63, followed by the stub.
    const QStringList talon =
        cuerpo + QStringList{
                     linea(10),
                     linea(10, {{1, QStringLiteral("- ").repeated(32).trimmed()}}),
                     linea(10, {{1, u"Orden N°: 42"_qs}}),
                     linea(10, {{1, u"Apellido:"_qs},
                                {13, u"Pérez, Ana"_qs},
                                {37, u"Máquina N°:"_qs},
                                {52, u"A123"_qs}}),
                     linea(10, {{1, u"Dirección:"_qs}, {13, u"Mitre 12"_qs}}),
                 };
    const QList<DocumentoGrabado> documentos = m_impresion->documentos();
    QCOMPARE(documentos.size(), 2);
    QCOMPARE(documentos[0].comoTexto(), cuerpo.join(u'\n'));
    QCOMPARE(documentos[1].comoTexto(), talon.join(u'\n'));
    // Printing both documents raised no message.
    QVERIFY(m_mensajes.isEmpty());
}

void tst_PapelBlanco::recibo_data()
{
    // Each Repuesto is code, detail and price, all strings, placed at columns 1, 12 and 52.
    QTest::addColumn<QList<ReciboServicio::Repuesto>>("repuestos");
    QTest::addColumn<QStringList>("filas");
    QTest::newRow("dos repuestos")
        << QList<ReciboServicio::Repuesto>{{u"101"_qs, u"Correa"_qs, u"10.5"_qs},
                                           {u"202"_qs, u"Aguja x10"_qs, u"15"_qs}}
        << QStringList{linea(10, {{1, u"101"_qs}, {12, u"Correa"_qs}, {52, u"10.5"_qs}}),
                       linea(10, {{1, u"202"_qs}, {12, u"Aguja x10"_qs}, {52, u"15"_qs}})};
    // With no parts, a single "Sin repuestos." line stands where the rows would be, under the
    // Detalle column.
    QTest::newRow("sin repuestos") << QList<ReciboServicio::Repuesto>{}
                                   << QStringList{linea(10, {{12, u"Sin repuestos."_qs}})};
}

void tst_PapelBlanco::recibo()
{
    QFETCH(QList<ReciboServicio::Repuesto>, repuestos);
    QFETCH(QStringList, filas);
    ReciboServicio r;
    // The doubled blank is kept in the printed title, so the title is printed as given and not
    // normalised.
    r.titulo = QStringLiteral("Registro  de Servicio Técnico");
    r.orden = QStringLiteral("Orden N°42");
    r.diae = QStringLiteral("29");
    r.mese = QStringLiteral("11");
    r.anioe = QStringLiteral("2004");
    r.repuestos = repuestos;
    // The total is printed as given, not summed: both rows expect "$ 25.5", though only the first
    // has parts adding up to 10.5 + 15. Mano de obra gets the same "$ " prefix, unchanged text
    // included.
    r.total = QStringLiteral("25.5");
    r.manoObra = QStringLiteral("150 pesos");
    QVERIFY(r.imprimir());

    const QStringList esperado =
        kMembrete +
        QStringList{
            linea(12, {{1, u"Registro  de Servicio Técnico"_qs}}),
            linea(10),
            linea(10, {{1, u"Orden N°42"_qs}, {30, u"Fecha de Entrega: 29/11/2004"_qs}}),
            linea(10),
            linea(10, {{1, u"Código"_qs}, {12, u"Detalle"_qs}, {52, u"Precio"_qs}}),
            kRaya,
        } +
        filas +
        QStringList{
            kRaya,
            linea(10, {{34, u"Total repuestos:"_qs}, {52, u"$ 25.5"_qs}}),
            linea(10, {{34, u"Mano de Obra:"_qs}, {52, u"$ 150 pesos"_qs}}),
        };
    QCOMPARE(m_impresion->documentos().size(), 1);
    QCOMPARE(m_impresion->documentos().first().comoTexto(), esperado.join(u'\n'));
}

// The parts below their minimum, each with the minimum beside its stock, and how many there
// are; a part at its minimum is not listed.
void tst_PapelBlanco::listaFaltantes_data()
{
    QTest::addColumn<QString>("partes");
    QTest::addColumn<QStringList>("filas");
    // Judged by the expected rows, the last two values are stock and minimum: 101 has 2 of 3 and
    // 103 has 0 of 10, so both are listed, while 102 has 5 of 5 and is not.
    QTest::newRow("dos por reponer")
        << "(1,101,'Aguja 130/705',80,150,2,3),(2,102,'Correa dentada',6,12.5,5,5),"
           "(3,103,'Bobina metálica',4,8,0,10)"
        << QStringList{
               linea(
                   10,
                   {{1, u" 101 "_qs}, {13, u"Aguja 130/705"_qs}, {46, u" 2 "_qs}, {55, u" 3 "_qs}}),
               linea(10, {{1, u" 103 "_qs},
                          {13, u"Bobina metálica"_qs},
                          {46, u" 0 "_qs},
                          {55, u" 10 "_qs}}),
               kRaya, linea(10, {{1, u"2 artículos por reponer."_qs}})};
    // One part gives the singular "artículo"; zero gives "Ningún artículo" with the rule still
    // printed.
    QTest::newRow("uno") << "(1,101,'Aguja 130/705',80,150,2,3)"
                         << QStringList{linea(10, {{1, u" 101 "_qs},
                                                   {13, u"Aguja 130/705"_qs},
                                                   {46, u" 2 "_qs},
                                                   {55, u" 3 "_qs}}),
                                        kRaya, linea(10, {{1, u"1 artículo por reponer."_qs}})};
    QTest::newRow("ninguno") << "(2,102,'Correa dentada',6,12.5,5,5)"
                             << QStringList{kRaya,
                                            linea(10, {{1, u"Ningún artículo por reponer."_qs}})};
}

void tst_PapelBlanco::listaFaltantes()
{
    QFETCH(QString, partes);
    QFETCH(QStringList, filas);
    // Each row's VALUES tuple is appended straight after the statement, so the strings in the data
    // table must be valid SQL tuples.
    sql(QStringLiteral("INSERT INTO articulos VALUES ") + partes);
    QVERIFY(ListaFaltantes::imprimir());

    // The title's date is the fixed clock's 26/11/2004, not a value from the data.
    const QStringList esperado =
        kMembrete +
        QStringList{
            linea(12, {{1, u"Artículos por debajo del stock mínimo"_qs}, {43, u"26/11/2004"_qs}}),
            linea(10),
            linea(10,
                  {{1, u"Código"_qs}, {13, u"Detalle"_qs}, {46, u"Stock"_qs}, {55, u"Mínimo"_qs}}),
            kRaya,
        } +
        filas;
    QCOMPARE(m_impresion->documentos().size(), 1);
    QCOMPARE(m_impresion->documentos().first().comoTexto(), esperado.join(u'\n'));
}

// The day's sales and delivered repairs under labelled columns, with their totals; an empty
// day says so and adds up to 0.
void tst_PapelBlanco::cajaDiaria_data()
{
    QTest::addColumn<bool>("conMovimiento");
    QTest::addColumn<QStringList>("ventas");
    QTest::addColumn<QString>("totalVentas");
    QTest::addColumn<QStringList>("reparaciones");
    QTest::addColumn<QStringList>("totalesReparaciones");

    // Sale 1 holds one Aguja at 150 and two Correas at 12.5: 150 + 2 × 12.5 = 175, its stored
    // total. Sale 2, dated the 4th, is left out.
    QTest::newRow("día con ventas y reparaciones")
        << true
        << QStringList{linea(10, {{1, u" 1 "_qs}, {12, u"Aguja 130/705"_qs}, {50, u" 150 "_qs}}),
                       linea(10, {{1, u" 2 "_qs}, {12, u"Correa dentada"_qs}, {50, u" 12.5 "_qs}})}
        << " 175 "
        << QStringList{linea(10, {{1, u" 42 "_qs}, {22, u" 35.5 "_qs}, {40, u" 100 "_qs}})}
        << QStringList{u" 35.5 "_qs, u" 100 "_qs};
    // An empty day prints a "Sin ..." line in place of each table, and 0 for every total.
    QTest::newRow("día sin movimiento")
        << false << QStringList{linea(10, {{12, u"Sin ventas."_qs}})} << " 0 "
        << QStringList{linea(10, {{12, u"Sin reparaciones entregadas."_qs}})}
        << QStringList{u" 0 "_qs, u" 0 "_qs};
}

void tst_PapelBlanco::cajaDiaria()
{
    QFETCH(bool, conMovimiento);
    QFETCH(QStringList, ventas);
    QFETCH(QString, totalVentas);
    QFETCH(QStringList, reparaciones);
    QFETCH(QStringList, totalesReparaciones);
    if (conMovimiento) {
        // Columns follow the same order as in listaFaltantes; here the fifth value, 150 or 12.50,
        // is the unit price printed in the sales rows.
        sql(QStringLiteral("INSERT INTO articulos VALUES (1,101,'Aguja 130/705',80,150,10,2),"
                           "(2,102,'Correa dentada',6,12.50,5,1)"));
        sql(QStringLiteral("INSERT INTO ventas VALUES (1,'2004-11-05',175),(2,'2004-11-04',150)"));
        sql(QStringLiteral("INSERT INTO ventaxarticulo VALUES (1,1,1,1),(2,1,2,2),(3,2,1,1)"));
        // Finished that day: delivered, and still waiting for its customer.
        sql(QStringLiteral("INSERT INTO reparaciones VALUES "
                           "(1,42,'2004-11-05',35.50,100,'Entregada'),"
                           "(2,43,'2004-11-05',20,50,'Terminada')"));
    }
    // The extra parentheses stop the commas inside the braced initializer from splitting QVERIFY's
    // argument. The date selects the rows, and the day, month and year strings form the printed
    // "5/11/2004".
    QVERIFY((CajaDiaria{QDate(2004, 11, 5), u"5"_qs, u"11"_qs, u"2004"_qs}.imprimir()));

    const QStringList esperado =
        kMembrete +
        QStringList{
            linea(12, {{1, u"Caja Diaria"_qs}, {43, u"5/11/2004"_qs}}),
            linea(10),
            linea(11, {{1, u"Repuestos Vendidos"_qs}}),
            linea(10, {{1, u"Cantidad"_qs}, {12, u"Detalle"_qs}, {50, u"Precio c/u"_qs}}),
            kRaya,
        } +
        ventas +
        QStringList{
            kRaya,
            linea(10, {{12, u"Total vendido:"_qs}, {50, totalVentas}}),
            linea(10),
            linea(10),
            linea(11, {{1, u"Repuestos Utilizados en Reparaciones"_qs}}),
            linea(10, {{1, u"N° Orden"_qs}, {22, u"Repuestos"_qs}, {40, u"Mano de Obra"_qs}}),
            kRaya,
        } +
        reparaciones +
        QStringList{
            kRaya,
            linea(
                10,
                {{1, u"Totales:"_qs}, {22, totalesReparaciones[0]}, {40, totalesReparaciones[1]}}),
        };
    QCOMPARE(m_impresion->documentos().size(), 1);
    QCOMPARE(m_impresion->documentos().first().comoTexto(), esperado.join(u'\n'));
}

// The shop's own forms are what the setting gives unless it says blanco: the ticket then
// prints only its values at the form's places, the heading nowhere.
void tst_PapelBlanco::preimpresoSinCambios()
{
    // Changes only the paper kind: the shop keys stay set, so their absence in the output comes
    // from the layout, not from empty settings.
    fijarPapel(QStringLiteral("preimpreso"));
    QVERIFY(ticketDePrueba().imprimir());
    const QList<DocumentoGrabado> documentos = m_impresion->documentos();
    QCOMPARE(documentos.size(), 2);
    const QStringList lineas = documentos[0].comoTexto().split(u'\n');
    // Only the document's length and two placed lines are pinned; values sit at the form's columns
    // (56, 18, 63) without labels.
    QCOMPARE(lineas.size(), 36);
    QCOMPARE(lineas[5], linea(10, {{56, u"Orden N°: 42"_qs}}));
    QCOMPARE(lineas[11], linea(10, {{18, u"Pérez, Ana"_qs}, {63, u"555-1234"_qs}}));
    QVERIFY(!documentos[0].comoTexto().contains(u"Taller La Puntada"_qs));
    QVERIFY(!documentos[0].comoTexto().contains(u"Cliente:"_qs));
}

// With the preview on, the ticket's second document is shown only once the first was printed;
// closing a preview ends the print action there, and nothing more is printed.
void tst_PapelBlanco::vistaPreviaDelTicket_data()
{
    QTest::addColumn<QList<Respuesta>>("respuestas");
    QTest::addColumn<bool>("impreso");
    QTest::addColumn<int>("archivos");
    // Closing the first preview fails the print and writes no PDF. Closing the second keeps the
    // PDF of the first, already printed.
    QTest::newRow("cerrada la primera") << QList<Respuesta>{Respuesta::Cerrar} << false << 0;
    QTest::newRow("cerrada la segunda")
        << QList<Respuesta>{Respuesta::Imprimir, Respuesta::Cerrar} << false << 1;
    QTest::newRow("las dos impresas")
        << QList<Respuesta>{Respuesta::Imprimir, Respuesta::Imprimir} << true << 2;
}

void tst_PapelBlanco::vistaPreviaDelTicket()
{
    QFETCH(QList<Respuesta>, respuestas);
    QFETCH(bool, impreso);
    QFETCH(int, archivos);
    // Each data row gets its own folder named by its data tag, so PDFs from earlier rows never add
    // to this row's count.
    const QString carpeta = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    {
        // Scoped so the settings are written before the ticket prints.
        QSettings s(rutaAjustes(), QSettings::IniFormat);
        s.setValue(QStringLiteral("printing/preview"), true);
        s.setValue(QStringLiteral("printing/pdf"), true);
        s.setValue(QStringLiteral("printing/pdf_folder"), carpeta);
    }
    impresora().instalarSalida(nullptr);

    // Answers each preview in turn with the next entry of respuestas and records the failures and
    // page counts checked below.
    VistaPreviaPrueba persona(respuestas);
    QCOMPARE(ticketDePrueba().imprimir(), impreso);
    QVERIFY2(persona.fallas().isEmpty(), qPrintable(persona.fallas().join(u'\n')));
    // One entry per answer, each of one page: exactly as many previews were shown as answers
    // given, and no second preview follows a closed first.
    QCOMPARE(persona.paginas(), QList<int>(respuestas.size(), 1));
    QCOMPARE(QDir(carpeta).entryList({u"*.pdf"_qs}, QDir::Files).size(), archivos);
    // Processes pending events for 20 ms, so a message posted after imprimir returns is recorded
    // before m_mensajes is checked.
    QTest::qWait(20);
    QVERIFY(m_mensajes.isEmpty());
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(tst_PapelBlanco)
#include "tst_papelblanco.moc"

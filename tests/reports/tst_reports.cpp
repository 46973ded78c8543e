#include "pruebaconbase.h"
#include "salidagrabada.h"
#include "teclado.h"

#include "data/module1.h"
#include "data/reloj.h"
#include "recursos.h"
#include "ui/common/impresion/impresora.h"
#include "ui/common/mensajes.h"
#include "ui/reports/imprimir.h"
#include "ui/shell/inicio.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

using Mensajes::Mostrado;

namespace {

// A printer that refuses every document, as one out of paper would.
class SalidaSinPapel : public SalidaGrabada {
public:
    std::optional<ErrorImpresion> terminarDocumento() override
    {
        SalidaGrabada::terminarDocumento();
        return ErrorImpresion{482, QStringLiteral("La impresora no tiene papel.")};
    }
};

// A printed line of the expected report: texts at character columns (column 1 is the first
// character), as the recording printer lays them out; the whole report is in 12 points.
class Linea {
public:
    Linea &en(int columna, const QString &texto)
    {
        m_texto = m_texto.leftJustified(columna - 1, u' ') + texto;
        return *this;
    }
    operator QString() const
    {
        return m_texto.isEmpty() ? QStringLiteral("[12]") : QStringLiteral("[12] ") + m_texto;
    }

private:
    QString m_texto;
};

// A sale line or a repair as the report prints it: its values in the printer's form.
struct Fila {
    QString a, b, c;
};

// The whole report of one day, as the shop's paper shows it.
QString reporte(const QString &dia, const QList<Fila> &ventas, const QString &total,
                const QList<Fila> &reparaciones, const QString &totalPrecio,
                const QString &totalManoObra)
{
    QStringList l;
    l << Linea();
    l << Linea().en(10, QStringLiteral("Caja Diaria  ") + dia);
    l << Linea() << Linea() << Linea();
    l << Linea().en(4, QStringLiteral("Repuestos Vendidos"));
    l << Linea().en(
        1,
        QStringLiteral(" Cantidad  Detalle                                                Precio"));
    l << Linea().en(1, QString(74, u'-'));
    for (const Fila &v : ventas)
        l << Linea().en(3, v.a).en(8, v.b).en(60, v.c);
    l << Linea().en(1, QString(74, u'-'));
    l << Linea().en(52, QStringLiteral("Total: ") + total);
    l << Linea() << Linea() << Linea();
    l << Linea().en(4, QStringLiteral("Repuestos Utilizados en Reparaciones"));
    l << Linea().en(1, QStringLiteral(" N° Orden                   Precio           M. Obra "));
    l << Linea().en(1, QString(52, u'-'));
    for (const Fila &r : reparaciones)
        l << Linea().en(3, r.a).en(25, r.b).en(45, r.c);
    l << Linea().en(1, QString(52, u'-'));
    l << Linea().en(25, totalPrecio).en(45, totalManoObra);
    return l.join(u'\n');
}

} // namespace

class tst_Reports : public PruebaConBase {
    Q_OBJECT

private slots:
    void fechafun_data();
    void fechafun();
    void reporteDelDia_data();
    void reporteDelDia();
    void diaSinMovimiento();
    void fechaInvalida_data();
    void fechaInvalida();
    void fallaSinCerrar_data();
    void fallaSinCerrar();
    void menuEsperaAlInforme_data();
    void menuEsperaAlInforme();

private:
    void alEmpezar() override;
    void antesDelCaso() override;
    void despuesDelCaso() override;
    Imprimir *abrir();
    QComboBox *combo(const char *nombre);
    void clic(const char *nombre);
    static void sql(const QString &sentencia);
    static void cargarDia();
    QList<Mostrado> mensajes(Mensajes::Tipo tipo) const;

    std::unique_ptr<Imprimir> m_ventana;
};

void tst_Reports::alEmpezar()
{
    inicializarRecursos();
}

void tst_Reports::antesDelCaso()
{
    Reloj::fijar(QDate(2004, 11, 5));
}

void tst_Reports::despuesDelCaso()
{
    m_ventana.reset();
}

// The window as the menu opens it: new, with today proposed.
Imprimir *tst_Reports::abrir()
{
    m_ventana = std::make_unique<Imprimir>();
    m_ventana->show();
    if (!QTest::qWaitForWindowExposed(m_ventana.get()))
        qWarning("la ventana del informe no se mostró");
    return m_ventana.get();
}

QComboBox *tst_Reports::combo(const char *nombre)
{
    auto *c = m_ventana->findChild<QComboBox *>(QString::fromLatin1(nombre));
    if (!c)
        qFatal("No hay combo %s", nombre);
    return c;
}

void tst_Reports::clic(const char *nombre)
{
    auto *b = m_ventana->findChild<QPushButton *>(QString::fromLatin1(nombre));
    if (!b)
        qFatal("No hay botón %s", nombre);
    QTest::mouseClick(b, Qt::LeftButton);
}

void tst_Reports::sql(const QString &sentencia)
{
    QSqlQuery q(Module1::conexion().db());
    if (!q.exec(sentencia))
        qFatal("%s: %s", qPrintable(sentencia), qPrintable(q.lastError().text()));
}

// 5 November 2004 at the shop: two counter sales of three lines each (one line, from before
// every unit had its own line, holds two units), a repair finished and delivered, one
// finished and still waiting for its customer, and a sale and a delivered repair of other
// days. The dates are stored in both forms the program has written them.
void tst_Reports::cargarDia()
{
    sql(QStringLiteral("INSERT INTO articulos VALUES (1,101,'Aguja 130/705',80,150,10,2),"
                       "(2,102,'Correa dentada',6,12.50,5,1),(3,103,'Bobina metálica',4,8,20,5)"));
    sql(QStringLiteral("INSERT INTO ventas VALUES (1,'2004-11-5',312.5),(2,'2004-11-05',183),"
                       "(3,'2004-11-04',150)"));
    sql(QStringLiteral("INSERT INTO ventaxarticulo VALUES (1,1,1,1),(2,1,1,1),(3,1,2,1),"
                       "(4,2,3,1),(5,2,2,2),(6,2,1,1),(7,3,1,1)"));
    sql(QStringLiteral("INSERT INTO reparaciones VALUES (1,42,'2004-11-5',35.50,100,'Entregada'),"
                       "(2,43,'2004-11-05',20,50,'Terminada'),(3,44,'2004-11-06',10,10,"
                       "'Entregada')"));
}

QList<Mostrado> tst_Reports::mensajes(Mensajes::Tipo tipo) const
{
    QList<Mostrado> deEseTipo;
    for (const Mostrado &m : m_mensajes) {
        if (m.tipo == tipo)
            deEseTipo << m;
    }
    return deEseTipo;
}

void tst_Reports::fechafun_data()
{
    QTest::addColumn<QDate>("hoy");
    QTest::addColumn<QStringList>("propuesto");
    QTest::newRow("día de una cifra, sin cero")
        << QDate(2004, 11, 5) << QStringList{"5", "11", "2004"};
    QTest::newRow("mes de una cifra, con cero")
        << QDate(2005, 3, 25) << QStringList{"25", "03", "2005"};
}

void tst_Reports::fechafun()
{
    QFETCH(QDate, hoy);
    QFETCH(QStringList, propuesto);
    Reloj::fijar(hoy);
    abrir();
    QCOMPARE((QStringList{combo("dia")->currentText(), combo("mes")->currentText(),
                          combo("anio")->currentText()}),
             propuesto);
}

void tst_Reports::reporteDelDia_data()
{
    QTest::addColumn<int>("bajadas"); // arrow-key presses on the day box; 0 leaves today's "5"
    QTest::addColumn<QString>("encabezado");
    QTest::newRow("2004-11-5, el día propuesto") << 0 << "5-11-2004";
    QTest::newRow("2004-11-05, elegido de la lista") << 5 << "05-11-2004";
}

void tst_Reports::reporteDelDia()
{
    QFETCH(int, bajadas);
    QFETCH(QString, encabezado);
    cargarDia();
    abrir();
    for (int i = 0; i < bajadas; ++i)
        QTest::keyClick(combo("dia"), Qt::Key_Down);
    clic("Command1");

    const QList<DocumentoGrabado> documentos = m_impresion->documentos();
    QCOMPARE(documentos.size(), 1);
    QCOMPARE(documentos[0].lineas.first().fuente, QStringLiteral("VERDANA"));
    // Lines in the order they were rung up, the price each part sells for; the total counts
    // every unit. Only the delivered repair of the day is listed.
    const QString uno = QStringLiteral(" 1 ");
    const QString aguja = QStringLiteral("Aguja 130/705");
    const QString correa = QStringLiteral("Correa dentada");
    QCOMPARE(documentos[0].comoTexto(),
             reporte(encabezado,
                     {{uno, aguja, " 150 "},
                      {uno, aguja, " 150 "},
                      {uno, correa, " 12.5 "},
                      {uno, "Bobina metálica", " 8 "},
                      {" 2 ", correa, " 12.5 "},
                      {uno, aguja, " 150 "}},
                     " 495.5 ", {{" 42 ", " 35.5 ", " 100 "}}, " 35.5 ", " 100 "));
    QVERIFY(!m_ventana->isVisible());
    QCOMPARE(m_ventana->result(), int(QDialog::Accepted));
    QVERIFY(m_mensajes.isEmpty());
}

// A day with nothing sold and nothing delivered still prints both sections, with 0 totals.
void tst_Reports::diaSinMovimiento()
{
    cargarDia();
    Reloj::fijar(QDate(2004, 11, 7));
    abrir();
    clic("Command1");

    const QList<DocumentoGrabado> documentos = m_impresion->documentos();
    QCOMPARE(documentos.size(), 1);
    QCOMPARE(documentos[0].comoTexto(), reporte("7-11-2004", {}, " 0 ", {}, " 0 ", " 0 "));
}

void tst_Reports::fechaInvalida_data()
{
    QTest::addColumn<QStringList>("fecha"); // day, month, year as typed
    QTest::newRow("31 de febrero") << QStringList{"31", "02", "2004"};
    QTest::newRow("mes 13") << QStringList{"5", "13", "2004"};
    QTest::newRow("año de dos cifras") << QStringList{"5", "11", "04"};
    QTest::newRow("día vacío") << QStringList{"", "11", "2004"};
    QTest::newRow("los textos del diseño") << QStringList{"Día", "Mes", "Año"};
}

// Nothing is printed, a message says why, and the window keeps the day to be corrected.
void tst_Reports::fechaInvalida()
{
    QFETCH(QStringList, fecha);
    cargarDia();
    abrir();
    const char *cajas[] = {"dia", "mes", "anio"};
    for (int i = 0; i < 3; ++i) {
        QLineEdit *edicion = combo(cajas[i])->lineEdit();
        QTest::keyClick(edicion, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edicion, Qt::Key_Delete);
        teclear(edicion, fecha[i]);
    }
    clic("Command1");

    QVERIFY(m_impresion->documentos().isEmpty());
    QCOMPARE(m_mensajes.size(), 1);
    QVERIFY2(m_mensajes[0].texto.contains(QStringLiteral("no es una fecha válida")) &&
                 m_mensajes[0].texto.contains(QStringLiteral("No se imprimió nada")),
             qPrintable(m_mensajes[0].texto));
    QVERIFY(m_ventana->isVisible());
    QCOMPARE(combo("dia")->currentText(), fecha[0]);
}

void tst_Reports::fallaSinCerrar_data()
{
    QTest::addColumn<bool>("sinTabla");
    QTest::newRow("el servidor rechaza una consulta") << true;
    QTest::newRow("la impresora rechaza el informe") << false;
}

// A refused query or printer shows the error and leaves the window open to try again; a
// refused query prints no part of the report.
void tst_Reports::fallaSinCerrar()
{
    QFETCH(bool, sinTabla);
    cargarDia();
    // The table comes back however the case ends, for the cases after it.
    struct Renombrada {
        bool activa;
        explicit Renombrada(bool a) : activa(a)
        {
            if (activa)
                sql(QStringLiteral("RENAME TABLE reparaciones TO reparaciones_aparte"));
        }
        ~Renombrada()
        {
            if (activa)
                sql(QStringLiteral("RENAME TABLE reparaciones_aparte TO reparaciones"));
        }
    } renombrada(sinTabla);
    if (!sinTabla)
        impresora().instalarSalida(std::make_unique<SalidaSinPapel>());

    abrir();
    clic("Command1");

    QCOMPARE(mensajes(Mensajes::Tipo::Error).size(), 1);
    QVERIFY(m_ventana->isVisible());
    if (sinTabla)
        QVERIFY(m_impresion->documentos().isEmpty());
}

void tst_Reports::menuEsperaAlInforme_data()
{
    QTest::addColumn<QString>("boton");
    QTest::addColumn<int>("documentos");
    QTest::newRow("Imprimir Ventas") << "Command1" << 1;
    QTest::newRow("Cancelar") << "Command2" << 0;
}

// "Imprimir Ventas" on the menu opens the report modally: the menu's click returns only once
// the window has closed, by either of its buttons.
void tst_Reports::menuEsperaAlInforme()
{
    QFETCH(QString, boton);
    QFETCH(int, documentos);
    Inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    QString visto;
    QStringList propuesto;
    QElapsedTimer reloj;
    reloj.start();
    QTimer vigia;
    connect(&vigia, &QTimer::timeout, this, [&] {
        auto *ventana = qobject_cast<Imprimir *>(QApplication::activeModalWidget());
        if (ventana && visto.isEmpty()) {
            visto = ventana->objectName();
            for (const char *nombre : {"dia", "mes", "anio"})
                propuesto
                    << ventana->findChild<QComboBox *>(QString::fromLatin1(nombre))->currentText();
            QTest::mouseClick(ventana->findChild<QPushButton *>(boton), Qt::LeftButton);
        } else if (reloj.elapsed() > 10000) {
            // Never leave a window waiting for a person who is not there.
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        }
    });
    vigia.start(20);
    QTest::mouseClick(menu.findChild<QLabel *>(QStringLiteral("Image8")), Qt::LeftButton);
    vigia.stop();

    QVERIFY2(visto == QStringLiteral("imprimir"),
             qPrintable(QStringLiteral("ventana modal del informe: «%1»").arg(visto)));
    QCOMPARE(propuesto, (QStringList{"5", "11", "2004"}));
    QCOMPARE(m_impresion->documentos().size(), documentos);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(tst_Reports)
#include "tst_reports.moc"

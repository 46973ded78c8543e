// What people type and paste into the screens: every box takes only what its column holds,
// and odd or hostile text is either stored exactly as the box showed it or refused with a
// message in Spanish, the screen keeping what was typed.

#include "pruebaconbase.h"
#include "teclado.h"

#include "data/limitescolumnas.h"
#include "data/module1.h"
#include "ui/common/limites.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/orders/nuevaorden.h"
#include "ui/shell/login.h"
#include "ui/users/usuarios.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// A screen the sweep fills: how a person opens it ready to take a new record, and the button
// that stores it.
struct Pantalla {
    const char *nombre;
    QWidget *(*abrir)();
    const char *guardar;
};

// A box of a screen and the column it is stored in. letras: the characters the column holds
// in the shop's schema; -1 for a TEXT column, which takes anything typed here.
struct Campo {
    const char *pantalla;
    const char *control;
    const char *tabla;
    const char *columna;
    qint64 letras;
};

// Every text box stored in a column. A new screen adds its boxes here and itself to
// kPantallas, and the sweep covers it.
constexpr Campo kCampos[] = {
    {"nuevaorden", "Text1", "ordenes", "apellido", 255},
    {"nuevaorden", "Text5", "ordenes", "telefono", 255},
    {"nuevaorden", "Text3", "ordenes", "domicilio", 255},
    {"nuevaorden", "text4", "ordenes", "localidad", 255},
    {"nuevaorden", "Text6", "ordenes", "marca", 255},
    {"nuevaorden", "Text7", "ordenes", "n_maquina", 255},
    {"nuevaorden", "Combo1", "ordenes", "tipomaquina", 255},
    {"nuevaorden", "Text8", "ordenes", "n_suplemento", 255},
    {"nuevaorden", "text9", "ordenes", "reparacion", -1},
    {"nuevaorden", "Text10", "ordenes", "observaciones", -1},
    {"nuevaorden", "Combo2", "ordenes", "prioridad", 20},
    {"usuarios", "Text1", "usuarios", "nombre", 255},
    {"usuarios", "Combo3", "usuarios", "tipo", 50},
};

// A new order as the main menu opens it, with the name the editor requires and a knitting
// machine, so that the supplement number box is shown too.
QWidget *abrirNuevaorden()
{
    Module1::idactual.clear();
    auto *w = Pantallas::abrir<Nuevaorden>();
    w->fecha();
    w->inicio();
    Pantallas::mostrar(w);
    teclear(w->findChild<QLineEdit *>(QStringLiteral("Text1")), QStringLiteral("Cliente"));
    QTest::keyClick(w->findChild<QComboBox *>(QStringLiteral("Combo1")), Qt::Key_Down);
    return w;
}

QWidget *abrirUsuarios()
{
    auto *w = Pantallas::abrir<Usuarios>();
    Pantallas::mostrar(w);
    return w;
}

const Pantalla kPantallas[] = {
    {"nuevaorden", abrirNuevaorden, "Command2"},
    {"usuarios", abrirUsuarios, "Command2"},
};

const Pantalla &pantalla(const QString &nombre)
{
    for (const Pantalla &p : kPantallas) {
        if (nombre == QLatin1String(p.nombre))
            return p;
    }
    qFatal("No hay pantalla %s", qPrintable(nombre));
}

const Campo &campo(const QString &pantalla, const QString &control)
{
    for (const Campo &c : kCampos) {
        if (pantalla == QLatin1String(c.pantalla) && control == QLatin1String(c.control))
            return c;
    }
    qFatal("No hay campo %s.%s", qPrintable(pantalla), qPrintable(control));
}

QWidget *control(QWidget *pantalla, const QString &nombre)
{
    auto *c = pantalla->findChild<QWidget *>(nombre);
    if (!c)
        qFatal("No hay control %s", qPrintable(nombre));
    return c;
}

// The widget that takes the keys: an editable combo box's line edit.
QWidget *destino(QWidget *caja)
{
    if (auto *combo = qobject_cast<QComboBox *>(caja))
        return combo->lineEdit();
    return caja;
}

// What the box shows.
QString mostrado(QWidget *caja)
{
    if (auto *combo = qobject_cast<QComboBox *>(caja))
        return combo->currentText();
    if (auto *plano = qobject_cast<QPlainTextEdit *>(caja))
        return plano->toPlainText();
    return qobject_cast<QLineEdit *>(caja)->text();
}

// Replaces what the box holds, as a person does: select all, then type or paste.
void entrar(QWidget *caja, const QString &texto, bool pegado)
{
    QWidget *w = destino(caja);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    if (pegado) {
        QGuiApplication::clipboard()->setText(texto);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    } else {
        teclear(w, texto);
    }
}

// The first characters (code points, as the server counts them) of a text; all of it for -1.
QString primeras(const QString &texto, qint64 letras)
{
    const QList<uint> puntos = texto.toUcs4();
    if (letras < 0 || puntos.size() <= letras)
        return texto;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(puntos.constData()), letras);
}

// So many characters from a pattern that mixes accents, the euro sign and an emoji.
QString largo(qint64 letras, const QString &patron = QStringLiteral("Máquina Singer ñ € 🧵 "))
{
    QString texto;
    while (texto.toUcs4().size() < letras)
        texto += patron;
    return primeras(texto, letras);
}

struct Entrada {
    const char *nombre;
    QString texto;
    bool tecleable; // a person can type it: no tab or line break, short enough
};

QList<Entrada> entradasHostiles()
{
    return {
        {"signos", QStringLiteral("O'Brien \"Tito\" C:\\taller 100% a_b; -- fin"), true},
        {"acentos", QStringLiteral("Ñandú Peña, José Güemes, Martín Ávila"), true},
        {"euro", QStringLiteral("€ 1.500,50"), true},
        {"emoji", QStringLiteral("Juan 🧵🪡 👍🏽"), true},
        {"derecha a izquierda", QStringLiteral("ماكينة خياطة سنجر 15"), true},
        {"blancos", QStringLiteral("  Pérez  "), true},
        {"tabulador", QStringLiteral("Pérez\tJuan"), false},
        {"salto de linea", QStringLiteral("Pérez\nJuan"), false},
        {"diez mil", largo(10000), false},
    };
}

} // namespace

class tst_Entradas : public PruebaConBase {
    Q_OBJECT

public:
    // The cases tell their rows apart by key, so the tables are emptied once: the sweep saves
    // hundreds of records.
    tst_Entradas() : PruebaConBase(Vaciado::AlEmpezar) {}

private slots:
    void barrido_data();
    void barrido();
    void largoDeLaColumna_data();
    void largoDeLaColumna();
    void nombreDeLoginYClave();
    void textoLargo_data();
    void textoLargo();
    void cajaDeNumero_data();
    void cajaDeNumero();
    void sinLimiteConocido();
    void baseLatin1();

private:
    void despuesDelCaso() override;
    qint64 ultimoId(const QString &tabla);
    QVariant valor(const QString &tabla, const QString &columna, qint64 id);
    void alterar(const QString &definicion);
    void clic(QWidget *w, const char *nombre);

    // The apellido column as the test left it; restored after the case.
    bool m_apellidoAlterado = false;
    QPointer<Login> m_login;
};

void tst_Entradas::despuesDelCaso()
{
    delete m_login;
    if (m_apellidoAlterado) {
        alterar(QStringLiteral("VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"));
        m_apellidoAlterado = false;
    }
}

qint64 tst_Entradas::ultimoId(const QString &tabla)
{
    QSqlQuery q(Module1::conexion().db());
    if (!q.exec(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM ") + tabla) || !q.next())
        qFatal("%s", qPrintable(q.lastError().text()));
    return q.value(0).toLongLong();
}

QVariant tst_Entradas::valor(const QString &tabla, const QString &columna, qint64 id)
{
    QSqlQuery q(Module1::conexion().db());
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE id=?").arg(columna, tabla));
    q.addBindValue(id);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    return q.next() ? q.value(0) : QVariant();
}

// Changes the apellido column as an older database has it, and makes the program read the
// columns again, as it does on a new connection.
void tst_Entradas::alterar(const QString &definicion)
{
    // The rows of the cases before may not fit the narrower column.
    QSqlQuery q(Module1::conexion().db());
    QVERIFY2(q.exec(QStringLiteral("TRUNCATE TABLE ordenes")), qPrintable(q.lastError().text()));
    QVERIFY2(q.exec(QStringLiteral("ALTER TABLE ordenes MODIFY apellido %1 NOT NULL DEFAULT ''")
                        .arg(definicion)),
             qPrintable(q.lastError().text()));
    LimitesColumnas::olvidar();
    m_apellidoAlterado = true;
}

void tst_Entradas::clic(QWidget *w, const char *nombre)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(nombre));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

void tst_Entradas::barrido_data()
{
    QTest::addColumn<QString>("pantalla");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("pegado");
    const QList<Entrada> entradas = entradasHostiles();
    for (const Campo &c : kCampos) {
        for (const Entrada &e : entradas) {
            const QByteArray fila = QByteArray(c.pantalla) + '.' + c.control + ' ' + e.nombre;
            if (e.tecleable)
                QTest::newRow(fila + " tecleado") << c.pantalla << c.control << e.texto << false;
            QTest::newRow(fila + " pegado") << c.pantalla << c.control << e.texto << true;
        }
    }
}

// Each text goes into the box as a person enters it; the box shows it (cut to what the
// column holds), and "Guardar" stores exactly what the box showed, byte for byte, in one new
// row. (What a server refuses, and how, is baseLatin1's.)
void tst_Entradas::barrido()
{
    QFETCH(QString, pantalla);
    QFETCH(QString, control);
    QFETCH(QString, texto);
    QFETCH(bool, pegado);
    const Campo &c = campo(pantalla, control);
    const Pantalla &p = ::pantalla(pantalla);

    const qint64 antes = ultimoId(c.tabla);
    QPointer<QWidget> w = p.abrir();
    QWidget *caja = ::control(w, control);
    entrar(caja, texto, pegado);
    const QString enLaCaja = mostrado(caja);
    // A line break pasted into a one-line box becomes the blank the box would show for it.
    QString esperado = texto;
    if (!qobject_cast<QPlainTextEdit *>(caja))
        esperado.replace(u'\n', u' ');
    QCOMPARE(enLaCaja, primeras(esperado, c.letras));

    clic(w, p.guardar);
    for (const Mensajes::Mostrado &m : std::as_const(m_mensajes))
        QFAIL(qPrintable(QStringLiteral("unexpected message: ") + m.texto));
    QCOMPARE(ultimoId(c.tabla), antes + 1);
    // The server's own bytes, not the driver's reading of them.
    const QString hex = QStringLiteral("HEX(%1)").arg(QLatin1String(c.columna));
    QCOMPARE(valor(c.tabla, hex, antes + 1).toByteArray(), enLaCaja.toUtf8().toHex().toUpper());
}

void tst_Entradas::largoDeLaColumna_data()
{
    QTest::addColumn<QString>("definicion");
    QTest::addColumn<int>("letras");
    QTest::newRow("esquema") << QString() << 255;
    QTest::newRow("base vieja") << QStringLiteral("VARCHAR(20)") << 20;
}

// A 300-character paste into "Apellido y Nombre" keeps what the column of the connected
// database holds, and that is saved; a key typed into the full box changes nothing.
void tst_Entradas::largoDeLaColumna()
{
    QFETCH(QString, definicion);
    QFETCH(int, letras);
    if (!definicion.isEmpty())
        alterar(definicion);

    const qint64 antes = ultimoId(QStringLiteral("ordenes"));
    QPointer<QWidget> w = abrirNuevaorden();
    auto *caja = qobject_cast<QLineEdit *>(control(w, QStringLiteral("Text1")));
    const QString pegado = largo(300);
    entrar(caja, pegado, true);
    QCOMPARE(caja->text(), primeras(pegado, letras));
    QTest::keyClick(caja, Qt::Key_Home);
    teclear(caja, QStringLiteral("Z🧵"));
    QCOMPARE(caja->text(), primeras(pegado, letras));

    clic(w, "Command2");
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
    QCOMPARE(valor(QStringLiteral("ordenes"), QStringLiteral("apellido"), antes + 1).toString(),
             primeras(pegado, letras));
}

// The login's name is compared with the stored names, so it is no longer than they can be;
// the user screen's password is stored as its hash and takes any length.
void tst_Entradas::nombreDeLoginYClave()
{
    const QString pegado = largo(300);
    m_login = new Login;
    m_login->show();
    auto *nombre = m_login->findChild<QComboBox *>(QStringLiteral("Combo1"));
    entrar(nombre, pegado, true);
    QCOMPARE(nombre->currentText(), primeras(pegado, 255));

    QWidget *u = abrirUsuarios();
    auto *clave = qobject_cast<QLineEdit *>(control(u, QStringLiteral("Text3")));
    entrar(clave, pegado, true);
    QCOMPARE(clave->text(), pegado);
}

void tst_Entradas::textoLargo_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("pegado");
    QTest::addColumn<QString>("guardado");
    // A TEXT column holds 65,535 bytes: 21,845 euro signs of three bytes each.
    const QString euros(30000, u'€');
    QTest::newRow("observaciones, euros") << "Text10" << euros << euros.left(21845);
    QTest::newRow("servicio, euros") << "text9" << euros << euros.left(21845);
    // Lines of plain letters, cut at the 65,535th.
    QString renglones;
    while (renglones.size() < 70000)
        renglones += QString(79, u'a') + u'\n';
    QTest::newRow("observaciones, renglones") << "Text10" << renglones << renglones.left(65535);
    QTest::newRow("cabe justo") << "Text10" << renglones.left(65535) << renglones.left(65535);
}

// The remarks and the service keep the TEXT column's limit, counted in bytes as the server
// counts it; what fits is saved.
void tst_Entradas::textoLargo()
{
    QFETCH(QString, control);
    QFETCH(QString, pegado);
    QFETCH(QString, guardado);
    const Campo &c = campo(QStringLiteral("nuevaorden"), control);

    const qint64 antes = ultimoId(QStringLiteral("ordenes"));
    QPointer<QWidget> w = abrirNuevaorden();
    QWidget *caja = ::control(w, control);
    entrar(caja, pegado, true);
    QCOMPARE(mostrado(caja).size(), guardado.size());
    QCOMPARE(mostrado(caja), guardado);

    clic(w, "Command2");
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
    QCOMPARE(valor(c.tabla, c.columna, antes + 1).toString(), guardado);
}

void tst_Entradas::cajaDeNumero_data()
{
    QTest::addColumn<QString>("definicion"); // of precio; empty: the schema's DECIMAL(12,2)
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("pegado");
    QTest::addColumn<QString>("queda");
    QTest::addColumn<QString>("guardado"); // precio read back; empty: not saved

    QTest::newRow("palabras") << ""
                              << "150 pesos" << false << "150 pesos"
                              << "150.00";
    QTest::newRow("otro texto") << ""
                                << "a convenir" << false << "a convenir"
                                << "0.00";
    QTest::newRow("cifra de mas tecleada") << ""
                                           << "123456789012" << false << "1234567890"
                                           << "1234567890.00";
    QTest::newRow("tope") << ""
                          << "9999999999.99" << true << "9999999999.99"
                          << "9999999999.99";
    QTest::newRow("tope negativo") << ""
                                   << "-9999999999.99" << false << "-9999999999.99"
                                   << "-9999999999.99";
    QTest::newRow("redondea fuera") << ""
                                    << "9999999999.995" << true << "150"
                                    << "";
    QTest::newRow("cifra de mas pegada") << ""
                                         << "99999999999" << true << "150"
                                         << "";
    QTest::newRow("exponente") << ""
                               << "1e10" << true << "150"
                               << "";
    QTest::newRow("exponente que cabe") << ""
                                        << "1e9 pesos" << true << "1e9 pesos"
                                        << "1000000000.00";
    QTest::newRow("base vieja") << "DECIMAL(6,2)"
                                << "12345" << false << "1234"
                                << "1234.00";
}

// The price box refuses, as it is typed or pasted, a number its column cannot store, and
// keeps what it had; everything it lets through is saved.
void tst_Entradas::cajaDeNumero()
{
    QFETCH(QString, definicion);
    QFETCH(QString, texto);
    QFETCH(bool, pegado);
    QFETCH(QString, queda);
    QFETCH(QString, guardado);
    if (!definicion.isEmpty()) {
        QSqlQuery q(Module1::conexion().db());
        QVERIFY2(q.exec(QStringLiteral("TRUNCATE TABLE ordenes")),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QStringLiteral("ALTER TABLE ordenes MODIFY precio %1 NOT NULL DEFAULT 0")
                            .arg(definicion)),
                 qPrintable(q.lastError().text()));
        LimitesColumnas::olvidar();
    }
    auto restaurar = qScopeGuard([&] {
        if (definicion.isEmpty())
            return;
        QSqlQuery q(Module1::conexion().db());
        if (!q.exec(QStringLiteral(
                "ALTER TABLE ordenes MODIFY precio DECIMAL(12,2) NOT NULL DEFAULT 0")))
            qFatal("%s", qPrintable(q.lastError().text()));
        LimitesColumnas::olvidar();
    });

    const qint64 antes = ultimoId(QStringLiteral("ordenes"));
    QPointer<QWidget> w = abrirNuevaorden();
    auto *precio = qobject_cast<QLineEdit *>(control(w, QStringLiteral("Text11")));
    entrar(precio, QStringLiteral("150"), false);
    entrar(precio, texto, pegado);
    QCOMPARE(precio->text(), queda);
    if (guardado.isEmpty())
        return;

    clic(w, "Command2");
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(m_mensajes.value(0).texto));
    QCOMPARE(valor(QStringLiteral("ordenes"), QStringLiteral("CAST(precio AS CHAR)"), antes + 1)
                 .toString(),
             guardado);
}

// A column the database does not have (or could not be asked about) leaves the box as it
// was: the server judges what is saved.
void tst_Entradas::sinLimiteConocido()
{
    QWidget ventana;
    auto *caja = new QLineEdit(&ventana);
    Limites::limitar(caja, QStringLiteral("ordenes"), QStringLiteral("no_existe"));
    QVERIFY(!caja->validator());
    const QString pegado = largo(300);
    entrar(caja, pegado, true);
    QCOMPARE(caja->text(), pegado);
}

// A database left by the old program keeps its names in latin1: what that cannot hold is
// refused by the server, in Spanish, naming the box; the order is not saved and the editor
// keeps what was typed. What it can hold is stored as typed.
void tst_Entradas::baseLatin1()
{
    alterar(QStringLiteral("VARCHAR(255) CHARACTER SET latin1"));
    const struct {
        const char *caso;
        QString texto;
        bool seGuarda;
    } casos[] = {
        {"acentos", QStringLiteral("Ñandú Peña"), true},
        {"euro", QStringLiteral("€ 1.500"), true}, // the server's latin1 is Windows' cp1252
        {"emoji", QStringLiteral("Juan 🧵"), false},
        {"derecha a izquierda", QStringLiteral("ماكينة خياطة"), false},
    };
    for (const auto &caso : casos) {
        m_mensajes.clear();
        const qint64 antes = ultimoId(QStringLiteral("ordenes"));
        QPointer<QWidget> w = abrirNuevaorden();
        QWidget *caja = control(w, QStringLiteral("Text1"));
        entrar(caja, caso.texto, false);
        clic(w, "Command2");
        if (caso.seGuarda) {
            QVERIFY2(m_mensajes.isEmpty(), caso.caso);
            QCOMPARE(
                valor(QStringLiteral("ordenes"), QStringLiteral("apellido"), antes + 1).toString(),
                caso.texto);
            continue;
        }
        QVERIFY2(m_mensajes.size() == 1, caso.caso);
        const Mensajes::Mostrado &m = m_mensajes.first();
        QVERIFY2(m.texto.contains(QStringLiteral("«Apellido y Nombre»")), qPrintable(m.texto));
        QVERIFY2(!m.texto.contains(QStringLiteral("Incorrect")), qPrintable(m.texto));
        QVERIFY2(m.detalles.contains(QStringLiteral("1366")), qPrintable(m.detalles));
        QVERIFY2(w && w->isVisible(), caso.caso);
        QCOMPARE(mostrado(caja), caso.texto);
        QCOMPARE(ultimoId(QStringLiteral("ordenes")), antes);
        Pantallas::cerrarTodas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QTEST_MAIN(tst_Entradas)
#include "tst_entradas.moc"

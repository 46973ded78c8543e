/*
 * Tests the Conversiones helpers: reading a leading number out of typed text, strict number
 * parsing, writing doubles as plain text, rounding to 16-bit integers, the Spanish error messages,
 * and turning dates between the grid's day/month/year form and the database's year-month-day form.
 * Each data-driven check is a pair: the _data function builds named rows, and the slot of the same
 * name fetches one row and compares a single call against it. textoNumeroVuelve and celdaDeFecha
 * chain two conversions to prove that what one helper writes, another reads back unchanged.
 */
#include "carpetasprivadas.h"

#include "ui/common/conversiones.h"

#include <QDateTime>
#include <QTest>

#include <optional>

using namespace Conversiones;

class tst_Conversiones : public QObject {
    Q_OBJECT

public:
    // QTest calls initMain before the application object exists, so usarCarpetasPrivadas takes
    // effect before any case runs.
    static void initMain() { usarCarpetasPrivadas(); }

private slots:
    void numeroInicial_data();
    void numeroInicial();
    void numero_data();
    void numero();
    void textoNumero_data();
    void textoNumero();
    void textoNumeroVuelve_data();
    void textoNumeroVuelve();
    void entero16_data();
    void entero16();
    void entero16DeTexto_data();
    void entero16DeTexto();
    void mensajes();
    void fechaGrilla_data();
    void fechaGrilla();
    void fechaBase_data();
    void fechaBase();
    void celdaDeFecha();
};

// numeroInicial reads as much of a number as the text starts with and ignores the rest, giving 0
// when nothing numeric comes first. For example, "12,5" stops at the comma and gives 12, "1 500"
// skips the inner blank and gives 1500, "12 Dólares" gives 12 because a D with no digits after it
// is not an exponent, and "1e999" overflows and gives 0.
void tst_Conversiones::numeroInicial_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("numero");
    QTest::newRow("plain") << "150" << 150.0;
    QTest::newRow("word after") << "150 pesos" << 150.0;
    QTest::newRow("comma stops") << "12,5" << 12.0;
    QTest::newRow("comma cents") << "12,50" << 12.0;
    QTest::newRow("decimal point") << "1234.5" << 1234.5;
    QTest::newRow("leading blanks") << "   42" << 42.0;
    QTest::newRow("blanks between digits") << "1 500" << 1500.0;
    QTest::newRow("negative") << "-7.25" << -7.25;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("sign then blank") << "- 8" << -8.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("point last") << "5." << 5.0;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    QTest::newRow("exponent with D") << "1D3" << 1000.0;
    QTest::newRow("D without digits is a word") << "12 Dólares" << 12.0;
    QTest::newRow("negative exponent") << "25E-2" << 0.25;
    QTest::newRow("letter e without digits") << "3e" << 3.0;
    QTest::newRow("e then word") << "7 euros" << 7.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("word first") << "pesos 150" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("dollar first") << "$150" << 0.0;
    QTest::newRow("too large") << "1e999" << 0.0;
}

void tst_Conversiones::numeroInicial()
{
    QFETCH(QString, texto);
    QFETCH(double, numero);
    QCOMPARE(Conversiones::numeroInicial(texto), numero);
}

// numero is the strict reader: the whole text, apart from surrounding blanks, must be a number
// with a decimal point. It returns an empty optional otherwise, so "1 500" and "150 pesos" fail
// here even though numeroInicial accepts them.
void tst_Conversiones::numero_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("esNumero");
    QTest::addColumn<double>("numero");
    QTest::newRow("decimal from the database") << "12.50" << true << 12.5;
    QTest::newRow("whole") << "150" << true << 150.0;
    QTest::newRow("blanks around") << " 7 " << true << 7.0;
    QTest::newRow("negative") << "-3.5" << true << -3.5;
    QTest::newRow("comma") << "12,5" << false << 0.0;
    QTest::newRow("word after") << "150 pesos" << false << 0.0;
    QTest::newRow("blank inside") << "1 500" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
}

void tst_Conversiones::numero()
{
    QFETCH(QString, texto);
    QFETCH(bool, esNumero);
    QFETCH(double, numero);
    const std::optional<double> leido = Conversiones::numero(texto);
    QCOMPARE(leido.has_value(), esNumero);
    // The value is only compared when one is expected, since dereferencing an empty optional is
    // undefined.
    if (esNumero)
        QCOMPARE(*leido, numero);
}

// textoNumero keeps at most 15 significant digits and never uses an exponent or digit groups, and
// it writes negative zero as "0". For example, 0.1 + 0.2 is 0.30000000000000004, which rounds to
// 15 digits as 0.3. By contrast, 100 - 99.99 is about 0.0100000000000051159, which keeps a visible
// remainder at 15 digits.
void tst_Conversiones::textoNumero_data()
{
    QTest::addColumn<double>("numero");
    QTest::addColumn<QString>("texto");
    QTest::newRow("decimal") << 1234.5 << "1234.5";
    QTest::newRow("whole") << 150.0 << "150";
    QTest::newRow("binary fraction noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("sum of prices") << 10.1 + 20.2 << "30.3";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("below one") << 0.05 << "0.05";
    QTest::newRow("small, no exponent") << 1e-7 << "0.0000001";
    QTest::newRow("large, no exponent, no groups") << 1e20 << "100000000000000000000";
    QTest::newRow("rounded to 15 digits") << 123456789012345678.0 << "123456789012346000";
    QTest::newRow("15 digits kept") << 12345678.9012345 << "12345678.9012345";
    QTest::newRow("16th digit rounds") << 0.1234567890123456 << "0.123456789012346";
    // Fifteen digits are not enough to hide every binary remainder, and that is kept.
    QTest::newRow("difference keeps its remainder") << 100.0 - 99.99 << "0.0100000000000051";
}

void tst_Conversiones::textoNumero()
{
    QFETCH(double, numero);
    QFETCH(QString, texto);
    QCOMPARE(Conversiones::textoNumero(numero), texto);
}

// What the program writes, it reads back: a running total goes to a text box and is read
// again with numeroInicial on the next addition.
void tst_Conversiones::textoNumeroVuelve_data()
{
    QTest::addColumn<double>("numero");
    QTest::newRow("price") << 1999.99;
    QTest::newRow("negative") << -0.75;
    QTest::newRow("tiny") << 0.000125;
    QTest::newRow("large") << 987654321.5;
}

// Each value must survive being written by textoNumero and read back by numeroInicial exactly,
// with no rounding drift.
void tst_Conversiones::textoNumeroVuelve()
{
    QFETCH(double, numero);
    QCOMPARE(Conversiones::numeroInicial(Conversiones::textoNumero(numero)), numero);
}

// entero16 rounds halves to the even neighbour, then checks the result against the qint16 range.
// For example, -32768.5 rounds to -32768, which is even and in range. 32767.5 rounds to 32768,
// which is out of range and gives no value.
void tst_Conversiones::entero16_data()
{
    QTest::addColumn<double>("numero");
    QTest::addColumn<bool>("enRango");
    QTest::addColumn<int>("entero");
    QTest::newRow("whole") << 12.0 << true << 12;
    QTest::newRow("half down to even") << 2.5 << true << 2;
    QTest::newRow("half up to even") << 3.5 << true << 4;
    QTest::newRow("negative half to even") << -2.5 << true << -2;
    QTest::newRow("negative half up") << -3.5 << true << -4;
    QTest::newRow("below half") << 2.49 << true << 2;
    QTest::newRow("above half") << 2.51 << true << 3;
    QTest::newRow("upper bound") << 32767.0 << true << 32767;
    QTest::newRow("lower bound") << -32768.0 << true << -32768;
    QTest::newRow("rounds onto lower bound") << -32768.5 << true << -32768;
    QTest::newRow("rounds past upper bound") << 32767.5 << false << 0;
    QTest::newRow("above range") << 32768.0 << false << 0;
    QTest::newRow("below range") << -32769.0 << false << 0;
    QTest::newRow("far out") << 1e10 << false << 0;
}

void tst_Conversiones::entero16()
{
    QFETCH(double, numero);
    QFETCH(bool, enRango);
    QFETCH(int, entero);
    const std::optional<qint16> valor = Conversiones::entero16(numero);
    QCOMPARE(valor.has_value(), enRango);
    if (enRango)
        QCOMPARE(int(*valor), entero);
}

// The text overload rejects what the strict reader rejects, such as "12a" and the empty cell.
// Otherwise it rounds like the double overload, so "4.5" becomes 4 (half to even) and "40000" is
// out of range.
void tst_Conversiones::entero16DeTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<int>("entero");
    QTest::newRow("key") << "314" << true << 314;
    QTest::newRow("stock with decimals") << "4.5" << true << 4;
    QTest::newRow("out of range") << "40000" << false << 0;
    QTest::newRow("empty cell") << "" << false << 0;
    QTest::newRow("not a number") << "12a" << false << 0;
}

void tst_Conversiones::entero16DeTexto()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QFETCH(int, entero);
    const std::optional<qint16> valor = Conversiones::entero16(texto);
    QCOMPARE(valor.has_value(), valido);
    if (valido)
        QCOMPARE(int(*valor), entero);
}

// The messages must match these exact texts, including the range bounds -32768 and 32767 that
// mensajeFueraDeRango names.
void tst_Conversiones::mensajes()
{
    QCOMPARE(mensajeFueraDeRango(40000),
             QStringLiteral("El número 40000 está fuera del rango permitido (-32768 a 32767)."));
    QCOMPARE(mensajeNoEsNumero("12a"), QStringLiteral("El texto \"12a\" no es un número."));
}

// fechaGrilla accepts a QDate, a QDateTime (whose time is dropped) or database text, and always
// writes two-digit day and month. A null or typed-null variant, an invalid date, the "0000-00-00"
// text and unparsable text all give an empty cell.
void tst_Conversiones::fechaGrilla_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("date") << QVariant(QDate(2004, 11, 26)) << "26/11/2004";
    QTest::newRow("leading zeros") << QVariant(QDate(2004, 1, 5)) << "05/01/2004";
    QTest::newRow("date and time")
        << QVariant(QDateTime(QDate(2010, 3, 9), QTime(14, 30))) << "09/03/2010";
    QTest::newRow("text") << QVariant(QStringLiteral("2004-11-26")) << "26/11/2004";
    QTest::newRow("text without zeros") << QVariant(QStringLiteral("2004-11-5")) << "05/11/2004";
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("typed null") << QVariant(QMetaType::fromType<QDate>()) << "";
    QTest::newRow("invalid date") << QVariant(QDate()) << "";
    QTest::newRow("zero date text") << QVariant(QStringLiteral("0000-00-00")) << "";
    QTest::newRow("not a date") << QVariant(QStringLiteral("mañana")) << "";
}

void tst_Conversiones::fechaGrilla()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, texto);
    QCOMPARE(Conversiones::fechaGrilla(valor), texto);
}

// The ceros flag decides whether month and day are padded to two digits. Without it, 2005-03-07 is
// written as "2005-3-7".
void tst_Conversiones::fechaBase_data()
{
    QTest::addColumn<int>("anio");
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("dia");
    QTest::addColumn<bool>("ceros");
    QTest::addColumn<QString>("texto");
    QTest::newRow("without zeros") << 2004 << 11 << 5 << false << "2004-11-5";
    QTest::newRow("with zeros") << 2004 << 11 << 5 << true << "2004-11-05";
    QTest::newRow("both short, without") << 2005 << 3 << 7 << false << "2005-3-7";
    QTest::newRow("both short, with") << 2005 << 3 << 7 << true << "2005-03-07";
    QTest::newRow("two digits already") << 2004 << 12 << 31 << true << "2004-12-31";
}

void tst_Conversiones::fechaBase()
{
    QFETCH(int, anio);
    QFETCH(int, mes);
    QFETCH(int, dia);
    QFETCH(bool, ceros);
    QFETCH(QString, texto);
    // The integer and QDate overloads must give identical text for the same day and flag.
    QCOMPARE(Conversiones::fechaBase(anio, mes, dia, ceros), texto);
    QCOMPARE(Conversiones::fechaBase(QDate(anio, mes, dia), ceros), texto);
}

// A date shown in a grid comes apart into the three boxes and goes back to the database
// as the same day.
void tst_Conversiones::celdaDeFecha()
{
    // A grid cell split by diaDeCelda, mesDeCelda and anioDeCelda keeps its leading zeros ("05").
    // After toInt, fechaBase rebuilds the same database date.
    const QString celda = Conversiones::fechaGrilla(QDate(2004, 11, 5));
    QCOMPARE(diaDeCelda(celda), QStringLiteral("05"));
    QCOMPARE(mesDeCelda(celda), QStringLiteral("11"));
    QCOMPARE(anioDeCelda(celda), QStringLiteral("2004"));
    QCOMPARE(Conversiones::fechaBase(anioDeCelda(celda).toInt(), mesDeCelda(celda).toInt(),
                                     diaDeCelda(celda).toInt(), true),
             QStringLiteral("2004-11-05"));
}

// No widgets are needed, so the test runs with a core application only.
QTEST_GUILESS_MAIN(tst_Conversiones)
#include "tst_conversiones.moc"

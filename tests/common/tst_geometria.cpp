/*
 * Checks the conversion of twips to pixels and the helpers built on it: placing named controls
 * from a table, fixing a window's client area, and choosing a font that falls back to a substitute
 * when the requested family is not installed.
 */
#include "carpetasprivadas.h"

#include "ui/common/geometria.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class tst_Geometria : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before it creates the application object, so usarCarpetasPrivadas
    // runs before anything else in the test.
    static void initMain() { usarCarpetasPrivadas(); }

private slots:
    void twipsAPixeles_data();
    void twipsAPixeles();
    void colocarControlesPorNombre();
    void fijarAreaCliente();
    void fuenteDeWindowsTieneSustituta_data();
    void fuenteDeWindowsTieneSustituta();
};

void tst_Geometria::twipsAPixeles_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixeles");
    QTest::newRow("cero") << 0 << 0;
    QTest::newRow("exacto") << 4095 << 273;
    QTest::newRow("otro exacto") << 285 << 19;
    // The rows expect 15 twips per pixel, rounded to the nearest pixel: 382 twips is 25 pixels
    // plus 7 twips, under half a pixel, so 25; 383 leaves 8 twips, over half, so 26.
    QTest::newRow("menos de medio pixel") << 375 + 7 << 25;
    QTest::newRow("más de medio pixel") << 375 + 8 << 26;
    QTest::newRow("casi nada") << 7 << 0;
    QTest::newRow("medio pixel largo") << 8 << 1;
}

void tst_Geometria::twipsAPixeles()
{
    QFETCH(int, twips);
    QFETCH(int, pixeles);
    QCOMPARE(::twipsAPixeles(twips), pixeles);
}

void tst_Geometria::colocarControlesPorNombre()
{
    QWidget formulario;
    formulario.setObjectName(QStringLiteral("prueba"));
    auto *text1 = new QLabel(&formulario);
    text1->setObjectName(QStringLiteral("Text1"));
    // Controls inside a container are found too, and placed within it.
    auto *marco = new QWidget(&formulario);
    auto *command2 = new QPushButton(marco);
    command2->setObjectName(QStringLiteral("Command2"));

    // Each entry gives a name, then x, y, width and height in twips; Text1 becomes 360/15=24,
    // 960/15=64, 4095/15=273 and 285/15=19 pixels, as the first comparison expects.
    constexpr ControlGeometry kTabla[] = {
        {"Text1", 360, 960, 4095, 285},
        {"Command2", 9120, 8280, 1215, 375},
        {"NoExiste", 0, 0, 15, 15},
    };
    // The unknown name must raise a warning that mentions it, because QTest fails the case when an
    // ignored message never arrives; the two known controls are still placed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("NoExiste")));
    colocarControles(&formulario, kTabla);

    QCOMPARE(text1->geometry(), QRect(24, 64, 273, 19));
    QCOMPARE(command2->geometry(), QRect(608, 552, 81, 25));
}

void tst_Geometria::fijarAreaCliente()
{
    QWidget ventana;
    ::fijarAreaCliente(&ventana, 9600, 7200);
    // 9600 by 7200 twips are 640 by 480 pixels; an equal minimum and maximum leave the window
    // fixed at exactly that size.
    QCOMPARE(ventana.minimumSize(), QSize(640, 480));
    QCOMPARE(ventana.maximumSize(), QSize(640, 480));
}

void tst_Geometria::fuenteDeWindowsTieneSustituta_data()
{
    QTest::addColumn<QString>("pedida");
    QTest::newRow("Verdana") << "Verdana";
    QTest::newRow("mayúsculas") << "VERDANA";
    QTest::newRow("Tahoma") << "Tahoma";
}

void tst_Geometria::fuenteDeWindowsTieneSustituta()
{
    QFETCH(QString, pedida);
    const QFont f = fuente(pedida, 11, true);
    QCOMPARE(f.pointSizeF(), 11.0);
    QVERIFY(f.bold());
    // Either the font itself or the stand-in must really be installed.
    const QString real = QFontInfo(f).family();
    const bool instalada = QFontDatabase::families().contains(pedida, Qt::CaseInsensitive);
    // The comparison ignores case, so "VERDANA" passes when the installed family is spelled
    // "Verdana".
    if (instalada)
        QCOMPARE(real.toLower(), pedida.toLower());
    else
        QCOMPARE(real, u"DejaVu Sans"_qs);
}

QTEST_MAIN(tst_Geometria)
#include "tst_geometria.moc"

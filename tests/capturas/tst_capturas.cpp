#include "carpetasprivadas.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The README's pictures, made as a person makes them: scripts/capturas.sh opens every screen on
// the demonstration shop (under a virtual X server when one can be started) and prints every
// document. A screen that fails to open, or opens empty, shows here.
class tst_Capturas : public QObject {
    Q_OBJECT

public:
    static void initMain() { usarCarpetasPrivadas(); }

private slots:
    void initTestCase();
    void unaImagenPorPantalla_data();
    void unaImagenPorPantalla();
    void nadaMasQueLasPantallas();

private:
    QTemporaryDir m_carpeta;
    QString m_salida;
};

namespace {

// Every picture the script makes, with the size the window must have when the shop's form
// fixes it (an empty size: any window at least as big as a dialog).
struct Esperada {
    const char *nombre;
    QSize tamano;
};
const Esperada kEsperadas[] = {
    {"splash", {501, 301}},
    {"splash-preparando", {501, 301}},
    {"menu", {800, 600}},
    {"menu-copia", {800, 600}},
    {"login", {}},
    {"nuevaorden", {}},
    {"buscar", {}},
    {"serviciot", {}},
    {"articulos", {}},
    {"movimientos", {}},
    {"ventas", {}},
    {"imprimir", {}},
    {"usuarios", {}},
    {"documento-ticket", {}},
    {"documento-recibo", {}},
    {"documento-faltantes", {}},
    {"documento-caja", {}},
};

} // namespace

void tst_Capturas::initTestCase()
{
    QVERIFY(m_carpeta.isValid());
    QProcess script;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The script's own choice: a virtual X server when it can start one.
    entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
    script.setProcessEnvironment(entorno);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(NODREL_SOURCE_DIR "/scripts/capturas.sh"),
                  QStringLiteral("--programa"), QStringLiteral(NODREL_CAPTURAS), m_carpeta.path()});
    QVERIFY2(script.waitForStarted(10000), "bash to start the screenshot script");
    const bool termino = script.waitForFinished(90000);
    m_salida = QString::fromUtf8(script.readAll());
    if (!termino)
        script.kill();
    QVERIFY2(termino,
             qPrintable(QStringLiteral("the screenshot script to end within 90 s:\n") + m_salida));
    QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0,
             qPrintable(m_salida));
}

void tst_Capturas::unaImagenPorPantalla_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QSize>("tamano");
    for (const Esperada &e : kEsperadas)
        QTest::newRow(e.nombre) << QString::fromLatin1(e.nombre) << e.tamano;
}

// A picture that is there, of the window's size, and not one flat colour: something was
// drawn on it (a window that never painted, or a page with nothing printed, is one colour).
void tst_Capturas::unaImagenPorPantalla()
{
    QFETCH(QString, nombre);
    QFETCH(QSize, tamano);
    const QString archivo = m_carpeta.filePath(nombre + QStringLiteral(".png"));
    QImage imagen(archivo);
    QVERIFY2(!imagen.isNull(),
             qPrintable(archivo + QStringLiteral(" missing or unreadable\n") + m_salida));
    if (tamano.isValid()) {
        QCOMPARE(imagen.size(), tamano);
    } else {
        QVERIFY2(imagen.width() >= 300 && imagen.height() >= 200,
                 qPrintable(QStringLiteral("%1x%2").arg(imagen.width()).arg(imagen.height())));
    }

    imagen = imagen.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> colores;
    for (int y = 0; y < imagen.height(); ++y) {
        const auto *fila = reinterpret_cast<const QRgb *>(imagen.constScanLine(y));
        for (int x = 0; x < imagen.width(); ++x)
            ++colores[fila[x]];
    }
    const qint64 total = qint64(imagen.width()) * imagen.height();
    const qint64 dominante = *std::max_element(colores.cbegin(), colores.cend());
    // A page of a few printed lines has about 1% ink; a screen far more.
    QVERIFY2(colores.size() >= 4 && (total - dominante) * 1000 >= total * 3,
             qPrintable(QStringLiteral("%1: %2 colours, %3 of %4 pixels not the main colour")
                            .arg(nombre)
                            .arg(colores.size())
                            .arg(total - dominante)
                            .arg(total)));
}

void tst_Capturas::nadaMasQueLasPantallas()
{
    QStringList esperadas;
    for (const Esperada &e : kEsperadas)
        esperadas << QString::fromLatin1(e.nombre) + QStringLiteral(".png");
    QStringList hechas = QDir(m_carpeta.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    esperadas.sort();
    hechas.sort();
    QCOMPARE(hechas, esperadas);
}

QTEST_GUILESS_MAIN(tst_Capturas)
#include "tst_capturas.moc"

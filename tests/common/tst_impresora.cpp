#include "carpetasprivadas.h"
#include "salidagrabada.h"
#include "vistapreviaprueba.h"

#include "data/ajustes.h"
#include "data/registro.h"
#include "ui/common/impresion/impresora.h"
#include "ui/common/impresion/salidaimpresora.h"
#include "ui/common/impresion/salidapdf.h"
#include "ui/common/mensajes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using I = ItemImpresion;

namespace {

QVariant nulo(QMetaType::Type tipo)
{
    return QVariant(QMetaType(tipo));
}

// The text of a PDF, laid out roughly as on the page; pages are split by form feeds.
QString textoPdf(const QString &archivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int paginasPdf(const QString &archivo)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {archivo});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    const auto m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// True when the texts appear in the haystack one after another, in that order.
bool enOrden(const QString &texto, const QStringList &partes, QString *falta)
{
    qsizetype desde = 0;
    for (const QString &parte : partes) {
        const qsizetype donde = texto.indexOf(parte, desde);
        if (donde < 0) {
            *falta = parte;
            return false;
        }
        desde = donde + parte.size();
    }
    return true;
}

} // namespace

class tst_Impresora : public QObject {
    Q_OBJECT

public:
    static void initMain() { usarCarpetasPrivadas(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void valor_data();
    void valor();
    void documentoComoTexto();
    void lineaContinuadaAlFinalYDocumentosSeparados();
    void pdfConLosTextosEnOrden();
    void documentoLargoSigueEnOtraPagina();
    void carpetaImposibleMuestraElError();
    void descartarNoDejaArchivo();
    void salidaPorDefecto_data();
    void salidaPorDefecto();
    void sinImpresoraDiceDondeQuedo();
    void cadaDocumentoEligeSuSalida();
    void vistaPreviaCerradaNoImprime();
    void vistaPreviaImprimeLoMismo();

private:
    // The default back end, as the settings choose it, with or without the preview.
    void usarAjustes(bool vistaPrevia, const QString &carpetaPdf);
    void imprimirDosPaginas();

    QTemporaryDir m_dir;
    SalidaGrabada *m_grabada = nullptr;
    QList<Mensajes::Mostrado> m_mensajes;
};

void tst_Impresora::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Nothing here may fall back on the person's own settings file.
    qputenv("NODREL_SETTINGS", QFile::encodeName(m_dir.filePath(QStringLiteral("nodrel.ini"))));
    // No print server: a document sent to the printer back end can never reach a real printer.
    qputenv("CUPS_SERVER", QFile::encodeName(m_dir.filePath(QStringLiteral("sin-cups.sock"))));
    // Printing errors are logged: into this test's folder, not the person's log.
    Registro::usarArchivo(m_dir.filePath(QStringLiteral("nodrel.log")));
}

void tst_Impresora::init()
{
    m_mensajes.clear();
    Mensajes::instalarRespondedor([this](const Mensajes::Mostrado &m) {
        m_mensajes << m;
        return true;
    });
    m_grabada = SalidaGrabada::instalar();
    impresora().setFuente(QStringLiteral("VERDANA"));
    impresora().setTamano(10);
}

void tst_Impresora::cleanup()
{
    QSettings(QString::fromLocal8Bit(qgetenv("NODREL_SETTINGS")), QSettings::IniFormat)
        .remove(QStringLiteral("printing/preview"));
    SalidaGrabada::instalar();
    impresora().instalarConsultaImpresora({});
    Mensajes::instalarRespondedor({});
}

void tst_Impresora::valor_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("impreso");
    QTest::newRow("entero") << QVariant(42) << " 42 ";
    QTest::newRow("cero") << QVariant(0) << " 0 ";
    QTest::newRow("negativo sin blanco delante") << QVariant(-7) << "-7 ";
    QTest::newRow("entero largo") << QVariant(qlonglong(12345678901234567))
                                  << " 12345678901234567 ";
    QTest::newRow("decimal con punto") << QVariant(12.5) << " 12.5 ";
    QTest::newRow("decimal entero") << QVariant(150.0) << " 150 ";
    QTest::newRow("decimal negativo") << QVariant(-3.25) << "-3.25 ";
    QTest::newRow("suma inexacta") << QVariant(0.1 + 0.2) << " 0.3 ";
    QTest::newRow("texto") << QVariant(QStringLiteral("Aguja 130/705")) << "Aguja 130/705";
    QTest::newRow("texto con blancos") << QVariant(QStringLiteral(" 12 ")) << " 12 ";
    QTest::newRow("texto vacío") << QVariant(QStringLiteral("")) << "";
    QTest::newRow("fecha") << QVariant(QDate(2004, 11, 5)) << "2004-11-05";
    QTest::newRow("null entero") << nulo(QMetaType::Int) << "Null";
    QTest::newRow("null decimal") << nulo(QMetaType::Double) << "Null";
    QTest::newRow("null texto") << nulo(QMetaType::QString) << "Null";
    QTest::newRow("null fecha") << nulo(QMetaType::QDate) << "Null";
}

void tst_Impresora::valor()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, impreso);
    QCOMPARE(ItemImpresion::valor(valor), ItemImpresion::texto(impreso));
}

void tst_Impresora::documentoComoTexto()
{
    Impresora &imp = impresora();
    imp.setTamano(12);
    imp.imprimir({I::texto(QString())});
    imp.imprimir({I::tab(10), I::texto(QStringLiteral("Caja Diaria  ")),
                  I::texto(QStringLiteral("5-11-2004"))});
    imp.setTamano(10);
    // A name that runs past column 25 sends the next value to column 25 of the next line.
    imp.imprimir({I::tab(3), I::valor(nulo(QMetaType::Int)), I::tab(15),
                  I::valor(QStringLiteral("Aguja 130/705")), I::tab(25), I::valor(7)});
    // Continued across calls; the second tab is past column 7 and starts a new line.
    imp.imprimir(
        {I::tab(7), I::texto(QStringLiteral("Apellido:")), I::texto(QStringLiteral("Pérez"))},
        true);
    imp.imprimir(
        {I::tab(7), I::texto(QStringLiteral("Maquina N°:")), I::texto(QStringLiteral("A-1"))});
    // Continued, then closed by the empty text: no empty line follows.
    imp.imprimir(
        {I::tab(7), I::texto(QStringLiteral("Direccion:")), I::texto(QStringLiteral("Mitre 12"))},
        true);
    imp.imprimir({I::texto(QString())});
    // A text ending exactly on the column is not past it.
    imp.imprimir(
        {I::tab(4), I::texto(QStringLiteral("abc")), I::tab(7), I::texto(QStringLiteral("x"))});
    // Sizes change within a line: the line keeps the size of its first text.
    imp.imprimir({I::texto(QStringLiteral("Total:")), I::valor(-3.5), I::valor(12.5)}, true);
    imp.setTamano(14);
    imp.imprimir({I::texto(QStringLiteral("fin"))});
    imp.imprimir({});
    QVERIFY(imp.finDocumento());

    const QStringList esperado = {
        u"[12]"_qs,
        u"[12]          Caja Diaria  5-11-2004"_qs,
        u"[10]   Null        Aguja 130/705"_qs,
        u"[10]                          7 "_qs,
        u"[10]       Apellido:Pérez"_qs,
        u"[10]       Maquina N°:A-1"_qs,
        u"[10]       Direccion:Mitre 12"_qs,
        u"[10]    abcx"_qs,
        u"[10] Total:-3.5  12.5 fin"_qs,
        u"[14]"_qs,
    };
    const QList<DocumentoGrabado> docs = m_grabada->documentos();
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs.first().comoTexto(), esperado.join(u'\n'));
    QCOMPARE(docs.first().lineas.first().fuente, u"VERDANA"_qs);
    QVERIFY(m_mensajes.isEmpty());
}

void tst_Impresora::lineaContinuadaAlFinalYDocumentosSeparados()
{
    Impresora &imp = impresora();
    imp.imprimir({I::texto(QStringLiteral("A"))});
    QVERIFY(imp.finDocumento());
    imp.setTamano(12);
    // The last line is left continued; ending the document still prints it.
    imp.imprimir({I::tab(25), I::valor(nulo(QMetaType::Double)), I::tab(45),
                  I::valor(nulo(QMetaType::Double))},
                 true);
    QVERIFY(imp.finDocumento());
    // Ending with nothing printed sends no document.
    QVERIFY(imp.finDocumento());

    const QList<DocumentoGrabado> docs = m_grabada->documentos();
    QCOMPARE(docs.size(), 2);
    QCOMPARE(docs[0].comoTexto(), u"[10] A"_qs);
    QCOMPARE(docs[1].comoTexto(), u"[12]                         Null                Null"_qs);
}

void tst_Impresora::pdfConLosTextosEnOrden()
{
    const QString carpeta = m_dir.filePath(QStringLiteral("pdf-orden"));
    auto *pdf = new SalidaPdf(carpeta);
    impresora().instalarSalida(std::unique_ptr<SalidaImpresion>(pdf));
    Impresora &imp = impresora();
    imp.setTamano(12);
    imp.imprimir({I::tab(10), I::texto(QStringLiteral("Articulos por debajo del Stock mínimo"))});
    imp.imprimir({I::texto(QString())});
    imp.setTamano(10);
    imp.imprimir({I::tab(3), I::valor(QStringLiteral("C-17")), I::tab(15),
                  I::valor(QStringLiteral("Lanzadera")), I::tab(40), I::valor(3)});
    imp.imprimir({I::tab(3), I::valor(QStringLiteral("C-18")), I::tab(15),
                  I::valor(QStringLiteral("Correa")), I::tab(40), I::valor(nulo(QMetaType::Int))});
    QVERIFY(imp.finDocumento());
    QVERIFY(m_mensajes.isEmpty());

    const QString archivo = pdf->ultimoArchivo();
    QVERIFY(archivo.startsWith(carpeta));
    QVERIFY2(QFileInfo(archivo).fileName().contains(QRegularExpression(
                 QStringLiteral("^nodrel-\\d{4}-\\d{2}-\\d{2}-\\d{6}-\\d+\\.pdf$"))),
             qPrintable(archivo));
    const QString texto = textoPdf(archivo);
    QString falta;
    QVERIFY2(enOrden(texto,
                     {u"Articulos por debajo del Stock mínimo"_qs, u"C-17"_qs, u"Lanzadera"_qs,
                      u"3"_qs, u"C-18"_qs, u"Correa"_qs, u"Null"_qs},
                     &falta),
             qPrintable(falta + u" no está en:\n"_qs + texto));
    // The three values of a row share one line.
    QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("C-18\\s+Correa\\s+Null"))),
             qPrintable(texto));

    // A second document gets a file of its own.
    imp.imprimir({I::texto(QStringLiteral("otro"))});
    QVERIFY(imp.finDocumento());
    QVERIFY(pdf->ultimoArchivo() != archivo);
    QCOMPARE(QDir(carpeta).entryList(QDir::Files).size(), 2);
}

void tst_Impresora::documentoLargoSigueEnOtraPagina()
{
    auto *pdf = new SalidaPdf(m_dir.filePath(QStringLiteral("pdf-largo")));
    impresora().instalarSalida(std::unique_ptr<SalidaImpresion>(pdf));
    QStringList lineas;
    for (int i = 1; i <= 200; ++i) {
        lineas << QStringLiteral("Renglón %1.").arg(i);
        impresora().imprimir({I::tab(4), I::texto(lineas.last())});
    }
    QVERIFY(impresora().finDocumento());

    const int paginas = paginasPdf(pdf->ultimoArchivo());
    QVERIFY2(paginas >= 2, qPrintable(QString::number(paginas)));
    const QString texto = textoPdf(pdf->ultimoArchivo());
    QString falta;
    QVERIFY2(enOrden(texto, lineas, &falta), qPrintable(falta));
    // Page one starts with the first line and the last page ends with the last.
    const QStringList porPagina = texto.split(u'\f', Qt::SkipEmptyParts);
    QVERIFY(porPagina.size() >= 2);
    QVERIFY(porPagina.first().contains(u"Renglón 1."_qs));
    QVERIFY(!porPagina.first().contains(u"Renglón 200."_qs));
}

void tst_Impresora::carpetaImposibleMuestraElError()
{
    // A folder inside a plain file can never be made.
    QFile archivo(m_dir.filePath(QStringLiteral("no-es-carpeta")));
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    impresora().instalarSalida(
        std::make_unique<SalidaPdf>(m_dir.filePath(QStringLiteral("no-es-carpeta/pdf"))));
    impresora().imprimir({I::texto(QStringLiteral("Orden 12"))});
    QVERIFY(!impresora().finDocumento());
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes.first().tipo, Mensajes::Tipo::Error);
    QVERIFY2(m_mensajes.first().texto.contains(u"482"_qs), qPrintable(m_mensajes.first().texto));
    QVERIFY2(m_mensajes.first().texto.contains(u"no-es-carpeta"_qs),
             qPrintable(m_mensajes.first().texto));

    // The printer is ready for the next document.
    m_mensajes.clear();
    auto *bien = new SalidaPdf(m_dir.filePath(QStringLiteral("pdf-bien")));
    impresora().instalarSalida(std::unique_ptr<SalidaImpresion>(bien));
    impresora().imprimir({I::texto(QStringLiteral("Orden 13"))});
    QVERIFY(impresora().finDocumento());
    QVERIFY(m_mensajes.isEmpty());
    QVERIFY(textoPdf(bien->ultimoArchivo()).contains(u"Orden 13"_qs));
}

void tst_Impresora::descartarNoDejaArchivo()
{
    const QString carpeta = m_dir.filePath(QStringLiteral("pdf-descartado"));
    impresora().instalarSalida(std::make_unique<SalidaPdf>(carpeta));
    impresora().imprimir({I::texto(QStringLiteral("a medias"))}, true);
    impresora().descartarDocumento();
    QVERIFY(QDir(carpeta).entryList(QDir::Files).isEmpty());

    // Nothing of the dropped document leaks into the next one.
    m_grabada = SalidaGrabada::instalar();
    impresora().imprimir({I::texto(QStringLiteral("a medias"))}, true);
    impresora().descartarDocumento();
    impresora().imprimir({I::texto(QStringLiteral("entero"))});
    QVERIFY(impresora().finDocumento());
    QCOMPARE(m_grabada->documentos().size(), 1);
    QCOMPARE(m_grabada->documentos().first().comoTexto(), u"[10] entero"_qs);
}

void tst_Impresora::salidaPorDefecto_data()
{
    QTest::addColumn<bool>("siemprePdf");
    QTest::addColumn<bool>("hayImpresora");
    QTest::addColumn<bool>("esPdf");
    QTest::addColumn<bool>("avisa");
    QTest::newRow("impresora") << false << true << false << false;
    QTest::newRow("sin impresora") << false << false << true << true;
    QTest::newRow("pdf pedido") << true << true << true << false;
    QTest::newRow("pdf pedido sin impresora") << true << false << true << false;
}

void tst_Impresora::salidaPorDefecto()
{
    QFETCH(bool, siemprePdf);
    QFETCH(bool, hayImpresora);
    QFETCH(bool, esPdf);
    QFETCH(bool, avisa);
    AjustesImpresion ajustes;
    ajustes.siemprePdf = siemprePdf;
    ajustes.carpetaPdf = m_dir.filePath(QStringLiteral("documentos"));
    const std::unique_ptr<SalidaImpresion> salida =
        Impresora::salidaPorDefecto(ajustes, hayImpresora);
    const auto *pdf = dynamic_cast<const SalidaPdf *>(salida.get());
    QCOMPARE(pdf != nullptr, esPdf);
    QCOMPARE(dynamic_cast<const SalidaImpresora *>(salida.get()) != nullptr, !esPdf);
    if (pdf) {
        QCOMPARE(pdf->carpeta(), ajustes.carpetaPdf);
        QCOMPARE(pdf->avisa(), avisa);
    }
}

void tst_Impresora::sinImpresoraDiceDondeQuedo()
{
    AjustesImpresion ajustes;
    ajustes.carpetaPdf = m_dir.filePath(QStringLiteral("sin-impresora"));
    std::unique_ptr<SalidaImpresion> salida = Impresora::salidaPorDefecto(ajustes, false);
    auto *pdf = static_cast<SalidaPdf *>(salida.get());
    impresora().instalarSalida(std::move(salida));
    impresora().imprimir({I::texto(QStringLiteral("Caja Diaria"))});
    QVERIFY(impresora().finDocumento());
    QVERIFY(QFileInfo::exists(pdf->ultimoArchivo()));
    QTRY_COMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes.first().tipo, Mensajes::Tipo::Informacion);
    QCOMPARE(m_mensajes.first().texto,
             u"No hay impresora instalada. El documento se guardó en: "_qs +
                 QDir::toNativeSeparators(pdf->ultimoArchivo()));

    // Two documents of one print action (a ticket) give one notice naming both files.
    m_mensajes.clear();
    impresora().imprimir({I::texto(QStringLiteral("Orden"))});
    QVERIFY(impresora().finDocumento());
    const QString primero = QDir::toNativeSeparators(pdf->ultimoArchivo());
    impresora().imprimir({I::texto(QStringLiteral("Talón"))});
    QVERIFY(impresora().finDocumento());
    const QString segundo = QDir::toNativeSeparators(pdf->ultimoArchivo());
    QVERIFY(primero != segundo);
    QTRY_COMPARE(m_mensajes.size(), 1);
    QTest::qWait(20);
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes.first().texto,
             u"No hay impresora instalada. Los documentos se guardaron en:\n"_qs + primero +
                 u"\n"_qs + segundo);
}

// With no back end installed, the settings and the machine's printers are looked at again for
// every document: a change made while the program is open applies to the next one.
void tst_Impresora::cadaDocumentoEligeSuSalida()
{
    struct Paso {
        bool siemprePdf;
        const char *carpeta;
        bool hayImpresora;
        const char *destino; // the folder that receives the PDF; null: the printer
        bool avisa;
        int documentos; // sent by one print action
    };
    const Paso pasos[] = {
        {true, "pedidos", true, "pedidos", false, 1},
        // A ticket's two documents still give one notice naming both files.
        {false, "sin-cola", false, "sin-cola", true, 2},
        {true, "otros", false, "otros", false, 1},
        // A print queue was added: no PDF and no "no printer" notice any more.
        {false, "sin-cola", true, nullptr, false, 1},
        {false, "sin-cola", false, "sin-cola", true, 1},
    };

    bool hayImpresora = false;
    impresora().instalarConsultaImpresora([&] { return hayImpresora; });
    impresora().instalarSalida(nullptr);
    QHash<QString, int> archivos; // PDF files expected in each folder so far
    for (const Paso &paso : pasos) {
        const QString texto = QStringLiteral("paso %1").arg(&paso - pasos + 1);
        {
            QSettings s(QString::fromLocal8Bit(qgetenv("NODREL_SETTINGS")), QSettings::IniFormat);
            s.setValue(QStringLiteral("printing/pdf"), paso.siemprePdf);
            s.setValue(QStringLiteral("printing/pdf_folder"),
                       m_dir.filePath(QLatin1String(paso.carpeta)));
        }
        hayImpresora = paso.hayImpresora;
        m_mensajes.clear();
        bool enviado = true;
        for (int documento = 0; documento < paso.documentos; ++documento) {
            impresora().imprimir({I::texto(texto)});
            enviado = impresora().finDocumento() && enviado;
        }

        if (paso.destino) {
            QVERIFY2(enviado, qPrintable(texto));
            archivos[QLatin1String(paso.destino)] += paso.documentos;
        } else {
            // The printer back end, which finds no print server here.
            QVERIFY2(!enviado, qPrintable(texto));
            QCOMPARE(m_mensajes.size(), 1);
            QCOMPARE(m_mensajes.first().tipo, Mensajes::Tipo::Error);
            QVERIFY2(m_mensajes.first().texto.contains(u"impresora"_qs),
                     qPrintable(m_mensajes.first().texto));
            m_mensajes.clear();
        }
        for (auto carpeta = archivos.cbegin(); carpeta != archivos.cend(); ++carpeta) {
            const QStringList hay =
                QDir(m_dir.filePath(carpeta.key())).entryList({u"*.pdf"_qs}, QDir::Files);
            QVERIFY2(hay.size() == carpeta.value(), qPrintable(texto + u": "_qs + carpeta.key()));
        }
        if (paso.destino) {
            QString impreso;
            const QDir carpeta(m_dir.filePath(QLatin1String(paso.destino)));
            for (const QFileInfo &pdf : carpeta.entryInfoList({u"*.pdf"_qs}, QDir::Files))
                impreso += textoPdf(pdf.filePath());
            QVERIFY2(impreso.contains(texto), qPrintable(texto + u" no está en:\n"_qs + impreso));
        }
        if (paso.avisa) {
            QTRY_COMPARE(m_mensajes.size(), 1);
            const QString aviso = m_mensajes.first().texto;
            QVERIFY2(aviso.startsWith(u"No hay impresora instalada."_qs) &&
                         aviso.count(u".pdf"_qs) == paso.documentos,
                     qPrintable(aviso));
        } else {
            QTest::qWait(20);
            QVERIFY2(m_mensajes.isEmpty(), qPrintable(texto));
        }
    }
}

void tst_Impresora::usarAjustes(bool vistaPrevia, const QString &carpetaPdf)
{
    {
        QSettings s(QString::fromLocal8Bit(qgetenv("NODREL_SETTINGS")), QSettings::IniFormat);
        s.setValue(QStringLiteral("printing/pdf"), true);
        s.setValue(QStringLiteral("printing/pdf_folder"), carpetaPdf);
        s.setValue(QStringLiteral("printing/preview"), vistaPrevia);
    }
    impresora().instalarSalida(nullptr);
}

// Long enough for a second page, with columns, sizes and a line continued into the next call.
void tst_Impresora::imprimirDosPaginas()
{
    Impresora &imp = impresora();
    imp.setTamano(12);
    imp.imprimir({I::tab(10), I::texto(QStringLiteral("Caja Diaria  5-11-2004"))});
    imp.setTamano(10);
    for (int i = 1; i <= 90; ++i) {
        imp.imprimir({I::tab(3), I::valor(i), I::tab(8), I::texto(QStringLiteral("Lanzadera")),
                      I::tab(60), I::valor(12.5)},
                     i % 10 == 0);
    }
    imp.imprimir({I::tab(25), I::valor(nulo(QMetaType::Double))}, true);
}

// Closing the preview is not printing: nothing is written, no message, and the caller hears
// that the document did not go out.
void tst_Impresora::vistaPreviaCerradaNoImprime()
{
    const QString carpeta = m_dir.filePath(QStringLiteral("previa-cerrada"));
    usarAjustes(true, carpeta);
    VistaPreviaPrueba persona({VistaPreviaPrueba::Respuesta::Cerrar});
    imprimirDosPaginas();
    QVERIFY(!impresora().finDocumento());
    QVERIFY2(persona.fallas().isEmpty(), qPrintable(persona.fallas().join(u'\n')));
    QCOMPARE(persona.paginas(), QList<int>{2});
    QTest::qWait(20);
    QVERIFY(m_mensajes.isEmpty());
    QVERIFY(QDir(carpeta).entryList(QDir::Files).isEmpty());

    // Nothing of the closed document is left for the next one.
    m_grabada = SalidaGrabada::instalar();
    impresora().imprimir({I::texto(QStringLiteral("otro"))});
    QVERIFY(impresora().finDocumento());
    QCOMPARE(m_grabada->documentos().size(), 1);
    QCOMPARE(m_grabada->documentos().first().comoTexto(), u"[10] otro"_qs);
}

// Printed from the preview, through its printer choice, the document is the one printed
// without it: the same text on the same pages.
void tst_Impresora::vistaPreviaImprimeLoMismo()
{
    const QString directa = m_dir.filePath(QStringLiteral("sin-previa"));
    usarAjustes(false, directa);
    imprimirDosPaginas();
    QVERIFY(impresora().finDocumento());
    const QStringList sinPrevia = QDir(directa).entryList({u"*.pdf"_qs}, QDir::Files);
    QCOMPARE(sinPrevia.size(), 1);

    const QString previa = m_dir.filePath(QStringLiteral("con-previa"));
    usarAjustes(true, previa);
    VistaPreviaPrueba persona({VistaPreviaPrueba::Respuesta::Imprimir});
    imprimirDosPaginas();
    QVERIFY(impresora().finDocumento());
    QVERIFY2(persona.fallas().isEmpty(), qPrintable(persona.fallas().join(u'\n')));
    QCOMPARE(persona.paginas(), QList<int>{2});
    QVERIFY(m_mensajes.isEmpty());

    // The preview proposes a new file in the PDF folder, as printing without it would.
    const QStringList conPrevia = QDir(previa).entryList({u"*.pdf"_qs}, QDir::Files);
    QCOMPARE(conPrevia.size(), 1);
    QVERIFY2(conPrevia.first().startsWith(u"nodrel-"_qs), qPrintable(conPrevia.first()));
    const QString a = QDir(directa).filePath(sinPrevia.first());
    const QString b = QDir(previa).filePath(conPrevia.first());
    QCOMPARE(paginasPdf(b), 2);
    QCOMPARE(paginasPdf(a), 2);
    const QString texto = textoPdf(a);
    QVERIFY2(texto.contains(u"Lanzadera"_qs) && texto.contains(u"Caja Diaria"_qs), qPrintable(texto));
    QCOMPARE(textoPdf(b), texto);
}

QTEST_MAIN(tst_Impresora)
#include "tst_impresora.moc"

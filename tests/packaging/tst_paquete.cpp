// The Debian package as a shop's computer receives it: built by cpack from this build folder,
// unpacked, and checked for what the program, the desktop and the scripts need to find in it.

#include "carpetasprivadas.h"

#include "data/rutas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kId = QStringLiteral("org.nodrel.Nodrel");
const QStringList kScripts = {QStringLiteral("backup.sh"), QStringLiteral("restore.sh"),
                              QStringLiteral("conexion.sh"), QStringLiteral("actualizar-base.sh")};
const QList<int> kTamanosIcono = {16, 24, 32, 48, 64, 128, 256};

struct Resultado {
    int codigo = -1;
    QString salida; // standard output and error together
};

// Runs a tool to its end, or gives up at the deadline and says so in the output.
Resultado ejecutar(const QString &programa, const QStringList &argumentos, int plazoSegundos,
                   const QProcessEnvironment &entorno = QProcessEnvironment::systemEnvironment())
{
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    proceso.start(programa, argumentos);
    Resultado resultado;
    if (!proceso.waitForStarted(10000)) {
        resultado.salida =
            QStringLiteral("%1 did not start: %2").arg(programa, proceso.errorString());
        return resultado;
    }
    if (!proceso.waitForFinished(plazoSegundos * 1000)) {
        proceso.kill();
        proceso.waitForFinished(5000);
        resultado.salida = QStringLiteral("%1 did not finish within %2 s; its output so far:\n%3")
                               .arg(programa)
                               .arg(plazoSegundos)
                               .arg(QString::fromUtf8(proceso.readAll()));
        return resultado;
    }
    resultado.salida = QString::fromUtf8(proceso.readAll());
    resultado.codigo = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    return resultado;
}

// The value of one key of the [Desktop Entry] group.
QString claveDeEscritorio(const QString &archivo, const QString &clave)
{
    QFile entrada(archivo);
    if (!entrada.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefijo = clave + u'=';
    for (const QString &linea : QString::fromUtf8(entrada.readAll()).split(u'\n')) {
        if (linea.startsWith(prefijo))
            return linea.mid(prefijo.size()).trimmed();
    }
    return {};
}

} // namespace

class tst_Paquete : public QObject {
    Q_OBJECT

public:
    static void initMain() { usarCarpetasPrivadas(); }

private slots:
    void initTestCase();
    void archivos_data();
    void archivos();
    void nadaFueraDeSuSitio();
    void iconos();
    void dependencias();
    void elProgramaEncuentraSusScripts();
    void losScriptsInstaladosSeEncuentranEntreSi();
    void entradaDelMenu();
    void lintianSinErrores();

private:
    QString enRaiz(const QString &ruta) const { return m_raiz + u'/' + ruta; }

    QTemporaryDir m_carpeta;
    QString m_deb;
    QString m_raiz;
};

void tst_Paquete::initTestCase()
{
    QVERIFY2(m_carpeta.isValid(), qPrintable(m_carpeta.errorString()));
    const Resultado cpack =
        ejecutar(QStringLiteral(NODREL_CPACK),
                 {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                  QStringLiteral(NODREL_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                  m_carpeta.path()},
                 240);
    QVERIFY2(cpack.codigo == 0, qPrintable(cpack.salida));

    const QStringList debs =
        QDir(m_carpeta.path()).entryList({QStringLiteral("nodrel_*.deb")}, QDir::Files);
    QVERIFY2(
        debs.size() == 1,
        qPrintable(QStringLiteral("packages made: %1\n%2").arg(debs.join(u' '), cpack.salida)));
    m_deb = m_carpeta.filePath(debs.first());

    m_raiz = m_carpeta.filePath(QStringLiteral("raiz"));
    const Resultado extraer =
        ejecutar(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_raiz}, 60);
    QVERIFY2(extraer.codigo == 0, qPrintable(extraer.salida));
}

void tst_Paquete::archivos_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<bool>("ejecutable");

    QTest::newRow("program") << "usr/bin/nodrel" << true;
    for (const QString &script : kScripts)
        QTest::newRow(qPrintable(script)) << "usr/share/nodrel/scripts/" + script << true;
    QTest::newRow("schema") << "usr/share/nodrel/schema.sql" << false;
    QTest::newRow("menu entry") << "usr/share/applications/" + kId + ".desktop" << false;
    QTest::newRow("metainfo") << "usr/share/metainfo/" + kId + ".metainfo.xml" << false;
    QTest::newRow("scalable icon") << "usr/share/icons/hicolor/scalable/apps/nodrel.svg" << false;
    for (int lado : kTamanosIcono) {
        QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(lado)))
            << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/nodrel.png").arg(lado) << false;
    }
    QTest::newRow("manual page") << "usr/share/man/man1/nodrel.1.gz" << false;
    QTest::newRow("copyright") << "usr/share/doc/nodrel/copyright" << false;
    QTest::newRow("changelog") << "usr/share/doc/nodrel/changelog.gz" << false;
}

void tst_Paquete::archivos()
{
    QFETCH(QString, ruta);
    QFETCH(bool, ejecutable);
    const QFileInfo archivo(enRaiz(ruta));
    QVERIFY2(archivo.isFile(), qPrintable(ruta + QStringLiteral(" is not in the package")));
    QVERIFY2(archivo.size() > 0, qPrintable(ruta + QStringLiteral(" is empty")));
    QCOMPARE(archivo.isExecutable(), ejecutable);
}

// Only the shop's own files, each where the desktop or the program looks for it: no static
// library, test program or development script slips in.
void tst_Paquete::nadaFueraDeSuSitio()
{
    const QRegularExpression permitida(QStringLiteral(
        "^usr/(bin/nodrel|share/nodrel/(schema\\.sql|scripts/[^/]+)|share/applications/[^/]+"
        "\\.desktop|share/metainfo/[^/]+\\.metainfo\\.xml|share/icons/hicolor/[^/]+/apps/"
        "nodrel\\.(png|svg)|share/man/man1/nodrel\\.1\\.gz|share/doc/nodrel/[^/]+)$"));
    QStringList fuera;
    QStringList scripts;
    QDirIterator recorrido(m_raiz, QDir::Files | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
    while (recorrido.hasNext()) {
        const QString ruta = QDir(m_raiz).relativeFilePath(recorrido.next());
        if (!permitida.match(ruta).hasMatch())
            fuera << ruta;
        if (ruta.startsWith(QStringLiteral("usr/share/nodrel/scripts/")))
            scripts << QFileInfo(ruta).fileName();
    }
    QVERIFY2(fuera.isEmpty(), qPrintable(fuera.join(u'\n')));
    scripts.sort();
    QStringList esperados = kScripts;
    esperados.sort();
    QCOMPARE(scripts, esperados);
}

// Each PNG has the size its folder names and shows the drawing, not an empty square.
void tst_Paquete::iconos()
{
    for (int lado : kTamanosIcono) {
        const QString ruta =
            enRaiz(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/nodrel.png").arg(lado));
        const QImage icono(ruta);
        QVERIFY2(!icono.isNull(), qPrintable(ruta));
        QCOMPARE(icono.size(), QSize(lado, lado));
        // The corners lie outside the rounded square; the centre is the machine.
        QCOMPARE(qAlpha(icono.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icono.pixel(lado / 2, lado / 2)), 255);
        QSet<QRgb> colores;
        for (int y = 0; y < lado; ++y) {
            for (int x = 0; x < lado; ++x)
                colores.insert(icono.pixel(x, y));
        }
        QVERIFY2(colores.size() > 8,
                 qPrintable(QStringLiteral("%1: only %2 colours").arg(ruta).arg(colores.size())));
    }
}

// What the program loads or runs by name must be pulled in with it; nothing for building is.
void tst_Paquete::dependencias()
{
    const Resultado campo = ejecutar(QStringLiteral("dpkg-deb"),
                                     {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")}, 30);
    QVERIFY2(campo.codigo == 0, qPrintable(campo.salida));
    QStringList paquetes;
    for (const QString &dependencia : campo.salida.split(u',', Qt::SkipEmptyParts))
        paquetes << dependencia.trimmed().section(u' ', 0, 0);

    const QStringList necesarios = {
        QStringLiteral("libqt6core6"),         QStringLiteral("libqt6gui6"),
        QStringLiteral("libqt6widgets6"),      QStringLiteral("libqt6sql6"),
        QStringLiteral("libqt6printsupport6"), QStringLiteral("libqt6svg6"),
        QStringLiteral("libqt6sql6-mysql"),    QStringLiteral("libsodium23"),
        QStringLiteral("mariadb-server-core"), QStringLiteral("mariadb-client"),
    };
    for (const QString &paquete : necesarios)
        QVERIFY2(paquetes.contains(paquete),
                 qPrintable(paquete + QStringLiteral(" missing from: ") + campo.salida));
    for (const QString &paquete : paquetes) {
        QVERIFY2(!paquete.endsWith(QStringLiteral("-dev")), qPrintable(campo.salida));
        // The full server package would start a system-wide server the program never uses.
        QVERIFY2(paquete != QStringLiteral("mariadb-server"), qPrintable(campo.salida));
    }
}

// The installed program finds the scripts installed with it; the one in the build folder finds
// those of the source tree.
void tst_Paquete::elProgramaEncuentraSusScripts()
{
    for (const QString &script : kScripts) {
        QCOMPARE(Rutas::script(script, enRaiz(QStringLiteral("usr/bin"))),
                 enRaiz(QStringLiteral("usr/share/nodrel/scripts/") + script));
        QCOMPARE(Rutas::script(script, QStringLiteral(NODREL_BUILD_DIR)),
                 QStringLiteral(NODREL_SOURCE_DIR "/scripts/") + script);
    }
    QCOMPARE(Rutas::script(QStringLiteral("no-existe.sh"), enRaiz(QStringLiteral("usr/bin"))),
             QString());
}

// Installed, the backup script still reaches conexion.sh beside it: it gets as far as asking
// the (absent) server for the dump.
void tst_Paquete::losScriptsInstaladosSeEncuentranEntreSi()
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("NODREL_DB_NAME"), QStringLiteral("nodrex"));
    entorno.insert(QStringLiteral("NODREL_DB_SOCKET"),
                   m_carpeta.filePath(QStringLiteral("nadie.sock")));
    entorno.insert(QStringLiteral("NODREL_BACKUP_DIR"),
                   m_carpeta.filePath(QStringLiteral("copias")));
    const Resultado copia =
        ejecutar(enRaiz(QStringLiteral("usr/share/nodrel/scripts/backup.sh")), {}, 60, entorno);
    QCOMPARE(copia.codigo, 1);
    QVERIFY2(copia.salida.contains(QStringLiteral("no se pudo volcar la base de datos «nodrex»")),
             qPrintable(copia.salida));
}

// The menu entry starts the installed program with the installed icon, both desktop validators
// accept the entry and the metadata, and the metadata names the entry.
void tst_Paquete::entradaDelMenu()
{
    const QString escritorio = enRaiz("usr/share/applications/" + kId + ".desktop");
    const QString metainfo = enRaiz("usr/share/metainfo/" + kId + ".metainfo.xml");

    QVERIFY(QFileInfo(enRaiz("usr/bin/" + claveDeEscritorio(escritorio, QStringLiteral("Exec"))))
                .isExecutable());
    const QString icono = claveDeEscritorio(escritorio, QStringLiteral("Icon"));
    QVERIFY(QFileInfo::exists(enRaiz("usr/share/icons/hicolor/scalable/apps/" + icono + ".svg")));
    QVERIFY(QFileInfo::exists(enRaiz("usr/share/icons/hicolor/48x48/apps/" + icono + ".png")));

    const Resultado entrada = ejecutar(QStringLiteral("desktop-file-validate"), {escritorio}, 30);
    QVERIFY2(entrada.codigo == 0 && entrada.salida.trimmed().isEmpty(), qPrintable(entrada.salida));
    // Warnings fail the validation too (exit status 3).
    const Resultado datos =
        ejecutar(QStringLiteral("appstreamcli"),
                 {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo}, 60);
    QVERIFY2(datos.codigo == 0, qPrintable(datos.salida));

    QFile xml(metainfo);
    QVERIFY(xml.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(xml.readAll())
                .contains("<launchable type=\"desktop-id\">" + kId + ".desktop</launchable>"));
}

// Debian's own checks: what lintian calls an error would keep the package out of any archive
// and often means it installs wrongly.
void tst_Paquete::lintianSinErrores()
{
    const Resultado revision = ejecutar(QStringLiteral("lintian"), {m_deb}, 120);
    QVERIFY2(revision.codigo == 0 && !revision.salida.contains(QRegularExpression(
                                         "^E: ", QRegularExpression::MultilineOption)),
             qPrintable(revision.salida));
}

QTEST_GUILESS_MAIN(tst_Paquete)
#include "tst_paquete.moc"

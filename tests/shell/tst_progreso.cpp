#include "pruebaconbase.h"

#include "data/ajustes.h"
#include "recursos.h"
#include "ui/common/mensajes.h"
#include "ui/shell/arranque.h"
#include "ui/shell/copiaseguridad.h"
#include "ui/shell/inicio.h"
#include "ui/shell/splash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Long work shows that it is working and how far it has gone: the backup in the menu, the
// restore in a terminal, and the first start, which creates the database.
class tst_Progreso : public PruebaConBase {
    Q_OBJECT

public:
    // A case may leave the shared connection on a database of its own, gone with its folder.
    tst_Progreso() : PruebaConBase(Vaciado::Nunca) {}

private slots:
    void avanceDeLaCopia_data();
    void avanceDeLaCopia();

    void splashEsperaLaBase_data();
    void splashEsperaLaBase();
    void primerArranquePreparaLaBaseALaVista();

    void restauracionMuestraSuAvance_data();
    void restauracionMuestraSuAvance();

private:
    void alEmpezar() override;
    bool responder(const Mensajes::Mostrado &) override { return false; }
};

namespace {

const QString kPreparando = QStringLiteral("Preparando la base de datos…");

// Clicks the middle of a hot-spot of the menu, as a person does.
void clicEnZona(Inicio &menu, const char *nombre)
{
    auto *zona = menu.findChild<QLabel *>(QLatin1String(nombre));
    QVERIFY2(zona, nombre);
    QTest::mouseClick(zona, Qt::LeftButton, {}, zona->rect().center());
}

QWidget *ventanaLlamada(const QString &nombre)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == nombre && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

void tst_Progreso::alEmpezar()
{
    inicializarRecursos();
}

void tst_Progreso::avanceDeLaCopia_data()
{
    QTest::addColumn<QByteArray>("escribe");
    QTest::addColumn<bool>("restoViejo");
    QTest::addColumn<QString>("esperado");

    // backup.sh's temporary file, as it grows: the size shows in the menu.
    QTest::newRow("archivo en curso")
        << QByteArray("head -c 2621440 /dev/zero > \"$NODREL_BACKUP_DIR/.copia-en-curso-Ab3xY9\"")
        << false << QStringLiteral("2,5 MB escritos");
    // One left behind by a backup killed outright long ago is not this backup's.
    QTest::newRow("resto de otra copia")
        << QByteArray("head -c 2621440 /dev/zero > \"$NODREL_BACKUP_DIR/.copia-en-curso-Ab3xY9\"")
        << true << QStringLiteral("2,5 MB escritos");
    // The copy to the removable disk.
    QTest::newRow("segunda carpeta")
        << QByteArray("head -c 1572864 /dev/zero > \"$NODREL_BACKUP_DIR2/.copia-en-curso-Qw1Er2\"")
        << false << QStringLiteral("1,5 MB escritos");
    // A command of the shop's own that writes elsewhere: working, with no size to tell.
    QTest::newRow("comando propio")
        << QByteArray(":") << false << QStringLiteral("Copia de respaldo en curso · ");
}

void tst_Progreso::avanceDeLaCopia()
{
    QFETCH(QByteArray, escribe);
    QFETCH(bool, restoViejo);
    QFETCH(QString, esperado);

    QTemporaryDir carpeta(QStringLiteral("/tmp/nodrel-avance-XXXXXX"));
    QVERIFY(carpeta.isValid());
    const QString copias = carpeta.filePath(QStringLiteral("copias"));
    const QString disco = carpeta.filePath(QStringLiteral("disco"));
    QVERIFY(QDir().mkpath(copias) && QDir().mkpath(disco));
    if (restoViejo) {
        QFile viejo(copias + QStringLiteral("/.copia-en-curso-Zz9Zz9"));
        QVERIFY(viejo.open(QIODevice::WriteOnly));
        viejo.write(QByteArray(1024 * 1024, 'x'));
        viejo.flush();
        QVERIFY(viejo.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }
    // Writes, then waits to be let go.
    const QString suelta = carpeta.filePath(QStringLiteral("suelta"));
    const QString script = carpeta.filePath(QStringLiteral("copia.sh"));
    QFile archivo(script);
    QVERIFY(archivo.open(QIODevice::WriteOnly));
    archivo.write(escribe + "\nwhile [ ! -e \"$1\" ]; do sleep 0.05; done\n");
    archivo.close();
    {
        QSettings s(Ajustes::rutaArchivo(), QSettings::IniFormat);
        s.setValue(QStringLiteral("backup/command"),
                   QStringLiteral("sh \"%1\" \"%2\"").arg(script, suelta));
        s.setValue(QStringLiteral("backup/folder"), copias);
        s.setValue(QStringLiteral("backup/second_folder"), disco);
    }

    Inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    clicEnZona(menu, "Image5");
    auto *copia = menu.findChild<CopiaSeguridad *>();
    QVERIFY(copia);
    QTRY_VERIFY2_WITH_TIMEOUT(copia->enCurso(), "the backup command to start", 5000);

    auto *indicador = menu.findChild<QFrame *>(QStringLiteral("avanceCopia"));
    QVERIFY2(indicador && indicador->isVisible(), "a sign in the menu as soon as it starts");
    auto *texto = indicador->findChild<QLabel *>(QStringLiteral("textoCopia"));
    QVERIFY(texto);
    QTRY_VERIFY2_WITH_TIMEOUT(
        texto->text().contains(esperado),
        qPrintable(QStringLiteral("«%1» in «%2»").arg(esperado, texto->text())), 5000);
    if (escribe == ":")
        QVERIFY2(!texto->text().contains(QStringLiteral("B escritos")), qPrintable(texto->text()));
    // Inside the menu, clear of "SALIR".
    QVERIFY(menu.rect().contains(indicador->geometry()));
    auto *salir = menu.findChild<QLabel *>(QStringLiteral("Image2"));
    QVERIFY(salir);
    QVERIFY(!indicador->geometry().intersects(salir->geometry()));

    // Leaving while it runs: the waiting window tells the size too.
    copia->esperarParaSalir();
    QPointer<QProgressDialog> espera =
        menu.findChild<QProgressDialog *>(QStringLiteral("esperaCopia"));
    QVERIFY(espera);
    if (escribe != ":")
        QVERIFY2(espera->labelText().contains(QStringLiteral("Escrito hasta ahora: ") +
                                              esperado.section(u' ', 0, 1)),
                 qPrintable(espera->labelText()));

    QFile(suelta).open(QIODevice::WriteOnly);
    QTRY_VERIFY2_WITH_TIMEOUT(!copia->enCurso(), "the backup command to end", 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(!indicador->isVisible(), "the sign to go with the backup", 5000);
    QVERIFY(!espera || !espera->isVisible());
}

void tst_Progreso::splashEsperaLaBase_data()
{
    QTest::addColumn<int>("gesto"); // 0 none, 1 a key, 2 a click, while the database is prepared
    QTest::addColumn<int>("alEstarLista");
    QTest::newRow("sin tocar") << 0 << 0;
    QTest::newRow("tecla") << 1 << 1;
    QTest::newRow("clic") << 2 << 1;
}

// While the database is prepared the picture says so in place of the invitation, and a key or
// click is kept for when it is ready; the menu opens once.
void tst_Progreso::splashEsperaLaBase()
{
    QFETCH(int, gesto);
    QFETCH(int, alEstarLista);

    Splash splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    const QImage invitacion = splash.grab().toImage();
    QSignalSpy continuar(&splash, &Splash::continuar);

    splash.esperarBase(kPreparando);
    QCOMPARE(splash.aviso(), kPreparando);
    const QImage esperando = splash.grab().toImage();
    // The band of the invitation changes; the picture above it does not.
    const QRect banda(0, 255, 501, 46);
    QVERIFY(esperando.copy(banda) != invitacion.copy(banda));
    QCOMPARE(esperando.copy(0, 0, 501, 250), invitacion.copy(0, 0, 501, 250));
    // The bar moves: the picture keeps working while it waits.
    QTRY_VERIFY2_WITH_TIMEOUT(splash.grab().toImage().copy(banda) != esperando.copy(banda),
                              "the bar to move", 2000);

    if (gesto == 1)
        QTest::keyClick(&splash, Qt::Key_A);
    else if (gesto == 2)
        QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(250, 150));
    QCOMPARE(continuar.count(), 0);
    QVERIFY(splash.isVisible());

    splash.baseLista();
    QCOMPARE(continuar.count(), alEstarLista);
    if (alEstarLista == 0) {
        QCOMPARE(splash.grab().toImage(), invitacion);
        QTest::keyClick(&splash, Qt::Key_B);
        QCOMPARE(continuar.count(), 1);
    }
    QTest::keyClick(&splash, Qt::Key_C);
    QCOMPARE(continuar.count(), 1);
}

// The first start on an account creates the private database: the start-up picture is on
// screen saying so while it happens, a key given meanwhile is not lost, and the menu follows.
void tst_Progreso::primerArranquePreparaLaBaseALaVista()
{
    QTemporaryDir datos(QStringLiteral("/tmp/nodrel-primero-XXXXXX"));
    QVERIFY(datos.isValid());
    const QByteArray antes = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(datos.path()));
    auto restaurar = qScopeGuard([&] {
        if (antes.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", antes);
    });
    {
        QSettings s(Ajustes::rutaArchivo(), QSettings::IniFormat);
        s.remove(QStringLiteral("database"));
    }

    QPointer<QWidget> menu;
    {
        Arranque arranque;
        QVERIFY(arranque.iniciar());
        // Back at once, the database still being made while the picture is on screen.
        auto *splash = qobject_cast<Splash *>(ventanaLlamada(QStringLiteral("splash")));
        QVERIFY2(splash, "the start-up picture shown before the database is ready");
        QVERIFY(splash->esperandoBase());
        QCOMPARE(splash->aviso(), kPreparando);
        // Kept: without it the menu would open here and now.
        QTest::keyClick(splash, Qt::Key_Space);
        QVERIFY(!ventanaLlamada(QStringLiteral("inicio")));

        QTRY_VERIFY2_WITH_TIMEOUT(ventanaLlamada(QStringLiteral("inicio")),
                                  "the menu once the database is ready", 60000);
        menu = ventanaLlamada(QStringLiteral("inicio"));
        QVERIFY(!ventanaLlamada(QStringLiteral("splash")));
        QVERIFY(QFileInfo::exists(datos.filePath(QStringLiteral("nodrel/servidor/datos/mysql"))));
        const QStringList errores = [this] {
            QStringList t;
            for (const auto &m : std::as_const(m_mensajes))
                t << m.texto;
            return t;
        }();
        QVERIFY2(m_mensajes.isEmpty(), qPrintable(errores.join(u'\n')));
        delete menu.data();
    }
}

void tst_Progreso::restauracionMuestraSuAvance_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::newRow("en una terminal") << true;
    QTest::newRow("sin terminal") << false;
}

// In a terminal the restore tells how much of the file it has loaded, ending at all of it; to
// a program or a file it says nothing of the sort.
void tst_Progreso::restauracionMuestraSuAvance()
{
    QFETCH(bool, terminal);

    QTemporaryDir carpeta(QStringLiteral("/tmp/nodrel-restaurar-XXXXXX"));
    QVERIFY(carpeta.isValid());
    // A dump big enough to take a moment: rows of text that does not compress much.
    const QString copia = carpeta.filePath(QStringLiteral("nodrex-prueba.sql.gz"));
    QProcess hacer;
    hacer.setStandardOutputFile(copia);
    hacer.start(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("{ echo 'DROP TABLE IF EXISTS relleno;'; "
                        "echo 'CREATE TABLE relleno (t TEXT);'; echo 'BEGIN;'; "
                        "head -c 1500000 /dev/urandom | base64 -w 200 | "
                        "sed \"s/.*/INSERT INTO relleno VALUES ('&');/\"; echo 'COMMIT;'; } | "
                        "gzip -1")});
    QVERIFY(hacer.waitForFinished(30000) && hacer.exitCode() == 0);

    const QString restaurar = QStringLiteral(NODREL_SOURCE_DIR "/scripts/restore.sh");
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("NODREL_DB_SOCKET"), m_bd.servidor().socket());
    entorno.insert(QStringLiteral("NODREL_DB_USER"), m_bd.servidor().usuario());
    entorno.insert(QStringLiteral("NODREL_DB_NAME"), QStringLiteral("restaurada_avance"));
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (terminal) {
        // script(1) gives the restore a terminal of its own.
        p.start(QStringLiteral("script"),
                {QStringLiteral("-qec"),
                 QStringLiteral("bash '%1' --yes '%2'").arg(restaurar, copia),
                 QStringLiteral("/dev/null")});
    } else {
        p.start(QStringLiteral("bash"), {restaurar, QStringLiteral("--yes"), copia});
    }
    QVERIFY2(p.waitForFinished(120000), "the restore to end within 2 minutes");
    const QString salida = QString::fromUtf8(p.readAll());
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(salida));
    QVERIFY2(salida.contains(QStringLiteral("restaurada desde")), qPrintable(salida));
    if (terminal) {
        const QString total = QStringLiteral("%1 MB").arg(
            QString::number(QFileInfo(copia).size() / 1048576.0, 'f', 1).replace(u'.', u','));
        QVERIFY2(salida.contains(QStringLiteral("Restaurando: %1 de %1 (100 %)").arg(total)),
                 qPrintable(salida));
    } else {
        QVERIFY2(!salida.contains(QStringLiteral("Restaurando:")), qPrintable(salida));
    }
}

QTEST_MAIN(tst_Progreso)
#include "tst_progreso.moc"

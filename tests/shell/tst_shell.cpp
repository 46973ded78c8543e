/*
 * Qt Test cases for the program's shell: the start-up picture, the main menu with its clickable
 * picture zones, and the backup and restore flow. Each case builds a Splash or Inicio window,
 * drives it with synthetic keys and clicks, and checks the emitted signals, the messages collected
 * in m_mensajes, the files written and the database rows. Backup cases write the command and
 * folders to the settings file through configurarCopia before the menu is created. Cases where the
 * program must end run inside ejecutarPrograma, which enters the real application event loop. The
 * slow backup script from copiaLenta, together with procesoVivo, lets a case keep a backup running
 * and then prove that its processes are gone.
 */
#include "pruebaconbase.h"

#include "data/ajustes.h"
#include "data/esquema.h"
#include "data/module1.h"
#include "recursos.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/shell/copiaseguridad.h"
#include "ui/shell/inicio.h"
#include "ui/shell/login.h"
#include "ui/shell/splash.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Expected text of the first message of every backup attempt; the cases compare it whole, so any
// change to the wording must be made here as well.
const QString kAviso = QStringLiteral(
    "El sistema generará a continuación una copia de respaldo de la base de datos, la misma "
    "será guardada en el disco rígido y en un disquete. En el caso de no tener un disquete solo "
    "se guardará la copia en el disco rígido de la computadora.");
// Text of the success message; the failure cases also check that no message contains it.
const QString kTerminada = QStringLiteral("Copia de respaldo terminada");

// One menu hot-spot: the objectName of the label on the menu and its rectangle in twips.
struct Zona {
    const char *nombre;
    QRect twips;
};

// The menu's hot-spots as the shop's form placed them (left, top, width, height in twips).
const Zona kZonas[] = {
    {"Image1", {840, 2520, 1815, 2535}},  {"Image3", {3480, 2520, 1815, 2535}},
    {"Image4", {6000, 2520, 1815, 2535}}, {"Image5", {8760, 2520, 1815, 2535}},
    {"Image6", {1920, 5400, 1815, 2055}}, {"Image7", {4680, 5520, 1935, 2175}},
    {"Image8", {7800, 5400, 1935, 2055}}, {"Image2", {10560, 8160, 1095, 495}},
};

// Converts twips to pixels at 15 twips per pixel, using integer division. For example Image1 {840,
// 2520, 1815, 2535} becomes {56, 168, 121, 169}, and Image2 {10560, 8160, 1095, 495} becomes {704,
// 544, 73, 33}.
QRect enPixeles(const QRect &twips)
{
    return {twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15};
}

// Renders an SVG resource onto a white image of the given size, as the reference the window grabs
// are compared with. The drawing is rendered at the SVG's own default size, not stretched to
// `tamano`, so the two sizes must agree for a full match.
QImage dibujoSvg(const QString &recurso, QSize tamano)
{
    // An unreadable resource gives an invalid renderer that draws nothing, which leaves a white
    // image that a grab will not match.
    QSvgRenderer dibujo(recurso);
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    dibujo.render(&pintor, QRectF(QPointF(0, 0), dibujo.defaultSize()));
    return imagen;
}

// Every row of every table of a database, as text, for comparing two databases.
QStringList contenido(const QString &base)
{
    QStringList filas;
    // One query object is reused for three statements per table; each exec replaces the previous
    // result set.
    QSqlQuery q(Module1::conexion().db());
    for (const QString &tabla : Esquema::kTablas) {
        // Column 1 of SHOW CREATE TABLE is the CREATE statement, which carries no database name,
        // so two databases with the same schema give the same text.
        if (!q.exec(QStringLiteral("SHOW CREATE TABLE `%1`.`%2`").arg(base, tabla)) || !q.next())
            return {QStringLiteral("<error: %1>").arg(q.lastError().text())};
        filas << q.value(1).toString();
        // Every table in Esquema::kTablas must have an `id` column; otherwise this query fails and
        // the error list is returned. Ordering by id makes the rows comparable between two
        // databases.
        if (!q.exec(QStringLiteral("SELECT * FROM `%1`.`%2` ORDER BY id").arg(base, tabla)))
            return {QStringLiteral("<error: %1>").arg(q.lastError().text())};
        while (q.next()) {
            QStringList valores{tabla};
            // Each row becomes "table|col1|col2|…", and SQL NULL is written as the word NULL. An
            // empty string therefore stays distinct from NULL.
            for (int i = 0; i < q.record().count(); ++i)
                valores << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            filas << valores.join(u'|');
        }
        // Column 1 of CHECKSUM TABLE is the checksum; column 0 holds the qualified table name,
        // which would differ between databases.
        if (!q.exec(QStringLiteral("CHECKSUM TABLE `%1`.`%2`").arg(base, tabla)) || !q.next())
            return {QStringLiteral("<error: %1>").arg(q.lastError().text())};
        filas << tabla + QStringLiteral(" checksum ") + q.value(1).toString();
    }
    return filas;
}

// A backup command that runs until it is let go: it starts a child (a long sleep), writes
// its own pid and the child's to `pids`, and once the file `suelta` exists ends with `codigo`
// (saying why on its error output when that is not 0).
struct CopiaLenta {
    QString pids;
    QString suelta;
    QString comando;
};

CopiaLenta copiaLenta(const QString &carpeta, int codigo)
{
    // Both control files live in the case's own temporary folder, so parallel or repeated cases
    // never see each other's files.
    CopiaLenta copia{carpeta + QStringLiteral("/pids"), carpeta + QStringLiteral("/suelta"), {}};
    const QString script = carpeta + QStringLiteral("/copia-lenta.sh");
    QFile archivo(script);
    if (archivo.open(QIODevice::WriteOnly)) {
        // $$ is the shell's pid and $! is the background sleep. The pids are written to a .tmp
        // file and then renamed, so a reader that sees `pids` always finds both numbers. The loop
        // polls for `suelta` every 50 ms, then kills the sleep and exits with the requested code.
        archivo.write("sleep 300 &\n"
                      "echo \"$$ $!\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n"
                      "while [ ! -e \"$2\" ]; do sleep 0.05; done\n"
                      "kill $!\n"
                      "[ \"$3\" = 0 ] || echo 'disco lleno' >&2\n"
                      "exit \"$3\"\n");
    }
    // Resulting command: sh "<dir>/copia-lenta.sh" "<dir>/pids" "<dir>/suelta" N. These fill $1,
    // $2 and $3 in the script.
    copia.comando = QStringLiteral("sh \"%1\" \"%2\" \"%3\" %4")
                        .arg(script, copia.pids, copia.suelta)
                        .arg(codigo);
    return copia;
}

// The pids the slow backup wrote, once it has written them.
QList<qint64> pidsDe(const CopiaLenta &copia)
{
    // Before the script has written its pids the file does not exist, and an empty list is
    // returned.
    QFile archivo(copia.pids);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    QList<qint64> pids;
    // simplified() removes the trailing newline from echo, so "4321 4322\n" splits into exactly
    // two numbers.
    for (const QByteArray &pid : archivo.readAll().simplified().split(' '))
        pids << pid.toLongLong();
    return pids;
}

// True while the process exists and is more than a zombie waiting to be reaped.
bool procesoVivo(qint64 pid)
{
    // Linux only: reads /proc/<pid>/stat. A missing entry means the process is gone, or was
    // reaped.
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linea = estado.readAll();
    // The command name in parentheses may itself contain ')'. The last one is therefore the real
    // end, and the state letter sits two characters after it: in "812 (sleep) S 1 …" it is 'S'. A
    // zombie ('Z') counts as dead.
    const qsizetype cierre = linea.lastIndexOf(')');
    return cierre > 0 && linea.mid(cierre + 2, 1) != "Z";
}

QStringList archivosEn(const QString &carpeta)
{
    // Hidden files are included, so dot-named partial files such as ".copia-en-curso-…" are
    // counted too.
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class tst_Shell : public PruebaConBase {
    Q_OBJECT

private slots:
    void splashPasaAlMenuUnaVez_data();
    void splashPasaAlMenuUnaVez();
    void splashMuestraSuDibujo();

    void zonasDelMenu_data();
    void zonasDelMenu();
    void menuMuestraSuDibujo();
    void cargarAbreConexionYReiniciaGrupo();
    void cargarSinServidorFalla();
    void nuevaOrdenVaciaIdactual();
    void comandosConLogin_data();
    void comandosConLogin();
    void salirTerminaElPrograma_data();
    void salirTerminaElPrograma();

    void copiaYRestauracion();
    void salirEsperaLaCopia_data();
    void salirEsperaLaCopia();
    void copiaCanceladaNoDejaProcesos_data();
    void copiaCanceladaNoDejaProcesos();
    void copiaCanceladaNoDejaArchivos();
    void copiaFallidaDiceElMotivo_data();
    void copiaFallidaDiceElMotivo();

private:
    void alEmpezar() override;
    void antesDelCaso() override;
    bool responder(const Mensajes::Mostrado &) override { return false; }
    void clicEnZona(Inicio &menu, const char *nombre);
    int ejecutarPrograma(const std::function<void()> &pasos, int plazoMs);
    void configurarCopia(const QString &comando, const QString &carpeta,
                         const QString &carpeta2 = {});
    int restaurar(const QString &archivo, const QString &base, const QStringList &opciones,
                  const QByteArray &respuesta, QString *salidaError);

    // Parent of every per-case temporary folder. Its template puts it under /tmp with a random
    // suffix, and it is removed with the test object.
    QTemporaryDir m_copias{QStringLiteral("/tmp/nodrel-copias-XXXXXX")};
};

void tst_Shell::alEmpezar()
{
    // An invalid folder would make every backup case write to an unusable path, so the whole run
    // stops here.
    QVERIFY(m_copias.isValid());
    inicializarRecursos();
}

void tst_Shell::antesDelCaso()
{
    // Each case starts with the group "venta". Cases that set "Admin" check that the menu resets
    // the group, or leaves it alone.
    Login::grupo = QStringLiteral("venta");
}

// Clicks the centre of a hot-spot's rectangle, on whatever control lies there.
void tst_Shell::clicEnZona(Inicio &menu, const char *nombre)
{
    // Looks the name up in kZonas; a name that is not listed fails the case instead of clicking at
    // the origin.
    const auto zona = std::find_if(std::begin(kZonas), std::end(kZonas),
                                   [&](const Zona &z) { return qstrcmp(z.nombre, nombre) == 0; });
    QVERIFY(zona != std::end(kZonas));
    // For Image1 the pixel rectangle {56, 168, 121, 169} has its centre at (116, 252).
    const QPoint centro = enPixeles(zona->twips).center();
    QWidget *debajo = menu.childAt(centro);
    QVERIFY2(debajo, nombre);
    // The widget found at the centre must be the named label itself; a control overlapping the
    // zone, or a shifted geometry, fails here.
    QCOMPARE(debajo->objectName(), QString::fromLatin1(nombre));
    // The menu coordinates are mapped into the child's own coordinates, because QTest posts the
    // click to `debajo`.
    QTest::mouseClick(debajo, Qt::LeftButton, {}, debajo->mapFrom(&menu, centro));
}

// Runs the event loop as the program does, with `pasos` run inside it, until the program
// ends through QCoreApplication::exit. Returns the exit code; -1 when the program did not end
// within plazoMs, -2 when a check inside `pasos` failed.
int tst_Shell::ejecutarPrograma(const std::function<void()> &pasos, int plazoMs)
{
    // The zero-delay timer fires only once exec() below is running, so `pasos` runs inside the
    // program's real event loop. A failed QVERIFY inside `pasos` only returns from the lambda; the
    // failure flag is checked to end the loop with -2.
    QTimer::singleShot(0, this, [&] {
        pasos();
        if (QTest::currentTestFailed())
            QCoreApplication::exit(-2);
    });
    // A safety timer, so that a program that never quits still returns (-1) instead of hanging the
    // test run.
    QTimer reserva;
    reserva.setSingleShot(true);
    connect(&reserva, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
    reserva.start(plazoMs);
    // Blocks until something calls QCoreApplication::exit; the returned value is that exit code.
    return QApplication::exec();
}

void tst_Shell::configurarCopia(const QString &comando, const QString &carpeta,
                                const QString &carpeta2)
{
    // The backup settings are written to the same INI file the program reads, under
    // backup/command, backup/folder and backup/second_folder. An empty command is used for the
    // program's own dump script.
    QSettings s(Ajustes::rutaArchivo(), QSettings::IniFormat);
    s.setValue(QStringLiteral("backup/command"), comando);
    s.setValue(QStringLiteral("backup/folder"), carpeta);
    s.setValue(QStringLiteral("backup/second_folder"), carpeta2);
    // sync() writes the file now, before the menu that reads it is created in the same case.
    s.sync();
}

int tst_Shell::restaurar(const QString &archivo, const QString &base, const QStringList &opciones,
                         const QByteArray &respuesta, QString *salidaError)
{
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The restore script gets the test server's socket, user and target database through the
    // environment, so it never touches the program's own settings.
    entorno.insert(QStringLiteral("NODREL_DB_SOCKET"), m_bd.servidor().socket());
    entorno.insert(QStringLiteral("NODREL_DB_USER"), m_bd.servidor().usuario());
    entorno.insert(QStringLiteral("NODREL_DB_NAME"), base);
    p.setProcessEnvironment(entorno);
    // Arguments are: the script, then the options such as --yes, then the backup file last.
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral(NODREL_SOURCE_DIR) + QStringLiteral("/scripts/restore.sh")} +
                opciones + QStringList{archivo});
    if (!p.waitForStarted())
        return -1;
    // `respuesta` is fed as the script's standard input, for example "n\n" to answer its question.
    // Closing the channel gives end of input, so a script waiting for more input does not block.
    p.write(respuesta);
    p.closeWriteChannel();
    // -1 means the script could not start, -2 that it ran past two minutes, and -3 that it
    // crashed. `salidaError` is filled only when the script finished.
    if (!p.waitForFinished(120000))
        return -2;
    *salidaError = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

// What the person does to the start-up picture: a key, or one of these.
enum Gesto { kNada = -2, kCerrar = -1, kClic = 0 };

void tst_Shell::splashPasaAlMenuUnaVez_data()
{
    // Each row gives two gestures in a row and the expected counts of Splash::continuar and
    // Splash::cancelado.
    QTest::addColumn<int>("primero");
    QTest::addColumn<int>("segundo");
    QTest::addColumn<int>("aperturas");
    QTest::addColumn<int>("cancelaciones");

    // Twice, or a key then a click: a repeated key or a second click must not open a second
    // menu.
    QTest::newRow("letra") << int(Qt::Key_A) << int(Qt::Key_A) << 1 << 0;
    QTest::newRow("espacio") << int(Qt::Key_Space) << int(Qt::Key_Space) << 1 << 0;
    QTest::newRow("numero") << int(Qt::Key_7) << int(Qt::Key_7) << 1 << 0;
    QTest::newRow("enter") << int(Qt::Key_Return) << int(Qt::Key_Return) << 1 << 0;
    QTest::newRow("clic") << int(kClic) << int(kClic) << 1 << 0;
    QTest::newRow("tecla y clic") << int(Qt::Key_X) << int(kClic) << 1 << 0;
    // Arrows, lone modifiers, F1 and Home must not leave the picture: no signal at all, and the
    // splash stays visible.
    QTest::newRow("flecha") << int(Qt::Key_Down) << int(Qt::Key_Down) << 0 << 0;
    QTest::newRow("shift solo") << int(Qt::Key_Shift) << int(Qt::Key_Shift) << 0 << 0;
    QTest::newRow("control solo") << int(Qt::Key_Control) << int(Qt::Key_Control) << 0 << 0;
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::Key_F1) << 0 << 0;
    QTest::newRow("inicio") << int(Qt::Key_Home) << int(Qt::Key_Home) << 0 << 0;
    // Closed from its frame: no menu, and the program is told.
    QTest::newRow("cerrar") << int(kCerrar) << int(kNada) << 0 << 1;
}

void tst_Shell::splashPasaAlMenuUnaVez()
{
    // Gesture values are Qt key codes when positive. The negative kNada and kCerrar and the zero
    // kClic never collide with a Qt::Key value.
    QFETCH(int, primero);
    QFETCH(int, segundo);
    QFETCH(int, aperturas);
    QFETCH(int, cancelaciones);

    Splash splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QSignalSpy continuar(&splash, &Splash::continuar);
    QSignalSpy cancelado(&splash, &Splash::cancelado);
    for (int gesto : {primero, segundo}) {
        // The click at (250, 150) lands inside the 501 × 301 splash.
        if (gesto == kClic)
            QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(250, 150));
        else if (gesto == kCerrar)
            splash.close();
        else if (gesto != kNada)
            QTest::keyClick(&splash, Qt::Key(gesto));
    }
    QCOMPARE(continuar.count(), aperturas);
    QCOMPARE(cancelado.count(), cancelaciones);
    // The splash must hide itself once it has emitted either signal, and stay shown otherwise.
    QCOMPARE(splash.isVisible(), aperturas == 0 && cancelaciones == 0);
}

void tst_Shell::splashMuestraSuDibujo()
{
    Splash splash;
    QCOMPARE(splash.objectName(), QStringLiteral("splash"));
    // The window is one pixel wider and taller than the 500 × 300 drawing. Only the drawing's area
    // is compared, so that extra column and row are never checked.
    QCOMPARE(splash.size(), QSize(501, 301));
    // Both images are converted to RGB32, so alpha differences between the grab and the render do
    // not count.
    const QImage pantalla = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage dibujo = dibujoSvg(QStringLiteral(":/img/splash.svg"), QSize(500, 300))
                              .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(pantalla.copy(0, 0, 500, 300), dibujo);
}

void tst_Shell::zonasDelMenu_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QRect>("twips");
    // One data row per entry of kZonas, named after the label, so a new zone only needs a line in
    // that table.
    for (const Zona &z : kZonas)
        QTest::newRow(z.nombre) << QString::fromLatin1(z.nombre) << z.twips;
}

void tst_Shell::zonasDelMenu()
{
    QFETCH(QString, nombre);
    QFETCH(QRect, twips);

    Inicio menu;
    QCOMPARE(menu.objectName(), QStringLiteral("inicio"));
    QCOMPARE(menu.size(), QSize(800, 600));
    auto *zona = menu.findChild<QLabel *>(nombre);
    QVERIFY(zona);
    // The label must sit exactly at the pixel rectangle derived from its twips, for example Image2
    // at {704, 544, 73, 33}.
    QCOMPARE(zona->geometry(), enPixeles(twips));
    const QCursor cursor = zona->cursor();
    // A custom bitmap cursor is required, 32 × 32 with its hot spot at (12, 1). The two pixel
    // probes tell a drawn hand from an empty or fully filled square.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(12, 1));
    QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
    // The hand is drawn, not an empty square: its fingertip column has opaque pixels.
    const QImage mano = cursor.pixmap().toImage();
    QVERIFY(mano.pixelColor(12, 8).alpha() == 255);
    QVERIFY(mano.pixelColor(1, 1).alpha() == 0);
    // Elsewhere on the menu the pointer is the normal arrow.
    QCOMPARE(menu.cursor().shape(), Qt::ArrowCursor);
}

void tst_Shell::menuMuestraSuDibujo()
{
    // The hot-spots are see-through: the window looks exactly like the menu picture.
    Inicio menu;
    // The whole 800 × 600 grab must equal the SVG pixel for pixel, so no hot-spot label may paint
    // anything of its own.
    const QImage pantalla = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage dibujo = dibujoSvg(QStringLiteral(":/img/menu.svg"), QSize(800, 600))
                              .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(pantalla, dibujo);
    QVERIFY(!menu.windowTitle().isEmpty());
}

void tst_Shell::cargarAbreConexionYReiniciaGrupo()
{
    // "Admin" is set and the connection is closed first, so only cargar() itself can reset the
    // group and reopen the connection.
    Login::grupo = QStringLiteral("Admin");
    Module1::conexion().Cerrar();
    Inicio menu;
    QVERIFY(menu.cargar());
    QCOMPARE(Login::grupo, QStringLiteral("venta"));
    // The `false` argument fetches the named connection without opening it, so isOpen() reports
    // what cargar() left.
    QVERIFY(QSqlDatabase::database(Class1::kNombreConexion, false).isOpen());
    QVERIFY(m_mensajes.isEmpty());
}

void tst_Shell::cargarSinServidorFalla()
{
    const AjustesBaseDatos buenos = Module1::parametros();
    // The guard restores the good settings and reconnects even when a QVERIFY below returns early,
    // so later cases still have a database.
    const auto devolver = qScopeGuard([&] {
        Module1::configurar(buenos);
        Module1::conexion().Conectar();
    });
    AjustesBaseDatos malos = buenos;
    // A socket path inside the case's own temporary folder, where no server listens.
    malos.socket = m_copias.path() + QStringLiteral("/nadie-escucha.sock");
    Module1::configurar(malos);
    Login::grupo = QStringLiteral("Admin");

    Inicio menu;
    QVERIFY(!menu.cargar());
    // Exactly one error message is expected for the failed connection; it is cleared at the end so
    // the case leaves no messages behind.
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes.first().tipo, Mensajes::Tipo::Error);
    // Nothing after the failed connection ran.
    QCOMPARE(Login::grupo, QStringLiteral("Admin"));
    m_mensajes.clear();
}

void tst_Shell::nuevaOrdenVaciaIdactual()
{
    // A leftover current id; clicking Image1 must clear it before the new-order editor opens.
    Module1::idactual = QStringLiteral("17");
    Inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    clicEnZona(menu, "Image1");
    QVERIFY(Module1::idactual.isEmpty());
    QVERIFY(m_mensajes.isEmpty());
    // The editor opens with the next order number proposed (none stored yet: 1).
    QWidget *editor = Pantallas::abierta(QStringLiteral("nuevaorden"));
    QVERIFY(editor && editor->isVisible());
    QCOMPARE(editor->findChild<QLabel *>(QStringLiteral("Label19"))->text(),
             QStringLiteral("N°: 1"));
    // The editor is closed so it does not stay registered for later cases.
    editor->close();

    // A press on the hot-spot released outside it is not a click.
    Module1::idactual = QStringLiteral("17");
    auto *zona = menu.findChild<QLabel *>(QStringLiteral("Image1"));
    // The release at (-20, -20) falls outside the label, so the id must stay "17".
    QTest::mousePress(zona, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(zona, Qt::LeftButton, {}, QPoint(-20, -20));
    QCOMPARE(Module1::idactual, QStringLiteral("17"));
}

void tst_Shell::comandosConLogin_data()
{
    QTest::addColumn<QString>("zona");
    QTest::addColumn<bool>("rechazado");
    // Each row gives a zone and whether the "not authorized" message must follow once the login is
    // cancelled.
    QTest::newRow("Buscar Orden de Trabajo") << QStringLiteral("Image3") << false;
    QTest::newRow("Stock de Repuestos") << QStringLiteral("Image4") << true;
    QTest::newRow("Administración de Usuarios") << QStringLiteral("Image7") << true;
}

void tst_Shell::comandosConLogin()
{
    QFETCH(QString, zona);
    QFETCH(bool, rechazado);

    Inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // The login is modal: whoever shows up is sent away, as a cancelled login.
    QStringList modales;
    // The login runs its own modal event loop inside the click, so a 20 ms timer, which keeps
    // firing inside that loop, is what finds and rejects the dialog.
    QTimer vigia;
    connect(&vigia, &QTimer::timeout, this, [&] {
        if (auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            modales << dlg->objectName();
            dlg->reject();
        }
    });
    vigia.start(20);
    clicEnZona(menu, qPrintable(zona));
    vigia.stop();

    // Exactly one modal dialog, named "login", must appear for each of these zones.
    QCOMPARE(modales, QStringList{QStringLiteral("login")});
    QStringList textos;
    for (const Mensajes::Mostrado &m : std::as_const(m_mensajes))
        textos << m.texto;
    // After the cancelled login, Image4 and Image7 must refuse entry with this text and Image3
    // must not.
    QCOMPARE(textos.contains(QStringLiteral("No esta autorizado para entrar a este sector")),
             rechazado);
    m_mensajes.clear();
}

void tst_Shell::salirTerminaElPrograma_data()
{
    QTest::addColumn<bool>("desdeElMarco");
    QTest::newRow("SALIR") << false;
    QTest::newRow("cerrar la ventana") << true;
}

void tst_Shell::salirTerminaElPrograma()
{
    QFETCH(bool, desdeElMarco);

    Inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Another open screen, which must be closed on the way out.
    auto *otra = new QWidget;
    otra->setObjectName(QStringLiteral("otra"));
    otra->setAttribute(Qt::WA_DeleteOnClose);
    Pantallas::registrar(otra);
    otra->show();
    QPointer<QWidget> vigilada(otra);

    QSignalSpy saliendo(&menu, &Inicio::saliendo);
    QSignalSpy fin(qApp, &QCoreApplication::aboutToQuit);
    // Both ways out run inside the real event loop and must end it with code 0 within 10 s.
    const int codigo = ejecutarPrograma(
        [&] {
            if (desdeElMarco)
                menu.close();
            else
                clicEnZona(menu, "Image2");
        },
        10000);

    QVERIFY2(codigo == 0, "the program did not end within 10 s");
    // aboutToQuit and Inicio::saliendo must each fire exactly once.
    QCOMPARE(fin.count(), 1);
    QCOMPARE(saliendo.count(), 1);
    QVERIFY(!menu.isVisible());
    QVERIFY(vigilada.isNull() || !vigilada->isVisible());
    QVERIFY(m_mensajes.isEmpty());
}

void tst_Shell::copiaYRestauracion()
{
    // Rows with quotes, backslashes, accents, a NULL and the zero date, in several tables.
    const QStringList inserciones = {
        "INSERT INTO ordenes (norden, apellido, domicilio, reparacion, observaciones, "
        "fecharecepcion, fechaentrega, fecharetiro, tapa, precio, estado, prioridad) "
        "VALUES (?, ?, ?, ?, ?, '2004-11-26', '2004-12-03', '0000-00-00', 1, 1234.5, "
        "'Pendiente', 'Alta')",
        "INSERT INTO articulos (codigo, nombre, preciocto, preciovta, stock, stockmin) "
        "VALUES (?, ?, 2.25, 4.5, 7, 3)",
        "INSERT INTO usuarios (nombre, pass, tipo) VALUES (?, ?, NULL)",
        "INSERT INTO ventas (fecha, importe) VALUES ('2024-02-29', ?)",
        "INSERT INTO reparaciones (norden, fecha, precio, mano_obra, estado) "
        "VALUES (?, '2004-12-01', 10, 25.75, 'Entregada')",
    };
    // Bound values carry quotes, backslashes, accents, a newline and a long dash; the dump and
    // restore must round-trip them byte for byte.
    const QList<QVariantList> valores = {
        {15, "O'Brien \"el Ñato\"", "Güemes 1\\2", "Cambiar lanzadera; 100% revisada",
         "Línea 1\nLínea 2 — ¿listo?"},
        {5550101, "Aguja 'Singer' ñandú \\ 90/14"},
        {"José", "$argon2id$v=19$x"},
        {99.99},
        {15},
    };
    QSqlQuery q(Module1::conexion().db());
    for (int i = 0; i < inserciones.size(); ++i) {
        QVERIFY2(q.prepare(inserciones[i]), qPrintable(q.lastError().text()));
        for (const QVariant &v : valores[i])
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    // Refers to id 1 in both ventas and articulos, which the rows inserted above are expected to
    // have.
    QVERIFY2(
        q.exec("INSERT INTO ventaxarticulo (id_venta, id_articulo, cantidad) VALUES (1, 1, 2)"),
        qPrintable(q.lastError().text()));
    // Snapshot of the database before the backup; both restores must reproduce it exactly.
    const QStringList antes = contenido(QStringLiteral("nodrex"));

    QTemporaryDir carpeta(m_copias.path() + QStringLiteral("/a-XXXXXX"));
    QTemporaryDir carpeta2(m_copias.path() + QStringLiteral("/b-XXXXXX"));
    // The second folder does not exist yet; the backup must still leave an identical copy there.
    const QString disco = carpeta2.path() + QStringLiteral("/pendrive");
    configurarCopia(QString(), carpeta.path(), disco);

    Inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    auto *copia = menu.findChild<CopiaSeguridad *>();
    QVERIFY(copia);
    QSignalSpy terminada(copia, &CopiaSeguridad::terminada);
    clicEnZona(menu, "Image5");
    // The menu is not held while the dump runs; a second click does not start another one.
    QVERIFY(copia->enCurso());
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes[0].texto, kAviso);
    QCOMPARE(m_mensajes[0].titulo, QStringLiteral("Ayuda Nodrel"));
    QCOMPARE(m_mensajes[0].icono, Mensajes::Icono::Pregunta);
    // A second click while the backup runs adds one message, "Ya se está haciendo…", instead of a
    // second backup.
    clicEnZona(menu, "Image5");
    QCOMPARE(m_mensajes.size(), 2);
    QVERIFY(m_mensajes[1].texto.contains(QStringLiteral("Ya se está haciendo")));

    // The first argument of CopiaSeguridad::terminada is true on success; a full dump is allowed
    // up to two minutes.
    QVERIFY(terminada.wait(120000));
    QCOMPARE(terminada.first().first().toBool(), true);
    QCOMPARE(m_mensajes.size(), 3);
    QCOMPARE(m_mensajes[2].tipo, Mensajes::Tipo::Informacion);
    QCOMPARE(m_mensajes[2].texto, kTerminada);
    QCOMPARE(m_mensajes[2].titulo, QStringLiteral("Ayuda Nodrel"));
    QCOMPARE(m_mensajes[2].icono, Mensajes::Icono::Pregunta);

    // One dated file, nothing half-written beside it, and the same bytes on the second disk.
    const QStringList archivos =
        QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(archivos.size(), 1);
    // The name is the database, the date and HHMMSS, then .sql.gz. For example
    // nodrex-2024-03-05-141502.sql.gz would match.
    QVERIFY2(QRegularExpression(QStringLiteral("^nodrex-\\d{4}-\\d{2}-\\d{2}-\\d{6}\\.sql\\.gz$"))
                 .match(archivos.first())
                 .hasMatch(),
             qPrintable(archivos.first()));
    const QString archivo = carpeta.filePath(archivos.first());
    QCOMPARE(QDir(disco).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), archivos);
    QFile original(archivo);
    QFile copiaDisco(disco + QLatin1Char('/') + archivos.first());
    QVERIFY(original.open(QIODevice::ReadOnly) && copiaDisco.open(QIODevice::ReadOnly));
    QCOMPARE(copiaDisco.readAll(), original.readAll());

    // Restoring asks first: anything but yes leaves the database alone.
    m_bd.vaciarTablas();
    const QStringList vacia = contenido(QStringLiteral("nodrex"));
    QString salidaError;
    // Answering "n" must make the script fail, say "cancelada" on its error output and leave the
    // emptied tables as they were.
    QVERIFY(restaurar(archivo, QStringLiteral("nodrex"), {}, "n\n", &salidaError) != 0);
    QVERIFY2(salidaError.contains(QStringLiteral("cancelada")), qPrintable(salidaError));
    QCOMPARE(contenido(QStringLiteral("nodrex")), vacia);

    // Into the emptied database, and into a database the server does not have yet.
    QCOMPARE(
        restaurar(archivo, QStringLiteral("nodrex"), {QStringLiteral("--yes")}, {}, &salidaError),
        0);
    QCOMPARE(contenido(QStringLiteral("nodrex")), antes);
    // "restaurada" does not exist on the server yet, so the script must create it. Since contenido
    // leaves out database names, it compares equal to the original.
    QCOMPARE(restaurar(archivo, QStringLiteral("restaurada"), {QStringLiteral("--yes")}, {},
                       &salidaError),
             0);
    QCOMPARE(contenido(QStringLiteral("restaurada")), antes);
    QVERIFY2(q.exec("DROP DATABASE restaurada"), qPrintable(q.lastError().text()));
    m_mensajes.clear();
}

void tst_Shell::salirEsperaLaCopia_data()
{
    QTest::addColumn<bool>("desdeElMarco");
    // The exit code of the slow backup; 3 makes the script print "disco lleno" on its error
    // output.
    QTest::addColumn<int>("codigo");
    QTest::newRow("SALIR, copia buena") << false << 0;
    QTest::newRow("cerrar la ventana, copia fallida") << true << 3;
}

// Leaving while a backup runs: the menu stays and says, as the seconds go by, that it waits;
// the program ends once the backup has, after saying why when it failed.
void tst_Shell::salirEsperaLaCopia()
{
    QFETCH(bool, desdeElMarco);
    QFETCH(int, codigo);

    QTemporaryDir carpeta(m_copias.path() + QStringLiteral("/s-XXXXXX"));
    const CopiaLenta copia = copiaLenta(carpeta.path(), codigo);
    configurarCopia(copia.comando, carpeta.path());
    Inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    clicEnZona(menu, "Image5");
    // QTRY polls while running events; the pids file appears only once the script is actually
    // running.
    QTRY_VERIFY2(QFileInfo::exists(copia.pids), "the slow backup to start");
    m_mensajes.clear();

    QSignalSpy saliendo(&menu, &Inicio::saliendo);
    qsizetype mensajesAlSalir = -1;
    // Records how many messages existed when saliendo fired, to prove that the failure message
    // came before the program left.
    connect(&menu, &Inicio::saliendo, this, [&] { mensajesAlSalir = m_mensajes.size(); });
    const int salida = ejecutarPrograma(
        [&] {
            if (desdeElMarco)
                menu.close();
            else
                clicEnZona(menu, "Image2");
            QVERIFY(menu.isVisible());
            auto *espera = menu.findChild<QProgressDialog *>(QStringLiteral("esperaCopia"));
            QVERIFY(espera);
            QVERIFY(espera->isVisible());
            QCOMPARE(espera->windowModality(), Qt::WindowModal);
            const QString antes = espera->labelText();
            QVERIFY2(antes.contains(QStringLiteral("copia de respaldo")), qPrintable(antes));
            // The waiting text must change within 5 s, showing that the elapsed time is being
            // updated.
            QTRY_VERIFY2_WITH_TIMEOUT(espera->labelText() != antes, "the waiting time to go on",
                                      5000);
            // Asking again while waiting changes nothing.
            clicEnZona(menu, "Image2");
            QVERIFY(menu.isVisible());
            QCOMPARE(saliendo.count(), 0);

            // Creating the `suelta` file releases the script, which then exits with `codigo`.
            QFile suelta(copia.suelta);
            QVERIFY(suelta.open(QIODevice::WriteOnly));
            QTRY_VERIFY2_WITH_TIMEOUT(saliendo.count() == 1, "the program to end", 10000);
        },
        30000);

    QVERIFY2(salida == 0, "the program did not end within 30 s");
    QVERIFY(!menu.isVisible());
    QVERIFY(!menu.findChild<QProgressDialog *>(QStringLiteral("esperaCopia")) ||
            !menu.findChild<QProgressDialog *>(QStringLiteral("esperaCopia"))->isVisible());
    if (codigo == 0) {
        QVERIFY(m_mensajes.isEmpty());
    } else {
        QCOMPARE(m_mensajes.size(), 1);
        QCOMPARE(m_mensajes.first().tipo, Mensajes::Tipo::Error);
        QVERIFY2(m_mensajes.first().texto.contains(QStringLiteral("disco lleno")),
                 qPrintable(m_mensajes.first().texto));
        // One message at the moment of leaving means the error was shown before saliendo was
        // emitted, not after.
        QCOMPARE(mensajesAlSalir, 1);
    }
    m_mensajes.clear();
    // Clears the backup settings so later cases start without the slow command.
    configurarCopia(QString(), QString());
}

// How a running backup is brought to an end.
enum class FinCopia { BotonCancelar, Escape, CerrarEspera, DestruirMenu, TerminarPrograma, Senal };

void tst_Shell::copiaCanceladaNoDejaProcesos_data()
{
    // Each row names one way a running backup is ended; the same process and message checks follow
    // for all of them.
    QTest::addColumn<FinCopia>("fin");
    // While "SALIR" waits for it.
    QTest::newRow("Cancelar la copia") << FinCopia::BotonCancelar;
    QTest::newRow("Escape") << FinCopia::Escape;
    QTest::newRow("cerrar la ventana de espera") << FinCopia::CerrarEspera;
    QTest::newRow("menú destruido") << FinCopia::DestruirMenu;
    // Ended without "SALIR" (as by a termination signal): the windows stay, the backup goes.
    QTest::newRow("programa terminado") << FinCopia::TerminarPrograma;
    // A termination signal (the session ends): nobody is there to wait, the backup is
    // cancelled and the program ends through the menu.
    QTest::newRow("señal de terminación") << FinCopia::Senal;
}

// Cancelling ends the command and what it started, not only the command itself.
void tst_Shell::copiaCanceladaNoDejaProcesos()
{
    QFETCH(FinCopia, fin);

    QTemporaryDir carpeta(m_copias.path() + QStringLiteral("/p-XXXXXX"));
    const CopiaLenta copia = copiaLenta(carpeta.path(), 0);
    configurarCopia(copia.comando, carpeta.path());
    auto menu = std::make_unique<Inicio>();
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    // The backup is started directly, without clicking, so the case does not depend on the
    // hot-spot geometry.
    menu->copiaSeguridad();
    QTRY_VERIFY2(QFileInfo::exists(copia.pids), "the slow backup to start");
    const QList<qint64> pids = pidsDe(copia);
    // Two pids: the script's shell and its background sleep. Checking the sleep as well shows that
    // the command's children are ended too.
    QCOMPARE(pids.size(), 2);
    for (qint64 pid : pids)
        QVERIFY(procesoVivo(pid));
    m_mensajes.clear();

    if (fin == FinCopia::DestruirMenu) {
        // Destroying the menu while the backup runs must end the backup's processes as well.
        menu.reset();
    } else if (fin == FinCopia::TerminarPrograma) {
        // The loop is ended from inside with code 0 without going through SALIR; the processes
        // must still be gone afterwards.
        const int salida = ejecutarPrograma([] { QCoreApplication::exit(0); }, 30000);
        QVERIFY2(salida == 0, "the program did not end within 30 s");
    } else if (fin == FinCopia::Senal) {
        QSignalSpy saliendo(menu.get(), &Inicio::saliendo);
        const int salida = ejecutarPrograma([&] { menu->terminarPorSenal(); }, 30000);
        QVERIFY2(salida == 0, "the program did not end within 30 s");
        QCOMPARE(saliendo.count(), 1);
        QVERIFY(m_mensajes.isEmpty());
    } else {
        QSignalSpy saliendo(menu.get(), &Inicio::saliendo);
        const int salida = ejecutarPrograma(
            [&] {
                clicEnZona(*menu, "Image2");
                auto *espera = menu->findChild<QProgressDialog *>(QStringLiteral("esperaCopia"));
                QVERIFY(espera && espera->isVisible());
                auto *cancelar = espera->findChild<QPushButton *>(QStringLiteral("cancelarCopia"));
                QVERIFY(cancelar);
                QCOMPARE(cancelar->text(), QStringLiteral("Cancelar la copia"));
                // Three ways out of the waiting window: its cancel button, Escape, or closing the
                // window. All of them must cancel the backup, not merely hide the window.
                if (fin == FinCopia::BotonCancelar)
                    QTest::mouseClick(cancelar, Qt::LeftButton);
                else if (fin == FinCopia::Escape)
                    QTest::keyClick(espera, Qt::Key_Escape);
                else
                    espera->close();
                // Until the command has ended the window stays and says what goes on.
                QVERIFY(espera->isVisible());
                QVERIFY2(espera->labelText().startsWith(QStringLiteral("Cancelando")),
                         qPrintable(espera->labelText()));
                // The cancel button is disabled while cancelling, so a second press cannot repeat
                // the cancel.
                QVERIFY(!cancelar->isEnabled());
                QTRY_VERIFY2_WITH_TIMEOUT(saliendo.count() == 1, "the program to end", 10000);
            },
            30000);
        QVERIFY2(salida == 0, "the program did not end within 30 s");
        QVERIFY(!menu->isVisible());
    }

    // Each process gets 5 s to disappear; a zombie counts as gone.
    for (qint64 pid : pids)
        QTRY_VERIFY2_WITH_TIMEOUT(!procesoVivo(pid), "the backup's processes to be gone", 5000);
    // The person asked for it: no message, and the backup was never let go.
    QVERIFY(m_mensajes.isEmpty());
    // `suelta` was never written, so the script could only have ended by being killed.
    QVERIFY(!QFileInfo::exists(copia.suelta));
    configurarCopia(QString(), QString());
}

// The program's own script, cancelled in the middle of its dump, leaves nothing behind: no
// backup and no half-written file, and no dump still running on the server.
void tst_Shell::copiaCanceladaNoDejaArchivos()
{
    QTemporaryDir carpeta(m_copias.path() + QStringLiteral("/c-XXXXXX"));
    configurarCopia(QString(), carpeta.path());

    // Another connection holds a table, so that the dump stops there, its file begun.
    const QString kBloqueo = QStringLiteral("bloqueo");
    {
        // A second connection with the same parameters holds the write lock, so the dump's own
        // connection must wait.
        QSqlDatabase bloqueo = QSqlDatabase::cloneDatabase(Module1::conexion().db(), kBloqueo);
        QVERIFY2(bloqueo.open(), qPrintable(bloqueo.lastError().text()));
        QSqlQuery q(bloqueo);
        QVERIFY2(q.exec(QStringLiteral("LOCK TABLES articulos WRITE")),
                 qPrintable(q.lastError().text()));
    }
    // The guard unlocks and removes the extra connection even when a check fails. Its handle is
    // scoped to a block so that none is left alive when removeDatabase runs.
    const auto soltar = qScopeGuard([&] {
        {
            QSqlDatabase bloqueo = QSqlDatabase::database(kBloqueo);
            QSqlQuery(bloqueo).exec(QStringLiteral("UNLOCK TABLES"));
            bloqueo.close();
        }
        QSqlDatabase::removeDatabase(kBloqueo);
    });
    // Counts server threads that wait on a metadata lock: 1 means the dump is stuck on the locked
    // table. -1 means the query failed, which never equals an expected count.
    const auto volcadosEsperando = [] {
        QSqlQuery q(Module1::conexion().db());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                   "WHERE STATE LIKE '%metadata lock%'")) ||
            !q.next())
            return -1;
        return q.value(0).toInt();
    };

    Inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    clicEnZona(menu, "Image5");
    QTRY_VERIFY2_WITH_TIMEOUT(volcadosEsperando() == 1, "the dump to wait on the locked table",
                              20000);
    // While the dump waits, exactly one partial file named with ".copia-en-curso-" exists in the
    // folder.
    QCOMPARE(archivosEn(carpeta.path()).filter(QStringLiteral(".copia-en-curso-")).size(), 1);
    m_mensajes.clear();

    QSignalSpy saliendo(&menu, &Inicio::saliendo);
    const int salida = ejecutarPrograma(
        [&] {
            clicEnZona(menu, "Image2");
            auto *espera = menu.findChild<QProgressDialog *>(QStringLiteral("esperaCopia"));
            QVERIFY(espera && espera->isVisible());
            QTest::mouseClick(espera->findChild<QPushButton *>(QStringLiteral("cancelarCopia")),
                              Qt::LeftButton);
            QTRY_VERIFY2_WITH_TIMEOUT(saliendo.count() == 1, "the program to end", 10000);
        },
        30000);

    QVERIFY2(salida == 0, "the program did not end within 30 s");
    // After the cancel the folder must be empty: neither the partial file nor a finished backup is
    // left.
    QCOMPARE(archivosEn(carpeta.path()), QStringList());
    // The dump must also leave the server, not only its local process; the count of waiting
    // threads drops to 0.
    QTRY_VERIFY2_WITH_TIMEOUT(volcadosEsperando() == 0, "the dump to leave the server", 5000);
    QVERIFY(m_mensajes.isEmpty());
    configurarCopia(QString(), QString());
}

void tst_Shell::copiaFallidaDiceElMotivo_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<bool>("carpetaImposible");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("motivo");

    // Each row gives a command (empty for the program's own script), whether the folder cannot be
    // created, a database name to use instead of the configured one, and a text the error message
    // must contain.
    QTest::newRow("comando que no existe")
        << QStringLiteral("/no/existe/guarda.sh") << false << QString()
        << QStringLiteral("No se encontró el comando de copia de respaldo «/no/existe/guarda.sh»");
    QTest::newRow("comando que falla") << QStringLiteral("false") << false << QString()
                                       << QStringLiteral("terminó con el código 1");
    // The command's own error output must appear in the message after the exit code and a blank
    // line.
    QTest::newRow("comando con su propio mensaje")
        << QStringLiteral("sh -c \"echo 'disco lleno' >&2; exit 4\"") << false << QString()
        << QStringLiteral("código 4.\n\ndisco lleno");
    QTest::newRow("carpeta imposible") << QString() << true << QString()
                                       << QStringLiteral("no se pudo crear la carpeta de copias");
    QTest::newRow("base que no existe")
        << QString() << false << QStringLiteral("noexiste")
        << QStringLiteral("no se pudo volcar la base de datos «noexiste»");
}

void tst_Shell::copiaFallidaDiceElMotivo()
{
    QFETCH(QString, comando);
    QFETCH(bool, carpetaImposible);
    QFETCH(QString, base);
    QFETCH(QString, motivo);

    QTemporaryDir carpeta(m_copias.path() + QStringLiteral("/f-XXXXXX"));
    // The destination defaults to the case's folder; a row with an impossible folder replaces it.
    QString destino = carpeta.path();
    if (carpetaImposible) {
        // A folder inside a plain file cannot be made.
        QFile archivo(carpeta.filePath(QStringLiteral("archivo")));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        // Its parent path is a plain file, so creating "…/archivo/copias" must fail.
        destino = archivo.fileName() + QStringLiteral("/copias");
    }
    configurarCopia(comando, destino);
    const AjustesBaseDatos buenos = Module1::parametros();
    // Restores the configured database even when a check fails, since the "noexiste" row changes
    // it.
    const auto devolver = qScopeGuard([&] { Module1::configurar(buenos); });
    if (!base.isEmpty()) {
        AjustesBaseDatos otros = buenos;
        otros.base = base;
        Module1::configurar(otros);
    }

    Inicio menu;
    auto *copia = menu.findChild<CopiaSeguridad *>();
    QVERIFY(copia);
    QSignalSpy terminada(copia, &CopiaSeguridad::terminada);
    menu.copiaSeguridad();
    // The failure may already be signalled inside copiaSeguridad(), before any process starts. A
    // count of 1 is then accepted instead of waiting for a second signal.
    QVERIFY(terminada.count() == 1 || terminada.wait(60000));
    QCOMPARE(terminada.first().first().toBool(), false);

    // Exactly two messages: the notice, then one error that contains the reason.
    QCOMPARE(m_mensajes.size(), 2);
    QCOMPARE(m_mensajes[0].texto, kAviso);
    QCOMPARE(m_mensajes[1].tipo, Mensajes::Tipo::Error);
    QVERIFY2(m_mensajes[1].texto.contains(motivo), qPrintable(m_mensajes[1].texto));
    for (const Mensajes::Mostrado &m : std::as_const(m_mensajes))
        QVERIFY(!m.texto.contains(kTerminada));
    // Nothing is left that could pass for a backup.
    QCOMPARE(QDir(carpeta.path())
                 .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                 .filter(QStringLiteral(".sql")),
             QStringList());
    QCOMPARE(QDir(carpeta.path())
                 .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                 .filter(QStringLiteral("copia-en-curso")),
             QStringList());
    m_mensajes.clear();
}

// Creates the QApplication the window cases need and runs every private slot of tst_Shell.
QTEST_MAIN(tst_Shell)
#include "tst_shell.moc"

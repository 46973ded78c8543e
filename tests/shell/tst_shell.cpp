#include "basedatosprueba.h"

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

namespace {

const QString kAviso = QStringLiteral(
    "El sistema generará a continuación una copia de respaldo de la base de datos, la misma "
    "será guardada en el disco rígido y en un disquete. En el caso de no tener un disquete solo "
    "se guardará la copia en el disco rígido de la computadora.");
const QString kTerminada = QStringLiteral("Copia de respaldo terminada");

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

QRect enPixeles(const QRect &twips)
{
    return {twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15};
}

QImage dibujoSvg(const QString &recurso, QSize tamano)
{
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
    QSqlQuery q(Module1::conexion().db());
    for (const QString &tabla : Esquema::kTablas) {
        if (!q.exec(QStringLiteral("SHOW CREATE TABLE `%1`.`%2`").arg(base, tabla)) || !q.next())
            return {QStringLiteral("<error: %1>").arg(q.lastError().text())};
        filas << q.value(1).toString();
        if (!q.exec(QStringLiteral("SELECT * FROM `%1`.`%2` ORDER BY id").arg(base, tabla)))
            return {QStringLiteral("<error: %1>").arg(q.lastError().text())};
        while (q.next()) {
            QStringList valores{tabla};
            for (int i = 0; i < q.record().count(); ++i)
                valores << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
            filas << valores.join(u'|');
        }
        if (!q.exec(QStringLiteral("CHECKSUM TABLE `%1`.`%2`").arg(base, tabla)) || !q.next())
            return {QStringLiteral("<error: %1>").arg(q.lastError().text())};
        filas << tabla + QStringLiteral(" checksum ") + q.value(1).toString();
    }
    return filas;
}

} // namespace

class tst_Shell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void splashPasaAlMenuUnaVez_data();
    void splashPasaAlMenuUnaVez();
    void splashTeclaYClicAbrenUnaSolaVez();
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
    void salirEsperaLaCopiaEnCurso();
    void copiaFallidaDiceElMotivo_data();
    void copiaFallidaDiceElMotivo();

private:
    void clicEnZona(Inicio &menu, const char *nombre);
    void configurarCopia(const QString &comando, const QString &carpeta,
                         const QString &carpeta2 = {});
    int restaurar(const QString &archivo, const QString &base, const QStringList &opciones,
                  const QByteArray &respuesta, QString *salidaError);

    BaseDatosPrueba m_bd;
    QList<Mensajes::Mostrado> m_mensajes;
    QTemporaryDir m_copias{QStringLiteral("/tmp/nodrel-copias-XXXXXX")};
};

void tst_Shell::initTestCase()
{
    QVERIFY2(m_bd.iniciar(), qPrintable(m_bd.error()));
    QVERIFY(m_copias.isValid());
    inicializarRecursos();
    Mensajes::instalarRespondedor([this](const Mensajes::Mostrado &m) {
        m_mensajes << m;
        return false;
    });
}

void tst_Shell::init()
{
    m_bd.vaciarTablas();
    m_mensajes.clear();
    Login::grupo = QStringLiteral("venta");
}

void tst_Shell::cleanup()
{
    Pantallas::cerrarTodas();
}

// Clicks the centre of a hot-spot's rectangle, on whatever control lies there.
void tst_Shell::clicEnZona(Inicio &menu, const char *nombre)
{
    const auto zona = std::find_if(std::begin(kZonas), std::end(kZonas),
                                   [&](const Zona &z) { return qstrcmp(z.nombre, nombre) == 0; });
    QVERIFY(zona != std::end(kZonas));
    const QPoint centro = enPixeles(zona->twips).center();
    QWidget *debajo = menu.childAt(centro);
    QVERIFY2(debajo, nombre);
    QCOMPARE(debajo->objectName(), QString::fromLatin1(nombre));
    QTest::mouseClick(debajo, Qt::LeftButton, {}, debajo->mapFrom(&menu, centro));
}

void tst_Shell::configurarCopia(const QString &comando, const QString &carpeta,
                                const QString &carpeta2)
{
    QSettings s(Ajustes::rutaArchivo(), QSettings::IniFormat);
    s.setValue(QStringLiteral("backup/command"), comando);
    s.setValue(QStringLiteral("backup/folder"), carpeta);
    s.setValue(QStringLiteral("backup/second_folder"), carpeta2);
    s.sync();
}

int tst_Shell::restaurar(const QString &archivo, const QString &base, const QStringList &opciones,
                         const QByteArray &respuesta, QString *salidaError)
{
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("NODREL_DB_SOCKET"), m_bd.servidor().socket());
    entorno.insert(QStringLiteral("NODREL_DB_USER"), QStringLiteral("root"));
    entorno.insert(QStringLiteral("NODREL_DB_NAME"), base);
    p.setProcessEnvironment(entorno);
    p.start(QStringLiteral("bash"),
            QStringList{QStringLiteral(NODREL_SOURCE_DIR) + QStringLiteral("/scripts/restore.sh")} +
                opciones + QStringList{archivo});
    if (!p.waitForStarted())
        return -1;
    p.write(respuesta);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return -2;
    *salidaError = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

void tst_Shell::splashPasaAlMenuUnaVez_data()
{
    QTest::addColumn<int>("tecla"); // 0: a mouse click instead of a key
    QTest::addColumn<Qt::MouseButton>("boton");
    QTest::addColumn<int>("aperturas");

    QTest::newRow("letra") << int(Qt::Key_A) << Qt::NoButton << 1;
    QTest::newRow("espacio") << int(Qt::Key_Space) << Qt::NoButton << 1;
    QTest::newRow("numero") << int(Qt::Key_7) << Qt::NoButton << 1;
    QTest::newRow("enter") << int(Qt::Key_Return) << Qt::NoButton << 1;
    QTest::newRow("clic") << 0 << Qt::LeftButton << 1;
    QTest::newRow("flecha") << int(Qt::Key_Down) << Qt::NoButton << 0;
    QTest::newRow("shift solo") << int(Qt::Key_Shift) << Qt::NoButton << 0;
    QTest::newRow("control solo") << int(Qt::Key_Control) << Qt::NoButton << 0;
    QTest::newRow("F1") << int(Qt::Key_F1) << Qt::NoButton << 0;
    QTest::newRow("inicio") << int(Qt::Key_Home) << Qt::NoButton << 0;
}

void tst_Shell::splashPasaAlMenuUnaVez()
{
    QFETCH(int, tecla);
    QFETCH(Qt::MouseButton, boton);
    QFETCH(int, aperturas);

    Splash splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QSignalSpy continuar(&splash, &Splash::continuar);
    QSignalSpy cancelado(&splash, &Splash::cancelado);
    // Twice: a repeated key or a second click must not open a second menu.
    for (int vez = 0; vez < 2; ++vez) {
        if (tecla)
            QTest::keyClick(&splash, Qt::Key(tecla));
        else
            QTest::mouseClick(&splash, boton, {}, QPoint(250, 150));
    }
    QCOMPARE(continuar.count(), aperturas);
    QCOMPARE(splash.isVisible(), aperturas == 0);
    QCOMPARE(cancelado.count(), 0);
}

void tst_Shell::splashTeclaYClicAbrenUnaSolaVez()
{
    Splash splash;
    splash.show();
    QSignalSpy continuar(&splash, &Splash::continuar);
    QTest::keyClicks(&splash, QStringLiteral("x"));
    QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(continuar.count(), 1);

    // Closed from its frame instead: no menu, and the program is told.
    Splash otro;
    otro.show();
    QSignalSpy continuarOtro(&otro, &Splash::continuar);
    QSignalSpy canceladoOtro(&otro, &Splash::cancelado);
    otro.close();
    QCOMPARE(continuarOtro.count(), 0);
    QCOMPARE(canceladoOtro.count(), 1);
}

void tst_Shell::splashMuestraSuDibujo()
{
    Splash splash;
    QCOMPARE(splash.objectName(), QStringLiteral("splash"));
    QCOMPARE(splash.size(), QSize(501, 301));
    const QImage pantalla = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage dibujo = dibujoSvg(QStringLiteral(":/img/splash.svg"), QSize(500, 300))
                              .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(pantalla.copy(0, 0, 500, 300), dibujo);
}

void tst_Shell::zonasDelMenu_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QRect>("twips");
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
    QCOMPARE(zona->geometry(), enPixeles(twips));
    const QCursor cursor = zona->cursor();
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
    const QImage pantalla = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage dibujo = dibujoSvg(QStringLiteral(":/img/menu.svg"), QSize(800, 600))
                              .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(pantalla, dibujo);
    QVERIFY(!menu.windowTitle().isEmpty());
}

void tst_Shell::cargarAbreConexionYReiniciaGrupo()
{
    Login::grupo = QStringLiteral("Admin");
    Module1::conexion().Cerrar();
    Inicio menu;
    QVERIFY(menu.cargar());
    QCOMPARE(Login::grupo, QStringLiteral("venta"));
    QVERIFY(QSqlDatabase::database(Class1::kNombreConexion, false).isOpen());
    QVERIFY(m_mensajes.isEmpty());
}

void tst_Shell::cargarSinServidorFalla()
{
    const AjustesBaseDatos buenos = Module1::parametros();
    const auto devolver = qScopeGuard([&] {
        Module1::configurar(buenos);
        Module1::conexion().Conectar();
    });
    AjustesBaseDatos malos = buenos;
    malos.socket = m_copias.path() + QStringLiteral("/nadie-escucha.sock");
    Module1::configurar(malos);
    Login::grupo = QStringLiteral("Admin");

    Inicio menu;
    QVERIFY(!menu.cargar());
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes.first().tipo, Mensajes::Tipo::Error);
    // Nothing after the failed connection ran.
    QCOMPARE(Login::grupo, QStringLiteral("Admin"));
    m_mensajes.clear();
}

void tst_Shell::nuevaOrdenVaciaIdactual()
{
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
    editor->close();

    // A press on the hot-spot released outside it is not a click.
    Module1::idactual = QStringLiteral("17");
    auto *zona = menu.findChild<QLabel *>(QStringLiteral("Image1"));
    QTest::mousePress(zona, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(zona, Qt::LeftButton, {}, QPoint(-20, -20));
    QCOMPARE(Module1::idactual, QStringLiteral("17"));
}

void tst_Shell::comandosConLogin_data()
{
    QTest::addColumn<QString>("zona");
    QTest::addColumn<bool>("rechazado");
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

    QCOMPARE(modales, QStringList{QStringLiteral("login")});
    QStringList textos;
    for (const Mensajes::Mostrado &m : std::as_const(m_mensajes))
        textos << m.texto;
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
    QTimer::singleShot(0, &menu, [&] {
        if (desdeElMarco)
            menu.close();
        else
            clicEnZona(menu, "Image2");
    });
    // Should the program not end, this ends the event loop with another code.
    QTimer reserva;
    reserva.setSingleShot(true);
    connect(&reserva, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    reserva.start(10000);
    const int codigo = QApplication::exec();
    reserva.stop();

    QCOMPARE(codigo, 0);
    QCOMPARE(fin.count(), 1);
    QCOMPARE(saliendo.count(), 1);
    QVERIFY(!menu.isVisible());
    QVERIFY(vigilada.isNull() || !vigilada->isVisible());
    QVERIFY(m_mensajes.isEmpty());
}

// "SALIR" while a backup runs: the backup still ends well before the program (and with it the
// private server) goes.
void tst_Shell::salirEsperaLaCopiaEnCurso()
{
    const QString marca = m_bd.carpeta() + QStringLiteral("/copia-terminada");
    configurarCopia(QStringLiteral("sh -c \"sleep 1; touch '%1'\"").arg(marca),
                    m_bd.carpeta() + QStringLiteral("/copias"), QString());
    Inicio menu;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    clicEnZona(menu, "Image5");
    m_mensajes.clear();

    QTimer::singleShot(0, &menu, [&] { clicEnZona(menu, "Image2"); });
    QTimer reserva;
    reserva.setSingleShot(true);
    connect(&reserva, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    reserva.start(20000);
    const int codigo = QApplication::exec();
    reserva.stop();

    QCOMPARE(codigo, 0);
    QVERIFY(QFileInfo::exists(marca));
    QVERIFY(m_mensajes.isEmpty());
    configurarCopia(QString(), QString(), QString());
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
    QVERIFY2(
        q.exec("INSERT INTO ventaxarticulo (id_venta, id_articulo, cantidad) VALUES (1, 1, 2)"),
        qPrintable(q.lastError().text()));
    const QStringList antes = contenido(QStringLiteral("nodrex"));

    QTemporaryDir carpeta(m_copias.path() + QStringLiteral("/a-XXXXXX"));
    QTemporaryDir carpeta2(m_copias.path() + QStringLiteral("/b-XXXXXX"));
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
    clicEnZona(menu, "Image5");
    QCOMPARE(m_mensajes.size(), 2);
    QVERIFY(m_mensajes[1].texto.contains(QStringLiteral("Ya se está haciendo")));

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
    QVERIFY(restaurar(archivo, QStringLiteral("nodrex"), {}, "n\n", &salidaError) != 0);
    QVERIFY2(salidaError.contains(QStringLiteral("cancelada")), qPrintable(salidaError));
    QCOMPARE(contenido(QStringLiteral("nodrex")), vacia);

    // Into the emptied database, and into a database the server does not have yet.
    QCOMPARE(
        restaurar(archivo, QStringLiteral("nodrex"), {QStringLiteral("--yes")}, {}, &salidaError),
        0);
    QCOMPARE(contenido(QStringLiteral("nodrex")), antes);
    QCOMPARE(restaurar(archivo, QStringLiteral("restaurada"), {QStringLiteral("--yes")}, {},
                       &salidaError),
             0);
    QCOMPARE(contenido(QStringLiteral("restaurada")), antes);
    QVERIFY2(q.exec("DROP DATABASE restaurada"), qPrintable(q.lastError().text()));
    m_mensajes.clear();
}

void tst_Shell::copiaFallidaDiceElMotivo_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<bool>("carpetaImposible");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("motivo");

    QTest::newRow("comando que no existe")
        << QStringLiteral("/no/existe/guarda.sh") << false << QString()
        << QStringLiteral("No se encontró el comando de copia de respaldo «/no/existe/guarda.sh»");
    QTest::newRow("comando que falla") << QStringLiteral("false") << false << QString()
                                       << QStringLiteral("terminó con el código 1");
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
    QString destino = carpeta.path();
    if (carpetaImposible) {
        // A folder inside a plain file cannot be made.
        QFile archivo(carpeta.filePath(QStringLiteral("archivo")));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        destino = archivo.fileName() + QStringLiteral("/copias");
    }
    configurarCopia(comando, destino);
    const AjustesBaseDatos buenos = Module1::parametros();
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
    QVERIFY(terminada.count() == 1 || terminada.wait(60000));
    QCOMPARE(terminada.first().first().toBool(), false);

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

QTEST_MAIN(tst_Shell)
#include "tst_shell.moc"

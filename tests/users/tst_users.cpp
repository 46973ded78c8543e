/*
 * Exercises the login window, the commands guarded by it and the user screen, against rows each
 * case inserts into usuarios. Windows are driven with simulated keys and clicks. The checks cover
 * Login::grupo, the messages recorded in m_mensajes, the stored rows and the widgets' state. A
 * modal login is driven through conLogin, which queues the person's steps on a zero-delay timer,
 * so they run inside the dialog's own exec() loop. antesDelCaso resets the static group before
 * every case, and hashDe reuses one hash per password text.
 */
#include "pruebaconbase.h"
#include "teclado.h"

#include "data/claves.h"
#include "data/module1.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/common/pantallas.h"
#include "ui/shell/comandosprotegidos.h"
#include "ui/shell/login.h"
#include "ui/users/usuarios.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <functional>

// What the person does in a login window; the test's own checks run in it too, while the
// window is still open.
using EnLogin = std::function<void(Login *)>;

// m_mensajes and m_respuesta, used throughout, come from PruebaConBase; each slot is one case and
// starts from the state antesDelCaso sets.
class tst_Users : public PruebaConBase {
    Q_OBJECT

private slots:
    void claves();
    void accesos_data();
    void accesos();
    void loginCanceladoOcultaBorrarEnLaListaAbierta();
    void ventanaDeLogin();
    void claveIncorrectaConservaLaVentana();
    void variasFilasConElMismoNombre();
    void claveAntiguaSeReemplazaPorHash();
    void primerUsuarioEsAdmin();
    void primerUsuarioSiOtroPuestoSeAdelanto();
    void pantallaDeUsuarios();
    void agregarYEntrar_data();
    void agregarYEntrar();
    void agregarRechazadoConservaLosDatos();
    void eliminar_data();
    void eliminar();
    void eliminarConListaVacia();

private:
    void antesDelCaso() override;
    // Runs the action (which opens a login window) with the person's steps scheduled for
    // that window. False when no login window showed up.
    bool conLogin(const std::function<void()> &accion, const EnLogin &pasos);
    // Types the name into the editable combo and the password into the box named buscar1,
    // character by character, so accents and ñ arrive as key presses.
    static void escribir(Login *dlg, const QString &nombre, const QString &clave);
    // QVERIFY here returns only from clic, so a missing button fails the test but the caller's
    // lambda goes on running.
    static void clic(QWidget *ventana, const char *boton);

    // Hashing costs tens of milliseconds; the fixtures reuse one hash per password.
    QString hashDe(const QString &clave);
    // tipo is a QVariant so a case can store SQL NULL, with a null QString variant, as well as a
    // group name.
    void agregarFila(const QString &nombre, const QString &pass, const QVariant &tipo);
    // Answers the first row by id for that name, or an invalid QVariant when there is none, which
    // reads as an empty string.
    QVariant columna(const QString &columna, const QString &nombre);
    // -1 on a failed query, so it is never mistaken for an empty table.
    int cantidadUsuarios();
    QStringList textosMostrados() const;

    static Usuarios *abrirUsuarios();

    QHash<QString, QString> m_hashes;
};

// Login::grupo is static and outlives a case; starting every case at "venta" lets refused and
// cancelled logins be checked against that value.
void tst_Users::antesDelCaso()
{
    Login::grupo = QStringLiteral("venta");
}

// The steps run while accion is still blocked in the dialog's exec(); the returned flag is true
// only if they actually ran on a Login.
bool tst_Users::conLogin(const std::function<void()> &accion, const EnLogin &pasos)
{
    // Captured by reference in the lambda; the lambda cannot outlive this call because the timer
    // is a local.
    bool visto = false;
    // A timer of this call only: if no login shows up it dies here instead of firing later.
    QTimer temporizador;
    temporizador.setSingleShot(true);
    // Fires on the first event loop pass after start, which is the nested loop of the modal login
    // that accion opened.
    connect(&temporizador, &QTimer::timeout, this, [&] {
        auto *dlg = qobject_cast<Login *>(QApplication::activeModalWidget());
        // No login is modal when the timer fires: any visible login is closed, so the test does
        // not hang waiting for input.
        if (!dlg) {
            // Never leave a window waiting for a person who is not there.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (qobject_cast<Login *>(w) && w->isVisible())
                    w->close();
            }
            return;
        }
        visto = true;
        pasos(dlg);
    });
    // Started before accion, since accion blocks until the login closes and the timeout must
    // already be queued by then.
    temporizador.start(0);
    accion();
    return visto;
}

void tst_Users::escribir(Login *dlg, const QString &nombre, const QString &clave)
{
    teclear(dlg->findChild<QComboBox *>(QStringLiteral("Combo1")), nombre);
    teclear(dlg->findChild<QLineEdit *>(QStringLiteral("buscar1")), clave);
}

void tst_Users::clic(QWidget *ventana, const char *boton)
{
    // Buttons are looked up by object name, such as Command1 for cancel and Command3 for accept.
    auto *b = ventana->findChild<QPushButton *>(QString::fromLatin1(boton));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

QString tst_Users::hashDe(const QString &clave)
{
    // Claves::hash salts every call, so without this cache each fixture row would cost a fresh
    // hash and get a different value.
    if (!m_hashes.contains(clave))
        m_hashes.insert(clave, Claves::hash(clave));
    return m_hashes.value(clave);
}

void tst_Users::agregarFila(const QString &nombre, const QString &pass, const QVariant &tipo)
{
    QSqlQuery q(Module1::conexion().db());
    // Bound parameters carry quotes, accents and backslashes into the table exactly as given.
    q.prepare(QStringLiteral("INSERT INTO usuarios (nombre, pass, tipo) VALUES (?, ?, ?)"));
    q.addBindValue(nombre);
    q.addBindValue(pass);
    q.addBindValue(tipo);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

QVariant tst_Users::columna(const QString &columna, const QString &nombre)
{
    QSqlQuery q(Module1::conexion().db());
    // The column name is formatted in, not bound, so only fixed column names are passed; ORDER BY
    // id makes the earliest of duplicate names answer.
    q.prepare(QStringLiteral("SELECT %1 FROM usuarios WHERE nombre=? ORDER BY id").arg(columna));
    q.addBindValue(nombre);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

int tst_Users::cantidadUsuarios()
{
    QSqlQuery q(Module1::conexion().db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM usuarios")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

QStringList tst_Users::textosMostrados() const
{
    QStringList textos;
    // Only the texts, in the order they were shown, so whole message sequences compare with one
    // QCOMPARE.
    for (const Mensajes::Mostrado &m : m_mensajes)
        textos << m.texto;
    return textos;
}

Usuarios *tst_Users::abrirUsuarios()
{
    // Opened through Pantallas and then shown, as the menu does, so the screen is registered and
    // findable by Pantallas::abierta.
    auto *u = Pantallas::abrir<Usuarios>();
    Pantallas::mostrar(u);
    return u;
}

void tst_Users::claves()
{
    // An accented letter, a blank and quotes, so the hash is checked on more than plain ASCII.
    const QString clave = QStringLiteral("ñandú 'x'");
    const QString h1 = Claves::hash(clave);
    const QString h2 = Claves::hash(clave);
    QVERIFY(h1.startsWith(QLatin1String("$argon2id$")));
    QVERIFY(Claves::esHash(h1));
    QVERIFY2(h1 != h2, "each hash has its own salt");
    QVERIFY(Claves::verificar(h1, clave));
    QVERIFY(Claves::verificar(h2, clave));
    // Differs only in letter case, which must be refused.
    QVERIFY(!Claves::verificar(h1, QStringLiteral("ñandú 'X'")));
    QVERIFY(!Claves::verificar(h1, QString()));
    // A password in the clear is never taken for a hash, nor checked as one.
    QVERIFY(!Claves::esHash(clave));
    // Plain text given as a stored value is refused even when it equals the password typed.
    QVERIFY(!Claves::verificar(clave, clave));
    // The empty password is a password like any other.
    QVERIFY(Claves::verificar(Claves::hash(QString()), QString()));
}

// Every guarded command against every kind of login. Each row starts as the menu leaves
// things: group "venta", nothing open.
void tst_Users::accesos_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QVariant>("tipo");
    QTest::addColumn<QString>("paso");
    QTest::addColumn<QString>("grupoEsperado");

    struct Caso {
        const char *nombre;
        QVariant tipo;
        const char *paso;
        const char *grupo;
    };
    // Each case gives the stored tipo, what the person does, and the group expected after; "sin
    // grupo" stores NULL and expects an empty group, while a wrong password or cancel leaves the
    // starting "venta".
    const Caso casos[] = {
        {"Admin", QStringLiteral("Admin"), "aceptar", "Admin"},
        {"admin", QStringLiteral("admin"), "aceptar", "admin"},
        {"Venta", QStringLiteral("Venta"), "aceptar", "Venta"},
        {"Repar", QStringLiteral("Repar"), "aceptar", "Repar"},
        {"Otro", QStringLiteral("Otro"), "aceptar", "Otro"},
        {"sin grupo", QVariant(QMetaType::fromType<QString>()), "aceptar", ""},
        {"clave equivocada", QStringLiteral("Admin"), "equivocada", "venta"},
        {"cancelado", QStringLiteral("Admin"), "cancelar", "venta"},
    };
    // Three commands times eight cases gives 24 rows, named like "stock / cancelado".
    for (const char *comando : {"buscar", "stock", "usuarios"}) {
        for (const Caso &c : casos) {
            QTest::addRow("%s / %s", comando, c.nombre)
                << QString::fromLatin1(comando) << c.tipo << QString::fromLatin1(c.paso)
                << QString::fromLatin1(c.grupo);
        }
    }
}

void tst_Users::accesos()
{
    QFETCH(QString, comando);
    QFETCH(QVariant, tipo);
    QFETCH(QString, paso);
    QFETCH(QString, grupoEsperado);

    agregarFila(QStringLiteral("Ana"), hashDe(QStringLiteral("secreta")), tipo);

    // Indexed by the position of comando in the list below, so both must list the commands in the
    // same order.
    const std::function<void()> acciones[] = {
        [] { ComandosProtegidos::buscarOrdenDeTrabajo(nullptr); },
        [] { ComandosProtegidos::stockDeRepuestos(nullptr); },
        [] { ComandosProtegidos::administracionDeUsuarios(nullptr); },
    };
    const int indice = QStringList{"buscar", "stock", "usuarios"}.indexOf(comando);
    // Cancel clicks Command1 without typing; the other steps type Ana and either the right
    // password or one differing in its last letter, then click Command3.
    const bool abierto = conLogin(acciones[indice], [&](Login *dlg) {
        if (paso == QLatin1String("cancelar")) {
            clic(dlg, "Command1");
            return;
        }
        escribir(dlg, QStringLiteral("Ana"),
                 paso == QLatin1String("aceptar") ? QStringLiteral("secreta")
                                                  : QStringLiteral("secreto"));
        clic(dlg, "Command3");
        // After a wrong password the person gives up by closing the window's frame.
        if (dlg->isVisible())
            dlg->close();
    });
    QVERIFY2(abierto, "no login window was shown");
    QCOMPARE(Login::grupo, grupoEsperado);

    // Only the exact text "Admin" counts: the "admin" row logs in with group "admin" but gets no
    // Borrar button and no user screen.
    const bool admin = grupoEsperado == QLatin1String("Admin");
    QStringList esperados;
    // For example "stock / clave equivocada" expects "Clave Incorrecta" and then the refusal,
    // because the group stayed "venta"; "buscar / Admin" expects no message at all.
    if (paso == QLatin1String("equivocada"))
        esperados << QStringLiteral("Clave Incorrecta");
    if (comando != QLatin1String("buscar") && !admin)
        esperados << QStringLiteral("No esta autorizado para entrar a este sector");
    QCOMPARE(textosMostrados(), esperados);
    // Every message, whether the wrong password or the refusal, is a plain information box titled
    // "Nodrel" with no icon.
    for (const Mensajes::Mostrado &m : m_mensajes) {
        QCOMPARE(m.tipo, Mensajes::Tipo::Informacion);
        QCOMPARE(m.titulo, QStringLiteral("Nodrel"));
        QCOMPARE(m.icono, Mensajes::Icono::Ninguno);
    }

    // Everybody reaches the order list; only "Admin" gets "Borrar Orden".
    QWidget *lista = Pantallas::abierta(QStringLiteral("buscar"));
    // Only the order list command opens it, whatever the login's outcome, including a cancelled
    // one.
    QCOMPARE(lista != nullptr, comando == QLatin1String("buscar"));
    if (lista) {
        QVERIFY(lista->isVisible());
        auto *borrar = lista->findChild<QWidget *>(QStringLiteral("Command2"));
        // isVisibleTo reads the button's own hidden state relative to the list, independent of
        // whether the list is on screen.
        QCOMPARE(borrar->isVisibleTo(lista), admin);
    }
    QWidget *usuarios = Pantallas::abierta(QStringLiteral("usuarios"));
    // The user screen opens only for the usuarios command with an "Admin" login; its first cell
    // proves it loaded the inserted row.
    QCOMPARE(usuarios != nullptr, comando == QLatin1String("usuarios") && admin);
    if (usuarios) {
        QVERIFY(usuarios->isVisible());
        QCOMPARE(usuarios->findChild<Grilla *>(QStringLiteral("Grid1"))->texto(0, 0),
                 QStringLiteral("Ana"));
    }
}

// The list stays open between two logins: the second one decides again.
void tst_Users::loginCanceladoOcultaBorrarEnLaListaAbierta()
{
    // First login as Admin shows Borrar; the second, cancelled, must hide it on the same list
    // window without opening a new one.
    agregarFila(QStringLiteral("Ana"), hashDe(QStringLiteral("secreta")), QStringLiteral("Admin"));
    const auto abrirLista = [] { ComandosProtegidos::buscarOrdenDeTrabajo(nullptr); };
    QVERIFY(conLogin(abrirLista, [&](Login *dlg) {
        escribir(dlg, QStringLiteral("Ana"), QStringLiteral("secreta"));
        clic(dlg, "Command3");
    }));
    QWidget *lista = Pantallas::abierta(QStringLiteral("buscar"));
    QVERIFY(lista);
    auto *borrar = lista->findChild<QWidget *>(QStringLiteral("Command2"));
    QVERIFY(borrar->isVisibleTo(lista));

    QVERIFY(conLogin(abrirLista, [&](Login *dlg) { clic(dlg, "Command1"); }));
    // Same pointer: the command reused the open list instead of creating another.
    QCOMPARE(Pantallas::abierta(QStringLiteral("buscar")), lista);
    QVERIFY(!borrar->isVisibleTo(lista));
}

void tst_Users::ventanaDeLogin()
{
    agregarFila(QStringLiteral("Ana"), hashDe(QStringLiteral("a")), QStringLiteral("Venta"));
    agregarFila(QStringLiteral("Beto"), hashDe(QStringLiteral("b")), QStringLiteral("Repar"));
    // A second row named Ana, so the name list is expected to show it once.
    agregarFila(QStringLiteral("Ana"), hashDe(QStringLiteral("c")), QStringLiteral("Admin"));

    QStringList nombres;
    QString textoNombre;
    QList<QWidget *> orden;
    bool primerUsuario = true;
    bool confirmacionVisible = true;
    bool activa = false;
    // A login opened directly, not through a command, so only the window itself is under test.
    Login dlg;
    QVERIFY(conLogin([&] { dlg.exec(); },
                     [&](Login *d) {
                         auto *combo = d->findChild<QComboBox *>(QStringLiteral("Combo1"));
                         for (int i = 0; i < combo->count(); ++i)
                             nombres << combo->itemText(i);
                         textoNombre = combo->currentText();
                         primerUsuario = d->creaPrimerUsuario();
                         confirmacionVisible =
                             d->findChild<QLineEdit *>(QStringLiteral("confirmacion"))->isVisible();
                         // The keyboard order, as the person tabs through the window.
                         activa = QTest::qWaitForWindowActive(d);
                         // Records the focused widget before each of four Tab presses, giving the
                         // cycle from the initial focus.
                         for (int i = 0; i < 4; ++i) {
                             QWidget *foco = QApplication::focusWidget();
                             // The editable combo's own line edit stands for the combo.
                             if (foco && qobject_cast<QComboBox *>(foco->parentWidget()))
                                 foco = foco->parentWidget();
                             orden << foco;
                             // With no focus the Tab goes to the dialog, so the loop still moves
                             // on and records a null entry.
                             QTest::keyClick(foco ? foco : d, Qt::Key_Tab);
                         }
                         clic(d, "Command1");
                     }));
    QVERIFY(activa);
    QCOMPARE(nombres, (QStringList{"Ana", "Beto"}));
    QVERIFY(textoNombre.isEmpty());
    QVERIFY(!primerUsuario);
    QVERIFY(!confirmacionVisible);
    // Focus starts in the password box, then the name, accept and cancel.
    const QStringList esperado{"buscar1", "Combo1", "Command3", "Command1"};
    QStringList nombresOrden;
    for (QWidget *w : orden)
        nombresOrden << (w ? w->objectName() : QStringLiteral("<ninguno>"));
    QCOMPARE(nombresOrden, esperado);

    // The next opening reads the names again.
    agregarFila(QStringLiteral("Carla"), hashDe(QStringLiteral("c")), QStringLiteral("Otro"));
    Login otra;
    QVERIFY(conLogin([&] { otra.exec(); },
                     [&](Login *d) {
                         textoNombre =
                             d->findChild<QComboBox *>(QStringLiteral("Combo1"))->itemText(2);
                         d->close();
                     }));
    QCOMPARE(textoNombre, QStringLiteral("Carla"));
}

void tst_Users::claveIncorrectaConservaLaVentana()
{
    agregarFila(QStringLiteral("Ana"), hashDe(QStringLiteral("secreta")), QStringLiteral("Admin"));
    // A group other than "venta", so the test can tell whether the refused login touches it.
    Login::grupo = QStringLiteral("Repar");

    bool sigueAbierta = false;
    QString nombre;
    QString clave;
    QString grupoConLaVentanaAbierta;
    Login dlg;
    QVERIFY(conLogin([&] { dlg.exec(); },
                     [&](Login *d) {
                         // Capital S: the stored password is "secreta", so the case difference
                         // alone refuses it.
                         escribir(d, QStringLiteral("Ana"), QStringLiteral("Secreta"));
                         clic(d, "Command3");
                         // Read while the window is still open, after the refusal: it stays open
                         // and keeps both typed fields.
                         sigueAbierta = d->isVisible();
                         nombre =
                             d->findChild<QComboBox *>(QStringLiteral("Combo1"))->currentText();
                         clave = d->findChild<QLineEdit *>(QStringLiteral("buscar1"))->text();
                         grupoConLaVentanaAbierta = Login::grupo;
                         d->close();
                     }));
    QCOMPARE(textosMostrados(), QStringList{"Clave Incorrecta"});
    QCOMPARE(m_mensajes.first().titulo, QStringLiteral("Nodrel"));
    QCOMPARE(m_mensajes.first().icono, Mensajes::Icono::Ninguno);
    QVERIFY(sigueAbierta);
    QCOMPARE(nombre, QStringLiteral("Ana"));
    QCOMPARE(clave, QStringLiteral("Secreta"));
    QCOMPARE(grupoConLaVentanaAbierta, QStringLiteral("Repar"));
    // Closed from its frame: the group of the last login stays.
    QCOMPARE(Login::grupo, QStringLiteral("Repar"));

    Login otra;
    // Cancel, unlike closing the frame, sets the group back to "venta".
    QVERIFY(conLogin([&] { otra.exec(); }, [&](Login *d) { clic(d, "Command1"); }));
    QCOMPARE(Login::grupo, QStringLiteral("venta"));
}

// Two rows may share a name; the first whose password matches gives the group.
void tst_Users::variasFilasConElMismoNombre()
{
    agregarFila(QStringLiteral("Ana"), hashDe(QStringLiteral("uno")), QStringLiteral("Venta"));
    // Stored in plain text: the hashed first row fails on "dos", and the second row is then
    // matched as an old-style password, giving "Admin".
    agregarFila(QStringLiteral("Ana"), QStringLiteral("dos"), QStringLiteral("Admin"));

    Login dlg;
    QVERIFY(conLogin([&] { dlg.exec(); },
                     [&](Login *d) {
                         escribir(d, QStringLiteral("Ana"), QStringLiteral("dos"));
                         clic(d, "Command3");
                     }));
    QCOMPARE(Login::grupo, QStringLiteral("Admin"));
    QVERIFY(m_mensajes.isEmpty());
}

void tst_Users::claveAntiguaSeReemplazaPorHash()
{
    const QString vieja = QStringLiteral("clave vieja");
    // A plain-text password, as rows from the old program hold.
    agregarFila(QStringLiteral("Beto"), vieja, QStringLiteral("Admin"));

    // Each attempt opens a fresh login and closes its frame if the password was refused.
    const auto entrar = [&](const QString &clave) {
        Login dlg;
        return conLogin([&] { dlg.exec(); },
                        [&](Login *d) {
                            escribir(d, QStringLiteral("Beto"), clave);
                            clic(d, "Command3");
                            if (d->isVisible())
                                d->close();
                        });
    };

    // The old program's passwords are compared exactly, letter case included.
    QVERIFY(entrar(QStringLiteral("Clave Vieja")));
    QCOMPARE(textosMostrados(), QStringList{"Clave Incorrecta"});
    QCOMPARE(Login::grupo, QStringLiteral("venta"));
    QCOMPARE(columna(QStringLiteral("pass"), QStringLiteral("Beto")).toString(), vieja);

    m_mensajes.clear();
    // The right old password logs in and the row's pass is replaced by a hash of it.
    QVERIFY(entrar(vieja));
    QVERIFY(m_mensajes.isEmpty());
    QCOMPARE(Login::grupo, QStringLiteral("Admin"));
    const QString guardada = columna(QStringLiteral("pass"), QStringLiteral("Beto")).toString();
    QVERIFY(guardada != vieja);
    QVERIFY(Claves::esHash(guardada));
    QVERIFY(Claves::verificar(guardada, vieja));

    // From now on the hash answers, and the hash itself is no password.
    Login::grupo = QStringLiteral("venta");
    QVERIFY(entrar(vieja));
    QCOMPARE(Login::grupo, QStringLiteral("Admin"));
    Login::grupo = QStringLiteral("venta");
    // Typing the stored hash as the password is refused.
    QVERIFY(entrar(guardada));
    QCOMPARE(textosMostrados(), QStringList{"Clave Incorrecta"});
    QCOMPARE(Login::grupo, QStringLiteral("venta"));
}

// A fresh installation: the login creates the first user, in "Admin", and lets it in.
void tst_Users::primerUsuarioEsAdmin()
{
    const QString nombre = QStringLiteral("José O'Neil");
    const QString clave = QStringLiteral("mi clave ñ");
    bool aviso = false;
    // -1 until the steps run, so a login that never showed up cannot pass as zero rows.
    int filasAntesDeConfirmar = -1;
    QVERIFY(conLogin([] { ComandosProtegidos::administracionDeUsuarios(nullptr); },
                     [&](Login *d) {
                         aviso =
                             d->creaPrimerUsuario() &&
                             d->findChild<QLabel *>(QStringLiteral("aviso"))->isVisible() &&
                             d->findChild<QLineEdit *>(QStringLiteral("confirmacion"))->isVisible();
                         // Nothing typed: refused.
                         clic(d, "Command3");
                         auto *confirmacion =
                             d->findChild<QLineEdit *>(QStringLiteral("confirmacion"));
                         escribir(d, nombre, clave);
                         // The two passwords differ: refused.
                         teclear(confirmacion, QStringLiteral("mi clave n"));
                         clic(d, "Command3");
                         filasAntesDeConfirmar = cantidadUsuarios();
                         teclear(confirmacion, clave);
                         clic(d, "Command3");
                     }));
    QVERIFY(aviso);
    QCOMPARE(filasAntesDeConfirmar, 0);
    // Exactly the two refusals above; the successful creation shows nothing.
    QCOMPARE(m_mensajes.size(), 2);
    QCOMPARE(Login::grupo, QStringLiteral("Admin"));
    QCOMPARE(cantidadUsuarios(), 1);
    QCOMPARE(columna(QStringLiteral("tipo"), nombre).toString(), QStringLiteral("Admin"));
    const QString guardada = columna(QStringLiteral("pass"), nombre).toString();
    QVERIFY(guardada != clave);
    QVERIFY(Claves::verificar(guardada, clave));

    // The first admin went straight on to the user screen.
    auto *usuarios = Pantallas::abierta(QStringLiteral("usuarios"));
    QVERIFY(usuarios);
    QCOMPARE(usuarios->findChild<Grilla *>(QStringLiteral("Grid1"))->texto(0, 0), nombre);

    // With a user in the table, the next login is an ordinary one.
    bool ordinario = false;
    Login dlg;
    QVERIFY(conLogin(
        [&] { dlg.exec(); },
        [&](Login *d) {
            // The second login finds a user in the table, so it drops the confirmation box and
            // first-user mode.
            ordinario = !d->creaPrimerUsuario() &&
                        !d->findChild<QLineEdit *>(QStringLiteral("confirmacion"))->isVisible();
            d->close();
        }));
    QVERIFY(ordinario);
}

void tst_Users::primerUsuarioSiOtroPuestoSeAdelanto()
{
    bool pasoAOrdinario = false;
    Login dlg;
    QVERIFY(conLogin([&] { dlg.exec(); },
                     [&](Login *d) {
                         escribir(d, QStringLiteral("Ana"), QStringLiteral("clave"));
                         // Plain ASCII text, so QTest::keyClicks suffices here.
                         QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("confirmacion")),
                                          QStringLiteral("clave"));
                         // Meanwhile another workstation creates its own first user.
                         agregarFila(QStringLiteral("Beto"), hashDe(QStringLiteral("otra")),
                                     QStringLiteral("Admin"));
                         clic(d, "Command3");
                         // The window stays open in ordinary mode, with its name list reloaded to
                         // the one row just inserted.
                         pasoAOrdinario =
                             d->isVisible() && !d->creaPrimerUsuario() &&
                             d->findChild<QComboBox *>(QStringLiteral("Combo1"))->count() == 1;
                         d->close();
                     }));
    QVERIFY(pasoAOrdinario);
    // One message for the refused creation; Ana was not added, and the group stays at its starting
    // value.
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(cantidadUsuarios(), 1);
    QCOMPARE(Login::grupo, QStringLiteral("venta"));
}

void tst_Users::pantallaDeUsuarios()
{
    agregarFila(QStringLiteral("Ana"), hashDe(QStringLiteral("a")), QStringLiteral("Venta"));
    // NULL group, which the grid must show as an empty cell.
    agregarFila(QStringLiteral("Beto"), hashDe(QStringLiteral("b")),
                QVariant(QMetaType::fromType<QString>()));
    // Set beforehand so that opening the screen can be seen to clear it.
    Module1::idactual = QStringLiteral("7");

    Usuarios *u = abrirUsuarios();
    QCOMPARE(u->objectName(), QStringLiteral("usuarios"));
    auto *grid = u->findChild<Grilla *>(QStringLiteral("Grid1"));
    QCOMPARE(grid->filas(), 2);
    QCOMPARE(grid->texto(0, 0), QStringLiteral("Ana"));
    QCOMPARE(grid->texto(0, 1), QStringLiteral("Venta"));
    QCOMPARE(grid->texto(1, 0), QStringLiteral("Beto"));
    QCOMPARE(grid->texto(1, 1), QString());
    // Column 3 holds the row's id as text.
    QCOMPARE(grid->texto(0, 3), columna(QStringLiteral("id"), QStringLiteral("Ana")).toString());
    // The password column carries the stored hash and is never shown.
    QCOMPARE(grid->texto(0, 2), hashDe(QStringLiteral("a")));
    // The hash column is filled but has zero width and is hidden, like the id column.
    QCOMPARE(grid->anchoColumna(2), 0);
    QVERIFY(grid->isColumnHidden(2));
    QVERIFY(grid->isColumnHidden(3));
    QVERIFY(!grid->isColumnHidden(0));
    QVERIFY(!grid->isColumnHidden(1));
    QCOMPARE(u->findChild<QLineEdit *>(QStringLiteral("Text3"))->echoMode(), QLineEdit::Password);
    QVERIFY(u->findChild<QLineEdit *>(QStringLiteral("Text1"))->text().isEmpty());
    QVERIFY(u->findChild<QComboBox *>(QStringLiteral("Combo3"))->currentText().isEmpty());
    QVERIFY(Module1::idactual.isEmpty());

    clic(u, "Command1");
    // The screen closes with deleteLater; delivering deferred deletes now lets Pantallas forget it
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Pantallas::abierta(QStringLiteral("usuarios")));
}

// Names and passwords are stored as typed, quotes, accents and blanks included; the
// password only as its hash, which the login then accepts.
void tst_Users::agregarYEntrar_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("grupo");

    QTest::newRow("plain") << "Ana"
                           << "secreta"
                           << "Admin";
    QTest::newRow("accents") << "José Peña"
                             << "ñandú"
                             << "Venta";
    QTest::newRow("quotes") << "O'Neil \"el\""
                            << "it's \"mía\""
                            << "Repar";
    QTest::newRow("blanks and backslash") << "Ana  María"
                                          << " a\\b 100% "
                                          << "Otro";
    // A group that is not among the combo's entries, typed into its editable text.
    QTest::newRow("group typed") << "Luis"
                                 << "x"
                                 << "Cadete";
}

void tst_Users::agregarYEntrar()
{
    QFETCH(QString, nombre);
    QFETCH(QString, clave);
    QFETCH(QString, grupo);

    Usuarios *u = abrirUsuarios();
    // teclear for name and password, which may hold accents; the group is ASCII, so keyClicks
    // types it.
    teclear(u->findChild<QLineEdit *>(QStringLiteral("Text1")), nombre);
    teclear(u->findChild<QLineEdit *>(QStringLiteral("Text3")), clave);
    QTest::keyClicks(u->findChild<QComboBox *>(QStringLiteral("Combo3")), grupo);
    clic(u, "Command2");
    // On failure the shown messages are joined into the report.
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(textosMostrados().join('\n')));

    QCOMPARE(cantidadUsuarios(), 1);
    QCOMPARE(columna(QStringLiteral("tipo"), nombre).toString(), grupo);
    const QString guardada = columna(QStringLiteral("pass"), nombre).toString();
    QVERIFY(guardada != clave);
    QVERIFY(Claves::esHash(guardada));
    QVERIFY(Claves::verificar(guardada, clave));

    auto *grid = u->findChild<Grilla *>(QStringLiteral("Grid1"));
    QCOMPARE(grid->filas(), 1);
    QCOMPARE(grid->texto(0, 0), nombre);
    QCOMPARE(grid->texto(0, 1), grupo);
    // After a successful add the form is cleared, group included.
    QVERIFY(u->findChild<QLineEdit *>(QStringLiteral("Text1"))->text().isEmpty());
    QVERIFY(u->findChild<QLineEdit *>(QStringLiteral("Text3"))->text().isEmpty());
    QVERIFY(u->findChild<QComboBox *>(QStringLiteral("Combo3"))->currentText().isEmpty());

    // Enter in the password box logs in.
    Login dlg;
    QVERIFY(conLogin([&] { dlg.exec(); },
                     [&](Login *d) {
                         escribir(d, nombre, clave);
                         // Return in the password box stands in for Command3.
                         QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("buscar1")),
                                         Qt::Key_Return);
                         if (d->isVisible())
                             d->close();
                     }));
    QVERIFY2(m_mensajes.isEmpty(), qPrintable(textosMostrados().join('\n')));
    QCOMPARE(Login::grupo, grupo);
}

// A refused statement shows the server's error and keeps what the person typed.
void tst_Users::agregarRechazadoConservaLosDatos()
{
    // 300 characters, past the name column's width, so the server refuses the insert.
    const QString largo(300, u'x');
    Usuarios *u = abrirUsuarios();
    auto *text1 = u->findChild<QLineEdit *>(QStringLiteral("Text1"));
    // A name past the box's own limit, as when the column was narrowed after the screen
    // opened: the server has the last word.
    text1->setValidator(nullptr);
    text1->setText(largo);
    QTest::keyClicks(u->findChild<QLineEdit *>(QStringLiteral("Text3")), QStringLiteral("x"));
    clic(u, "Command2");
    QCOMPARE(m_mensajes.size(), 1);
    QCOMPARE(m_mensajes.first().tipo, Mensajes::Tipo::Error);
    // The error shown carries the server's text but not the hash that was about to be stored.
    QVERIFY(!m_mensajes.first().texto.contains(QLatin1String("$argon2")));
    QCOMPARE(cantidadUsuarios(), 0);
    // The refused name is still in the box, so nothing the person typed is lost.
    QCOMPARE(text1->text(), largo);
}

void tst_Users::eliminar_data()
{
    QTest::addColumn<bool>("respuesta");
    QTest::addColumn<bool>("borradoEnOtroPuesto");
    QTest::addColumn<QStringList>("quedan");

    QTest::newRow("No") << false << false << QStringList{"Ana", "Beto", "Carla"};
    QTest::newRow("Yes") << true << false << QStringList{"Ana", "Carla"};
    // The row vanishes between the pick and the click; the list must still drop it.
    QTest::newRow("already deleted elsewhere") << true << true << QStringList{"Ana", "Carla"};
}

void tst_Users::eliminar()
{
    QFETCH(bool, respuesta);
    QFETCH(bool, borradoEnOtroPuesto);
    QFETCH(QStringList, quedan);

    for (const char *nombre : {"Ana", "Beto", "Carla"})
        agregarFila(QString::fromLatin1(nombre), hashDe(QStringLiteral("x")),
                    QStringLiteral("Venta"));
    Usuarios *u = abrirUsuarios();
    auto *grid = u->findChild<Grilla *>(QStringLiteral("Grid1"));
    auto *text1 = u->findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *text3 = u->findChild<QLineEdit *>(QStringLiteral("Text3"));
    auto *combo3 = u->findChild<QComboBox *>(QStringLiteral("Combo3"));
    // The form is filled before the pick, so its clearing after the delete can be checked.
    QTest::keyClicks(text1, QStringLiteral("Dora"));
    QTest::keyClicks(text3, QStringLiteral("y"));
    QTest::keyClicks(combo3, QStringLiteral("Otro"));

    // The person picks Beto with the mouse.
    const QRect celda = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
    QCOMPARE(grid->filaActual(), 1);

    if (borradoEnOtroPuesto) {
        QSqlQuery otro(Module1::conexion().db());
        QVERIFY(otro.exec(QStringLiteral("DELETE FROM usuarios WHERE nombre='Beto'")));
    }

    // The answer the confirmation box gets: true for yes, false for no.
    m_respuesta = respuesta;
    clic(u, "Command3");
    // One confirmation, plus a notice when the row was already gone.
    QCOMPARE(m_mensajes.size(), borradoEnOtroPuesto ? 2 : 1);
    QCOMPARE(m_mensajes.first().tipo, Mensajes::Tipo::Confirmacion);
    QCOMPARE(m_mensajes.first().texto, QStringLiteral("Desea eliminar el usuario?"));
    QCOMPARE(m_mensajes.first().titulo, QStringLiteral("Ayuda"));
    if (borradoEnOtroPuesto)
        QCOMPARE(m_mensajes.last().texto,
                 QStringLiteral("El usuario Beto ya no existe; fue borrado desde otra pantalla o "
                                "computadora."));

    QSqlQuery q(Module1::conexion().db());
    QVERIFY(q.exec(QStringLiteral("SELECT nombre FROM usuarios ORDER BY nombre")));
    QStringList enLaBase;
    while (q.next())
        enLaBase << q.value(0).toString();
    // Both the table and the reloaded grid, sorted by name, end with the same names.
    QCOMPARE(enLaBase, quedan);
    QStringList enLaLista;
    for (int f = 0; f < grid->filas(); ++f)
        enLaLista << grid->texto(f, 0);
    QCOMPARE(enLaLista, quedan);
    QVERIFY(text1->text().isEmpty());
    QVERIFY(text3->text().isEmpty());
    QVERIFY(combo3->currentText().isEmpty());
    QVERIFY(Module1::idactual.isEmpty());
}

// With no row picked, delete shows no question, keeps what was typed and leaves idactual empty.
void tst_Users::eliminarConListaVacia()
{
    Usuarios *u = abrirUsuarios();
    auto *text1 = u->findChild<QLineEdit *>(QStringLiteral("Text1"));
    QTest::keyClicks(text1, QStringLiteral("Dora"));
    clic(u, "Command3");
    QVERIFY(m_mensajes.isEmpty());
    QCOMPARE(text1->text(), QStringLiteral("Dora"));
    QVERIFY(Module1::idactual.isEmpty());
}

QTEST_MAIN(tst_Users)
#include "tst_users.moc"

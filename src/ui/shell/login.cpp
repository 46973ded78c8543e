#include "ui/shell/login.h"

#include "data/claves.h"
#include "data/consulta.h"
#include "data/module1.h"
#include "data/revisionesquema.h"
#include "ui/common/controles.h"
#include "ui/common/geometria.h"
#include "ui/common/limites.h"
#include "ui/common/mensajes.h"
#include "ui/shell/actualizacion.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <vector>

namespace {

// Geometry in twips (1/1440 inch), as the form was drawn.
constexpr int kAnchoTwips = 5670;
constexpr int kAltoTwips = 3525;

constexpr ControlGeometry kControles[] = {
    {"Label7", 1800, 1080, 1560, 315},
    {"Combo1", 1800, 1320, 1455, 315},
    {"Label9", 2040, 1800, 840, 315},
    {"buscar1", 1800, 2040, 1455, 285},
    {"Command1", 120, 3000, 1695, 375},
    {"Command3", 3840, 3000, 1695, 375},
    // The first-user notice and the repeated password, right of the name panel, the
    // second box on the same line as the first.
    {"aviso", 3600, 810, 1995, 900},
    {"etiquetaConfirmacion", 3780, 1800, 1800, 315},
    {"confirmacion", 3840, 2040, 1455, 285},
};

const QString kGrupoAdministrador = QStringLiteral("Admin");

QLineEdit *cajaDeClave(QWidget *padre, const char *nombre)
{
    return crearCajaDeClave(padre, nombre, fuente(QStringLiteral("Verdana"), 9.75));
}

QPushButton *boton(QWidget *padre, const char *nombre, const QString &texto)
{
    return crearControl<QPushButton>(padre, nombre, fuente(QStringLiteral("Tahoma"), 9.75), texto);
}

QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto)
{
    return crearControl<QLabel>(padre, nombre, fuente(QStringLiteral("Verdana"), 9.75), texto);
}

} // namespace

Login::Login(QWidget *padre)
    : VentanaFija(kAnchoTwips, kAltoTwips, QStringLiteral(":/img/login.svg"), padre)
{
    setObjectName(kNombre);
    setWindowTitle(Mensajes::kTituloPrograma);
    setModal(true);

    Label7 = etiqueta(this, "Label7", QStringLiteral("Nombre"));
    // What is typed is the name tried, letter for letter; Enter logs in.
    Combo1 = crearComboEditable(this, "Combo1", fuente(QStringLiteral("Verdana"), 8.25));
    // No stored name is longer than its column.
    Limites::limitar(Combo1, QStringLiteral("usuarios"), QStringLiteral("nombre"));
    Label9 = etiqueta(this, "Label9", QStringLiteral("Clave"));
    buscar1 = cajaDeClave(this, "buscar1");
    Command1 = boton(this, "Command1", QStringLiteral("Cancelar"));
    Command3 = boton(this, "Command3", QStringLiteral("Aceptar"));
    // Enter in either box is "Aceptar".
    Command3->setDefault(true);

    m_aviso = new QLabel(QStringLiteral("No hay usuarios. Escriba un nombre y una clave para "
                                        "crear el primer usuario, del grupo Admin."),
                         this);
    m_aviso->setObjectName(QStringLiteral("aviso"));
    m_aviso->setWordWrap(true);
    m_aviso->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_aviso->setFont(fuente(QStringLiteral("Verdana"), 7));
    m_aviso->setMargin(3);
    m_aviso->setStyleSheet(QStringLiteral("QLabel { background: #FFF6DC; color: #15324A; "
                                          "border: 1px solid #EFA73C; border-radius: 6px; }"));
    m_etiquetaConfirmacion =
        etiqueta(this, "etiquetaConfirmacion", QStringLiteral("Repita la clave"));
    m_confirmacion = cajaDeClave(this, "confirmacion");

    colocarControles(this, kControles);

    connect(Command3, &QPushButton::clicked, this, &Login::aceptar);
    connect(Command1, &QPushButton::clicked, this, &Login::cancelar);

    cargarNombres();
}

// The form's load: the names to pick from, read again at every opening.
void Login::cargarNombres()
{
    Combo1->clear();
    QSqlQuery q;
    if (ejecutar(q, QStringLiteral("SELECT nombre FROM usuarios"), {})) {
        // A name kept twice (two rows, two passwords) is offered once: the login tries
        // every row of that name anyway.
        QStringList nombres;
        while (q.next()) {
            const QString nombre = q.value("nombre").toString();
            if (!nombres.contains(nombre))
                nombres << nombre;
        }
        Combo1->addItems(nombres);
        mostrarModoPrimerUsuario(nombres.isEmpty());
    } else {
        mostrarModoPrimerUsuario(false);
    }
    // The person picks a name or types one.
    Combo1->setCurrentIndex(-1);
    Combo1->clearEditText();
}

void Login::mostrarModoPrimerUsuario(bool activo)
{
    m_primerUsuario = activo;
    m_aviso->setVisible(activo);
    m_etiquetaConfirmacion->setVisible(activo);
    m_confirmacion->setVisible(activo);
    m_confirmacion->clear();
    if (activo) {
        // The first user is made name first, then the password twice.
        setTabOrder(Combo1, buscar1);
        setTabOrder(buscar1, m_confirmacion);
        setTabOrder(m_confirmacion, Command3);
        setTabOrder(Command3, Command1);
        Combo1->setFocus();
    } else {
        setTabOrder(buscar1, Combo1);
        setTabOrder(Combo1, Command3);
        setTabOrder(Command3, Command1);
        buscar1->setFocus();
    }
}

void Login::aceptar()
{
    if (m_primerUsuario)
        crearPrimerUsuario();
    else
        ingresar();
}

void Login::cancelar()
{
    grupo = QStringLiteral("venta");
    Module1::usuario.clear();
    reject();
}

// Every row with the typed name is tried, in the server's order; the first whose password
// matches gives the group. Names compare as the database compares them.
void Login::ingresar()
{
    const QString clave = buscar1->text();
    QSqlQuery q;
    if (!ejecutar(q, QStringLiteral("SELECT id, pass, tipo FROM usuarios WHERE nombre=?"),
                  {Combo1->currentText()}))
        return;

    struct Fila {
        QVariant id;
        QString pass;
        QVariant tipo;
    };
    std::vector<Fila> filas;
    while (q.next())
        filas.push_back({q.value("id"), q.value("pass").toString(), q.value("tipo")});
    q.finish();

    for (const Fila &fila : filas) {
        bool valida = false;
        if (Claves::esHash(fila.pass)) {
            valida = Claves::verificar(fila.pass, clave);
        } else {
            // A password left in the clear by the old program: accepted once, exactly as
            // typed, and from now on kept as a hash.
            valida = fila.pass == clave;
            if (valida)
                reemplazarPorHash(fila.id, clave);
        }
        if (valida) {
            // A user stored without a group gets none.
            grupo = fila.tipo.isNull() ? QString() : fila.tipo.toString();
            Module1::usuario = Combo1->currentText();
            accept();
            return;
        }
    }
    Mensajes::informacion(QStringLiteral("Clave Incorrecta"), Mensajes::kTituloPrograma,
                          Mensajes::Icono::Ninguno, this);
}

// The password was right, so the person logs in even when the server refuses the update
// (its message has been shown); the next login tries again.
void Login::reemplazarPorHash(const QVariant &id, const QString &clave)
{
    // A password column left narrow by the old program cannot hold the hash: the row stays as
    // it is until the database is upgraded.
    if (!RevisionEsquema::claveAdmiteHash())
        return;
    const QString nuevo = Claves::hash(clave);
    if (nuevo.isEmpty())
        return;
    QSqlQuery q;
    ejecutar(q, QStringLiteral("UPDATE usuarios SET pass=? WHERE id=?"), {nuevo, id});
}

void Login::crearPrimerUsuario()
{
    const QString nombre = Combo1->currentText();
    const QString clave = buscar1->text();
    if (nombre.trimmed().isEmpty() || clave.isEmpty()) {
        Mensajes::informacion(QStringLiteral("Escriba un nombre y una clave para el primer "
                                             "usuario."),
                              Mensajes::kTituloPrograma, Mensajes::Icono::Ninguno, this);
        return;
    }
    if (m_confirmacion->text() != clave) {
        Mensajes::informacion(QStringLiteral("Las dos claves no coinciden. Escriba la misma "
                                             "clave en ambos casilleros."),
                              Mensajes::kTituloPrograma, Mensajes::Icono::Ninguno, this);
        m_confirmacion->clear();
        m_confirmacion->setFocus();
        return;
    }
    // The old program's database cannot hold the hash: the first user, an Admin, upgrades it
    // first or nobody could ever do it from here.
    if (!RevisionEsquema::claveAdmiteHash() && !Actualizacion::actualizarParaPrimerUsuario(this))
        return;
    const QString hashClave = Claves::hash(clave);
    if (hashClave.isEmpty()) {
        Mensajes::error(0, QStringLiteral("No hay memoria suficiente para proteger la clave."),
                        this);
        return;
    }

    // Inserted only if the table is still empty: another workstation may have created its
    // first user while this window was open.
    QSqlQuery q;
    if (!ejecutar(q,
                  QStringLiteral("INSERT INTO usuarios (nombre, pass, tipo) SELECT ?, ?, ? "
                                 "FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM usuarios)"),
                  {nombre, hashClave, kGrupoAdministrador}))
        return;
    if (q.numRowsAffected() != 1) {
        Mensajes::informacion(QStringLiteral("Ya existen usuarios en el sistema. Ingrese con su "
                                             "nombre y su clave."),
                              Mensajes::kTituloPrograma, Mensajes::Icono::Ninguno, this);
        buscar1->clear();
        cargarNombres();
        return;
    }
    grupo = kGrupoAdministrador;
    Module1::usuario = nombre;
    accept();
}

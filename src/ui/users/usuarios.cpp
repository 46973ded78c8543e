#include "ui/users/usuarios.h"

#include "data/claves.h"
#include "data/consulta.h"
#include "data/module1.h"
#include "data/revisionesquema.h"
#include "ui/common/campoformulario.h"
#include "ui/common/controles.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/common/textoerror.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// Geometry in twips (1/1440 inch), as the form was drawn.
constexpr int kAnchoTwips = 12000;
constexpr int kAltoTwips = 9000;

constexpr ControlGeometry kControles[] = {
    {"Label6", 960, 2400, 3720, 255},    {"Grid1", 840, 2640, 3855, 4455},
    {"Label7", 840, 7080, 3825, 855},    {"Command3", 2160, 7920, 1215, 375},
    {"Label5", 6240, 2400, 3600, 1335},  {"Label1", 7320, 4080, 2040, 255},
    {"Label2", 6960, 4440, 1440, 255},   {"Text1", 7920, 4440, 1455, 285},
    {"Label3", 6960, 4800, 720, 255},    {"Text3", 7920, 4800, 1455, 285},
    {"Label4", 6960, 5160, 720, 255},    {"Combo3", 7920, 5160, 1455, 315},
    {"Command2", 7560, 5640, 1215, 375}, {"Command1", 10560, 8280, 1095, 375},
};

const QString kTabla = QStringLiteral("usuarios");

// The fields of a new user, the columns they are stored in and the labels they are known by.
// The password is stored as its hash, so its length is the person's choice.
constexpr CampoFormulario kCampos[] = {
    {"Text1", "nombre", "Nombre"},
    {"Text3", "pass", "Clave", CampoFormulario::Valor::Propio},
    {"Combo3", "tipo", "Grupo"},
};

const QString kInsertar = CamposFormulario::insertar(kTabla, kCampos);

// Columns of Grid1. The password column holds the stored hash and is never shown.
constexpr int kColNombre = 0;
constexpr int kColTipo = 1;
constexpr int kColPass = 2;
constexpr int kColId = 3;
constexpr int kColumnas = 4;
constexpr int kAnchos[kColumnas] = {2500, 1700, 0, 0};

// Controls without a font of their own use the forms' default font.
QFont fuentePorDefecto()
{
    return fuente(QStringLiteral("MS Sans Serif"), 8.25);
}

} // namespace

Usuarios::Usuarios(QWidget *padre)
    : Formulario(kNombre, QStringLiteral("Administración de Usuarios"), kAnchoTwips, kAltoTwips,
                 QStringLiteral(":/img/usuarios.svg"), padre)
{
    const QFont verdana = fuente(QStringLiteral("Verdana"), 8.25);
    const QFont verdanaGrande = fuente(QStringLiteral("Verdana"), 9.75);

    Label6 =
        etiqueta("Label6",
                 QStringLiteral("Nombre") + QString(33, u' ') + QStringLiteral("Grupo"), verdana);
    Grid1 = new Grilla(kColumnas, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Label7 = etiqueta("Label7",
                      QStringLiteral("En esta lista estan los usuarios actuales del sistema, para "
                                     "eliminar uno solo seleccionelo con el mouse y haga clic en "
                                     "el boton \"ELIMINAR\""),
                      verdana);
    Label7->setWordWrap(true);
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Command3 = boton("Command3", QStringLiteral("Eliminar"), fuentePorDefecto());
    Label5 = etiqueta("Label5",
                      QStringLiteral("En esta ventana podrá agregar usuarios al sistema, recuerde "
                                     "que para cada usuario que agrega deberá seleccionar el "
                                     "grupo al que pertenecerá. Depende de el grupo serán las "
                                     "ventanas a las cuales el usuario tendrá acceso."),
                      verdana);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1 = etiqueta("Label1", QStringLiteral("Usuario Nuevo"),
                      fuente(QStringLiteral("Verdana"), 9.75, true));
    Label2 = etiqueta("Label2", QStringLiteral("Nombre"), fuentePorDefecto());
    Text1 = caja("Text1", verdanaGrande);
    Label3 = etiqueta("Label3", QStringLiteral("Clave"), fuentePorDefecto());
    Text3 = crearCajaDeClave(this, "Text3", verdanaGrande);
    Label4 = etiqueta("Label4", QStringLiteral("Grupo"), fuentePorDefecto());
    // The group is stored as typed.
    Combo3 = crearComboEditable(this, "Combo3", verdana,
                                {QStringLiteral("Admin"), QStringLiteral("Venta"),
                                 QStringLiteral("Repar"), QStringLiteral("Otro")});
    // The name and the group take only what their columns hold.
    CamposFormulario::limitar(this, kTabla, kCampos);
    Command2 = boton("Command2", QStringLiteral("Agregar"), fuentePorDefecto());
    Command1 = boton("Command1", QStringLiteral("Volver"), fuentePorDefecto());

    colocar(kControles);
    ordenDeTabulacion({Text1, Text3, Combo3, Command2, Grid1, Command3, Command1});
    Text1->setFocus();

    connect(Command2, &QPushButton::clicked, this, &Usuarios::agregar);
    connect(Command3, &QPushButton::clicked, this, &Usuarios::eliminar);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    actualizar();
}

void Usuarios::actualizar()
{
    Grid1->setFilas(0);
    Grid1->limpiar();
    QSqlQuery q;
    if (ejecutar(q, QStringLiteral("SELECT * FROM usuarios"), {})) {
        for (int c = 0; c < kColumnas; ++c)
            Grid1->setAnchoColumna(c, kAnchos[c]);
        QVector<QStringList> filas;
        while (q.next()) {
            QStringList celdas(kColumnas);
            celdas[kColNombre] = q.value("nombre").toString();
            celdas[kColTipo] = q.value("tipo").toString();
            celdas[kColPass] = q.value("pass").toString();
            celdas[kColId] = q.value("id").toString();
            filas << celdas;
        }
        Grid1->agregarFilas(filas);
    }
    Text1->clear();
    Text3->clear();
    Combo3->setCurrentIndex(-1);
    Combo3->clearEditText();
    Module1::idactual.clear();
}

// The screen checks nothing else, as before: empty texts and repeated names are stored as
// typed. Only the password changes on the way: it is kept as its hash.
void Usuarios::agregar()
{
    // The old program's password column is too narrow for a hash, and a password is never
    // stored in the clear again.
    if (!RevisionEsquema::claveAdmiteHash()) {
        Mensajes::informacion(
            QStringLiteral("Primero hay que actualizar la base de datos: su columna de claves es "
                           "demasiado corta para guardar la clave protegida. No se agregó el "
                           "usuario.\n\nNodrel ofrece «Actualizar la base de datos» al primer "
                           "usuario del grupo Admin que ingresa después de abrir el programa."),
            QStringLiteral("Ayuda"), Mensajes::Icono::Ninguno, this);
        return;
    }
    const QString hashClave = Claves::hash(Text3->text());
    if (hashClave.isEmpty()) {
        Mensajes::error(0, QStringLiteral("No hay memoria suficiente para proteger la clave."),
                        this);
        return;
    }
    QSqlQuery q;
    if (!ejecutar(q, kInsertar,
                  CamposFormulario::valores(this, kCampos, {{QStringLiteral("pass"), hashClave}})))
        return;
    actualizar();
}

void Usuarios::eliminar()
{
    const int fila = Grid1->filaActual();
    if (Grid1->filas() == 0 || fila < 0)
        return;
    Module1::idactual = Grid1->texto(fila, kColId);
    if (Mensajes::confirmacion(QStringLiteral("Desea eliminar el usuario?"),
                               QStringLiteral("Ayuda"), this)) {
        QSqlQuery q;
        if (!ejecutar(q, QStringLiteral("DELETE FROM usuarios WHERE id=?"), {Module1::idactual}))
            return;
        if (q.numRowsAffected() == 0) {
            // Deleted meanwhile from another workstation: the list shows it as it is now.
            Mensajes::informacion(QStringLiteral("El usuario %1 ya no existe; fue borrado desde "
                                                 "otra pantalla o computadora.")
                                      .arg(Grid1->texto(fila, kColNombre)),
                                  QStringLiteral("Ayuda"), Mensajes::Icono::Ninguno, this);
        }
    }
    actualizar();
}

void Usuarios::registrarEtiquetas()
{
    registrarCampos(QString::fromLatin1(kNombre), kTabla, kCampos);
}

/*
 * Checks at start whether the database lacks anything Nodrel needs or should upgrade, and offers
 * that upgrade in a modal dialog. Nodrel's own missing tables are created at once; pending
 * upgrades are only logged and remembered in estadoInicio. The dialog's upgrade plans the table
 * steps and refuses up front without ALTER rights. It then runs a backup through CopiaSeguridad
 * and, only after it succeeds, hands the plan to EjecucionActualizacion, whose step signals move
 * the step list and timer. Every outcome ends in terminar, which shows the closing text and the
 * Cerrar button.
 */
#include "ui/shell/actualizacion.h"

#include "data/esquema.h"
#include "data/limitescolumnas.h"
#include "data/module1.h"
#include "data/registro.h"
#include "ui/common/mensajes.h"
#include "ui/shell/copiaseguridad.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Actualizar la base de datos");

// Error numbers of the server for a statement the user may not run.
constexpr int kSinPermisoTabla = 1142;
constexpr int kSinPermisoBase = 1044;
// And for a table or column that is not there, given to the missing ones found at start.
constexpr int kFaltaTabla = 1146;
constexpr int kFaltaColumna = 1054;

// State for one run of the program: revisarAlIniciar resets it, ofrecer and
// actualizarParaPrimerUsuario read and clear it.
struct EstadoInicio {
    bool pendiente = false; // the check at start found something to upgrade
    bool ofrecida = false;  // an Admin has been offered the upgrade since the start
};

EstadoInicio &estadoInicio()
{
    // A function-local static: one instance for the whole program, made on the first call.
    static EstadoInicio e;
    return e;
}

// Log entries are filed under the window's name; numero stays 0 when no server error is involved.
void registrar(const QString &texto, int numero = 0)
{
    Registro::escribir(Registro::Tipo::Actualizacion,
                       QString::fromLatin1(VentanaActualizacion::kNombre), numero, texto);
}

QString lista(const QStringList &tablas)
{
    return tablas.join(QStringLiteral(", "));
}

// The tables named only when some of them lack it: " (ordenes, usuarios)".
QString cuales(const QStringList &tablas, const RevisionEsquema &r)
{
    // The comparison is by count only. If every table checked lacks it, no names are added; if two
    // of three do, " (ordenes, usuarios)" is appended.
    if (tablas.size() == r.tablas().size())
        return {};
    return QStringLiteral(" (%1)").arg(lista(tablas));
}

// Each problem gets a bullet only when the check found it. A blank line then separates the closing
// paragraph, which describes the backup.
QString textoOferta(const RevisionEsquema &r, VentanaActualizacion::Motivo motivo)
{
    QStringList lineas;
    lineas << (motivo == VentanaActualizacion::Motivo::PrimerUsuario
                   ? QStringLiteral("Antes de crear el primer usuario hay que actualizar la base "
                                    "de datos, que fue hecha por el programa anterior del taller. "
                                    "Le falta lo siguiente:")
                   : QStringLiteral("La base de datos fue hecha por el programa anterior del "
                                    "taller y le falta lo siguiente:"));
    if (!r.sinTransacciones().isEmpty())
        lineas << QStringLiteral("• Las tablas no admiten transacciones: una venta interrumpida "
                                 "puede quedar a medias%1.")
                      .arg(cuales(r.sinTransacciones(), r));
    if (r.claveCorta())
        lineas << QStringLiteral("• La columna de las claves admite solo %1 letras: las claves "
                                 "quedan escritas sin proteger y no se pueden agregar usuarios.")
                      .arg(r.largoClave());
    if (!r.otroJuego().isEmpty())
        lineas << QStringLiteral("• El texto se guarda en un juego de caracteres antiguo: un "
                                 "nombre con letras o símbolos que no estén en él no se puede "
                                 "guardar%1.")
                      .arg(cuales(r.otroJuego(), r));
    lineas << QString()
           << QStringLiteral("«Actualizar la base de datos» hace primero una copia de respaldo "
                             "con el comando de «Copia de Seguridad» y después convierte las "
                             "tablas, sin cambiar ningún dato. Con muchas órdenes puede tardar "
                             "unos minutos; mientras tanto no use Nodrel en las otras "
                             "computadoras.");
    return lineas.join(u'\n');
}

// Nodrel's own tables are new to a database made by the old program, which never reads them:
// they are made at once, with no backup and no question. False when the server refused (the
// person was told why).
bool crearPropias(const RevisionEsquema &r, const QString &base, QWidget *menu)
{
    // Nothing missing means nothing is sent to the server.
    if (r.propiasFaltantes().isEmpty())
        return true;
    ErrorBaseDatos e = Esquema::crearPropias(Module1::conexion().db(), r.propiasFaltantes());
    // Either an error number or an error text counts as a refusal.
    if (e.numero != 0 || !e.texto.isEmpty()) {
        e.contexto = QStringLiteral("No se pudo crear en la base de datos «%1» lo que Nodrel "
                                    "necesita: %2.")
                         .arg(base, lista(r.propiasFaltantes()));
        Mensajes::errorBaseDatos(e, menu);
        return false;
    }
    // A success is logged as a notice under "inicio", naming the base and the tables made.
    Registro::escribir(Registro::Tipo::Aviso, QStringLiteral("inicio"), 0,
                       QStringLiteral("Se crearon en la base de datos «%1» las tablas: %2.")
                           .arg(base, lista(r.propiasFaltantes())));
    return true;
}

} // namespace

namespace Actualizacion {

bool revisarAlIniciar(QWidget *menu)
{
    // A repeated call starts afresh, so a previous offer does not stop a new one.
    estadoInicio() = {};
    const RevisionEsquema r = RevisionEsquema::revisar();
    const QString base = Module1::parametros().base;
    if (!r.leida()) {
        ErrorBaseDatos e = r.error();
        e.contexto = QStringLiteral("No se pudo revisar la base de datos «%1».").arg(base);
        Mensajes::errorBaseDatos(e, menu);
        return false;
    }
    if (!r.completa()) {
        ErrorBaseDatos e;
        // The error number follows what is missing. Only columns missing gives the missing-column
        // number; any missing table gives the missing-table number.
        e.numero = r.tablasFaltantes().isEmpty() ? kFaltaColumna : kFaltaTabla;
        e.textoPropio = true;
        e.texto = QStringLiteral("A la base de datos «%1» le falta lo que Nodrel necesita:\n%2\n\n"
                                 "No se cambió nada en ella. Revise en la sección [database] del "
                                 "archivo de configuración que sea la base de datos del taller; "
                                 "si lo es, avise a quien mantiene el sistema.")
                      .arg(base, r.textoFaltantes());
        Mensajes::errorBaseDatos(e, menu);
        return false;
    }
    // Nodrel's own tables come before the upgrade check, and a refusal stops the start.
    if (!crearPropias(r, base, menu))
        return false;
    // A pending upgrade does not stop the start: it is logged and flagged, and ofrecer shows it
    // later.
    if (r.hayQueActualizar()) {
        estadoInicio().pendiente = true;
        QStringList que;
        if (!r.sinTransacciones().isEmpty())
            que << QStringLiteral("tablas sin transacciones: %1").arg(lista(r.sinTransacciones()));
        if (!r.otroJuego().isEmpty())
            que << QStringLiteral("tablas en otro juego de caracteres: %1")
                       .arg(lista(r.otroJuego()));
        if (r.claveCorta())
            que << QStringLiteral("columna de claves de %1 letras").arg(r.largoClave());
        Registro::escribir(Registro::Tipo::Aviso, QStringLiteral("inicio"), 0,
                           QStringLiteral("La base de datos «%1» necesita actualizarse (%2).")
                               .arg(base, que.join(QStringLiteral("; "))));
    }
    return true;
}

void ofrecer(QWidget *padre)
{
    EstadoInicio &e = estadoInicio();
    // At most one offer per start: ofrecida is set before the fresh check, so a dismissed dialog
    // or an empty check is not offered again.
    if (!e.pendiente || e.ofrecida)
        return;
    e.ofrecida = true;
    // As it is now: another workstation may have upgraded it since the start.
    LimitesColumnas::olvidar();
    const RevisionEsquema r = RevisionEsquema::revisar();
    // Another workstation upgraded it meanwhile: the flag clears with no dialog.
    if (!r.hayQueActualizar()) {
        e.pendiente = false;
        return;
    }
    VentanaActualizacion ventana(r, VentanaActualizacion::Motivo::IngresoAdmin, padre);
    ventana.exec();
    // "Ahora no" leaves the upgrade pending but already offered.
    if (ventana.actualizada())
        e.pendiente = false;
}

// Only a short key column blocks the first user; the other gaps do not, so without it this returns
// true with no dialog.
bool actualizarParaPrimerUsuario(QWidget *padre)
{
    LimitesColumnas::olvidar();
    const RevisionEsquema r = RevisionEsquema::revisar();
    if (!r.claveCorta())
        return true;
    VentanaActualizacion ventana(r, VentanaActualizacion::Motivo::PrimerUsuario, padre);
    ventana.exec();
    if (ventana.actualizada())
        estadoInicio().pendiente = false;
    // After the dialog the key column is checked again: true only when the upgrade ran and the
    // column now admits the protected key.
    return ventana.actualizada() && RevisionEsquema::claveAdmiteHash();
}

} // namespace Actualizacion

// At first only the offer text and the "Ahora no" and "Actualizar" buttons show. The step list,
// bar, timer, statements, "Cancelar la copia" and "Cerrar" stay hidden until actualizar or
// terminar shows them.
VentanaActualizacion::VentanaActualizacion(const RevisionEsquema &revision, Motivo motivo,
                                           QWidget *padre)
    : QDialog(padre)
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(kTitulo);
    setModal(true);
    setMinimumWidth(560);

    m_texto = new QLabel(textoOferta(revision, motivo), this);
    m_texto->setObjectName(QStringLiteral("texto"));
    m_texto->setWordWrap(true);
    m_texto->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_pasos = new QLabel(this);
    m_pasos->setObjectName(QStringLiteral("pasos"));
    // The step list is rich text, for the bold current step built in mostrarPasos.
    m_pasos->setTextFormat(Qt::RichText);
    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("barra"));
    m_barra->setTextVisible(false);
    m_tiempo = new QLabel(this);
    m_tiempo->setObjectName(QStringLiteral("tiempo"));
    // The statements a database administrator must run, to be copied from here.
    m_sentencias = new QPlainTextEdit(this);
    m_sentencias->setObjectName(QStringLiteral("sentencias"));
    m_sentencias->setReadOnly(true);
    m_sentencias->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_actualizar = new QPushButton(QStringLiteral("Actualizar la base de datos"), this);
    m_actualizar->setObjectName(QStringLiteral("actualizar"));
    m_ahoraNo = new QPushButton(QStringLiteral("Ahora no"), this);
    m_ahoraNo->setObjectName(QStringLiteral("ahoraNo"));
    m_cancelar = new QPushButton(QStringLiteral("Cancelar la copia"), this);
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    m_cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    m_cerrar->setObjectName(QStringLiteral("cerrar"));
    // Enter starts the upgrade until terminar makes "Cerrar" the default.
    m_actualizar->setDefault(true);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    for (QPushButton *b : {m_ahoraNo, m_actualizar, m_cancelar, m_cerrar})
        botones->addWidget(b);
    auto *capas = new QVBoxLayout(this);
    capas->addWidget(m_texto);
    capas->addWidget(m_pasos);
    capas->addWidget(m_barra);
    capas->addWidget(m_tiempo);
    capas->addWidget(m_sentencias);
    capas->addLayout(botones);

    for (QWidget *w : {static_cast<QWidget *>(m_pasos), static_cast<QWidget *>(m_barra),
                       static_cast<QWidget *>(m_tiempo), static_cast<QWidget *>(m_sentencias),
                       static_cast<QWidget *>(m_cancelar), static_cast<QWidget *>(m_cerrar)})
        w->hide();
    adjustSize();

    // A one-second tick keeps the elapsed time moving while a step runs.
    m_reloj = new QTimer(this);
    m_reloj->setInterval(1000);
    m_copia = new CopiaSeguridad(this);
    m_ejecucion = new EjecucionActualizacion(this);

    connect(m_actualizar, &QPushButton::clicked, this, &VentanaActualizacion::actualizar);
    // "Ahora no" rejects the dialog, so actualizada() stays false.
    connect(m_ahoraNo, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cancelar, &QPushButton::clicked, m_copia, &CopiaSeguridad::cancelar);
    connect(m_cerrar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_reloj, &QTimer::timeout, this, &VentanaActualizacion::actualizarTiempo);
    connect(m_copia, &CopiaSeguridad::terminada, this, &VentanaActualizacion::alTerminarCopia);
    // Backup progress also refreshes the time line, so the written size grows between ticks.
    connect(m_copia, &CopiaSeguridad::avance, this, &VentanaActualizacion::actualizarTiempo);
    connect(m_ejecucion, &EjecucionActualizacion::pasoComenzado, this,
            &VentanaActualizacion::alComenzarPaso);
    connect(m_ejecucion, &EjecucionActualizacion::pasoTerminado, this,
            &VentanaActualizacion::alTerminarPaso);
    connect(m_ejecucion, &EjecucionActualizacion::terminada, this,
            &VentanaActualizacion::alTerminarEjecucion);
}

VentanaActualizacion::~VentanaActualizacion() = default;

bool VentanaActualizacion::enCurso() const
{
    // Busy while either the backup or a table step runs; closing and rejecting depend on this.
    return m_copia->enCurso() || m_ejecucion->enCurso();
}

// Everything before the backup changes nothing. A failed plan, an empty plan or missing ALTER
// rights end the dialog with the database untouched.
void VentanaActualizacion::actualizar()
{
    m_actualizar->hide();
    m_ahoraNo->hide();
    ErrorBaseDatos error;
    m_plan = ActualizacionBase::plan(&error);
    if (error.numero != 0 || !error.texto.isEmpty()) {
        error.contexto = QStringLiteral("No se pudo revisar la base de datos.");
        Mensajes::errorBaseDatos(error, this);
        terminar(false, QStringLiteral("No se cambió nada en la base de datos."));
        return;
    }
    // An empty plan ends as a success, so actualizada() is true even though nothing ran.
    if (m_plan.isEmpty()) {
        terminar(true, QStringLiteral("La base de datos ya está actualizada: no hubo nada que "
                                      "cambiar."));
        return;
    }
    // Before the backup: without the right to alter the tables nothing is to be done at all.
    const QList<PasoActualizacion> faltan = ActualizacionBase::sinPermiso(m_plan);
    if (!faltan.isEmpty()) {
        faltaPermiso(ActualizacionBase::usuarioActual(), faltan, false);
        return;
    }

    registrar(QStringLiteral("Actualización de la base de datos «%1» comenzada: %2 tablas.")
                  .arg(Module1::parametros().base)
                  .arg(m_plan.size()));
    // m_hechos counts finished entries of the step list, whose entry 0 is the backup; m_actual is
    // the running entry, 0 being the backup.
    m_hechos = 0;
    m_actual = 0;
    m_texto->setText(QStringLiteral("Actualizando la base de datos «%1». No cierre Nodrel ni lo "
                                    "use en las otras computadoras hasta que termine.")
                         .arg(Module1::parametros().base));
    // The elapsed timer starts only here, so terminar shows a time only for upgrades that got this
    // far.
    m_transcurrido.start();
    m_reloj->start();
    m_pasos->show();
    m_barra->show();
    m_tiempo->show();
    m_cancelar->show();
    // A moving bar: how long a backup or a table takes is not known in advance.
    m_barra->setRange(0, 0);
    mostrarPasos();
    actualizarTiempo();
    adjustSize();
    // The result arrives in alTerminarCopia through the terminada signal.
    m_copia->hacerSinAvisos();
}

void VentanaActualizacion::alTerminarCopia(bool bien)
{
    m_cancelar->hide();
    if (!bien) {
        // The backup's own box has said why (a cancelled one says nothing: the person chose).
        registrar(QStringLiteral("Actualización no hecha: la copia de respaldo no se completó."));
        terminar(false, QStringLiteral("La actualización no se hizo porque la copia de respaldo "
                                       "no se completó. No se cambió nada en la base de datos."));
        return;
    }
    const QString guardada = QStringLiteral("Copia guardada en ");
    // The first output line starting "Copia guardada en " gives the file name. Without one,
    // textoCopia uses the general wording.
    for (const QString &linea : m_copia->ultimaSalida().split(u'\n')) {
        if (linea.startsWith(guardada)) {
            m_archivoCopia = linea.mid(guardada.size()).trimmed();
            break;
        }
    }
    // The backup entry is now ticked; the table steps follow.
    m_hechos = 1;
    registrar(QStringLiteral("Copia de respaldo antes de actualizar: %1.").arg(textoCopia()));
    m_ejecucion->comenzar(Module1::parametros(), m_plan);
}

void VentanaActualizacion::alComenzarPaso(int indice)
{
    // Plan steps are shifted by one in the list because entry 0 is the backup: step 0 runs as
    // entry 1.
    m_actual = indice + 1;
    mostrarPasos();
}

void VentanaActualizacion::alTerminarPaso(int indice, qint64 filas)
{
    // Finishing step i ticks entries 0 to i+1. For example, step 0 done gives m_hechos 2, the
    // backup and the first table.
    m_hechos = indice + 2;
    registrar(QStringLiteral("Tabla «%1» actualizada, %2 filas sin cambios: %3.")
                  .arg(m_plan[indice].tabla)
                  .arg(filas)
                  .arg(m_plan[indice].sentencia));
    mostrarPasos();
}

void VentanaActualizacion::alTerminarEjecucion()
{
    // Whatever happened, some tables may have changed: the boxes read their columns again.
    LimitesColumnas::olvidar();
    const EjecucionActualizacion::Resultado r = m_ejecucion->resultado();
    const QString copia = textoCopia();
    if (r.bien) {
        registrar(QStringLiteral("Actualización de la base de datos «%1» terminada.")
                      .arg(Module1::parametros().base));
        m_actualizada = true;
        terminar(true, QStringLiteral("La base de datos quedó actualizada; ningún dato cambió. "
                                      "Las claves que el programa anterior dejó escritas se "
                                      "guardarán protegidas a medida que cada usuario ingrese.\n\n"
                                      "Para deshacerlo, restaure %1 con scripts/restore.sh.")
                           .arg(copia));
        return;
    }
    // A step index out of the plan's range, such as -1, leaves the table name empty, and the error
    // context then names no table.
    const QString tabla = r.paso >= 0 && r.paso < m_plan.size() ? m_plan[r.paso].tabla : QString();
    const QString hechas =
        QStringLiteral("Las tablas anteriores quedaron actualizadas, con sus datos intactos; "
                       "puede volver a intentarlo más tarde y seguirá desde donde quedó.");
    if (r.error.numero != 0 || !r.error.texto.isEmpty()) {
        // A permission refusal lists the statements from the failed step on; std::max keeps a
        // negative step from cutting the list. When r.paso is 2, steps 2 onward are shown, and the
        // text says those tables were not changed because earlier ones were.
        if (r.error.numero == kSinPermisoTabla || r.error.numero == kSinPermisoBase) {
            faltaPermiso(ActualizacionBase::usuarioActual(), m_plan.mid(std::max(0, r.paso)),
                         r.paso > 0);
            return;
        }
        ErrorBaseDatos e = r.error;
        e.contexto = tabla.isEmpty()
                         ? QStringLiteral("No se pudo actualizar la base de datos.")
                         : QStringLiteral("No se pudo actualizar la tabla «%1».").arg(tabla);
        registrar(e.contexto + u' ' + e.texto, e.numero);
        Mensajes::errorBaseDatos(e, this);
        // The text says earlier tables kept their changes and that a retry continues from there,
        // then names the backup.
        terminar(false, QStringLiteral("La actualización se detuvo en la tabla «%1». %2 Antes "
                                       "de empezar se hizo %3.")
                            .arg(tabla, hechas, copia));
        return;
    }
    // The statement ran, but the table does not hold what it held: only the backup can say
    // what was lost.
    const QString diferencia =
        QStringLiteral("La tabla «%1» no quedó igual después de convertirla (filas antes: %2, "
                       "después: %3). Restaure %4 con scripts/restore.sh y avise a quien mantiene "
                       "el sistema.")
            .arg(tabla)
            .arg(r.antes ? r.antes->filas : 0)
            .arg(r.despues ? r.despues->filas : 0)
            .arg(copia);
    registrar(diferencia);
    Mensajes::error(0, diferencia, this);
    terminar(false, diferencia);
}

void VentanaActualizacion::faltaPermiso(const QString &usuario,
                                        const QList<PasoActualizacion> &pasos, bool algoCambio)
{
    // Backticks are doubled so the name stays one quoted identifier in the USE and GRANT texts:
    // a`b becomes `a``b`.
    QString base = Module1::parametros().base;
    base.replace(u'`', QStringLiteral("``"));
    QStringList sentencias{QStringLiteral("USE `%1`;").arg(base)};
    QStringList tablas;
    for (const PasoActualizacion &paso : pasos) {
        // Each statement ends with a semicolon, ready to paste into a client.
        sentencias << paso.sentencia + u';';
        tablas << paso.tabla;
    }
    m_sentencias->setPlainText(sentencias.join(u'\n'));
    m_sentencias->show();
    registrar(QStringLiteral("Actualización no terminada: el usuario %1 no puede modificar las "
                             "tablas %2.")
                  .arg(usuario, lista(tablas)));
    terminar(false,
             QStringLiteral("El usuario %1 de la base de datos no tiene permiso para modificar "
                            "tablas (ALTER), así que %2. Un administrador de la base de datos "
                            "debe ejecutar las sentencias de abajo, o scripts/actualizar-base.sh, "
                            "o darle ese permiso a este usuario (GRANT ALTER ON `%3`.* TO %1;) "
                            "para actualizarla desde aquí.")
                 .arg(usuario,
                      algoCambio ? QStringLiteral("no se cambiaron estas tablas")
                                 : QStringLiteral("no se cambió nada"),
                      base));
}

// The common end of every outcome. It stops the timer, sets m_actual to -1 so no entry is bold,
// and records bien as actualizada(). It fills or empties the bar and leaves "Cerrar" as the only
// button.
void VentanaActualizacion::terminar(bool bien, const QString &texto)
{
    m_reloj->stop();
    m_actual = -1;
    m_actualizada = bien;
    m_texto->setText(texto);
    m_cancelar->hide();
    m_actualizar->hide();
    m_ahoraNo->hide();
    // The step list is redrawn only when it was shown, that is, once the upgrade started.
    if (!m_pasos->isHidden())
        mostrarPasos();
    m_barra->setRange(0, 1);
    m_barra->setValue(bien ? 1 : 0);
    m_tiempo->setVisible(m_transcurrido.isValid());
    if (m_transcurrido.isValid())
        m_tiempo->setText(QStringLiteral("Tiempo: %1")
                              .arg(CopiaSeguridad::duracionLegible(m_transcurrido.elapsed())));
    m_cerrar->show();
    m_cerrar->setDefault(true);
    m_cerrar->setFocus();
    adjustSize();
}

void VentanaActualizacion::mostrarPasos()
{
    // The list is always the backup first, then one entry per table in plan order.
    QStringList nombres{QStringLiteral("Copia de respaldo de la base de datos")};
    for (const PasoActualizacion &paso : std::as_const(m_plan))
        nombres << QStringLiteral("Tabla «%1»").arg(paso.tabla);
    QStringList lineas;
    for (int i = 0; i < nombres.size(); ++i) {
        // Finished entries get a tick, the running one a bold arrow, the rest a circle. Names are
        // HTML-escaped because the label renders rich text.
        if (i < m_hechos)
            lineas << QStringLiteral("✔ ") + nombres[i].toHtmlEscaped();
        else if (i == m_actual)
            lineas << QStringLiteral("<b>▶ %1…</b>").arg(nombres[i].toHtmlEscaped());
        else
            lineas << QStringLiteral("○ ") + nombres[i].toHtmlEscaped();
    }
    m_pasos->setText(lineas.join(QStringLiteral("<br>")));
}

void VentanaActualizacion::actualizarTiempo()
{
    // The step count includes the backup. With three tables the total is 4; m_actual 2 reads "Paso
    // 3 de 4", and -1 after terminar reads as step 1, the clamp keeping it within the total.
    const int total = int(m_plan.size()) + 1;
    QString texto = QStringLiteral("Paso %1 de %2 · %3")
                        .arg(std::min(std::max(m_actual, 0) + 1, total))
                        .arg(total)
                        .arg(CopiaSeguridad::duracionLegible(m_transcurrido.elapsed()));
    // The backup's file grows while it is written: the surest sign that it is not stuck.
    if (m_copia->enCurso() && m_copia->escrito() > 0)
        texto += QStringLiteral(" · copia: %1 escritos")
                     .arg(CopiaSeguridad::tamanoLegible(m_copia->escrito()));
    m_tiempo->setText(texto);
}

QString VentanaActualizacion::textoCopia() const
{
    // Falls back to general wording when no file name was read from the backup's output.
    return m_archivoCopia.isEmpty()
               ? QStringLiteral("la copia de respaldo hecha con el comando de la configuración")
               : QStringLiteral("la copia «%1»").arg(m_archivoCopia);
}

void VentanaActualizacion::closeEvent(QCloseEvent *evento)
{
    // Only an idle dialog closes.
    if (!enCurso()) {
        QDialog::closeEvent(evento);
        return;
    }
    // During the backup closing is cancelling it (and so the upgrade, before any change); a
    // table being rebuilt is let finish.
    evento->ignore();
    if (m_copia->enCurso())
        m_copia->cancelar();
}

// Escape and "Ahora no" both come here. While busy, the dialog stays open and only a running
// backup is cancelled; a table step is let finish.
void VentanaActualizacion::reject()
{
    if (!enCurso()) {
        QDialog::reject();
        return;
    }
    if (m_copia->enCurso())
        m_copia->cancelar();
}

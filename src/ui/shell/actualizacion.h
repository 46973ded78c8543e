#pragma once

#include "data/actualizacionbase.h"
#include "data/revisionesquema.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>

class CopiaSeguridad;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// A database left by the shop's old program: checked when the program starts, and upgraded
// only when an Admin says so.
namespace Actualizacion {

// Right after the connection opens at start. A missing table or column is told, naming it,
// and false is returned: the program ends without writing anything to a database that is not
// the shop's. What an upgrade would change is remembered for the first Admin who logs in. A
// new start offers the upgrade again.
bool revisarAlIniciar(QWidget *menu);

// An Admin has just logged in: once per start, when the database has something to upgrade,
// says what it lacks and why it matters, and offers the upgrade.
void ofrecer(QWidget *padre);

// The first user is about to be created on a database whose password column cannot hold a
// hash: the person creating it (an Admin) is offered the upgrade first. True when the
// database is then able to hold the hash.
bool actualizarParaPrimerUsuario(QWidget *padre);

} // namespace Actualizacion

// The upgrade's window. It first says what the database lacks and why it matters, with
// "Actualizar la base de datos" and "Ahora no"; then it shows the upgrade step by step: the
// backup through the backup command of the menu (a failed or cancelled backup stops
// everything before any change), then one step per table, and the result, which stays on
// screen until "Cerrar".
class VentanaActualizacion : public QDialog {
    Q_OBJECT

public:
    static constexpr auto kNombre = "actualizacion";

    enum class Motivo { IngresoAdmin, PrimerUsuario };

    VentanaActualizacion(const RevisionEsquema &revision, Motivo motivo, QWidget *padre = nullptr);
    ~VentanaActualizacion() override;

    // The upgrade ran to its end, or there was nothing left to change.
    bool actualizada() const { return m_actualizada; }

    // Whether it is working: a backup or a table in progress.
    bool enCurso() const;

public slots:
    void actualizar();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    void alTerminarCopia(bool bien);
    void alComenzarPaso(int indice);
    void alTerminarPaso(int indice, qint64 filas);
    void alTerminarEjecucion();
    // Without the right to alter the tables: the statements an administrator must run.
    void faltaPermiso(const QString &usuario, const QList<PasoActualizacion> &pasos,
                      bool algoCambio);
    void terminar(bool bien, const QString &texto);
    void mostrarPasos();
    void actualizarTiempo();
    QString textoCopia() const;

    QLabel *m_texto;
    QLabel *m_pasos;
    QProgressBar *m_barra;
    QLabel *m_tiempo;
    QPlainTextEdit *m_sentencias;
    QPushButton *m_actualizar;
    QPushButton *m_ahoraNo;
    QPushButton *m_cancelar;
    QPushButton *m_cerrar;
    QTimer *m_reloj;
    QElapsedTimer m_transcurrido;
    CopiaSeguridad *m_copia;
    EjecucionActualizacion *m_ejecucion;

    QList<PasoActualizacion> m_plan;
    // Steps done so far; the backup is step 0, table i is step i + 1.
    int m_hechos = 0;
    int m_actual = -1;
    QString m_archivoCopia;
    bool m_actualizada = false;
};

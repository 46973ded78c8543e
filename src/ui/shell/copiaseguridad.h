#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>
#include <QStringList>

class QTimer;
class QWidget;

// "Copia de Seguridad": runs the backup command of the settings in its own process, so the
// menu stays usable meanwhile, and says how it went only once it has ended.
//
// The command gets the connection in its environment (NODREL_DB_SOCKET or NODREL_DB_HOST and
// NODREL_DB_PORT, NODREL_DB_USER, NODREL_DB_NAME, the password in MYSQL_PWD, never on its
// command line) and the folders in NODREL_BACKUP_DIR and NODREL_BACKUP_DIR2. It runs in a
// process group of its own, so that cancelling it reaches every program it started (the
// script's dump and compressor too), not only the script.
class CopiaSeguridad : public QObject {
    Q_OBJECT

public:
    // Message boxes show over `ventana`.
    explicit CopiaSeguridad(QWidget *ventana);
    // A backup still running is cancelled: nothing it started outlives the program.
    ~CopiaSeguridad() override;

    // Tells the person what is about to happen, then starts the command. While a backup runs
    // a second one is not started.
    void hacer();

    bool enCurso() const;

    // The program is closing while a backup runs: until it ends, a window over `ventana` says
    // that Nodrel is waiting for it, with the time gone by and a button that cancels it. A
    // backup that then ends well says nothing more; a failed one still says why. terminada
    // follows either way.
    void esperarParaSalir();

    // Ends the running backup and every process it started. The command gets a moment for
    // its own clean-up (the script removes its half-written file), then is killed. terminada
    // (false) follows, with no message: the person asked for it.
    void cancelar();

    // The program's own backup script, or empty when it cannot be found.
    static QString scriptPorDefecto();

signals:
    // The command ended (well or not) and its message has been shown.
    void terminada(bool bien);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void comenzar();
    void alTerminar(int codigo, QProcess::ExitStatus estado);
    void alFallarInicio(QProcess::ProcessError error);
    void informarFallo(int numero, const QString &motivo);
    void mostrarEspera();
    void actualizarEspera();
    void cerrarEspera();
    void senalarGrupo(int senal);
    // Cancels and waits for the end (the program is ending without an event loop to wait in).
    void detenerYEsperar();

    QWidget *m_ventana;
    QProcess *m_proceso = nullptr;
    qint64 m_grupo = 0;           // process group of the running command
    QString m_descripcionComando; // the command as the person configured it, for messages
    bool m_cancelada = false;
    bool m_saliendo = false;            // the program closes when the backup ends
    QPointer<QProgressDialog> m_espera; // a child of the window, which may go first
    QPointer<QPushButton> m_botonCancelar;
    QTimer *m_reloj = nullptr;  // refreshes the waiting window's time
    QTimer *m_forzar = nullptr; // kills a cancelled command that did not end
    QElapsedTimer m_esperando;
};

#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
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
//
// While it runs, the menu's window shows that it is working and how much it has written: the
// script writes its dump to a temporary file (.copia-en-curso-*) in the backup folder, whose
// size is watched.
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

    // The backup another action needs before it goes on (the upgrade of the database): no
    // notice before it and no box when it ends well; a failure still says why. terminada
    // follows either way.
    void hacerSinAvisos();

    // What the command wrote on its output the last time it ended ("Copia guardada en ...").
    QString ultimaSalida() const { return m_salida; }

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

    // Bytes written so far by the running backup into its temporary files; 0 when none is
    // seen (a command of the shop's own may write elsewhere).
    qint64 escrito() const { return m_escrito; }

    // "850 KB", "3,4 MB", "1,25 GB".
    static QString tamanoLegible(qint64 bytes);

    // "12 s", "3 min 05 s".
    static QString duracionLegible(qint64 ms);

signals:
    // The command ended (well or not) and its message has been shown.
    void terminada(bool bien);
    // Twice a second while a backup runs: what it has written so far (escrito()).
    void avance(qint64 bytes);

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
    void medirAvance();
    void mostrarIndicador();
    void ocultarIndicador();
    // Cancels and waits for the end (the program is ending without an event loop to wait in).
    void detenerYEsperar();

    QWidget *m_ventana;
    QProcess *m_proceso = nullptr;
    qint64 m_grupo = 0;           // process group of the running command
    QString m_descripcionComando; // the command as the person configured it, for messages
    bool m_cancelada = false;
    bool m_sinAvisos = false;
    QString m_salida;
    bool m_saliendo = false;            // the program closes when the backup ends
    QPointer<QProgressDialog> m_espera; // a child of the window, which may go first
    QPointer<QPushButton> m_botonCancelar;
    QTimer *m_reloj = nullptr;  // refreshes the waiting window's time
    QTimer *m_forzar = nullptr; // kills a cancelled command that did not end
    QElapsedTimer m_esperando;
    QTimer *m_medidor = nullptr; // watches the size written
    QStringList m_carpetasCopia; // where the running backup writes
    QDateTime m_comienzo;        // of the running backup
    QElapsedTimer m_duracion;    // of the running backup
    qint64 m_escrito = 0;
    QPointer<QFrame> m_indicador; // on the window, while a backup started from it runs
    QPointer<QLabel> m_textoIndicador;
};

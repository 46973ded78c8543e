#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

class QWidget;

// "Copia de Seguridad": runs the backup command of the settings in its own process, so the
// menu stays usable meanwhile, and says how it went only once it has ended.
//
// The command gets the connection in its environment (NODREL_DB_SOCKET or NODREL_DB_HOST and
// NODREL_DB_PORT, NODREL_DB_USER, NODREL_DB_NAME, the password in MYSQL_PWD, never on its
// command line) and the folders in NODREL_BACKUP_DIR and NODREL_BACKUP_DIR2.
class CopiaSeguridad : public QObject {
    Q_OBJECT

public:
    // Message boxes show over `ventana`.
    explicit CopiaSeguridad(QWidget *ventana);

    // Tells the person what is about to happen, then starts the command. While a backup runs
    // a second one is not started.
    void hacer();

    bool enCurso() const;

    // The program is ending: a backup that is running is allowed to finish (it needs the
    // database, whose private server stops with the program), without messages.
    void esperarAlSalir();

    // The program's own backup script, or empty when it cannot be found.
    static QString scriptPorDefecto();

signals:
    // The command ended (well or not) and its message has been shown.
    void terminada(bool bien);

private:
    void comenzar();
    void alTerminar(int codigo, QProcess::ExitStatus estado);
    void alFallarInicio(QProcess::ProcessError error);
    void informarFallo(int numero, const QString &motivo);

    QWidget *m_ventana;
    QProcess *m_proceso = nullptr;
    QString m_descripcionComando; // the command as the person configured it, for messages
};

#pragma once

#include <QString>

class QSqlDatabase;

// The program's own MariaDB server: a data directory under the user's data folder, a unix
// socket, no networking. Started when the program starts, stopped when it ends.
//
// It belongs to the account that runs it: its folders are readable by that account only, and
// the server lets in only that account's own system user, by the socket's peer credentials
// (unix_socket), with no password anywhere.
class ServidorPrivado {
public:
    explicit ServidorPrivado(const QString &carpeta);
    ~ServidorPrivado();

    ServidorPrivado(const ServidorPrivado &) = delete;
    ServidorPrivado &operator=(const ServidorPrivado &) = delete;

    // Reuses a running server of ours, or creates the data directory (first use) and starts
    // one, then waits until it answers. A data directory made when its root had no password is
    // locked to this account here. On failure returns false and ultimoError() says why, in
    // Spanish. Can be called again on the same object after the server died.
    bool iniciar();

    // SQL SHUTDOWN, wait, then signals. Only a server this object started is stopped.
    void detener();

    // Whether the server still runs, without a round trip to it: its process is alive and is a
    // MariaDB server (the socket answering, when no process is known).
    bool vivo() const;

    // The database user to connect as: the system user of this account, with no password.
    QString usuario() const { return m_usuario; }

    bool iniciadoPorNosotros() const { return m_iniciado; }
    QString socket() const { return m_socket; }
    QString carpetaDatos() const;
    QString ultimoError() const { return m_error; }

    // Base name of the server program, for tests and messages.
    static QString programaServidor();

private:
    bool arrancar();
    bool responde() const;
    bool reutilizar();
    bool prepararCarpetas();
    bool crearCarpetaDatos();
    bool asegurarAcceso();
    bool restringirCuentas(QSqlDatabase &db);
    bool cargarEsquema();
    void escribirOpciones();
    void limpiarRestos();
    qint64 pidDelArchivo() const;
    QString ultimasLineasDelRegistro() const;

    QString m_carpeta;
    QString m_socket;
    QString m_opciones;
    QString m_usuario;
    qint64 m_pid = 0;
    bool m_iniciado = false;
    QString m_error;
};

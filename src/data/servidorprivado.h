#pragma once

#include <QString>

// The program's own MariaDB server: a data directory under the user's data folder, a unix
// socket, no networking. Started when the program starts, stopped when it ends.
class ServidorPrivado {
public:
    explicit ServidorPrivado(const QString &carpeta);
    ~ServidorPrivado();

    ServidorPrivado(const ServidorPrivado &) = delete;
    ServidorPrivado &operator=(const ServidorPrivado &) = delete;

    // Reuses a running server of ours, or creates the data directory (first use) and starts
    // one, then waits until it answers. On failure returns false and ultimoError() says why,
    // in Spanish.
    bool iniciar();

    // SQL SHUTDOWN, wait, then signals. Only a server this object started is stopped.
    void detener();

    bool iniciadoPorNosotros() const { return m_iniciado; }
    QString socket() const { return m_socket; }
    QString carpetaDatos() const;
    QString ultimoError() const { return m_error; }

    // Base name of the server program, for tests and messages.
    static QString programaServidor();

private:
    bool responde() const;
    bool reutilizar();
    bool crearCarpetaDatos();
    bool cargarEsquema();
    void escribirOpciones();
    void limpiarRestos();
    qint64 pidDelArchivo() const;
    QString ultimasLineasDelRegistro() const;

    QString m_carpeta;
    QString m_socket;
    QString m_opciones;
    qint64 m_pid = 0;
    bool m_iniciado = false;
    QString m_error;
};

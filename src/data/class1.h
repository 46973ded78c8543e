#pragma once

#include "data/ajustes.h"
#include "data/errorbasedatos.h"

#include <QSqlDatabase>
#include <QString>

// Owns the program's one database connection.
class Class1 {
public:
    // Opens (or opens again) the connection with the parameters given to Module1. Returns false
    // when the server refuses or cannot be reached; ultimoError() then says why.
    bool Conectar();

    // The open connection. After a lost connection it is opened again here, before the next
    // action uses it; the program's own server, found dead, is started again first (and the
    // person is told once). Inside a transaction nothing is opened again: the rest of the
    // transaction must fail rather than run on a new connection as loose statements.
    QSqlDatabase db();

    void Cerrar();

    // Marks the connection as lost: the next db() opens it again.
    void marcarPerdida() { m_perdida = true; }

    // Set by the transaction guard while a transaction is open on the connection.
    void setEnTransaccion(bool abierta) { m_enTransaccion = abierta; }

    // Whether the connection is open now (a failed reconnection leaves it closed).
    bool abierta() const;

    int ultimoNumeroError() const { return m_numeroError; }
    QString ultimoError() const { return m_error; }
    // The last failure to connect, as the screens show it; a lost connection, so the next
    // action tries again.
    ErrorBaseDatos ultimoErrorBaseDatos() const;

    static inline const QString kNombreConexion = QStringLiteral("nodrel");

    // Adds the connection named nombre to the server of the settings (its socket, or its host
    // and port) with the given client options, opens it and sets up its session as every
    // connection of the program has it: utf8mb4, strict mode. False, with the error filled in,
    // when the server cannot be reached or refuses.
    static bool abrirConexion(const QString &nombre, const AjustesBaseDatos &p, QString opciones,
                              ErrorBaseDatos *error);

private:
    void reiniciarServidor();

    bool m_perdida = false;
    bool m_enTransaccion = false;
    bool m_errorPropio = false; // m_error is the program's own words, not the server's
    int m_numeroError = 0;
    QString m_error;
};

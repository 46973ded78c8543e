#pragma once

#include "data/ajustes.h"

#include <QSqlDatabase>
#include <QString>

// Owns the program's one database connection.
class Class1 {
public:
    // Opens (or opens again) the connection with the parameters given to Module1. Returns false
    // when the server refuses or cannot be reached; ultimoError() then says why.
    bool Conectar();

    // The open connection. After a lost connection it is opened again here, before the next
    // action uses it.
    QSqlDatabase db();

    void Cerrar();

    // Marks the connection as lost: the next db() opens it again.
    void marcarPerdida() { m_perdida = true; }

    int ultimoNumeroError() const { return m_numeroError; }
    QString ultimoError() const { return m_error; }

    static inline const QString kNombreConexion = QStringLiteral("nodrel");

private:
    bool m_perdida = false;
    int m_numeroError = 0;
    QString m_error;
};

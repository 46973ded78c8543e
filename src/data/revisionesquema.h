#pragma once

#include "data/errorbasedatos.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the connected database has of what the program needs: its six tables with their
// columns, tables that keep a transaction whole (InnoDB), text stored in utf8mb4, and a
// password column wide enough for a hash. A database made by the shop's old program has the
// tables and columns but often MyISAM tables in latin1 and a password column of 30 letters.
//
// It also sees which of the tables Nodrel keeps beside the six are missing (Esquema): the old
// program never reads them, so the start-up simply creates them.
//
// The check only asks: it changes nothing in the database.
class RevisionEsquema {
public:
    struct Tabla {
        QString nombre; // lower case, as the program writes it
        QString motor;  // "InnoDB", "MyISAM"...
        QString juego;  // character set of the table: "utf8mb4", "latin1"...
    };

    // Asks the server about the six tables and Nodrel's own (one question) and takes their columns
    // from the column limits of the connection (read once per connection, the boxes use them too).
    static RevisionEsquema revisar();

    // Whether usuarios.pass holds a password hash, by the column limits already read: no
    // question to the server after the first. True when the column is not known, so that the
    // server has the last word as before.
    static bool claveAdmiteHash();

    // The characters a column needs to hold a password hash.
    static qint64 largoHash();

    // False when the server could not be asked; error says why.
    bool leida() const { return m_leida; }
    ErrorBaseDatos error() const { return m_error; }

    QStringList tablasFaltantes() const { return m_tablasFaltantes; }
    // "ordenes.precio"
    QStringList columnasFaltantes() const { return m_columnasFaltantes; }
    bool completa() const { return m_tablasFaltantes.isEmpty() && m_columnasFaltantes.isEmpty(); }
    // Nodrel's own tables that the database lacks; they play no part in completa().
    QStringList propiasFaltantes() const { return m_propiasFaltantes; }

    // The six tables found, in the program's order.
    QList<Tabla> tablas() const { return m_tablas; }
    // Tables whose engine does not keep a transaction whole.
    QStringList sinTransacciones() const;
    // Tables whose text is not stored in utf8mb4.
    QStringList otroJuego() const;
    // Characters usuarios.pass holds (-1 when not known or not a text column).
    qint64 largoClave() const { return m_largoClave; }
    bool claveCorta() const;

    // Something an upgrade would change.
    bool hayQueActualizar() const;

    // The missing tables and columns, one per line, in the shop's words.
    QString textoFaltantes() const;

private:
    bool m_leida = false;
    ErrorBaseDatos m_error;
    QStringList m_tablasFaltantes;
    QStringList m_columnasFaltantes;
    QStringList m_propiasFaltantes;
    QList<Tabla> m_tablas;
    qint64 m_largoClave = -1;
};

#pragma once

#include <QSqlError>
#include <QString>

// A database error as the data layer hands it to the screens: the server's error number and
// its own text (the driver's text when the server said nothing), and whether it means that the
// connection is gone.
struct ErrorBaseDatos {
    int numero = 0;
    QString texto;
    bool conexionPerdida = false;
    // The text is the program's own, already in the shop's words (the private server could not
    // be started again, say): shown as it is, with the number only in the details.
    bool textoPropio = false;
    // What was being done, in the shop's words, said before the reason ("No se pudo abrir la
    // base de datos."); empty for an ordinary statement.
    QString contexto;

    static ErrorBaseDatos de(const QSqlError &error);
};

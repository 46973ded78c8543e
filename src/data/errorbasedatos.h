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

    static ErrorBaseDatos de(const QSqlError &error);
};

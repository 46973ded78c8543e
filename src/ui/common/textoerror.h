#pragma once

#include "data/errorbasedatos.h"

#include <QString>

// A database error in words a shop's staff can act on, naming the field as the screen labels it
// or the action, instead of the server's English and its column names. The server's own number
// and text stay in the details.
struct TextoError {
    QString texto;    // what the message box says
    QString detalles; // "Error 1406: Data too long for column 'apellido' at row 1"
};

// pantalla: the form name of the screen where the error happened (it tells apart columns of
// the same name in two tables, such as the user's and the part's "nombre"); empty when none.
TextoError textoError(const ErrorBaseDatos &error, const QString &pantalla = {});

// The label a screen shows over the box stored in that column ("Apellido y Nombre" for
// ordenes.apellido); the column's own name when no screen shows it.
QString nombreDeCampo(const QString &tabla, const QString &columna);

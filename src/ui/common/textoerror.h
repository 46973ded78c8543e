#pragma once

#include "data/errorbasedatos.h"
#include "ui/common/campoformulario.h"

#include <QString>

#include <span>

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

// The labels a screen shows over the boxes stored in columns of a table ("Apellido y Nombre"
// for ordenes.apellido), for textoError() to name a field as the person sees it. Each room
// registers its own screens' fields at start-up; a column named in an error is looked up
// first among the fields of the screen where it happened, then among all of them in the
// order they were registered. Registering a screen's field again replaces its label.
void registrarCampos(const QString &pantalla, const QString &tabla,
                     std::span<const CampoFormulario> campos);

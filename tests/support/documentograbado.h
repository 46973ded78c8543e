#pragma once

#include <QList>
#include <QString>

// One printed line as the recording back end keeps it: every character at its column
// (column 1 is the first character of texto; blanks fill the gaps, and the blanks a
// document prints itself, trailing ones included, are kept), the font size of the line's
// first text (of the font in force for a line without texts) and the font name the
// document asked for.
struct LineaGrabada {
    QString texto;
    double tamano = 0;
    QString fuente;

    bool operator==(const LineaGrabada &) const = default;
};

// A finished document as the recording back end keeps it, line by line.
struct DocumentoGrabado {
    QList<LineaGrabada> lineas;

    // The document as text, one line per printed line, joined by "\n" with no "\n" after the
    // last: the font size in brackets, one blank and the line's text; an empty line is the
    // size alone. For example
    //   [12]          Caja Diaria  5-11-2004
    //   [12]
    //   [10]    N° de Orden:      42
    QString comoTexto() const;
};

#pragma once

#include <QString>

#include <optional>

// The font a document asked for, by the name it gave ("VERDANA"); the back ends that draw
// pick the installed family that stands for it.
struct FuenteImpresion {
    QString nombre = QStringLiteral("VERDANA");
    double puntos = 10;

    bool operator==(const FuenteImpresion &) const = default;
};

// What went wrong with a document, as the error message shows it.
struct ErrorImpresion {
    int numero = 0;
    QString descripcion;
};

// Where the shared printer's documents go: the system's printer, PDF files, or a recording
// for tests. The printer lays lines out in character columns and positions measured in the
// back end's own unit (device pixels for paper and PDF, characters for the recording); the
// back end puts the texts there, continues on a new page when a page is full, and sends the
// document when it ends.
class SalidaImpresion {
public:
    virtual ~SalidaImpresion() = default;

    // The width of one character column in that font: its average character width.
    virtual double anchoColumna(const FuenteImpresion &fuente) = 0;
    virtual double anchoTexto(const QString &texto, const FuenteImpresion &fuente) = 0;

    // Puts a text on the current line, x from the left margin.
    virtual void escribir(double x, const QString &texto, const FuenteImpresion &fuente) = 0;

    // Ends the current line. A line without texts is an empty line as high as the font in
    // force.
    virtual void terminarLinea(const FuenteImpresion &enVigor) = 0;

    // Closes and sends the document. A document with nothing in it sends nothing. Returns the
    // failure, if any; the back end is ready for a new document either way.
    virtual std::optional<ErrorImpresion> terminarDocumento() = 0;

    // Drops the current document without sending it (an action that stopped half-way).
    virtual void descartarDocumento() = 0;
};

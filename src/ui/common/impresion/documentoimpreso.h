#pragma once

#include "ui/common/impresion/itemimpresion.h"
#include "ui/common/impresion/salidaimpresion.h"

#include <QList>

#include <optional>

// One document as it was printed: its lines of items, each with the font in force. It is laid
// out on a back end only when it is sent, so the same document can be drawn in the print
// preview as many times as the window asks and then printed exactly as it would have been
// without it.
class DocumentoImpreso {
public:
    // The items of one print call; continua leaves the line open for the next call.
    void agregar(const QList<ItemImpresion> &items, bool continua, const FuenteImpresion &fuente);
    // The font in force when the document ended: a line left open ends in it.
    void cerrar(const FuenteImpresion &fuente) { m_fuenteFinal = fuente; }

    bool vacio() const { return m_pasos.isEmpty(); }

    // Lays the lines out on the back end, character column by character column, and ends the
    // document there. Returns the back end's failure, if any.
    std::optional<ErrorImpresion> enviarA(SalidaImpresion &salida) const;

private:
    struct Paso {
        QList<ItemImpresion> items;
        bool continua = false;
        FuenteImpresion fuente;
    };

    QList<Paso> m_pasos;
    FuenteImpresion m_fuenteFinal;
};

#pragma once

#include "ui/common/impresion/salidaimpresion.h"

#include <optional>

class DocumentoImpreso;
struct AjustesImpresion;

// Qt's print preview window, shown for each document when the settings ask for it. The person
// looks at the pages, and from the same window picks the printer and prints, or closes it and
// nothing is printed.
namespace VistaPrevia {

struct Resultado {
    bool impreso = false;
    std::optional<ErrorImpresion> error; // the document was printed, or written, and failed
};

// Shows the document and waits for the person. The preview proposes where printing without it
// would go: the default printer, or a new PDF file in the PDF folder when the settings ask for
// PDF files or the machine has no printer.
Resultado mostrar(const DocumentoImpreso &documento, const AjustesImpresion &ajustes,
                  bool hayImpresora);

} // namespace VistaPrevia

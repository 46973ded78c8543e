#pragma once

#include "ui/common/impresion/salidapintada.h"

// The system's default printer (the first installed one when none is the default).
class SalidaImpresora : public SalidaPintada {
protected:
    std::unique_ptr<QPagedPaintDevice> crearDispositivo(ErrorImpresion &error) override;
    bool documentoTerminado(QPagedPaintDevice &dispositivo, ErrorImpresion &error) override;
    void documentoDescartado(QPagedPaintDevice &dispositivo, QPainter &pintor) override;
};

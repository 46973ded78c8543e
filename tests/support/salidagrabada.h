#pragma once

#include "documentograbado.h"
#include "ui/common/impresion/salidaimpresion.h"

#include <QList>

// A back end for tests: every character is one column wide, so a text at column n starts at
// character n of its recorded line, and each finished document is kept as lines of text (see
// DocumentoGrabado) for a test to compare with the page it expects.
class SalidaGrabada : public SalidaImpresion {
public:
    // Installs a fresh recording in the shared printer and returns it; the printer owns it.
    static SalidaGrabada *instalar();
    // Gives the shared printer its own back end again.
    static void quitar();

    double anchoColumna(const FuenteImpresion &fuente) override;
    double anchoTexto(const QString &texto, const FuenteImpresion &fuente) override;
    void escribir(double x, const QString &texto, const FuenteImpresion &fuente) override;
    void terminarLinea(const FuenteImpresion &enVigor) override;
    std::optional<ErrorImpresion> terminarDocumento() override;
    void descartarDocumento() override;

    // The documents ended so far, oldest first.
    QList<DocumentoGrabado> documentos() const { return m_documentos; }
    void vaciar() { m_documentos.clear(); }

private:
    QList<DocumentoGrabado> m_documentos;
    DocumentoGrabado m_actual;
    LineaGrabada m_linea;
    bool m_lineaConTexto = false;
};

#pragma once

#include "ui/common/impresion/salidaimpresion.h"

#include <QFont>
#include <QList>

#include <memory>

class QPagedPaintDevice;
class QPainter;

// What the printer and the PDF back ends share: the lines are painted on a paged device
// with margins of 15 mm, one below the other, each as high as its largest font, and a new
// page starts when the next line would not fit. A document's device is made when its first
// line needs it, so an action that prints nothing opens no print job.
class SalidaPintada : public SalidaImpresion {
public:
    SalidaPintada();
    ~SalidaPintada() override;

    double anchoColumna(const FuenteImpresion &fuente) override;
    double anchoTexto(const QString &texto, const FuenteImpresion &fuente) override;
    void escribir(double x, const QString &texto, const FuenteImpresion &fuente) override;
    void terminarLinea(const FuenteImpresion &enVigor) override;
    std::optional<ErrorImpresion> terminarDocumento() override;
    void descartarDocumento() override;

    static constexpr double kMargenMm = 15;
    // The number the error message shows for every printing failure: the old program's
    // "printer error".
    static constexpr int kErrorImpresora = 482;

protected:
    // Paints on a device that someone else owns and has set up (the print preview's printer)
    // instead of making one per document.
    explicit SalidaPintada(QPagedPaintDevice *ajeno);

    // A new document's device, pages and margins set; null, with the error filled in, when
    // it cannot be made.
    virtual std::unique_ptr<QPagedPaintDevice> crearDispositivo(ErrorImpresion &error) = 0;
    // After the painter ended well: the last chance to fail (false, error filled in) and to
    // tell the person where the document went.
    virtual bool documentoTerminado(QPagedPaintDevice &dispositivo, ErrorImpresion &error);
    // Drops the document; must end the painter, which is still active when called.
    virtual void documentoDescartado(QPagedPaintDevice &dispositivo, QPainter &pintor);

private:
    struct Fragmento {
        double x;
        QString texto;
        QFont fuente;
    };

    // Makes the device and starts painting on it, once per document; false when that failed.
    bool abrir();
    QFont fuenteDe(const FuenteImpresion &fuente) const;
    void cerrar();

    QPagedPaintDevice *const m_ajeno = nullptr;
    std::unique_ptr<QPagedPaintDevice> m_propio; // made by crearDispositivo
    QPagedPaintDevice *m_dispositivo = nullptr;  // of the document being painted
    std::unique_ptr<QPainter> m_pintor;
    std::optional<ErrorImpresion> m_error;
    QList<Fragmento> m_linea;
    double m_y = 0;
};

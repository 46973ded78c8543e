/*
 * Supplies the painted back end's device for the system printer: a high-resolution printer on the
 * default queue, or on the first installed queue, with the same margin in millimetres on every
 * side. The base class paints on it. These hooks only check the printer's state when the document
 * ends, and abort the job when the document is dropped.
 */
#include "ui/common/impresion/salidaimpresora.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

std::unique_ptr<QPagedPaintDevice> SalidaImpresora::crearDispositivo(ErrorImpresion &error)
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> instaladas = QPrinterInfo::availablePrinters();
        if (!instaladas.isEmpty())
            info = instaladas.first();
    }
    if (info.isNull()) {
        error = {kErrorImpresora, QStringLiteral("No hay ninguna impresora instalada.")};
        return nullptr;
    }
    auto impresora = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // A printer that is not valid is reported here by its queue's name, before any painting
    // begins.
    if (!impresora->isValid()) {
        error = {kErrorImpresora,
                 QStringLiteral("La impresora «%1» no está disponible.").arg(info.printerName())};
        return nullptr;
    }
    impresora->setDocName(QStringLiteral("Nodrel"));
    impresora->setPageMargins(QMarginsF(kMargenMm, kMargenMm, kMargenMm, kMargenMm),
                              QPageLayout::Millimeter);
    return impresora;
}

bool SalidaImpresora::documentoTerminado(QPagedPaintDevice &dispositivo, ErrorImpresion &error)
{
    auto &impresora = static_cast<QPrinter &>(dispositivo);
    // The painter has ended by now; a printer left in its error state is reported as the document
    // not accepted.
    if (impresora.printerState() == QPrinter::Error) {
        error = {kErrorImpresora, QStringLiteral("La impresora «%1» no aceptó el documento.")
                                      .arg(impresora.printerName())};
        return false;
    }
    return true;
}

void SalidaImpresora::documentoDescartado(QPagedPaintDevice &dispositivo, QPainter &pintor)
{
    // Aborting takes the job back from the print queue; it needs the job still open.
    static_cast<QPrinter &>(dispositivo).abort();
    pintor.end();
}

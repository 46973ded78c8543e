#include "ui/common/impresion/vistaprevia.h"

#include "data/ajustes.h"
#include "ui/common/impresion/documentoimpreso.h"
#include "ui/common/impresion/salidapdf.h"
#include "ui/common/impresion/salidapintada.h"
#include "ui/common/traducciones.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTranslator>

namespace VistaPrevia {
namespace {

// Paints on the printer that the preview hands over: its pages for the window, and at the end
// the printer the person chose. The document is laid out afresh on it each time, so the
// columns are those of the device the text lands on.
class SalidaEnImpresora : public SalidaPintada {
public:
    explicit SalidaEnImpresora(QPrinter &impresora) : SalidaPintada(&impresora) {}

protected:
    std::unique_ptr<QPagedPaintDevice> crearDispositivo(ErrorImpresion &) override
    {
        return nullptr; // never asked: the device is the preview's
    }
};

std::optional<ErrorImpresion> prepararPdf(QPrinter &impresora, const QString &carpeta)
{
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta)) {
        return ErrorImpresion{SalidaPintada::kErrorImpresora,
                              QStringLiteral("No se pudo crear la carpeta de documentos «%1».")
                                  .arg(QDir::toNativeSeparators(carpeta))};
    }
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(SalidaPdf::nombreNuevo(carpeta));
    impresora.setPageSize(QPageSize(QPageSize::A4));
    return std::nullopt;
}

void prepararImpresora(QPrinter &impresora)
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
        info = QPrinterInfo::availablePrinters().first();
    if (!info.isNull())
        impresora.setPrinterName(info.printerName());
}

// What became of the document once the person printed it.
std::optional<ErrorImpresion> errorAlImprimir(const QPrinter &impresora)
{
    if (impresora.outputFormat() == QPrinter::PdfFormat) {
        const QString archivo = impresora.outputFileName();
        if (QFileInfo(archivo).size() > 0)
            return std::nullopt;
        return ErrorImpresion{SalidaPintada::kErrorImpresora,
                              QStringLiteral("No se pudo escribir el archivo «%1».")
                                  .arg(QDir::toNativeSeparators(archivo))};
    }
    if (impresora.printerState() == QPrinter::Error) {
        return ErrorImpresion{SalidaPintada::kErrorImpresora,
                              QStringLiteral("La impresora «%1» no aceptó el documento.")
                                  .arg(impresora.printerName())};
    }
    return std::nullopt;
}

} // namespace

Resultado mostrar(const DocumentoImpreso &documento, const AjustesImpresion &ajustes,
                  bool hayImpresora)
{
    instalarTraduccionesDeQt();
    QPrinter impresora(QPrinter::HighResolution);
    if (ajustes.siemprePdf || !hayImpresora) {
        if (std::optional<ErrorImpresion> error = prepararPdf(impresora, ajustes.carpetaPdf))
            return {false, error};
    } else {
        prepararImpresora(impresora);
    }
    impresora.setDocName(QStringLiteral("Nodrel"));
    impresora.setPageMargins(QMarginsF(SalidaPintada::kMargenMm, SalidaPintada::kMargenMm,
                                       SalidaPintada::kMargenMm, SalidaPintada::kMargenMm),
                             QPageLayout::Millimeter);

    QPrintPreviewDialog dialogo(&impresora, QApplication::activeWindow());
    dialogo.setObjectName(QStringLiteral("vistaprevia"));
    dialogo.setWindowTitle(QStringLiteral("Vista previa"));
    // Qt's own size shows the page too small to read; most of the screen shows it whole.
    if (const QScreen *pantalla = dialogo.screen()) {
        const QSize disponible = pantalla->availableSize();
        dialogo.resize(qMin(disponible.width() * 9 / 10, 1000), disponible.height() * 9 / 10);
    }
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&documento](QPrinter *destino) {
                         SalidaEnImpresora salida(*destino);
                         documento.enviarA(salida);
                     });
    // The preview accepts only after printing; closing it in any way rejects.
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return {true, errorAlImprimir(impresora)};
}

} // namespace VistaPrevia

/*
 * Writes each document to a new PDF file. crearDispositivo checks that the folder and the file can
 * be written before making a QPdfWriter. documentoTerminado checks that the file got content and
 * adds it to the notice list, and documentoDescartado removes a half-written file. The notice runs
 * from the event loop through a zero timer tied to m_contexto, so it gathers the files of
 * documents sent in one go and is not delivered once this back end is gone.
 */
#include "ui/common/impresion/salidapdf.h"

#include "ui/common/mensajes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <QTimer>

#include <utility>

SalidaPdf::SalidaPdf(const QString &carpeta, bool avisar)
    : m_carpeta(carpeta), m_avisar(avisar), m_contexto(std::make_unique<QObject>())
{
}

void SalidaPdf::avisar()
{
    // Taking the list out lets documents sent after this notice start a new one.
    const QStringList archivos = std::exchange(m_sinAvisar, {});
    if (archivos.isEmpty())
        return;
    if (archivos.size() == 1) {
        Mensajes::informacion(
            QStringLiteral("No hay impresora instalada. El documento se guardó en: %1")
                .arg(archivos.first()));
        return;
    }
    Mensajes::informacion(
        QStringLiteral("No hay impresora instalada. Los documentos se guardaron en:\n%1")
            .arg(archivos.join(QLatin1Char('\n'))));
}

SalidaPdf::~SalidaPdf()
{
    // Here, while this class still exists, so that a half-written file is removed.
    descartarDocumento();
}

QString SalidaPdf::nombreNuevo(const QString &carpeta)
{
    const QString base = QStringLiteral("nodrel-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hhmmss"));
    const QDir dir(carpeta);
    // The counter starts at 1 and goes up until a name is free, so two documents made in the same
    // second end in -1 and -2.
    for (int n = 1;; ++n) {
        const QString ruta = dir.filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
        if (!QFileInfo::exists(ruta))
            return ruta;
    }
}

std::unique_ptr<QPagedPaintDevice> SalidaPdf::crearDispositivo(ErrorImpresion &error)
{
    if (m_carpeta.isEmpty() || !QDir().mkpath(m_carpeta)) {
        error = {kErrorImpresora, QStringLiteral("No se pudo crear la carpeta de documentos «%1».")
                                      .arg(QDir::toNativeSeparators(m_carpeta))};
        return nullptr;
    }
    m_archivo = nombreNuevo(m_carpeta);
    // The writer only opens its file when painting begins; try it here to name the problem.
    QFile prueba(m_archivo);
    if (!prueba.open(QIODevice::WriteOnly)) {
        error = {kErrorImpresora,
                 QStringLiteral("No se pudo escribir el archivo «%1»: %2")
                     .arg(QDir::toNativeSeparators(m_archivo), prueba.errorString())};
        m_archivo.clear();
        return nullptr;
    }
    // The file is now empty on disk; documentoTerminado reads a size of zero as the writer having
    // written nothing to it.
    prueba.close();

    auto pdf = std::make_unique<QPdfWriter>(m_archivo);
    pdf->setTitle(QStringLiteral("Nodrel"));
    pdf->setCreator(QStringLiteral("Nodrel"));
    pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(kMargenMm, kMargenMm, kMargenMm, kMargenMm),
                                   QPageLayout::Millimeter));
    return pdf;
}

bool SalidaPdf::documentoTerminado(QPagedPaintDevice &, ErrorImpresion &error)
{
    const QString archivo = std::exchange(m_archivo, QString());
    // A missing file also reads as size 0 and takes this path.
    if (QFileInfo(archivo).size() == 0) {
        error = {kErrorImpresora, QStringLiteral("No se pudo escribir el archivo «%1».")
                                      .arg(QDir::toNativeSeparators(archivo))};
        return false;
    }
    m_ultimoArchivo = archivo;
    if (m_avisar) {
        // One print action may send several documents (the ticket sends two): tell the
        // person once, after the action, where all of them went.
        if (m_sinAvisar.isEmpty())
            QTimer::singleShot(0, m_contexto.get(), [this] { avisar(); });
        m_sinAvisar << QDir::toNativeSeparators(archivo);
    }
    return true;
}

void SalidaPdf::documentoDescartado(QPagedPaintDevice &, QPainter &pintor)
{
    // The writer holds the file open until the painter ends.
    pintor.end();
    const QString archivo = std::exchange(m_archivo, QString());
    // Empty when the file could not be prepared, so nothing is removed.
    if (!archivo.isEmpty())
        QFile::remove(archivo);
}

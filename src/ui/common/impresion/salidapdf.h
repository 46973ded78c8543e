#pragma once

#include "ui/common/impresion/salidapintada.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// Each document as a PDF file of its own in a folder, A4, named by the moment it was made
// (nodrel-2026-12-13-143501-1.pdf; the last number keeps names apart within one second).
// Used when the settings ask for PDF files, and when the machine has no printer: then,
// avisar tells the person where the documents went, once per print action (as soon as the
// program is back in its event loop).
class SalidaPdf : public SalidaPintada {
public:
    explicit SalidaPdf(const QString &carpeta, bool avisar = false);
    ~SalidaPdf() override;

    QString carpeta() const { return m_carpeta; }
    bool avisa() const { return m_avisar; }
    // The file of the last document written, empty before the first.
    QString ultimoArchivo() const { return m_ultimoArchivo; }

    // A name for a new document in the folder, not taken by any file there.
    static QString nombreNuevo(const QString &carpeta);

protected:
    std::unique_ptr<QPagedPaintDevice> crearDispositivo(ErrorImpresion &error) override;
    bool documentoTerminado(QPagedPaintDevice &dispositivo, ErrorImpresion &error) override;
    void documentoDescartado(QPagedPaintDevice &dispositivo, QPainter &pintor) override;

private:
    void avisar();

    QString m_carpeta;
    bool m_avisar;
    QString m_archivo; // of the document being written
    QString m_ultimoArchivo;
    QStringList m_sinAvisar;             // files written since the last notice
    std::unique_ptr<QObject> m_contexto; // ends the pending notice with this back end
};

/*
 * Paints documents onto a paged device, either one it is given or one a subclass creates through
 * crearDispositivo. The device and painter open on the first measurement or text. Texts gather in
 * m_linea until terminarLinea draws them on one baseline, and terminarDocumento ends the painter
 * and lets the subclass check the result. A failure to open is kept in m_error and returned when
 * the document ends; cerrar resets all of it, so the next document opens afresh.
 */
#include "ui/common/impresion/salidapintada.h"

#include "ui/common/geometria.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

SalidaPintada::SalidaPintada() = default;

// This device is not owned: cerrar only clears the pointer to it, and each document paints on the
// same one.
SalidaPintada::SalidaPintada(QPagedPaintDevice *ajeno) : m_ajeno(ajeno) {}

SalidaPintada::~SalidaPintada()
{
    if (m_pintor)
        descartarDocumento();
}

QFont SalidaPintada::fuenteDe(const FuenteImpresion &f) const
{
    return fuente(f.nombre, f.puntos);
}

bool SalidaPintada::abrir()
{
    if (m_pintor)
        return true;
    // After one failure to open, the document does not try again; every later call sees the
    // failure until the document ends.
    if (m_error)
        return false;
    ErrorImpresion error;
    if (m_ajeno) {
        m_dispositivo = m_ajeno;
    } else {
        m_propio = crearDispositivo(error);
        m_dispositivo = m_propio.get();
    }
    if (!m_dispositivo) {
        m_error = error;
        return false;
    }
    m_pintor = std::make_unique<QPainter>();
    // If begin fails, the device made for this document is dropped and the failure waits in
    // m_error.
    if (!m_pintor->begin(m_dispositivo)) {
        m_pintor.reset();
        m_propio.reset();
        m_dispositivo = nullptr;
        m_error =
            ErrorImpresion{kErrorImpresora, QStringLiteral("No se pudo comenzar el documento.")};
        return false;
    }
    m_y = 0;
    return true;
}

double SalidaPintada::anchoColumna(const FuenteImpresion &f)
{
    // Without a device (it could not be opened) screen metrics keep the layout going until
    // the document ends and reports the failure.
    if (!abrir())
        return QFontMetricsF(fuenteDe(f)).averageCharWidth();
    return QFontMetricsF(fuenteDe(f), m_dispositivo).averageCharWidth();
}

double SalidaPintada::anchoTexto(const QString &texto, const FuenteImpresion &f)
{
    if (!abrir())
        return QFontMetricsF(fuenteDe(f)).horizontalAdvance(texto);
    return QFontMetricsF(fuenteDe(f), m_dispositivo).horizontalAdvance(texto);
}

void SalidaPintada::escribir(double x, const QString &texto, const FuenteImpresion &f)
{
    if (texto.isEmpty() || !abrir())
        return;
    // Texts are only kept here; nothing is drawn until the line ends and its height is known.
    m_linea.append({x, texto, fuenteDe(f)});
}

void SalidaPintada::terminarLinea(const FuenteImpresion &enVigor)
{
    if (!abrir()) {
        m_linea.clear();
        return;
    }
    // All texts of a line share one baseline, under the tallest of their fonts.
    double alto = 0;
    double ascenso = 0;
    auto medir = [&](const QFont &f) {
        const QFontMetricsF m(f, m_dispositivo);
        alto = qMax(alto, m.lineSpacing());
        ascenso = qMax(ascenso, m.ascent());
    };
    if (m_linea.isEmpty())
        medir(fuenteDe(enVigor));
    for (const Fragmento &fragmento : std::as_const(m_linea))
        medir(fragmento.fuente);

    // A new page starts only when something is already on this one, so a line taller than the page
    // is still drawn at the top instead of leaving a blank page. Example: page height 3000, m_y
    // 2900, alto 150 gives a new page.
    if (m_y > 0 && m_y + alto > m_dispositivo->height()) {
        m_dispositivo->newPage();
        m_y = 0;
    }
    for (const Fragmento &fragmento : std::as_const(m_linea)) {
        m_pintor->setFont(fragmento.fuente);
        m_pintor->drawText(QPointF(fragmento.x, m_y + ascenso), fragmento.texto);
    }
    m_y += alto;
    m_linea.clear();
}

std::optional<ErrorImpresion> SalidaPintada::terminarDocumento()
{
    std::optional<ErrorImpresion> resultado = m_error;
    if (m_pintor) {
        ErrorImpresion error;
        // When end fails, the subclass check is skipped and this message replaces any earlier
        // error.
        if (!m_pintor->end())
            resultado = ErrorImpresion{kErrorImpresora,
                                       QStringLiteral("No se pudo terminar el documento.")};
        else if (!documentoTerminado(*m_dispositivo, error))
            resultado = error;
    }
    cerrar();
    return resultado;
}

void SalidaPintada::descartarDocumento()
{
    if (m_pintor) {
        documentoDescartado(*m_dispositivo, *m_pintor);
        // The hook may already have ended the painter, so it is ended again only while still
        // active.
        if (m_pintor->isActive())
            m_pintor->end();
    }
    cerrar();
}

void SalidaPintada::cerrar()
{
    m_pintor.reset();
    m_propio.reset();
    m_dispositivo = nullptr;
    m_error.reset();
    m_linea.clear();
    m_y = 0;
}

bool SalidaPintada::documentoTerminado(QPagedPaintDevice &, ErrorImpresion &)
{
    return true;
}

void SalidaPintada::documentoDescartado(QPagedPaintDevice &, QPainter &pintor)
{
    pintor.end();
}

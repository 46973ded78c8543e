/*
 * Records printing as text with every character one unit wide: escribir fills the open line,
 * terminarLinea appends it to the current document, and terminarDocumento keeps that document when
 * it has lines.
 */
#include "salidagrabada.h"

#include "ui/common/impresion/impresora.h"

SalidaGrabada *SalidaGrabada::instalar()
{
    auto salida = std::make_unique<SalidaGrabada>();
    SalidaGrabada *grabada = salida.get();
    impresora().instalarSalida(std::move(salida));
    return grabada;
}

void SalidaGrabada::quitar()
{
    impresora().instalarSalida(nullptr);
}

double SalidaGrabada::anchoColumna(const FuenteImpresion &)
{
    return 1;
}

double SalidaGrabada::anchoTexto(const QString &texto, const FuenteImpresion &)
{
    return texto.size();
}

void SalidaGrabada::escribir(double x, const QString &texto, const FuenteImpresion &fuente)
{
    if (texto.isEmpty())
        return;
    // Only the line's first nonempty text sets its size and font.
    if (!m_lineaConTexto) {
        m_linea.tamano = fuente.puntos;
        m_linea.fuente = fuente.nombre;
        m_lineaConTexto = true;
    }
    const int columna = qRound(x);
    // For x 5 on line "ab": padded to five characters, then the text starts at index 5; text over
    // earlier characters overwrites them.
    if (m_linea.texto.size() < columna)
        m_linea.texto += QString(columna - m_linea.texto.size(), u' ');
    m_linea.texto.replace(columna, texto.size(), texto);
}

void SalidaGrabada::terminarLinea(const FuenteImpresion &enVigor)
{
    // A line with no text takes the font in force.
    if (!m_lineaConTexto) {
        m_linea.tamano = enVigor.puntos;
        m_linea.fuente = enVigor.nombre;
    }
    m_actual.lineas << m_linea;
    m_linea = {};
    m_lineaConTexto = false;
}

std::optional<ErrorImpresion> SalidaGrabada::terminarDocumento()
{
    if (!m_actual.lineas.isEmpty())
        m_documentos << m_actual;
    m_actual = {};
    return std::nullopt;
}

void SalidaGrabada::descartarDocumento()
{
    m_actual = {};
    m_linea = {};
    m_lineaConTexto = false;
}

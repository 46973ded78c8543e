/*
 * Keeps one print state for the whole program: the output in use, the current font and the
 * horizontal position in the open line. Callers set the font, print lists of items and then end or
 * discard the document. Each document's output is fixed when its first call asks for it. It is
 * either an output installed by the caller or a default chosen from the settings and whether a
 * printer exists. Positions are in the output's own units, measured through that output, and a tab
 * to a column already passed breaks the line.
 */
#include "ui/common/impresora.h"

#include "data/ajustes.h"
#include "ui/common/mensajes.h"
#include "ui/common/salidaimpresora.h"
#include "ui/common/salidapdf.h"

#include <QPrinterInfo>

Impresora &impresora()
{
    // A function-local static: one Impresora for the whole program, made on first use.
    static Impresora instancia;
    return instancia;
}

Impresora::Impresora() = default;
Impresora::~Impresora() = default;

std::unique_ptr<SalidaImpresion> Impresora::salidaPorDefecto(const AjustesImpresion &ajustes,
                                                             bool hayImpresora)
{
    if (ajustes.siemprePdf)
        return std::make_unique<SalidaPdf>(ajustes.carpetaPdf);
    if (!hayImpresora)
        return std::make_unique<SalidaPdf>(ajustes.carpetaPdf, true);
    return std::make_unique<SalidaImpresora>();
}

void Impresora::instalarSalida(std::unique_ptr<SalidaImpresion> salida)
{
    // Any half-made document on the output being replaced is dropped before that output is
    // destroyed.
    if (m_salida)
        m_salida->descartarDocumento();
    m_salida = std::move(salida);
    // Installing null brings back the default choice at the next document.
    m_salidaInstalada = m_salida != nullptr;
    m_eleccion.reset();
    m_posicion = 0;
    m_enLinea = false;
    m_enDocumento = false;
}

void Impresora::instalarConsultaImpresora(ConsultaImpresora consulta)
{
    m_consultaImpresora = std::move(consulta);
}

void Impresora::elegirSalidaPorDefecto()
{
    // Asked at every document, not once: a print queue added, or the settings changed, while
    // the program is open applies to the next document.
    const AjustesImpresion ajustes = Ajustes::cargar().impresion;
    const bool hayImpresora =
        m_consultaImpresora ? m_consultaImpresora() : !QPrinterInfo::availablePrinters().isEmpty();
    const Eleccion eleccion{ajustes.siemprePdf, ajustes.carpetaPdf, hayImpresora};
    // If the settings and printer availability are unchanged, the existing output is kept rather
    // than built again for every document.
    if (m_salida && m_eleccion == eleccion)
        return;
    m_salida = salidaPorDefecto(ajustes, hayImpresora);
    m_eleccion = eleccion;
}

SalidaImpresion &Impresora::salida()
{
    // The output is picked only when a document starts, so every call within one document uses the
    // same output.
    if (!m_enDocumento) {
        if (!m_salidaInstalada)
            elegirSalidaPorDefecto();
        m_enDocumento = true;
    }
    return *m_salida;
}

void Impresora::documentoCerrado()
{
    m_posicion = 0;
    m_enLinea = false;
    m_enDocumento = false;
}

void Impresora::setFuente(const QString &nombre)
{
    m_fuente.nombre = nombre;
}

void Impresora::setTamano(double puntos)
{
    m_fuente.puntos = puntos;
}

void Impresora::irAColumna(int columna)
{
    // Columns count from 1, and anything below 1 counts as 1. With a column width of 10, column 5
    // starts at 40.
    const double destino = (qMax(columna, 1) - 1) * salida().anchoColumna(m_fuente);
    // A hair of tolerance: a text that ends exactly on the column is not past it.
    if (m_posicion > destino + 1e-6) {
        salida().terminarLinea(m_fuente);
        m_posicion = 0;
    }
    // After a break the position is 0, so it moves to the column's start; text ending within the
    // tolerance past the column keeps its position.
    m_posicion = qMax(m_posicion, destino);
}

void Impresora::imprimir(const QList<ItemImpresion> &items, bool continua)
{
    SalidaImpresion &s = salida();
    for (const ItemImpresion &item : items) {
        if (item.tipo == ItemImpresion::Tipo::Tab) {
            irAColumna(item.columna);
        } else if (!item.contenido.isEmpty()) {
            s.escribir(m_posicion, item.contenido, m_fuente);
            m_posicion += s.anchoTexto(item.contenido, m_fuente);
        }
    }
    // The line stays open for the next call; finDocumento ends it if no later call does.
    if (continua) {
        m_enLinea = true;
        return;
    }
    s.terminarLinea(m_fuente);
    m_posicion = 0;
    m_enLinea = false;
}

bool Impresora::finDocumento()
{
    SalidaImpresion &s = salida();
    if (m_enLinea)
        s.terminarLinea(m_fuente);
    const std::optional<ErrorImpresion> error = s.terminarDocumento();
    // The state is reset even when ending failed, so the next document starts at the left of a new
    // line.
    documentoCerrado();
    if (error) {
        Mensajes::error(error->numero, error->descripcion);
        return false;
    }
    return true;
}

void Impresora::descartarDocumento()
{
    if (m_salida)
        m_salida->descartarDocumento();
    documentoCerrado();
}

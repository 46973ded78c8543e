/*
 * Keeps the document being printed and sends it when it ends. imprimir and lineasVacias add steps
 * to m_documento in the font set by setFuente and setTamano. finDocumento hands the whole document
 * to an installed back end, to the print preview, or to a default back end picked from the
 * settings and from whether a printer exists. The default back end is kept between documents while
 * that choice stays the same, so a PDF back end that gives notice can gather several documents
 * into one notice.
 */
#include "ui/common/impresion/impresora.h"

#include "data/ajustes.h"
#include "ui/common/impresion/salidaimpresora.h"
#include "ui/common/impresion/salidapdf.h"
#include "ui/common/impresion/vistaprevia.h"
#include "ui/common/mensajes.h"

#include <QPrinterInfo>

#include <utility>

Impresora &impresora()
{
    // A function-local static: built on the first call, and the same object for the whole program.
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
    // The back end being replaced first drops any document it had open.
    if (m_salida)
        m_salida->descartarDocumento();
    m_salida = std::move(salida);
    m_salidaInstalada = m_salida != nullptr;
    m_eleccion.reset();
    m_documento = {};
}

void Impresora::instalarConsultaImpresora(ConsultaImpresora consulta)
{
    m_consultaImpresora = std::move(consulta);
}

bool Impresora::hayImpresora() const
{
    return m_consultaImpresora ? m_consultaImpresora()
                               : !QPrinterInfo::availablePrinters().isEmpty();
}

void Impresora::elegirSalidaPorDefecto(const AjustesImpresion &ajustes, bool hayImpresora)
{
    const Eleccion eleccion{ajustes.siemprePdf, ajustes.carpetaPdf, hayImpresora};
    // With the same settings and the same printer answer as last time, the back end built then
    // stays, along with any notice it still has pending.
    if (m_salida && m_eleccion == eleccion)
        return;
    m_salida = salidaPorDefecto(ajustes, hayImpresora);
    m_eleccion = eleccion;
}

void Impresora::setFuente(const QString &nombre)
{
    m_fuente.nombre = nombre;
}

void Impresora::setTamano(double puntos)
{
    m_fuente.puntos = puntos;
}

void Impresora::imprimir(const QList<ItemImpresion> &items, bool continua)
{
    m_documento.agregar(items, continua, m_fuente);
}

void Impresora::lineasVacias(int cuantas)
{
    for (int i = 0; i < cuantas; ++i)
        imprimir({ItemImpresion::texto(QString())});
}

bool Impresora::finDocumento()
{
    // The document is taken out first, which leaves m_documento empty on every return path, so the
    // next document starts fresh even after an error or a closed preview.
    DocumentoImpreso documento = std::exchange(m_documento, {});
    documento.cerrar(m_fuente);
    // An action that printed nothing opens no print job and no preview.
    if (documento.vacio())
        return true;

    std::optional<ErrorImpresion> error;
    if (m_salidaInstalada) {
        error = documento.enviarA(*m_salida);
    } else {
        // Asked at every document, not once: a print queue added, or the settings changed,
        // while the program is open applies to the next document.
        const AjustesImpresion ajustes = Ajustes::cargar().impresion;
        const bool impresoraInstalada = hayImpresora();
        if (ajustes.vistaPrevia) {
            const VistaPrevia::Resultado visto =
                VistaPrevia::mostrar(documento, ajustes, impresoraInstalada);
            if (!visto.impreso && !visto.error)
                return false;
            error = visto.error;
        } else {
            elegirSalidaPorDefecto(ajustes, impresoraInstalada);
            error = documento.enviarA(*m_salida);
        }
    }
    if (error) {
        Mensajes::error(error->numero, error->descripcion);
        return false;
    }
    return true;
}

void Impresora::descartarDocumento()
{
    m_documento = {};
}

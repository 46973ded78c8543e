#include "ui/common/impresion/documentoimpreso.h"

#include <QtGlobal>

void DocumentoImpreso::agregar(const QList<ItemImpresion> &items, bool continua,
                               const FuenteImpresion &fuente)
{
    m_pasos.append({items, continua, fuente});
    m_fuenteFinal = fuente;
}

std::optional<ErrorImpresion> DocumentoImpreso::enviarA(SalidaImpresion &salida) const
{
    double posicion = 0;  // from the left margin, in the back end's unit
    bool enLinea = false; // the last line was continued
    for (const Paso &paso : m_pasos) {
        for (const ItemImpresion &item : paso.items) {
            if (item.tipo == ItemImpresion::Tipo::Tab) {
                const double destino =
                    (qMax(item.columna, 1) - 1) * salida.anchoColumna(paso.fuente);
                // A hair of tolerance: a text that ends exactly on the column is not past it.
                if (posicion > destino + 1e-6) {
                    salida.terminarLinea(paso.fuente);
                    posicion = 0;
                }
                posicion = qMax(posicion, destino);
            } else if (!item.contenido.isEmpty()) {
                salida.escribir(posicion, item.contenido, paso.fuente);
                posicion += salida.anchoTexto(item.contenido, paso.fuente);
            }
        }
        enLinea = paso.continua;
        if (!paso.continua) {
            salida.terminarLinea(paso.fuente);
            posicion = 0;
        }
    }
    if (enLinea)
        salida.terminarLinea(m_fuenteFinal);
    return salida.terminarDocumento();
}

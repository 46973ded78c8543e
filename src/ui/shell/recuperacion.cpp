/*
 * Turns what Stock::recuperarInterrumpidos puts back into one log entry per document and a single
 * message for the person. texto merges parts by id across all documents, keeps them in the order
 * first seen, and sums their units. partes formats a list of parts and unidades totals its units.
 * alIniciar runs the recovery, writes the log entries, and shows the message only when some
 * document came back.
 */
#include "ui/shell/recuperacion.h"

#include "data/registro.h"
#include "ui/common/mensajes.h"

#include <QHash>
#include <QStringList>

namespace Recuperacion {

namespace {

// "2 × Aguja overlock (1048), 1 × Correa (1087)"
QString partes(const QList<Stock::Recuperado> &recuperados)
{
    QStringList lista;
    for (const Stock::Recuperado &parte : recuperados)
        lista << QStringLiteral("%1 × %2 (%3)")
                     .arg(parte.unidades)
                     .arg(parte.nombre)
                     .arg(parte.codigo);
    return lista.join(QStringLiteral(", "));
}

// Total units of a list; it chooses between the singular and plural message and fills each log
// line.
int unidades(const QList<Stock::Recuperado> &recuperados)
{
    int total = 0;
    for (const Stock::Recuperado &parte : recuperados)
        total += parte.unidades;
    return total;
}

} // namespace

QString texto(const QList<Stock::DocumentoRecuperado> &documentos)
{
    // A part left taken by two screens is told once, with the units of both.
    QList<Stock::Recuperado> juntas;
    // Maps a part's id to its index in juntas, so a repeated id adds to the first entry instead of
    // making a second one. For example, id 7 with 2 units in one document and 1 in another gives
    // one entry of 3.
    QHash<int, qsizetype> lugar;
    for (const Stock::DocumentoRecuperado &documento : documentos) {
        for (const Stock::Recuperado &parte : documento.partes) {
            const auto hallada = lugar.constFind(parte.id);
            if (hallada == lugar.constEnd()) {
                lugar.insert(parte.id, juntas.size());
                juntas << parte;
            } else {
                juntas[*hallada].unidades += parte.unidades;
            }
        }
    }
    const int total = unidades(juntas);
    // Only a total of exactly one takes the singular sentence; any other total, zero included,
    // takes the plural.
    if (total == 1)
        return QStringLiteral("Se devolvió al stock 1 unidad que quedó tomada cuando Nodrel se "
                              "cerró sin terminar: %1.")
            .arg(partes(juntas));
    return QStringLiteral("Se devolvieron al stock %1 unidades que quedaron tomadas cuando Nodrel "
                          "se cerró sin terminar: %2.")
        .arg(total)
        .arg(partes(juntas));
}

void alIniciar(QWidget *menu)
{
    const QList<Stock::DocumentoRecuperado> documentos = Stock::recuperarInterrumpidos();
    // Nothing came back, so nothing is logged and no message is shown.
    if (documentos.isEmpty())
        return;
    for (const Stock::DocumentoRecuperado &documento : documentos)
        Registro::escribir(
            Registro::Tipo::Aviso, QStringLiteral("inicio"), 0,
            QStringLiteral("Se devolvieron al stock %1 unidades tomadas por la "
                           "pantalla «%2» (documento %3), que se cerró sin "
                           "terminar: %4.")
                .arg(unidades(documento.partes))
                .arg(documento.pantalla, documento.documento, partes(documento.partes)));
    // One message covers every document and is shown after all the log entries are written.
    Mensajes::informacion(texto(documentos), Mensajes::kTituloPrograma, Mensajes::Icono::Ninguno,
                          menu);
}

} // namespace Recuperacion

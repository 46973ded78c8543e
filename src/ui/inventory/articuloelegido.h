#pragma once

#include "ui/common/campoformulario.h"

#include <QString>
#include <QVariantList>

#include <span>

// The part picked in the catalogue, as the screen showed it, and the save that writes the typed
// fields over it. The catalogue keeps it for itself: another screen picking a row elsewhere
// never changes which part a save writes.
//
// A catalogue may stay open for hours while sales and repairs take units, or another
// workstation edits the same part. So the save never writes back anything it read earlier: the
// stock typed is applied as the difference against the stock shown, and the other fields are
// written only if they still hold what was shown.
class ArticuloElegido {
public:
    enum class Guardado {
        Hecho,
        // Another screen or workstation changed a field since it was shown: nothing was
        // written. What is stored now becomes what was shown, so the next save writes over it.
        Cambiado,
        // The part was deleted meanwhile: nothing was written, and no part is picked any more.
        Borrado,
        // The server refused or the connection is gone (the person was told): nothing written.
        Rechazado,
    };

    // campos: the fields a save writes and compares with what was shown, every one but the
    // stock; their order is the order of the values given below.
    explicit ArticuloElegido(std::span<const CampoFormulario> campos);

    // The part with this key was picked; mostrados: its fields as the screen shows them, in the
    // order of campos; stock: the stock shown.
    void elegir(const QString &id, const QVariantList &mostrados, qint64 stock);
    void olvidar();
    bool hay() const { return !m_id.isEmpty(); }

    // Writes the typed fields (in the order of campos) and the typed stock over the part, all
    // or nothing.
    Guardado guardar(const QVariantList &escritos, qint64 stockEscrito);

private:
    // The one place where the catalogue changes a stock: by a difference, against the stored
    // value, inside the save's transaction. No change, no write.
    static bool ajustarStock(const QString &id, qint64 diferencia);

    Guardado cambiadoOBorrado();

    std::span<const CampoFormulario> m_campos;
    QString m_actualizar;
    QString m_leer;
    QString m_id; // empty: none picked
    QVariantList m_mostrados;
    qint64 m_stock = 0;
};

#include "ui/orders/filasordenes.h"

#include "data/consulta.h"
#include "data/filasporclave.h"
#include "ui/common/conversiones.h"

#include <array>

namespace {

// The columns of ordenes in the order of the grid's columns: ten shown under the titles,
// then the ones the actions read back.
const std::array<QString, FilasOrdenes::kColumnas> kColumnasTabla = {
    QStringLiteral("norden"),
    QStringLiteral("fecharecepcion"),
    QStringLiteral("apellido"),
    QStringLiteral("domicilio"),
    QStringLiteral("n_maquina"),
    QStringLiteral("marca"),
    QStringLiteral("reparacion"),
    QStringLiteral("precio"),
    QStringLiteral("estado"),
    QStringLiteral("prioridad"),
    QStringLiteral("id"),
    QStringLiteral("localidad"),
    QStringLiteral("telefono"),
    QStringLiteral("tipomaquina"),
    QStringLiteral("n_suplemento"),
    QStringLiteral("fechaentrega"),
    QStringLiteral("fecharetiro"),
    QStringLiteral("tapa"),
    QStringLiteral("base"),
    QStringLiteral("brazo"),
    QStringLiteral("bobina"),
    QStringLiteral("mueble"),
    QStringLiteral("disco"),
    QStringLiteral("lampara"),
    QStringLiteral("reostato"),
    QStringLiteral("prensatela"),
    QStringLiteral("carretelillos"),
    QStringLiteral("funda"),
    QStringLiteral("chapa"),
    QStringLiteral("observaciones"),
};

// A stored value as a cell shows it: numbers in plain decimal form with "." for a
// fraction, dates as dd/mm/yyyy, and the zero date as the empty text.
QString textoDeCelda(const QVariant &valor, QMetaType)
{
    switch (valor.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Conversiones::fechaGrilla(valor);
    case QMetaType::Double:
    case QMetaType::Float:
        return Conversiones::textoNumero(valor.toDouble());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // A flag is a small number, not a character.
        return QString::number(valor.toInt());
    default:
        return valor.toString();
    }
}

QSqlQuery leerOrdenes(std::span<const int> claves)
{
    return prepararFilasPorClave(QStringLiteral("ordenes"), claves, preparar);
}

} // namespace

FilasOrdenes::FilasOrdenes()
    : FilasPaginadas({kColumnasTabla, kColumnaId, textoDeCelda, leerOrdenes})
{
}

#include "ui/common/textoerror.h"

#include "data/ajustes.h"
#include "data/limitescolumnas.h"

#include <QRegularExpression>

#include <array>

namespace {

// Every stored field that a screen lets a person type, with the label the screen shows over
// it, and the screen that shows it.
struct Campo {
    const char *tabla;
    const char *columna;
    const char *etiqueta;
    const char *pantalla;
};

constexpr Campo kCampos[] = {
    {"ordenes", "apellido", "Apellido y Nombre", "nuevaorden"},
    {"ordenes", "telefono", "Teléfono", "nuevaorden"},
    {"ordenes", "domicilio", "Domicilio", "nuevaorden"},
    {"ordenes", "localidad", "Localidad", "nuevaorden"},
    {"ordenes", "marca", "Modelo", "nuevaorden"},
    {"ordenes", "n_maquina", "Número", "nuevaorden"},
    {"ordenes", "tipomaquina", "Tipo", "nuevaorden"},
    {"ordenes", "n_suplemento", "Número Suplemento", "nuevaorden"},
    {"ordenes", "reparacion", "Servicio a Realizar", "nuevaorden"},
    {"ordenes", "observaciones", "Observaciones", "nuevaorden"},
    {"ordenes", "prioridad", "Prioridad", "nuevaorden"},
    {"ordenes", "precio", "Servicio Completo", "nuevaorden"},
    {"ordenes", "fecharecepcion", "Fecha Recepción", "nuevaorden"},
    {"ordenes", "fechaentrega", "Fecha de Entrega", "nuevaorden"},
    {"ordenes", "norden", "N° de Orden", "nuevaorden"},
    {"ordenes", "estado", "Estado", "buscar"},
    {"usuarios", "nombre", "Nombre", "usuarios"},
    {"usuarios", "pass", "Clave", "usuarios"},
    {"usuarios", "tipo", "Grupo", "usuarios"},
    {"articulos", "codigo", "Código", "articulos"},
    {"articulos", "nombre", "Descripción", "articulos"},
    {"articulos", "stock", "Stock", "articulos"},
    {"articulos", "stockmin", "S. Min", "articulos"},
    {"articulos", "preciocto", "P. Costo", "articulos"},
    {"articulos", "preciovta", "P. Venta", "articulos"},
    {"reparaciones", "precio", "Total", "serviciot"},
    {"reparaciones", "mano_obra", "Mano de Obra", "serviciot"},
    {"ventas", "importe", "Total", "ventas"},
};

// The field behind a column named in an error: the one of the screen where it happened, else
// the first of that name.
const Campo *campoDeColumna(const QString &columna, const QString &pantalla)
{
    const Campo *primero = nullptr;
    for (const Campo &c : kCampos) {
        if (columna.compare(QLatin1String(c.columna), Qt::CaseInsensitive) != 0)
            continue;
        if (pantalla == QLatin1String(c.pantalla))
            return &c;
        if (!primero)
            primero = &c;
    }
    return primero;
}

// The column a server message names: "for column 'apellido'" or, in newer servers,
// "for column `nodrex`.`ordenes`.`norden`"; the last name is the column.
QString columnaNombrada(const QString &texto)
{
    static const QRegularExpression patron(
        QStringLiteral("column\\s+((?:[`'\"][^`'\"]*[`'\"]\\.?)+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = patron.match(texto);
    if (!m.hasMatch())
        return {};
    static const QRegularExpression partes(QStringLiteral("[`'\"]([^`'\"]*)[`'\"]"));
    QString ultima;
    for (auto i = partes.globalMatch(m.captured(1)); i.hasNext();)
        ultima = i.next().captured(1);
    return ultima;
}

// A name in quotes after a word of the message: "Table 'nodrex.ordenes' doesn't exist",
// "Unknown column 'x' in 'field list'".
QString nombreEntreComillas(const QString &texto)
{
    static const QRegularExpression patron(QStringLiteral("[`']([^`']+)[`']"));
    return patron.match(texto).captured(1);
}

QString campoTexto(const Campo *campo, const QString &columna)
{
    return campo ? QString::fromUtf8(campo->etiqueta) : columna;
}

QString demasiadoLargo(const Campo *campo, const QString &columna)
{
    QString texto =
        QStringLiteral("El texto de «%1» es demasiado largo").arg(campoTexto(campo, columna));
    if (campo) {
        const auto limite = LimitesColumnas::de(QString::fromLatin1(campo->tabla),
                                                QString::fromLatin1(campo->columna));
        if (limite && limite->largo > 0)
            return texto + QStringLiteral(": hasta %1 letras.").arg(limite->largo);
    }
    return texto + u'.';
}

} // namespace

QString nombreDeCampo(const QString &tabla, const QString &columna)
{
    for (const Campo &c : kCampos) {
        if (tabla.compare(QLatin1String(c.tabla), Qt::CaseInsensitive) == 0 &&
            columna.compare(QLatin1String(c.columna), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(c.etiqueta);
    }
    return columna;
}

TextoError textoError(const ErrorBaseDatos &error, const QString &pantalla)
{
    if (!error.contexto.isEmpty()) {
        ErrorBaseDatos sinContexto = error;
        sinContexto.contexto.clear();
        TextoError t = textoError(sinContexto, pantalla);
        t.texto = error.contexto + u'\n' + t.texto;
        return t;
    }
    TextoError t;
    if (error.textoPropio) {
        t.texto = error.texto;
        t.detalles = QStringLiteral("Error %1").arg(error.numero);
        return t;
    }
    t.detalles = QStringLiteral("Error %1: %2").arg(error.numero).arg(error.texto);
    const QString columna = columnaNombrada(error.texto);
    const Campo *campo = columna.isEmpty() ? nullptr : campoDeColumna(columna, pantalla);
    const QString noSeGuardo = QStringLiteral(" No se guardó nada; corrija el dato y vuelva a "
                                              "intentarlo.");

    switch (error.numero) {
    case 1406:
        t.texto = demasiadoLargo(campo, columna) + noSeGuardo;
        return t;
    case 1264:
        t.texto = QStringLiteral("El número de «%1» es demasiado grande para guardarlo.")
                      .arg(campoTexto(campo, columna)) +
                  noSeGuardo;
        return t;
    case 1366:
    case 1292:
        t.texto = QStringLiteral("«%1» no tiene un valor válido para guardar.")
                      .arg(campoTexto(campo, columna)) +
                  noSeGuardo;
        return t;
    case 1062:
        t.texto = QStringLiteral("Ya hay un registro guardado con ese mismo dato; no se pueden "
                                 "guardar dos iguales.") +
                  noSeGuardo;
        return t;
    case 1205:
    case 1213:
        t.texto = QStringLiteral("Otra computadora está usando ese mismo registro en este "
                                 "momento. No se guardó nada; espere un instante y vuelva a "
                                 "intentarlo.");
        return t;
    case 2002:
    case 2003:
    case 2006:
    case 2013:
    case 2055:
        t.texto = QStringLiteral("No hay comunicación con el servidor de datos: está detenido, "
                                 "no responde o la conexión se cortó. Lo que estaba haciendo no "
                                 "se completó. Vuelva a intentarlo; si el problema sigue, revise "
                                 "que el servidor esté encendido y conectado a la red.");
        return t;
    case 1045:
    case 1698:
        t.texto = QStringLiteral("El servidor de datos no aceptó el usuario o la clave de la "
                                 "conexión. Revise la sección [database] del archivo de "
                                 "configuración %1.")
                      .arg(Ajustes::rutaArchivo());
        return t;
    case 1146:
    case 1054:
        t.texto = QStringLiteral("A la base de datos le falta %1 «%2» que Nodrel necesita; puede "
                                 "ser de otra versión del programa. Avise a quien mantiene el "
                                 "sistema.")
                      .arg(error.numero == 1146 ? QStringLiteral("la tabla")
                                                : QStringLiteral("la columna"),
                           nombreEntreComillas(error.texto));
        return t;
    default:
        break;
    }
    // Anything else, as it always was: the number and the server's text.
    t.texto = QStringLiteral("Error %1\n\n%2").arg(error.numero).arg(error.texto);
    t.detalles.clear();
    return t;
}

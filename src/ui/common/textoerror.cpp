/*
 * Turns a server error into the text and details of a box. A context line is prefixed through a
 * recursive call. Errors whose text is already the program's own pass through with only the number
 * as detail. Everything else is matched by error number to Spanish sentences. For column errors,
 * the column is taken from the server text and looked up among the labels that screens registered
 * with registrarCampos(), preferring the screen where the error happened.
 */
#include "ui/common/textoerror.h"

#include "data/ajustes.h"
#include "data/limitescolumnas.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A stored field that a screen lets a person type, with the label the screen shows over it.
struct Etiqueta {
    QString pantalla;
    QString tabla;
    QString columna;
    QString texto;
};

QList<Etiqueta> &etiquetas()
{
    // The list only grows, in registration order; the fallback in campoDeColumna depends on that
    // order.
    static QList<Etiqueta> registradas;
    return registradas;
}

// The field behind a column named in an error: the one of the screen where it happened, else
// the first of that name.
const Etiqueta *campoDeColumna(const QString &columna, const QString &pantalla)
{
    const Etiqueta *primero = nullptr;
    for (const Etiqueta &e : etiquetas()) {
        // Column names match regardless of case; screen names must match exactly.
        if (columna.compare(e.columna, Qt::CaseInsensitive) != 0)
            continue;
        // A match on the error's own screen wins at once. Otherwise the first match in
        // registration order is kept as the fallback.
        if (pantalla == e.pantalla)
            return &e;
        if (!primero)
            primero = &e;
    }
    return primero;
}

// The column a server message names: "for column 'apellido'" or, in newer servers,
// "for column `nodrex`.`ordenes`.`norden`"; the last name is the column.
QString columnaNombrada(const QString &texto)
{
    // Captures one or more quoted names, each optionally followed by a dot. For "for column
    // `nodrex`.`ordenes`.`norden` at row 1", all three quoted parts are captured.
    static const QRegularExpression patron(
        QStringLiteral("column\\s+((?:[`'\"][^`'\"]*[`'\"]\\.?)+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = patron.match(texto);
    if (!m.hasMatch())
        return {};
    static const QRegularExpression partes(QStringLiteral("[`'\"]([^`'\"]*)[`'\"]"));
    QString ultima;
    // Only the last quoted part survives the loop, so that example gives "norden" and "column
    // 'apellido'" gives "apellido".
    for (auto i = partes.globalMatch(m.captured(1)); i.hasNext();)
        ultima = i.next().captured(1);
    return ultima;
}

// A name in quotes after a word of the message: "Table 'nodrex.ordenes' doesn't exist",
// "Unknown column 'x' in 'field list'".
QString nombreEntreComillas(const QString &texto)
{
    static const QRegularExpression patron(QStringLiteral("[`']([^`']+)[`']"));
    // Only the first quoted name counts: "Unknown column 'x' in 'field list'" gives "x". A text
    // with no quotes gives an empty string.
    return patron.match(texto).captured(1);
}

QString campoTexto(const Etiqueta *campo, const QString &columna)
{
    // Falls back to the raw column name, which is itself empty when the server text named no
    // column.
    return campo ? campo->texto : columna;
}

QString demasiadoLargo(const Etiqueta *campo, const QString &columna)
{
    QString texto =
        QStringLiteral("El texto de «%1» es demasiado largo").arg(campoTexto(campo, columna));
    if (campo) {
        // The length limit is looked up only for a known field, using its registered table and
        // column.
        const auto limite = LimitesColumnas::de(campo->tabla, campo->columna);
        // A limit of zero or less counts as unknown, and the sentence ends with a bare period. A
        // limit of 30 ends it with ": hasta 30 letras."
        if (limite && limite->largo > 0)
            return texto + QStringLiteral(": hasta %1 letras.").arg(limite->largo);
    }
    return texto + u'.';
}

} // namespace

void registrarCampos(const QString &pantalla, const QString &tabla,
                     std::span<const CampoFormulario> campos)
{
    QList<Etiqueta> &lista = etiquetas();
    for (const CampoFormulario &c : campos) {
        // Fields without a label are not registered, so errors on them name the bare column.
        if (!c.etiqueta)
            continue;
        Etiqueta nueva{pantalla, tabla, QString::fromLatin1(c.columna),
                       QString::fromUtf8(c.etiqueta)};
        const auto igual = [&nueva](const Etiqueta &e) {
            return e.pantalla == nueva.pantalla && e.tabla == nueva.tabla &&
                   e.columna == nueva.columna;
        };
        // A field already registered for the same screen, table and column keeps its place but
        // takes the new label, so registering twice adds no duplicate.
        if (auto existente = std::find_if(lista.begin(), lista.end(), igual);
            existente != lista.end())
            *existente = std::move(nueva);
        else
            lista << std::move(nueva);
    }
}

TextoError textoError(const ErrorBaseDatos &error, const QString &pantalla)
{
    // The context becomes the first line, and the rest is computed as if there were none. For
    // example, "Al guardar" over error 1062 gives that line, a newline and the duplicate sentence,
    // with the same details.
    if (!error.contexto.isEmpty()) {
        ErrorBaseDatos sinContexto = error;
        sinContexto.contexto.clear();
        TextoError t = textoError(sinContexto, pantalla);
        t.texto = error.contexto + u'\n' + t.texto;
        return t;
    }
    TextoError t;
    // Text already written for the person is shown as it is; the number still goes into the
    // details.
    if (error.textoPropio) {
        t.texto = error.texto;
        t.detalles = QStringLiteral("Error %1").arg(error.numero);
        return t;
    }
    // Set before the switch, so every recognised case keeps "Error N: server text" behind the
    // details button.
    t.detalles = QStringLiteral("Error %1: %2").arg(error.numero).arg(error.texto);
    const QString columna = columnaNombrada(error.texto);
    // The lookup runs only when a column was found; the sentences below then use its label or,
    // failing that, the raw column.
    const Etiqueta *campo = columna.isEmpty() ? nullptr : campoDeColumna(columna, pantalla);
    // Appended only to the field errors and the duplicate error; the lock and connection cases
    // word it their own way.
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
        // Names the path of the settings file, so the person knows which file's [database] section
        // to check.
        t.texto = QStringLiteral("El servidor de datos no aceptó el usuario o la clave de la "
                                 "conexión. Revise la sección [database] del archivo de "
                                 "configuración %1.")
                      .arg(Ajustes::rutaArchivo());
        return t;
    case 1146:
    case 1054:
        // The quoted name is shown whole, so a qualified name like 'nodrex.ordenes' keeps its
        // schema part.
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
    // The box already shows the number and the server text, so the details are cleared rather than
    // repeating them.
    t.detalles.clear();
    return t;
}

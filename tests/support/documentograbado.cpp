#include "documentograbado.h"

#include <QStringList>

// Renders each recorded line as its bracketed font size, adding a blank and the text only when the
// text is nonempty.
QString DocumentoGrabado::comoTexto() const
{
    QStringList texto;
    texto.reserve(lineas.size());
    for (const LineaGrabada &linea : lineas) {
        QString t = QStringLiteral("[%1]").arg(linea.tamano);
        if (!linea.texto.isEmpty())
            t += u' ' + linea.texto;
        texto << t;
    }
    return texto.join(u'\n');
}

#pragma once

#include <QList>
#include <QString>

#include <utility>

// A printed line a test expects, in the form DocumentoGrabado::comoTexto() gives: the font size
// in brackets, then each text at its character column (column 1 is the first character), as
// the recording printer lays them out.
class Linea {
public:
    explicit Linea(int puntos) : m_puntos(puntos) {}
    Linea &en(int columna, const QString &texto)
    {
        m_texto = m_texto.leftJustified(columna - 1, u' ') + texto;
        return *this;
    }
    operator QString() const
    {
        const QString tamano = QStringLiteral("[%1]").arg(m_puntos);
        return m_texto.isEmpty() ? tamano : tamano + u' ' + m_texto;
    }

private:
    int m_puntos;
    QString m_texto;
};

// The same line from its texts, each with its character column.
inline QString linea(int puntos, const QList<std::pair<int, QString>> &textos = {})
{
    Linea l(puntos);
    for (const auto &[columna, texto] : textos)
        l.en(columna, texto);
    return l;
}

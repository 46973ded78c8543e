#pragma once

#include <QString>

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

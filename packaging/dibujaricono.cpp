// Draws the icon's PNG sizes for the icon theme from its SVG, with the same SVG renderer the
// program uses, so building needs nothing beyond Qt.
//
//   dibujaricono ICONO.svg TAMAÑO SALIDA.png

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication aplicacion(argc, argv);
    const QStringList argumentos = QCoreApplication::arguments();
    bool esNumero = false;
    const int lado = argumentos.size() == 4 ? argumentos.at(2).toInt(&esNumero) : 0;
    if (!esNumero || lado <= 0) {
        std::fprintf(stderr, "Uso: dibujaricono ICONO.svg TAMAÑO SALIDA.png\n");
        return 2;
    }
    QSvgRenderer dibujo(argumentos.at(1));
    if (!dibujo.isValid()) {
        std::fprintf(stderr, "No se pudo leer el dibujo %s\n", qPrintable(argumentos.at(1)));
        return 1;
    }
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    {
        QPainter pintor(&imagen);
        pintor.setRenderHint(QPainter::Antialiasing);
        dibujo.render(&pintor);
    }
    if (!imagen.save(argumentos.at(3), "PNG")) {
        std::fprintf(stderr, "No se pudo escribir %s\n", qPrintable(argumentos.at(3)));
        return 1;
    }
    return 0;
}

#include "ui/shell/splash.h"

#include "ui/common/dibujo.h"

#include "ui/common/geometria.h"
#include "ui/common/mensajes.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

// Client area in twips; the picture itself is 500 by 300 pixels, one pixel short each way.
constexpr int kAnchoTwips = 7515;
constexpr int kAltoTwips = 4515;

// Keys that type a character. Arrows, function keys and modifiers alone type nothing; Enter,
// Escape and Backspace type a control character, which counts as a key press here too.
bool escribeCaracter(const QKeyEvent *evento)
{
    const QString texto = evento->text();
    if (texto.isEmpty())
        return false;
    const QChar c = texto.front();
    return c.isPrint() || c == u'\r' || c == u'\n' || c == u'\x1b' || c == u'\b';
}

} // namespace

Splash::Splash(QWidget *padre) : QWidget(padre)
{
    setObjectName(kNombre);
    setWindowTitle(Mensajes::kTituloPrograma);
    fijarAreaCliente(this, kAnchoTwips, kAltoTwips);
    setFocusPolicy(Qt::StrongFocus);

    m_imagen = dibujarFondo(QStringLiteral(":/img/splash.svg"), devicePixelRatioF());

    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void Splash::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    const QSize tamano = m_imagen.deviceIndependentSize().toSize();
    pintor.drawPixmap(0, 0, m_imagen);
    // The client area is one pixel wider and taller than the picture: repeat its last column
    // and row there rather than leave a seam.
    const qreal escala = m_imagen.devicePixelRatio();
    const int w = tamano.width();
    const int h = tamano.height();
    pintor.drawPixmap(QRectF(w, 0, width() - w, h), m_imagen,
                      QRectF((w - 1) * escala, 0, escala, h * escala));
    pintor.drawPixmap(QRectF(0, h, width(), height() - h), m_imagen,
                      QRectF(0, (h - 1) * escala, w * escala, escala));
}

void Splash::keyPressEvent(QKeyEvent *evento)
{
    if (!escribeCaracter(evento)) {
        QWidget::keyPressEvent(evento);
        return;
    }
    evento->accept();
    pasarAlMenu();
}

void Splash::mousePressEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton)
        m_pulsado = true;
    evento->accept();
}

void Splash::mouseReleaseEvent(QMouseEvent *evento)
{
    // A click: pressed and released on the picture.
    const bool clic = m_pulsado && evento->button() == Qt::LeftButton &&
                      rect().contains(evento->position().toPoint());
    m_pulsado = false;
    evento->accept();
    if (clic)
        pasarAlMenu();
}

void Splash::closeEvent(QCloseEvent *evento)
{
    evento->accept();
    if (!m_continuado)
        emit cancelado();
}

void Splash::pasarAlMenu()
{
    // A key held down repeats, and a click may follow a key: the menu opens once.
    if (m_continuado)
        return;
    m_continuado = true;
    close();
    emit continuar();
}

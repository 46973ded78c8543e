#include "ui/shell/splash.h"

#include "ui/common/mensajes.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

// Client area in twips; the picture itself is 500 by 300 pixels, one pixel short each way.
constexpr int kAnchoTwips = 7515;
constexpr int kAltoTwips = 4515;

// The band of the picture that holds the invitation, in pixels.
constexpr QRect kBanda(0, 255, 501, 46);
// The moving bar under the notice: its track and the length of its moving part.
constexpr QRect kPista(170, 289, 160, 4);
constexpr int kLargoMovil = 48;
constexpr int kPasoAnimacionMs = 40;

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

Splash::Splash(QWidget *padre)
    : VentanaFija(kAnchoTwips, kAltoTwips, QStringLiteral(":/img/splash.svg"), padre),
      m_animacion(new QTimer(this))
{
    setObjectName(kNombre);
    setWindowTitle(Mensajes::kTituloPrograma);
    setFocusPolicy(Qt::StrongFocus);

    // The band's colours, left to right as the picture has them, read once: the moving bar
    // repaints the band many times a second.
    const QImage imagen = fondo().toImage();
    const qreal escala = fondo().devicePixelRatio();
    const int y = int(kBanda.center().y() * escala);
    m_fondoBanda = QLinearGradient(kBanda.topLeft(), kBanda.topRight());
    m_fondoBanda.setColorAt(0, imagen.pixelColor(int(2 * escala), y));
    m_fondoBanda.setColorAt(1, imagen.pixelColor(imagen.width() - int(3 * escala), y));

    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());

    m_animacion->setInterval(kPasoAnimacionMs);
    connect(m_animacion, &QTimer::timeout, this, [this] {
        m_fase = (m_fase + 4) % (kPista.width() + kLargoMovil);
        update(kBanda);
    });
}

void Splash::esperarBase(const QString &texto)
{
    m_esperando = true;
    m_aviso = texto;
    if (m_aviso.isEmpty())
        m_animacion->stop();
    else
        m_animacion->start();
    update(kBanda);
}

void Splash::baseLista()
{
    m_esperando = false;
    m_aviso.clear();
    m_animacion->stop();
    update(kBanda);
    if (std::exchange(m_pedido, false))
        pasarAlMenu();
}

void Splash::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    const QPixmap &imagen = fondo();
    const QSize tamano = imagen.deviceIndependentSize().toSize();
    pintor.drawPixmap(0, 0, imagen);
    // The client area is one pixel wider and taller than the picture: repeat its last column
    // and row there rather than leave a seam.
    const qreal escala = imagen.devicePixelRatio();
    const int w = tamano.width();
    const int h = tamano.height();
    pintor.drawPixmap(QRectF(w, 0, width() - w, h), imagen,
                      QRectF((w - 1) * escala, 0, escala, h * escala));
    pintor.drawPixmap(QRectF(0, h, width(), height() - h), imagen,
                      QRectF(0, (h - 1) * escala, w * escala, escala));
    if (!m_aviso.isEmpty())
        pintarAviso(pintor);
}

void Splash::pintarAviso(QPainter &pintor)
{
    // The invitation would promise what a key cannot do yet: the band is painted over in its
    // own colours.
    pintor.fillRect(kBanda, m_fondoBanda);

    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPixelSize(13);
    letra.setBold(true);
    pintor.setFont(letra);
    pintor.setPen(QColor(0xBF, 0xDD, 0xE0));
    pintor.drawText(QRect(kBanda.x(), kBanda.y() + 6, kBanda.width(), 20), Qt::AlignCenter,
                    m_aviso);

    // A part of the bar slides along its track, so the picture visibly keeps working.
    pintor.fillRect(kPista, QColor(0x0D, 0x22, 0x33));
    const int inicio = kPista.left() - kLargoMovil + m_fase;
    const QRect movil =
        QRect(inicio, kPista.top(), kLargoMovil, kPista.height()).intersected(kPista);
    pintor.fillRect(movil, QColor(0xEF, 0xA7, 0x3C));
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
    if (m_esperando) {
        m_pedido = true;
        return;
    }
    m_continuado = true;
    close();
    emit continuar();
}

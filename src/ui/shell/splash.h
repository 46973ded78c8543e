#pragma once

#include <QPixmap>
#include <QWidget>

// The start-up picture. A click on it, or a key that types a character, asks for the main
// menu; the window then closes.
class Splash : public QWidget {
    Q_OBJECT

public:
    static constexpr auto kNombre = "splash";

    explicit Splash(QWidget *padre = nullptr);

signals:
    // The person clicked or typed: open the main menu. Emitted once at most.
    void continuar();
    // The window was closed from its frame before anyone clicked or typed.
    void cancelado();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void pasarAlMenu();

    QPixmap m_imagen;
    bool m_pulsado = false;
    bool m_continuado = false;
};

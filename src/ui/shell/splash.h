#pragma once

#include "ui/common/ventanafija.h"

#include <QLinearGradient>
#include <QWidget>

class QTimer;

// The start-up picture. A click on it, or a key that types a character, asks for the main
// menu; the window then closes.
//
// While the database is still being prepared (the private server's first start creates it),
// the picture says so with a moving bar in place of the invitation; a click or key meanwhile
// is kept, and the menu follows as soon as the database is ready.
class Splash : public VentanaFija<QWidget> {
    Q_OBJECT

public:
    static constexpr auto kNombre = "splash";

    explicit Splash(QWidget *padre = nullptr);

    // The database is not ready: the menu waits, and the picture shows the text
    // ("Preparando la base de datos…"), when there is one, with a moving bar.
    void esperarBase(const QString &texto);
    bool esperandoBase() const { return m_esperando; }
    // The database is ready: the invitation is back, and a click or key given meanwhile
    // opens the menu now.
    void baseLista();
    // What the picture says in place of the invitation; empty when it invites.
    QString aviso() const { return m_aviso; }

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
    void pintarAviso(QPainter &pintor);

    QLinearGradient m_fondoBanda; // what the notice's band is painted with
    bool m_pulsado = false;
    bool m_continuado = false;
    QString m_aviso;
    bool m_esperando = false;
    bool m_pedido = false; // clicked or typed while the database was being prepared
    QTimer *m_animacion;
    int m_fase = 0;
};

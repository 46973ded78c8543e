#include "ui/shell/inicio.h"

#include "data/module1.h"
#include "ui/common/geometria.h"
#include "ui/common/pantallas.h"
#include "ui/orders/nuevaorden.h"
#include "ui/reports/imprimir.h"
#include "ui/sales/ventas.h"
#include "ui/shell/actualizacion.h"
#include "ui/shell/comandosprotegidos.h"
#include "ui/shell/copiaseguridad.h"
#include "ui/shell/login.h"
#include "ui/shell/recuperacion.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

#include <array>

namespace {

constexpr int kAnchoTwips = 12000;
constexpr int kAltoTwips = 9000;

// The menu is this list: each hot-spot, where it lies over its drawn button (twips), and the
// command it runs.
struct Accion {
    ControlGeometry lugar;
    void (Inicio::*comando)();
};

constexpr Accion kAcciones[] = {
    {{"Image1", 840, 2520, 1815, 2535}, &Inicio::nuevaOrden},
    {{"Image3", 3480, 2520, 1815, 2535}, &Inicio::buscarOrden},
    {{"Image4", 6000, 2520, 1815, 2535}, &Inicio::stockRepuestos},
    {{"Image5", 8760, 2520, 1815, 2535}, &Inicio::copiaSeguridad},
    {{"Image6", 1920, 5400, 1815, 2055}, &Inicio::nuevaVenta},
    {{"Image7", 4680, 5520, 1935, 2175}, &Inicio::administrarUsuarios},
    {{"Image8", 7800, 5400, 1935, 2055}, &Inicio::imprimirVentas},
    {{"Image2", 10560, 8160, 1095, 495}, &Inicio::salir},
};

constexpr auto kLayout = [] {
    std::array<ControlGeometry, std::size(kAcciones)> tabla{};
    for (std::size_t i = 0; i < tabla.size(); ++i)
        tabla[i] = kAcciones[i].lugar;
    return tabla;
}();

// A pointing hand, the fingertip at (12, 1), over every hot-spot.
QCursor cursorMano()
{
    QSvgRenderer dibujo(QStringLiteral(":/img/mano.svg"));
    QPixmap mano(32, 32);
    mano.fill(Qt::transparent);
    QPainter pintor(&mano);
    dibujo.render(&pintor, QRectF(0, 0, 32, 32));
    pintor.end();
    return QCursor(mano, 12, 1);
}

} // namespace

Inicio::Inicio(QWidget *padre)
    : Formulario(kNombre, QStringLiteral("Menu Principal"), kAnchoTwips, kAltoTwips,
                 QStringLiteral(":/img/menu.svg"), padre)
{
    const QCursor mano = cursorMano();
    for (const Accion &accion : kAcciones) {
        // An image control without a picture of its own: the menu picture shows through.
        auto *zona = new QLabel(this);
        zona->setObjectName(QString::fromLatin1(accion.lugar.nombre));
        zona->setCursor(mano);
        zona->installEventFilter(this);
        m_comandos.insert(zona, accion.comando);
    }
    colocar(kLayout);

    m_copia = new CopiaSeguridad(this);

    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
}

bool Inicio::cargar()
{
    if (!Module1::abrir_conexion())
        return false;
    // A database that lacks a table or a column is told and left untouched; one left by the
    // shop's old program is remembered, to be offered for upgrade to an Admin.
    if (!Actualizacion::revisarAlIniciar(this))
        return false;
    Login::grupo = QStringLiteral("venta");
    Module1::usuario.clear();
    // No screen of this workstation is open yet: units a screen of it still holds taken were
    // left by one that ended without finishing.
    Recuperacion::alIniciar(this);
    return true;
}

bool Inicio::eventFilter(QObject *objeto, QEvent *evento)
{
    const auto comando = m_comandos.constFind(objeto);
    if (comando == m_comandos.constEnd())
        return Formulario::eventFilter(objeto, evento);

    // A click is a press and a release of the left button on the same hot-spot; a double
    // click runs its command once.
    if (evento->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton)
            m_pulsada = objeto;
        return true;
    }
    if (evento->type() == QEvent::MouseButtonRelease) {
        const auto *raton = static_cast<QMouseEvent *>(evento);
        const bool clic =
            m_pulsada == objeto && raton->button() == Qt::LeftButton &&
            static_cast<QWidget *>(objeto)->rect().contains(raton->position().toPoint());
        m_pulsada = nullptr;
        if (clic)
            (this->*(*comando))();
        return true;
    }
    return Formulario::eventFilter(objeto, evento);
}

void Inicio::closeEvent(QCloseEvent *evento)
{
    // Closing the menu from its frame ends the program, as "SALIR" does; while the program
    // waits for a backup, the menu stays.
    salir();
    if (m_copia->enCurso())
        evento->ignore();
    else
        evento->accept();
}

void Inicio::nuevaOrden()
{
    Module1::idactual.clear();
    // An editor already open keeps what it holds; the number and the dates are worked out
    // again.
    auto *editor = Pantallas::abrir<Nuevaorden>();
    editor->fecha();
    editor->inicio();
    Pantallas::mostrar(editor);
}

void Inicio::buscarOrden()
{
    ComandosProtegidos::buscarOrdenDeTrabajo(this);
}

void Inicio::stockRepuestos()
{
    ComandosProtegidos::stockDeRepuestos(this);
}

void Inicio::copiaSeguridad()
{
    m_copia->hacer();
}

void Inicio::nuevaVenta()
{
    // The list is filled before the window shows; a sale already open keeps its lines.
    auto *venta = Pantallas::abrir<Ventas>();
    venta->actualizar();
    Pantallas::mostrar(venta);
}

void Inicio::imprimirVentas()
{
    // Modal: the menu waits until the report is printed or cancelled.
    Imprimir ventana(this);
    ventana.exec();
}

void Inicio::administrarUsuarios()
{
    ComandosProtegidos::administracionDeUsuarios(this);
}

void Inicio::salir()
{
    if (m_saliendo)
        return;
    m_saliendo = true;
    // Screens get their close (units picked on a sale or a repair go back to stock), but
    // nothing asks anything.
    Pantallas::cerrarTodas();
    if (m_copia->enCurso()) {
        // The backup needs the database, whose private server stops with the program: the
        // menu says that it waits for it, and the program ends when it has ended (or has
        // been cancelled).
        connect(m_copia, &CopiaSeguridad::terminada, this, &Inicio::terminarPrograma);
        m_copia->esperarParaSalir();
        return;
    }
    terminarPrograma();
}

void Inicio::terminarPorSenal()
{
    salir();
    if (m_copia->enCurso())
        m_copia->cancelar();
}

void Inicio::terminarPrograma()
{
    hide();
    emit saliendo();
    // exit rather than quit: quit lets a window that refuses to close cancel the end.
    QCoreApplication::exit(0);
}

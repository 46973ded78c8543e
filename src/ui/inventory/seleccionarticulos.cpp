#include "ui/inventory/seleccionarticulos.h"

#include "data/stock.h"
#include "ui/common/controles.h"
#include "ui/common/conversiones.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/inventory/listaarticulos.h"

#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace {

// A key cell read back: the part's id, or nothing for a cell that holds none.
std::optional<int> idDeCelda(const QString &celda)
{
    bool esNumero = false;
    const int id = celda.trimmed().toInt(&esNumero);
    return esNumero ? std::optional<int>(id) : std::nullopt;
}

// A price cell as a number; a part without a price (a NULL left by the old program) adds 0.
double precioDeCelda(const QString &celda)
{
    return Conversiones::numero(celda).value_or(0);
}

} // namespace

void SeleccionArticulos::crearListaDeStock(QWidget *pantalla, const QFont &fuente, QLabel *&Label12,
                                           Grilla *&Grid1)
{
    Label12 = crearControl<QLabel>(
        pantalla, "Label12", fuente,
        QStringLiteral("Código     Descripcion                                     "
                       "Stock   Cto.   Vta."));
    Grid1 = ListaArticulos::crearGrilla(pantalla, fuente, Label12, kAnchosStock);
}

SeleccionArticulos::SeleccionArticulos(ListaArticulos *lista, Grilla *stock, Grilla *elegidos,
                                       QLineEdit *total, std::span<const int, kColumnas> anchos,
                                       QWidget *pantalla)
    : QObject(pantalla), m_lista(lista), m_stock(stock), m_elegidos(elegidos), m_total(total),
      m_anchos(anchos.begin(), anchos.end()), m_pantalla(pantalla)
{
}

bool SeleccionArticulos::agregar()
{
    const int fila = m_stock->filaActual();
    if (m_stock->filas() == 0 || fila < 0)
        return false;
    // The row's cells, read now if the list has not shown them yet.
    const ListaArticulos::Fila leida = m_lista->leerFila(fila);
    if (leida == ListaArticulos::Fila::Rechazada)
        return false;
    const QString idTexto = m_stock->texto(fila, ListaArticulos::kColumnaId);
    const std::optional<int> id = idDeCelda(idTexto);
    if (!id)
        return false;
    const QString nombre = m_stock->texto(fila, ListaArticulos::kColumnaNombre);

    const Stock::Toma toma = leida == ListaArticulos::Fila::Borrada
                                 ? Stock::Toma{Stock::Resultado::NoExiste}
                                 : Stock::tomarUnidad(*id);
    if (toma.resultado == Stock::Resultado::Rechazado)
        return false;
    if (toma.resultado == Stock::Resultado::NoExiste) {
        avisarBorrados({nombre}, false);
        emit stockCambiado();
        return false;
    }

    // The unit is listed only once the database has taken it.
    for (int c = 0; c < kColumnas; ++c)
        m_elegidos->setAnchoColumna(c, m_anchos[c]);
    const QString precio = m_stock->texto(fila, ListaArticulos::kColumnaPrecioVenta);
    QStringList celdas(kColumnas);
    celdas[kColumnaCodigo] = m_stock->texto(fila, ListaArticulos::kColumnaCodigo);
    celdas[kColumnaNombre] = nombre;
    celdas[kColumnaPrecio] = precio;
    celdas[kColumnaId] = idTexto;
    celdas[kColumnaStock] = QString::number(toma.stock);
    m_elegidos->agregarFilas({celdas});
    m_elegidos->setFilaActual(m_elegidos->filas() - 1);
    sumarAlTotal(precioDeCelda(precio));

    emit stockCambiado();
    // The refreshed list keeps the part in hand, so a second unit is one more click.
    elegirEnStock(fila, idTexto);
    return true;
}

bool SeleccionArticulos::quitar()
{
    if (m_elegidos->filas() == 0) {
        vaciar();
        emit stockCambiado();
        return true;
    }
    const int fila = m_elegidos->filaActual();
    const QString idTexto = m_elegidos->texto(fila, kColumnaId);
    const std::optional<int> id = idDeCelda(idTexto);
    if (!id)
        return false;

    const Stock::Resultado resultado = Stock::devolverUnidad(*id);
    if (resultado == Stock::Resultado::Rechazado)
        return false;
    // A part deleted meanwhile has no stock to go back to; its row goes all the same, as the
    // part can no longer be used.
    if (resultado == Stock::Resultado::NoExiste)
        avisarBorrados({m_elegidos->texto(fila, kColumnaNombre)}, true);
    emit unidadDevuelta(idTexto);

    if (m_elegidos->filas() == 1) {
        vaciar();
    } else {
        sumarAlTotal(-precioDeCelda(m_elegidos->texto(fila, kColumnaPrecio)));
        m_elegidos->quitarFila(fila);
    }
    emit stockCambiado();
    return true;
}

bool SeleccionArticulos::quitarTodos()
{
    // Last picked first: the sale screen is left remembering the first part, as it always was.
    QList<int> ids;
    QStringList partes;
    for (int fila = m_elegidos->filas() - 1; fila >= 0; --fila) {
        partes << m_elegidos->texto(fila, kColumnaId);
        if (const std::optional<int> id = idDeCelda(partes.last()))
            ids << *id;
    }
    if (!partes.isEmpty()) {
        QList<int> borrados;
        if (Stock::devolverUnidades(ids, &borrados) != Stock::Resultado::Hecho)
            return false;
        QStringList nombres;
        for (int fila = 0; fila < m_elegidos->filas(); ++fila) {
            const std::optional<int> id = idDeCelda(m_elegidos->texto(fila, kColumnaId));
            const QString nombre = m_elegidos->texto(fila, kColumnaNombre);
            if (id && borrados.contains(*id) && !nombres.contains(nombre))
                nombres << nombre;
        }
        for (const QString &parte : std::as_const(partes))
            emit unidadDevuelta(parte);
        vaciar();
        if (!nombres.isEmpty())
            avisarBorrados(nombres, true);
    }
    emit stockCambiado();
    return true;
}

void SeleccionArticulos::olvidar()
{
    m_elegidos->setFilas(0);
}

bool SeleccionArticulos::vacia() const
{
    return m_elegidos->filas() == 0;
}

QList<int> SeleccionArticulos::ids() const
{
    QList<int> ids;
    for (int fila = 0; fila < m_elegidos->filas(); ++fila) {
        if (const std::optional<int> id = idDeCelda(m_elegidos->texto(fila, kColumnaId)))
            ids << *id;
    }
    return ids;
}

// The total is not worked out again from the rows: the person may have typed over it, and
// what is added or taken off applies to the number it begins with.
void SeleccionArticulos::sumarAlTotal(double importe)
{
    m_total->setText(
        Conversiones::textoNumero(Conversiones::numeroInicial(m_total->text()) + importe));
}

void SeleccionArticulos::elegirEnStock(int fila, const QString &id)
{
    if (m_stock->texto(fila, ListaArticulos::kColumnaId) == id) {
        m_stock->setFilaActual(fila);
        return;
    }
    // Searched by stock, the part has moved with its new stock.
    for (int f = 0; f < m_stock->filas(); ++f) {
        if (m_stock->texto(f, ListaArticulos::kColumnaId) == id) {
            m_stock->setFilaActual(f);
            return;
        }
    }
}

void SeleccionArticulos::vaciar()
{
    m_elegidos->limpiar();
    m_elegidos->setFilas(0);
    m_total->setText(QStringLiteral("0"));
}

void SeleccionArticulos::avisarBorrados(const QStringList &nombres, bool devolviendo)
{
    // A part deleted before the list had read it has no name to show.
    QStringList entreComillas;
    for (const QString &nombre : nombres)
        entreComillas << (nombre.isEmpty() ? QString() : u'"' + nombre + u'"');
    QString texto;
    if (nombres.size() == 1) {
        texto =
            QStringLiteral("El artículo%1 ya no existe; fue borrado desde otra pantalla o "
                           "computadora.")
                .arg(entreComillas.first().isEmpty() ? QString() : u' ' + entreComillas.first());
        if (devolviendo)
            texto += QStringLiteral(" Su unidad no vuelve al stock.");
    } else {
        texto = QStringLiteral("Los artículos %1 ya no existen; fueron borrados desde otra "
                               "pantalla o computadora. Sus unidades no vuelven al stock.")
                    .arg(entreComillas.join(QStringLiteral(", ")));
    }
    Mensajes::informacion(texto, QStringLiteral("Ayuda"), Mensajes::Icono::Ninguno, m_pantalla);
}

#include "ui/inventory/seleccionarticulos.h"

#include "data/stock.h"
#include "ui/common/controles.h"
#include "ui/common/conversiones.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"
#include "ui/inventory/listaarticulos.h"

#include <QLabel>
#include <QLineEdit>
#include <QUuid>

#include <optional>
#include <utility>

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
                                       QWidget *pantalla, const QString &tipoDocumento)
    : QObject(pantalla), m_lista(lista), m_stock(stock), m_elegidos(elegidos), m_total(total),
      m_anchos(anchos.begin(), anchos.end()), m_pantalla(pantalla),
      m_documento(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_tipoDocumento(tipoDocumento)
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
    QStringList celdas(kColumnas);
    celdas[kColumnaCodigo] = m_stock->texto(fila, ListaArticulos::kColumnaCodigo);
    celdas[kColumnaNombre] = nombre;
    celdas[kColumnaPrecio] = m_stock->texto(fila, ListaArticulos::kColumnaPrecioVenta);
    celdas[kColumnaId] = idTexto;

    std::optional<Stock::Operacion> operacion = operacionPara(Pendiente::Tipo::Toma, *id, -1);
    if (!operacion)
        return false;
    const Stock::Toma toma = leida == ListaArticulos::Fila::Borrada
                                 ? Stock::Toma{Stock::Resultado::NoExiste}
                                 : Stock::tomarUnidad(*id, *operacion);
    if (toma.resultado == Stock::Resultado::Rechazado) {
        m_pendiente = Pendiente{Pendiente::Tipo::Toma, *operacion, *id, -1, celdas};
        return false;
    }
    if (toma.resultado == Stock::Resultado::NoExiste) {
        avisarBorrados({nombre}, false);
        emit stockCambiado();
        return false;
    }

    listar(celdas, toma.stock);
    emit stockCambiado();
    // The refreshed list keeps the part in hand, so a second unit is one more click.
    elegirEnStock(fila, idTexto);
    return true;
}

bool SeleccionArticulos::quitar()
{
    const int filas = m_elegidos->filas();
    const int fila = m_elegidos->filaActual();
    std::optional<int> id;
    if (filas > 0) {
        id = idDeCelda(m_elegidos->texto(fila, kColumnaId));
        if (!id)
            return false;
    }
    std::optional<Stock::Operacion> operacion =
        operacionPara(Pendiente::Tipo::Devolucion, id.value_or(-1), fila);
    // Settling an earlier click changed the rows: the person sees them now and chooses again.
    if (!operacion || m_elegidos->filas() != filas)
        return false;
    if (filas == 0) {
        vaciar();
        emit stockCambiado();
        return true;
    }

    const Stock::Resultado resultado = Stock::devolverUnidad(*id, *operacion);
    if (resultado == Stock::Resultado::Rechazado) {
        m_pendiente = Pendiente{Pendiente::Tipo::Devolucion, *operacion, *id, fila, {}};
        return false;
    }
    // A part deleted meanwhile has no stock to go back to; its row goes all the same, as the
    // part can no longer be used.
    if (resultado == Stock::Resultado::NoExiste)
        avisarBorrados({m_elegidos->texto(fila, kColumnaNombre)}, true);
    quitarDevuelta(fila);
    emit stockCambiado();
    return true;
}

bool SeleccionArticulos::quitarTodos()
{
    std::optional<Stock::Operacion> operacion =
        operacionPara(Pendiente::Tipo::DevolucionTodas, -1, m_elegidos->filas());
    if (!operacion)
        return false;
    if (m_elegidos->filas() > 0) {
        QList<int> borrados;
        if (Stock::devolverUnidades(ids(), *operacion, &borrados) != Stock::Resultado::Hecho) {
            m_pendiente = Pendiente{
                Pendiente::Tipo::DevolucionTodas, *operacion, -1, m_elegidos->filas(), {}};
            return false;
        }
        QStringList nombres;
        for (int fila = 0; fila < m_elegidos->filas(); ++fila) {
            const std::optional<int> id = idDeCelda(m_elegidos->texto(fila, kColumnaId));
            const QString nombre = m_elegidos->texto(fila, kColumnaNombre);
            if (id && borrados.contains(*id) && !nombres.contains(nombre))
                nombres << nombre;
        }
        vaciarDevueltas();
        if (!nombres.isEmpty())
            avisarBorrados(nombres, true);
    }
    emit stockCambiado();
    return true;
}

bool SeleccionArticulos::aclararPendiente()
{
    if (!m_pendiente)
        return true;
    const std::optional<QHash<int, qint64>> hecha = Stock::registrada(m_pendiente->operacion);
    if (!hecha)
        return false;
    const Pendiente pendiente = *std::exchange(m_pendiente, std::nullopt);
    if (hecha->isEmpty())
        return true;
    switch (pendiente.tipo) {
    case Pendiente::Tipo::Toma:
        listar(pendiente.celdas, hecha->value(pendiente.id));
        break;
    case Pendiente::Tipo::Devolucion:
        quitarDevuelta(pendiente.fila);
        break;
    case Pendiente::Tipo::DevolucionTodas:
        vaciarDevueltas();
        break;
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
    return m_elegidos->filas() == 0 && !m_pendiente;
}

std::optional<Stock::Operacion> SeleccionArticulos::operacionPara(Pendiente::Tipo tipo, int id,
                                                                  int fila)
{
    // Taken out: a retry that fails again puts it back.
    if (m_pendiente && m_pendiente->tipo == tipo && m_pendiente->id == id &&
        m_pendiente->fila == fila)
        return std::exchange(m_pendiente, std::nullopt)->operacion;
    if (!aclararPendiente())
        return std::nullopt;
    return Stock::Operacion::nueva(m_documento, m_tipoDocumento);
}

void SeleccionArticulos::listar(const QStringList &celdas, qint64 stock)
{
    // The unit is listed only once the database has taken it.
    for (int c = 0; c < kColumnas; ++c)
        m_elegidos->setAnchoColumna(c, m_anchos[c]);
    QStringList fila = celdas;
    fila[kColumnaStock] = QString::number(stock);
    m_elegidos->agregarFilas({fila});
    m_elegidos->setFilaActual(m_elegidos->filas() - 1);
    sumarAlTotal(precioDeCelda(fila[kColumnaPrecio]));
}

void SeleccionArticulos::quitarDevuelta(int fila)
{
    emit unidadDevuelta(m_elegidos->texto(fila, kColumnaId));
    if (m_elegidos->filas() == 1) {
        vaciar();
    } else {
        sumarAlTotal(-precioDeCelda(m_elegidos->texto(fila, kColumnaPrecio)));
        m_elegidos->quitarFila(fila);
    }
}

// Last picked first: the sale screen is left remembering the first part, as it always was.
void SeleccionArticulos::vaciarDevueltas()
{
    for (int fila = m_elegidos->filas() - 1; fila >= 0; --fila)
        emit unidadDevuelta(m_elegidos->texto(fila, kColumnaId));
    vaciar();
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

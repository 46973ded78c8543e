#include "ui/common/grilla.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>

#include <algorithm>

// The cells of a grid. A row is kept as one text plus where each cell lies in it: a row
// added from tab-separated text keeps that very text (shared, not copied) and costs no
// allocation per cell, which is what keeps a refill of the whole order history quick.
// Alternatively every row comes from a source that gives its cells on request.
class ModeloGrilla : public QAbstractTableModel {
public:
    explicit ModeloGrilla(int columnas, QObject *padre)
        : QAbstractTableModel(padre), m_columnas(std::max(columnas, 1))
    {
    }

    int rowCount(const QModelIndex &padre = {}) const override
    {
        if (padre.isValid())
            return 0;
        return m_fuente ? m_fuente->filas() : int(m_filas.size());
    }

    int columnCount(const QModelIndex &padre = {}) const override
    {
        return padre.isValid() ? 0 : m_columnas;
    }

    QVariant data(const QModelIndex &indice, int rol) const override
    {
        if (rol != Qt::DisplayRole || !indice.isValid())
            return {};
        return texto(indice.row(), indice.column());
    }

    Qt::ItemFlags flags(const QModelIndex &indice) const override
    {
        return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QString texto(int fila, int columna) const
    {
        return m_fuente ? m_fuente->texto(fila, columna) : celda(fila, columna).toString();
    }

    Grilla::Fuente *fuente() const { return m_fuente.get(); }

    void ponerFuente(std::unique_ptr<Grilla::Fuente> fuente)
    {
        beginResetModel();
        m_filas.clear();
        m_tramos.clear();
        m_fuente = std::move(fuente);
        endResetModel();
    }

    QStringView celda(int fila, int columna) const
    {
        const Tramo &t = m_tramos[qsizetype(fila) * m_columnas + columna];
        return QStringView(m_filas[fila]).mid(t.inicio, t.largo);
    }

    void fijarFilas(int n)
    {
        n = std::max(n, 0);
        if (n == 0) {
            // A refill starts here: a reset is far cheaper for the view than removing rows.
            beginResetModel();
            m_filas.clear();
            m_tramos.clear();
            m_fuente.reset();
            endResetModel();
            return;
        }
        if (m_fuente && n == m_fuente->filas())
            return;
        copiarDeLaFuente();
        const int actuales = int(m_filas.size());
        if (n > actuales) {
            beginInsertRows({}, actuales, n - 1);
            m_filas.resize(n);
            m_tramos.resize(qsizetype(n) * m_columnas);
            endInsertRows();
        } else if (n < actuales) {
            beginRemoveRows({}, n, actuales - 1);
            m_filas.resize(n);
            m_tramos.resize(qsizetype(n) * m_columnas);
            endRemoveRows();
        }
    }

    void vaciarCeldas()
    {
        if (m_fuente) {
            // As many empty rows as the source had: nothing needs to be read from it.
            const int n = m_fuente->filas();
            m_fuente.reset();
            m_filas.resize(n);
            m_tramos.resize(qsizetype(n) * m_columnas);
        }
        if (m_filas.isEmpty())
            return;
        std::fill(m_filas.begin(), m_filas.end(), QString());
        std::fill(m_tramos.begin(), m_tramos.end(), Tramo{});
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_columnas - 1), {Qt::DisplayRole});
    }

    void agregar(const QString &celdasConTabs)
    {
        copiarDeLaFuente();
        const int fila = int(m_filas.size());
        beginInsertRows({}, fila, fila);
        m_filas.append(celdasConTabs);
        m_tramos.resize(m_tramos.size() + m_columnas);
        partir(celdasConTabs, m_tramos.data() + qsizetype(fila) * m_columnas);
        endInsertRows();
    }

    void agregarVarias(const QVector<QStringList> &filas)
    {
        if (filas.isEmpty())
            return;
        copiarDeLaFuente();
        const int primera = int(m_filas.size());
        beginInsertRows({}, primera, primera + int(filas.size()) - 1);
        m_filas.reserve(m_filas.size() + filas.size());
        m_tramos.resize(m_tramos.size() + filas.size() * m_columnas);
        Tramo *tramos = m_tramos.data() + qsizetype(primera) * m_columnas;
        for (const QStringList &celdas : filas) {
            m_filas.append(unir(celdas, tramos));
            tramos += m_columnas;
        }
        endInsertRows();
    }

    void cambiar(int fila, int columna, const QString &texto)
    {
        copiarDeLaFuente();
        QStringList celdas;
        celdas.reserve(m_columnas);
        for (int c = 0; c < m_columnas; ++c)
            celdas.append(c == columna ? texto : celda(fila, c).toString());
        m_filas[fila] = unir(celdas, m_tramos.data() + qsizetype(fila) * m_columnas);
        const QModelIndex indice = index(fila, columna);
        emit dataChanged(indice, indice, {Qt::DisplayRole});
    }

    void quitar(int fila)
    {
        copiarDeLaFuente();
        beginRemoveRows({}, fila, fila);
        m_filas.removeAt(fila);
        const auto desde = m_tramos.begin() + qsizetype(fila) * m_columnas;
        m_tramos.erase(desde, desde + m_columnas);
        endRemoveRows();
    }

private:
    struct Tramo {
        int inicio = 0;
        int largo = 0;
    };

    // Rows taken out of the source into the grid's own cells, before a change that a source
    // cannot take. The texts stay the same, so the view is not told anything.
    void copiarDeLaFuente()
    {
        if (!m_fuente)
            return;
        const int n = m_fuente->filas();
        m_filas.clear();
        m_filas.reserve(n);
        m_tramos.resize(qsizetype(n) * m_columnas);
        QStringList celdas;
        for (int f = 0; f < n; ++f) {
            celdas.clear();
            for (int c = 0; c < m_columnas; ++c)
                celdas.append(m_fuente->texto(f, c));
            m_filas.append(unir(celdas, m_tramos.data() + qsizetype(f) * m_columnas));
        }
        m_fuente.reset();
    }

    // Cells of a row given as tab-separated text; parts past the last column are ignored,
    // missing parts stay empty.
    void partir(const QString &texto, Tramo *tramos) const
    {
        qsizetype inicio = 0;
        for (int c = 0; c < m_columnas; ++c) {
            if (inicio > texto.size()) {
                tramos[c] = Tramo{};
                continue;
            }
            const qsizetype tab = texto.indexOf(u'\t', inicio);
            const qsizetype fin = tab < 0 ? texto.size() : tab;
            tramos[c] = Tramo{int(inicio), int(fin - inicio)};
            inicio = tab < 0 ? texto.size() + 1 : tab + 1;
        }
    }

    // Cells given one by one are joined without separators, so any text, tabs included,
    // reads back as it was given.
    QString unir(const QStringList &celdas, Tramo *tramos) const
    {
        const int usadas = std::min(int(celdas.size()), m_columnas);
        qsizetype total = 0;
        for (int c = 0; c < usadas; ++c)
            total += celdas[c].size();
        QString fila;
        fila.reserve(total);
        for (int c = 0; c < m_columnas; ++c) {
            if (c < usadas) {
                tramos[c] = Tramo{int(fila.size()), int(celdas[c].size())};
                fila.append(celdas[c]);
            } else {
                tramos[c] = Tramo{};
            }
        }
        return fila;
    }

    const int m_columnas;
    QVector<QString> m_filas;
    QVector<Tramo> m_tramos; // m_columnas per row
    std::unique_ptr<Grilla::Fuente> m_fuente;
};

Grilla::Grilla(int columnas, QWidget *padre)
    : QTableView(padre), m_modelo(new ModeloGrilla(columnas, this))
{
    setModel(m_modelo);
    m_anchosTwips.fill(horizontalHeader()->defaultSectionSize() * 15, m_modelo->columnCount());

    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Every row has the same height and the program sets every width: the headers then
    // never measure cells, whatever the number of rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    setCornerButtonEnabled(false);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    // Cells cut at their border as the column titles above them expect, with no "..."
    // eating the digits of a narrow number column.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ajustarAlturaFilas();

    connect(this, &QAbstractItemView::clicked, this, &Grilla::clic);
    connect(this, &QAbstractItemView::doubleClicked, this, &Grilla::dobleClic);
}

Grilla::~Grilla() = default;

int Grilla::columnas() const
{
    return m_modelo->columnCount();
}

void Grilla::setFilas(int n)
{
    const int antes = filas();
    m_modelo->fijarFilas(n);
    seleccionarPrimeraSiHaceFalta(antes);
}

int Grilla::filas() const
{
    return m_modelo->rowCount();
}

void Grilla::limpiar()
{
    m_modelo->vaciarCeldas();
}

void Grilla::setAnchoColumna(int columna, int twips)
{
    if (columna < 0 || columna >= columnas())
        return;
    twips = std::max(twips, 0);
    // Lists set their widths at every refill: a width already in force costs nothing.
    const int pixeles = std::max(1, (twips + 7) / 15);
    if (m_anchosTwips[columna] == twips && isColumnHidden(columna) == (twips == 0) &&
        (twips == 0 || columnWidth(columna) == pixeles))
        return;
    m_anchosTwips[columna] = twips;
    if (twips == 0) {
        setColumnHidden(columna, true);
        return;
    }
    setColumnHidden(columna, false);
    setColumnWidth(columna, pixeles);
}

int Grilla::anchoColumna(int columna) const
{
    if (columna < 0 || columna >= columnas())
        return 0;
    return m_anchosTwips[columna];
}

void Grilla::agregarFila(const QString &celdasConTabs)
{
    const int antes = filas();
    m_modelo->agregar(celdasConTabs);
    seleccionarPrimeraSiHaceFalta(antes);
}

void Grilla::setFuente(std::unique_ptr<Fuente> fuente)
{
    m_modelo->ponerFuente(std::move(fuente));
    // Like a refill: the old rows are gone, and a list that gets its rows this way starts at
    // its first row.
    seleccionarPrimeraSiHaceFalta(0);
}

Grilla::Fuente *Grilla::fuente() const
{
    return m_modelo->fuente();
}

void Grilla::agregarFilas(const QVector<QStringList> &nuevas)
{
    const int antes = filas();
    m_modelo->agregarVarias(nuevas);
    seleccionarPrimeraSiHaceFalta(antes);
}

QString Grilla::texto(int fila, int columna) const
{
    if (fila < 0 || fila >= filas() || columna < 0 || columna >= columnas())
        return {};
    return m_modelo->texto(fila, columna);
}

void Grilla::setTexto(int fila, int columna, const QString &texto)
{
    if (fila < 0 || fila >= filas() || columna < 0 || columna >= columnas())
        return;
    m_modelo->cambiar(fila, columna, texto);
}

int Grilla::filaActual() const
{
    if (filas() == 0)
        return -1;
    const QModelIndex actual = currentIndex();
    return actual.isValid() ? actual.row() : 0;
}

void Grilla::setFilaActual(int fila)
{
    if (fila < 0 || fila >= filas())
        return;
    const QModelIndex indice = m_modelo->index(fila, columnaVisible());
    selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    // Rows added in the same handler may not have reached the scroll bars yet.
    executeDelayedItemsLayout();
    scrollTo(indice, QAbstractItemView::PositionAtTop);
}

void Grilla::quitarFila(int fila)
{
    if (fila < 0 || fila >= filas())
        return;
    const bool eraActual = fila == filaActual();
    m_modelo->quitar(fila);
    // The row that takes the removed one's place becomes current and shows it, so the
    // next action never applies to a row the person cannot see selected.
    if (eraActual && filas() > 0) {
        const QModelIndex indice = m_modelo->index(std::min(fila, filas() - 1), columnaVisible());
        selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    }
}

void Grilla::keyboardSearch(const QString &buscado)
{
    if (!m_modelo->fuente())
        QTableView::keyboardSearch(buscado);
}

void Grilla::changeEvent(QEvent *evento)
{
    QTableView::changeEvent(evento);
    if (evento->type() == QEvent::FontChange)
        ajustarAlturaFilas();
}

void Grilla::ajustarAlturaFilas()
{
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 3);
}

// A list that gets its first rows shows its first row selected: the actions apply to it
// before anyone clicks, and the person should see which row that is.
void Grilla::seleccionarPrimeraSiHaceFalta(int filasAntes)
{
    if (filasAntes != 0 || filas() == 0 || currentIndex().isValid())
        return;
    selectionModel()->setCurrentIndex(m_modelo->index(0, columnaVisible()),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
}

int Grilla::columnaVisible() const
{
    for (int c = 0; c < columnas(); ++c) {
        if (!isColumnHidden(c))
            return c;
    }
    return 0;
}

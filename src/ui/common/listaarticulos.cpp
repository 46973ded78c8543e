#include "ui/common/listaarticulos.h"

#include "data/consulta.h"
#include "data/module1.h"
#include "ui/common/controles.h"
#include "ui/common/geometria.h"
#include "ui/common/grilla.h"
#include "ui/common/mensajes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace {

// The fields of the search box and the column each one searches.
const std::array<std::pair<QString, QString>, 3> kCampos = {{
    {QStringLiteral("Código"), QStringLiteral("codigo")},
    {QStringLiteral("Descripción"), QStringLiteral("nombre")},
    {QStringLiteral("Stock"), QStringLiteral("stock")},
}};

// The columns of articulos in the order of the grid's columns.
const std::array<QString, ListaArticulos::kColumnas> kColumnasTabla = {
    QStringLiteral("codigo"),    QStringLiteral("nombre"),    QStringLiteral("stock"),
    QStringLiteral("preciocto"), QStringLiteral("preciovta"), QStringLiteral("id"),
    QStringLiteral("stockmin"),
};

// A prefix search on what was typed. "%" and "_" keep their meaning as wildcards, as in the
// order list; a backslash, which the server would take as an escape, is searched as itself.
QString patronDeBusqueda(QString texto)
{
    texto.replace(u'\\', QStringLiteral("\\\\"));
    return texto + u'%';
}

// A screen shows about twenty-five parts; a page covers a couple of screens of scrolling, and
// the first page is what a search reads with its cells.
constexpr int kFilasPorPagina = 64;

// Pages kept at once: what a person scrolls through in a while, well under a megabyte.
constexpr int kPaginasGuardadas = 64;

// A stored number as a cell shows it: the server's own digits without the zeros a DECIMAL
// pads its fraction with ("12.50" shows 12.5, "130.00" shows 130).
QString textoDecimal(QString texto)
{
    if (!texto.contains(u'.') || texto.contains(u'e', Qt::CaseInsensitive))
        return texto;
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto;
}

using Celdas = std::array<QString, ListaArticulos::kColumnas>;

// The cells of every part in a result, by key.
QHash<int, Celdas> leerCeldas(QSqlQuery &q, QVector<int> *ordenDeLasClaves = nullptr)
{
    const QSqlRecord registro = q.record();
    std::array<int, ListaArticulos::kColumnas> indices;
    std::array<bool, ListaArticulos::kColumnas> decimales;
    for (int c = 0; c < ListaArticulos::kColumnas; ++c) {
        indices[c] = registro.indexOf(kColumnasTabla[c]);
        const int tipo = registro.field(indices[c]).metaType().id();
        decimales[c] = tipo == QMetaType::Double || tipo == QMetaType::Float;
    }
    QHash<int, Celdas> partes;
    while (q.next()) {
        Celdas celdas;
        for (int c = 0; c < ListaArticulos::kColumnas; ++c) {
            if (indices[c] < 0)
                continue;
            // NULL, which a database made by the old program may hold, is the empty text.
            const QVariant valor = q.value(indices[c]);
            if (valor.isNull())
                continue;
            celdas[c] = decimales[c] ? textoDecimal(valor.toString()) : valor.toString();
        }
        const int id = q.value(indices[ListaArticulos::kColumnaId]).toInt();
        partes.insert(id, celdas);
        if (ordenDeLasClaves)
            ordenDeLasClaves->append(id);
    }
    q.finish();
    return partes;
}

// The rows of one search: the keys of every matching part in the list's order, and the cells
// of the pages read so far. A part deleted from another workstation after the search shows
// empty cells but for its key.
class FilasArticulos : public Grilla::Fuente {
public:
    // primeras: the cells read with the search, used for the first page when they hold it whole.
    FilasArticulos(QVector<int> ids, const QHash<int, Celdas> &primeras) : m_ids(std::move(ids))
    {
        const int hasta = std::min(kFilasPorPagina, filas());
        Pagina p;
        p.celdas.reserve(hasta);
        for (int f = 0; f < hasta; ++f) {
            const auto hallada = primeras.constFind(m_ids[f]);
            // Changed between the two statements of the search: read again when shown.
            if (hallada == primeras.constEnd())
                return;
            p.celdas.append(*hallada);
        }
        p.uso = ++m_usos;
        m_paginas.insert(0, std::move(p));
    }

    int filas() const override { return int(m_ids.size()); }

    QString texto(int fila, int columna) override
    {
        if (fila < 0 || fila >= filas() || columna < 0 || columna >= ListaArticulos::kColumnas)
            return {};
        // The key is known without reading the row.
        if (columna == ListaArticulos::kColumnaId)
            return QString::number(m_ids[fila]);
        const Pagina *p = pagina(fila);
        return p ? p->celdas[fila % kFilasPorPagina][columna] : QString();
    }

    // Reads the page of the row now, where a refused statement can be shown.
    ListaArticulos::Fila leer(int fila)
    {
        const int numero = fila / kFilasPorPagina;
        if (!m_paginas.contains(numero) && !leerPagina(numero, true))
            return ListaArticulos::Fila::Rechazada;
        const Celdas &celdas = m_paginas[numero].celdas[fila % kFilasPorPagina];
        return celdas[ListaArticulos::kColumnaId].isEmpty() ? ListaArticulos::Fila::Borrada
                                                            : ListaArticulos::Fila::Leida;
    }

private:
    struct Pagina {
        QVector<Celdas> celdas; // the page's rows, in order
        quint64 uso = 0;
    };

    const Pagina *pagina(int fila)
    {
        const int numero = fila / kFilasPorPagina;
        auto hallada = m_paginas.find(numero);
        if (hallada == m_paginas.end()) {
            // Most likely the grid is painting: an error box now would open inside the paint.
            if (m_fallo || !leerPagina(numero, false))
                return nullptr;
            hallada = m_paginas.find(numero);
        }
        hallada->uso = ++m_usos;
        return &*hallada;
    }

    bool leerPagina(int numero, bool informarAhora)
    {
        const int desde = numero * kFilasPorPagina;
        const int hasta = std::min(desde + kFilasPorPagina, filas());
        QString marcas;
        QVariantList ids;
        for (int f = desde; f < hasta; ++f) {
            marcas += f == desde ? QStringLiteral("?") : QStringLiteral(",?");
            ids.append(m_ids[f]);
        }
        QSqlQuery q = prepararDecimalesExactos(
            QStringLiteral("SELECT * FROM articulos WHERE id IN (") + marcas + u')', ids);
        if (informarAhora) {
            if (!ejecutar(q))
                return false;
        } else if (!q.exec()) {
            // The person hears of it once, after the paint; the next search starts over. A lost
            // connection is opened again before the next action.
            m_fallo = true;
            const ErrorBaseDatos e = errorDe(q.lastError());
            if (e.conexionPerdida)
                Module1::conexion().marcarPerdida();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [e] { Mensajes::errorBaseDatos(e); },
                Qt::QueuedConnection);
            return false;
        }
        const QHash<int, Celdas> leidas = leerCeldas(q);
        Pagina p;
        p.uso = ++m_usos;
        p.celdas.reserve(hasta - desde);
        for (int f = desde; f < hasta; ++f)
            p.celdas.append(leidas.value(m_ids[f]));
        m_paginas.insert(numero, std::move(p));
        olvidarPaginasViejas();
        return true;
    }

    void olvidarPaginasViejas()
    {
        if (m_paginas.size() <= kPaginasGuardadas)
            return;
        auto vieja = m_paginas.begin();
        for (auto i = m_paginas.begin(); i != m_paginas.end(); ++i) {
            if (i->uso < vieja->uso)
                vieja = i;
        }
        m_paginas.erase(vieja);
    }

    QVector<int> m_ids;
    QHash<int, Pagina> m_paginas;
    quint64 m_usos = 0;
    // A page that could not be read while painting is not asked for again: the error was
    // shown once.
    bool m_fallo = false;
};

} // namespace

QStringList ListaArticulos::camposDeBusqueda()
{
    QStringList campos;
    for (const auto &campo : kCampos)
        campos << campo.first;
    return campos;
}

QString ListaArticulos::columnaDeBusqueda(const QString &campo)
{
    for (const auto &[nombre, columna] : kCampos) {
        if (nombre == campo)
            return columna;
    }
    return {};
}

void ListaArticulos::alinearTitulos(QLabel *titulos, std::span<const int> anchos)
{
    int ultima = -1;
    for (int c = 0; c < int(anchos.size()); ++c) {
        if (anchos[c] > 0)
            ultima = c;
    }
    // The titles are set apart by runs of blanks; a title itself may hold one ("P. Venta").
    const QString texto = titulos->text();
    const qsizetype separacion = texto.lastIndexOf(QStringLiteral("  "));
    if (ultima <= 0 || separacion < 0)
        return;
    const QString antesDeLaUltima = texto.left(separacion + 2);
    double destino = 1; // the grid's frame
    for (int c = 0; c < ultima; ++c)
        destino += twipsAPixeles(anchos[c]);
    const double natural = QFontMetricsF(titulos->font()).horizontalAdvance(antesDeLaUltima);
    if (natural >= destino)
        return;
    QFont f = titulos->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, (destino - natural) / antesDeLaUltima.size());
    titulos->setFont(f);
}

void ListaArticulos::crearBusqueda(QWidget *formulario, const QFont &fuente, QLabel *&Label7,
                                   QComboBox *&Combo1, QLabel *&Label9, QLabel *&Label8,
                                   QLineEdit *&buscar1)
{
    Label7 = crearControl<QLabel>(formulario, "Label7", fuente, QStringLiteral("Buscar por:"));
    // The search field is compared exactly as the box shows it.
    Combo1 = crearComboEditable(formulario, "Combo1", fuente, camposDeBusqueda());
    Combo1->setCurrentIndex(0);
    Label9 = crearControl<QLabel>(formulario, "Label9", fuente, QStringLiteral("Ingrese"));
    Label8 = crearControl<QLabel>(formulario, "Label8", fuente, Combo1->currentText());
    buscar1 = crearControl<QLineEdit>(formulario, "buscar1", fuente);
}

Grilla *ListaArticulos::crearGrilla(QWidget *formulario, const QFont &fuente, QLabel *titulos,
                                    std::span<const int> anchos)
{
    alinearTitulos(titulos, anchos);
    return crearControl<Grilla>(formulario, "Grid1", fuente, int(anchos.size()));
}

ListaArticulos::ListaArticulos(Grilla *grilla, QComboBox *campo, QLineEdit *texto,
                               QLabel *campoElegido, std::span<const int> anchos, QObject *padre)
    : QObject(padre), m_grilla(grilla), m_campo(campo), m_texto(texto),
      m_campoElegido(campoElegido), m_anchos(anchos.begin(), anchos.end())
{
    connect(m_texto, &QLineEdit::textChanged, this, &ListaArticulos::busquedaCambiada);
    connect(m_campo, &QComboBox::activated, this, &ListaArticulos::campoElegidoDeLaLista);
}

void ListaArticulos::campoElegidoDeLaLista()
{
    emit busquedaCambiada();
    m_campoElegido->setText(m_campo->currentText());
}

void ListaArticulos::vaciar()
{
    m_grilla->setFilas(0);
    m_grilla->limpiar();
}

// The grid keeps its rows until the new ones are read: one reset of the grid per keystroke
// instead of two, which is most of what a narrow search costs beyond its statement.
bool ListaArticulos::llenar()
{
    for (int c = 0; c < int(m_anchos.size()); ++c)
        m_grilla->setAnchoColumna(c, m_anchos[c]);

    // A field the list does not know finds nothing; it is not an error.
    const QString columna = columnaDeBusqueda(m_campo->currentText());
    if (columna.isEmpty()) {
        vaciar();
        return true;
    }
    const QString donde =
        QStringLiteral(" FROM articulos WHERE ") + columna + QStringLiteral("  LIKE ?");
    // The key after the field keeps parts with the same value in one order from keystroke to
    // keystroke; the field's index holds it already, so it costs nothing.
    const QString orden = QStringLiteral(" ORDER BY ") + columna + QStringLiteral(", id");
    const QVariantList patron{patronDeBusqueda(m_texto->text())};

    // The first page with its cells: most searches the person narrows down end here.
    QSqlQuery q =
        prepararDecimalesExactos(QStringLiteral("SELECT *") + donde + orden +
                                     QStringLiteral(" LIMIT ") + QString::number(kFilasPorPagina),
                                 patron);
    if (!ejecutar(q)) {
        vaciar();
        return false;
    }
    QVector<int> ids;
    const QHash<int, Celdas> primeras = leerCeldas(q, &ids);
    if (ids.size() == kFilasPorPagina) {
        // A longer list: the keys of all its parts, which the field's index gives without
        // reading the parts themselves.
        QSqlQuery claves = preparar(QStringLiteral("SELECT id") + donde + orden, patron);
        if (!ejecutar(claves)) {
            vaciar();
            return false;
        }
        ids.clear();
        ids.reserve(std::max(claves.size(), 0));
        while (claves.next())
            ids.append(claves.value(0).toInt());
    }
    m_grilla->setFuente(std::make_unique<FilasArticulos>(std::move(ids), primeras));
    return true;
}

ListaArticulos::Fila ListaArticulos::leerFila(int fila)
{
    auto *filas = dynamic_cast<FilasArticulos *>(m_grilla->fuente());
    if (!filas || fila < 0 || fila >= m_grilla->filas())
        return Fila::Borrada;
    return filas->leer(fila);
}

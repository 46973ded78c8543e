#include "ui/inventory/listaarticulos.h"

#include "data/catalogo.h"
#include "ui/common/busqueda.h"
#include "ui/common/controles.h"
#include "ui/common/grilla.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <memory>
#include <utility>

namespace {

// The fields of the search box and the column each one searches.
const std::array<Busqueda::Campo, 3> kCampos = {{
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

QString textoDeCelda(const QVariant &valor, QMetaType tipo)
{
    const bool decimal = tipo.id() == QMetaType::Double || tipo.id() == QMetaType::Float;
    return decimal ? textoDecimal(valor.toString()) : valor.toString();
}

const FilasPaginadas::Origen kOrigen{kColumnasTabla, ListaArticulos::kColumnaId, textoDeCelda,
                                     Catalogo::prepararPorClaves};

} // namespace

QStringList ListaArticulos::camposDeBusqueda()
{
    QStringList campos;
    for (const Busqueda::Campo &campo : kCampos)
        campos << campo.nombre;
    return campos;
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
    Busqueda::alinearTitulos(titulos, anchos);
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
    const QString columna = Busqueda::columna(kCampos, m_campo->currentText());
    if (columna.isEmpty()) {
        vaciar();
        return true;
    }
    const QString patron = Busqueda::patron(m_texto->text());
    // The first page with its cells, and the keys of all the parts only for a longer list.
    const auto claves = [&columna, &patron] { return Catalogo::prepararClaves(columna, patron); };
    const auto primeros = [&columna, &patron] {
        return Catalogo::prepararPrimeros(columna, patron, FilasPaginadas::kFilasPorPagina);
    };
    auto filas = std::make_unique<FilasPaginadas>(kOrigen);
    if (!filas->buscar(claves, primeros)) {
        vaciar();
        return false;
    }
    m_grilla->setFuente(std::move(filas));
    return true;
}

ListaArticulos::Fila ListaArticulos::leerFila(int fila)
{
    auto *filas = dynamic_cast<FilasPaginadas *>(m_grilla->fuente());
    if (!filas || fila < 0 || fila >= m_grilla->filas())
        return Fila::Borrada;
    return filas->leer(fila);
}

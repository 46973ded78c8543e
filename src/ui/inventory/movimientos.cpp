/*
 * Shows the stock journal of one part in a grid, newest first, with a heading that names the part
 * and a count under the grid. The constructor builds the controls, places them from fixed twip
 * geometry and puts a title label over each grid column. mostrarArticulo empties the grid, queries
 * the journal by the part's key and turns each row into display text through textoDelTipo,
 * textoCantidad and textoDocumento. Command1 closes the window.
 */
#include "ui/inventory/movimientos.h"

#include "data/consulta.h"
#include "ui/common/controles.h"
#include "ui/common/grilla.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QUuid>

#include <array>

namespace {

// Geometry in twips (1/1440 inch).
constexpr int kAnchoTwips = 10800;
constexpr int kAltoTwips = 6300;

// Each entry gives left, top, width and height in twips. Label3 and Command1 sit just below the
// grid's bottom edge, which is at 1770 + 3480 = 5250.
constexpr ControlGeometry kControles[] = {
    {"Label1", 360, 1050, 10080, 300},
    {"Grid1", 480, 1770, 9840, 3480},
    {"Label3", 480, 5640, 7200, 300},
    {"Command1", 8700, 5580, 1620, 390},
};

// The top of the column titles, over the grid's first row.
constexpr int kTitulosArriba = 1500;
constexpr int kTitulosAlto = 255;
// The grid's left edge and its frame, where the first column starts.
constexpr int kGrillaIzquierda = 480 + 15;

struct Columna {
    const char *titulo;
    int ancho; // twips
};

// The widths add up to 9600, which fits inside the grid's 9840 so no column is cut off.
constexpr std::array<Columna, Movimientos::kColumnas> kColumnasGrilla = {{
    {"Fecha y hora", 2100},
    {"Movimiento", 2000},
    {"Cantidad", 800},
    {"Stock", 800},
    {"Documento", 1500},
    {"Usuario", 1200},
    {"Equipo", 1200},
}};

// The journal of the part as the list shows it: the last change first. The key orders the rows
// of one second, which the time alone does not.
const QString kMovimientos =
    QStringLiteral("SELECT fecha, tipo, cantidad, stock_despues, documento, usuario, equipo "
                   "FROM movimientos_stock WHERE id_articulo=? ORDER BY id DESC");

// A screen's pending sale or repair is known by a key of 36 characters; its first eight tell
// one from another on the list and fit the column.
QString textoDocumento(const QString &documento)
{
    // Text that does not parse as a UUID, such as a number or an empty document, is shown whole.
    return QUuid::fromString(documento).isNull() ? documento : documento.left(8);
}

QString textoCantidad(int cantidad)
{
    // Only a positive quantity gets a sign added: 3 shows "+3", while -2 keeps its own minus and 0
    // shows bare.
    return cantidad > 0 ? QStringLiteral("+%1").arg(cantidad) : QString::number(cantidad);
}

} // namespace

Movimientos::Movimientos(QWidget *padre)
    : Formulario(kNombre, QStringLiteral("Movimientos de Stock"), kAnchoTwips, kAltoTwips,
                 QStringLiteral(":/img/movimientos.svg"), padre)
{
    const QFont normal = fuente(QStringLiteral("MS Sans Serif"), 8.25);
    const QFont negrita = fuente(QStringLiteral("Verdana"), 9.75, true);

    Label1 = etiqueta("Label1", QString(), negrita);
    Grid1 = crearControl<Grilla>(this, "Grid1", normal, kColumnas);
    // Each title starts 60 twips inside its column and is 60 narrower. For example, the second
    // title starts at 495 + 2100 + 60 = 2655.
    int izquierda = kGrillaIzquierda;
    for (int c = 0; c < kColumnas; ++c) {
        Grid1->setAnchoColumna(c, kColumnasGrilla[c].ancho);
        QLabel *titulo = etiqueta(qPrintable(QStringLiteral("Titulo%1").arg(c)),
                                  QString::fromUtf8(kColumnasGrilla[c].titulo), normal);
        ::colocar(titulo, izquierda + 60, kTitulosArriba, kColumnasGrilla[c].ancho - 60,
                  kTitulosAlto);
        izquierda += kColumnasGrilla[c].ancho;
    }
    Label3 = etiqueta("Label3", QString(), normal);
    Command1 = boton("Command1", QStringLiteral("Volver"), normal);
    colocar(kControles);
    ordenDeTabulacion({Grid1, Command1});

    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

QString Movimientos::textoDelTipo(const QString &tipo)
{
    static const std::array<std::pair<QString, QString>, 6> kTipos = {{
        {QStringLiteral("tomado"), QStringLiteral("Tomado de la lista")},
        {QStringLiteral("devuelto"), QStringLiteral("Devuelto a la lista")},
        {QStringLiteral("vendido"), QStringLiteral("Vendido")},
        {QStringLiteral("usado"), QStringLiteral("Usado en reparación")},
        {QStringLiteral("ajuste"), QStringLiteral("Ajuste del catálogo")},
        {QStringLiteral("recuperado"), QStringLiteral("Devuelto tras un corte")},
    }};
    // The match ignores case, so a stored "Vendido" also maps to its words.
    for (const auto &[guardado, texto] : kTipos) {
        if (guardado.compare(tipo, Qt::CaseInsensitive) == 0)
            return texto;
    }
    return tipo;
}

bool Movimientos::mostrarArticulo(int id, const QString &codigo, const QString &nombre)
{
    Label1->setText(QStringLiteral("Artículo %1 - %2").arg(codigo, nombre));
    // The grid is emptied before the query, so a refused query leaves an empty list rather than
    // another part's rows.
    Grid1->setFilas(0);
    QSqlQuery q;
    if (!ejecutar(q, kMovimientos, {id})) {
        Label3->clear();
        return false;
    }
    QVector<QStringList> filas;
    while (q.next()) {
        QStringList fila(kColumnas);
        fila[kColumnaFecha] =
            q.value("fecha").toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        fila[kColumnaTipo] = textoDelTipo(q.value("tipo").toString());
        fila[kColumnaCantidad] = textoCantidad(q.value("cantidad").toInt());
        // A movement without a recorded stock shows an empty cell.
        fila[kColumnaStock] =
            q.value("stock_despues").isNull() ? QString() : q.value("stock_despues").toString();
        fila[kColumnaDocumento] = textoDocumento(q.value("documento").toString());
        fila[kColumnaUsuario] = q.value("usuario").toString();
        fila[kColumnaEquipo] = q.value("equipo").toString();
        filas.append(fila);
    }
    // All rows are read first and then added in a single call.
    Grid1->agregarFilas(filas);
    Label3->setText(filas.isEmpty()     ? QStringLiteral("Este artículo no tiene movimientos.")
                    : filas.size() == 1 ? QStringLiteral("1 movimiento.")
                                        : QStringLiteral("%1 movimientos.").arg(filas.size()));
    return true;
}

/*
 * Exercises Grilla, a read-only table whose rows are text cells that the grid either stores itself
 * or reads on demand from a Grilla::Fuente. The cases cover filling rows from tab-separated text
 * or from cell lists, resizing and clearing, column widths in twips, the current row and its
 * selection and scrolling, row removal, mouse clicks, and refusal to edit. The helpers fila,
 * llenar, centroDeFila and dobleClic read rows back and drive the mouse. FuentePrueba records
 * every row it is asked for, so the source cases can check that painting and typing only reach
 * rows near the screen.
 */
#include "carpetasprivadas.h"

#include "ui/common/grilla.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

class tst_Grilla : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before the application object exists, so usarCarpetasPrivadas runs
    // first.
    static void initMain() { usarCarpetasPrivadas(); }

private slots:
    void agregarFila_data();
    void agregarFila();
    void agregarFilas();
    void cantidadDeFilas();
    void limpiarDejaLasFilas();
    void rellenoComoLasPantallas();
    void anchos_data();
    void anchos();
    void columnaOcultaConservaTexto();
    void setTextoYLecturaFueraDeRango();
    void filaActualSinClic();
    void setFilaActualSeleccionaYSube();
    void quitarFila_data();
    void quitarFila();
    void clicHaceActualLaFila();
    void dobleClicHaceActualLaFila();
    void clicFueraDeLasFilas();
    void soloLectura();
    void fuenteSoloLoQueSeMuestra();
    void fuenteYCambios_data();
    void fuenteYCambios();
};

namespace {

// Reads a row through texto for every column, hidden ones included, so each comparison covers
// whole rows.
QStringList fila(const Grilla &grilla, int f)
{
    QStringList celdas;
    for (int c = 0; c < grilla.columnas(); ++c)
        celdas << grilla.texto(f, c);
    return celdas;
}

// Rows of three cells that tell which row they were added as.
void llenar(Grilla &grilla, int filas)
{
    // Row i reads "fila i", "dato i", "i"; row 3, for example, is "fila 3\tdato 3\t3".
    for (int i = 0; i < filas; ++i)
        grilla.agregarFila(QStringLiteral("fila %1\tdato %1\t%1").arg(i));
}

// Rows given on request, remembering which rows were asked for.
class FuentePrueba : public Grilla::Fuente {
public:
    explicit FuentePrueba(int filas) : m_filas(filas) {}
    int filas() const override { return m_filas; }
    // Records the row and returns "f<row>c<column>": row 99999, column 2 gives "f99999c2", which
    // lets the cases tell exactly which cells were fetched.
    QString texto(int fila, int columna) override
    {
        pedidas.insert(fila);
        return QStringLiteral("f%1c%2").arg(fila).arg(columna);
    }
    // The cases clear this set between phases and then check its size, minimum and maximum against
    // the rows on screen.
    QSet<int> pedidas;

private:
    int m_filas;
};

QPoint centroDeFila(const Grilla &grilla, int f)
{
    // Column 1 of the row; visualRect gives viewport coordinates, which is what the QTest mouse
    // calls on viewport() expect.
    const QModelIndex indice = grilla.model()->index(f, 1);
    return grilla.visualRect(indice).center();
}

// What a person's double-click delivers to a widget: press, release, double-click, release.
void dobleClic(QWidget *viewport, const QPoint &punto)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, punto);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, punto);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, punto);
}

} // namespace

void tst_Grilla::agregarFila_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("celdas");
    QTest::newRow("three parts") << "a\tb\tc" << QStringList{"a", "b", "c"};
    // Fewer parts than columns: the missing cells read as empty text.
    QTest::newRow("two parts into three columns") << "a\tb" << QStringList{"a", "b", ""};
    QTest::newRow("one part") << "solo" << QStringList{"solo", "", ""};
    QTest::newRow("empty text") << "" << QStringList{"", "", ""};
    // Parts beyond the column count are dropped, not wrapped into another row.
    QTest::newRow("extra parts ignored") << "a\tb\tc\td\te" << QStringList{"a", "b", "c"};
    QTest::newRow("empty parts keep places") << "\t\tc" << QStringList{"", "", "c"};
    QTest::newRow("empty middle") << "a\t\tc" << QStringList{"a", "", "c"};
    QTest::newRow("trailing tab") << "a\tb\t" << QStringList{"a", "b", ""};
    // The text is taken literally: quotes, inner blanks and the two characters backslash and n all
    // stay as they are.
    QTest::newRow("quotes, accents, blanks") << "O'Brien \"Peña\"\t 50% \t\\n"
                                             << QStringList{"O'Brien \"Peña\"", " 50% ", "\\n"};
}

void tst_Grilla::agregarFila()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, celdas);
    Grilla grilla(3);
    grilla.agregarFila(texto);
    QCOMPARE(grilla.filas(), 1);
    QCOMPARE(fila(grilla, 0), celdas);

    // A second row lands after the first and leaves it alone.
    grilla.agregarFila(QStringLiteral("x\ty\tz"));
    QCOMPARE(grilla.filas(), 2);
    QCOMPARE(fila(grilla, 0), celdas);
    QCOMPARE(fila(grilla, 1), (QStringList{"x", "y", "z"}));
}

void tst_Grilla::agregarFilas()
{
    Grilla grilla(3);
    grilla.agregarFila(QStringLiteral("primera"));
    // Each inner list is one row: an empty list gives an all-empty row, and a fourth cell
    // ("sobra") is dropped, just as extra tab-separated parts are.
    grilla.agregarFilas(
        {{"a", "b", "c"}, {"solo"}, {}, {"1", "2", "3", "sobra"}, {"con\ttab", "", "x"}});
    QCOMPARE(grilla.filas(), 6);
    QCOMPARE(fila(grilla, 0), (QStringList{"primera", "", ""}));
    QCOMPARE(fila(grilla, 1), (QStringList{"a", "b", "c"}));
    QCOMPARE(fila(grilla, 2), (QStringList{"solo", "", ""}));
    QCOMPARE(fila(grilla, 3), (QStringList{"", "", ""}));
    QCOMPARE(fila(grilla, 4), (QStringList{"1", "2", "3"}));
    // Cells given one by one keep any text, a tab included.
    QCOMPARE(fila(grilla, 5), (QStringList{"con\ttab", "", "x"}));
    // The model behind the view reports the same count, so the view and filas agree.
    QCOMPARE(grilla.model()->rowCount(), 6);
}

void tst_Grilla::cantidadDeFilas()
{
    Grilla grilla(2);
    QCOMPARE(grilla.filas(), 0);
    grilla.agregarFila(QStringLiteral("a\tb"));
    // Growing keeps the existing row and adds empty rows after it.
    grilla.setFilas(3);
    QCOMPARE(grilla.filas(), 3);
    QCOMPARE(fila(grilla, 0), (QStringList{"a", "b"}));
    QCOMPARE(fila(grilla, 2), (QStringList{"", ""}));

    // Shrinking drops rows from the end, so row 0 keeps its text.
    grilla.setFilas(1);
    QCOMPARE(grilla.filas(), 1);
    QCOMPARE(fila(grilla, 0), (QStringList{"a", "b"}));

    // With zero rows both counts are 0, and the next row added becomes row 0.
    grilla.setFilas(0);
    QCOMPARE(grilla.filas(), 0);
    QCOMPARE(grilla.model()->rowCount(), 0);
    grilla.agregarFila(QStringLiteral("nueva"));
    QCOMPARE(grilla.filas(), 1);
    QCOMPARE(grilla.texto(0, 0), QStringLiteral("nueva"));
}

void tst_Grilla::limpiarDejaLasFilas()
{
    Grilla grilla(3);
    grilla.agregarFilas({{"a", "b", "c"}, {"d", "e", "f"}});
    grilla.setFilaActual(1);
    // limpiar empties the cells but keeps both the row count and the current row.
    grilla.limpiar();
    QCOMPARE(grilla.filas(), 2);
    QCOMPARE(fila(grilla, 0), (QStringList{"", "", ""}));
    QCOMPARE(fila(grilla, 1), (QStringList{"", "", ""}));
    QCOMPARE(grilla.filaActual(), 1);
    // The model data is empty as well, not only what texto returns.
    QCOMPARE(grilla.model()->data(grilla.model()->index(1, 2)).toString(), QString());
}

// The refill of every list: row count 0, clear, widths, one row per result row. A list that
// was scrolled and picked starts again at its first row.
void tst_Grilla::rellenoComoLasPantallas()
{
    Grilla grilla(4);
    grilla.resize(400, 120);
    grilla.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grilla));
    llenar(grilla, 30);
    // The list is scrolled down and row 20 is current before the refill starts.
    grilla.setFilaActual(20);

    grilla.setFilas(0);
    grilla.limpiar();
    // The last width of 0 hides column 3, yet fila still reads its "17" and "18".
    const int anchos[] = {700, 2000, 500, 0};
    for (int c = 0; c < 4; ++c)
        grilla.setAnchoColumna(c, anchos[c]);
    grilla.agregarFila(QStringLiteral("A-1\tLanzadera\t3\t17"));
    grilla.agregarFila(QStringLiteral("B-2\tAguja\t10\t18"));

    QCOMPARE(grilla.filas(), 2);
    QCOMPARE(fila(grilla, 0), (QStringList{"A-1", "Lanzadera", "3", "17"}));
    QCOMPARE(fila(grilla, 1), (QStringList{"B-2", "Aguja", "10", "18"}));
    // After the refill, row 0 is current and selected, and the scroll bar is back at the top.
    QCOMPARE(grilla.filaActual(), 0);
    QVERIFY(grilla.selectionModel()->isRowSelected(0, {}));
    QCOMPARE(grilla.verticalScrollBar()->value(), 0);
}

void tst_Grilla::anchos_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixeles");
    // 700/15 is 46.67, which rounds to 47; 150/15 is exactly 10; a width of 0 hides the column.
    QTest::newRow("code column") << 700 << 47;
    QTest::newRow("whole pixels") << 1500 << 100;
    QTest::newRow("narrow") << 150 << 10;
    QTest::newRow("hidden") << 0 << 0;
}

void tst_Grilla::anchos()
{
    QFETCH(int, twips);
    QFETCH(int, pixeles);
    Grilla grilla(3);
    grilla.setAnchoColumna(1, twips);
    // anchoColumna returns the twips as they were given (700), not the pixels converted back
    // (47*15=705).
    QCOMPARE(grilla.anchoColumna(1), twips);
    QCOMPARE(grilla.isColumnHidden(1), twips == 0);
    QCOMPARE(grilla.columnWidth(1), pixeles);
    QVERIFY(!grilla.isColumnHidden(0));

    // Setting the width again shows a hidden column with its new width.
    grilla.setAnchoColumna(1, 3000);
    QVERIFY(!grilla.isColumnHidden(1));
    // 3000/15 = 200 pixels.
    QCOMPARE(grilla.columnWidth(1), 200);
    QCOMPARE(grilla.anchoColumna(1), 3000);
}

void tst_Grilla::columnaOcultaConservaTexto()
{
    Grilla grilla(3);
    // Column 2 is hidden before any row exists, and its text is still stored and read back
    // exactly, blanks included.
    grilla.setAnchoColumna(2, 0);
    const QString clave = QStringLiteral(" 0042 'ñ' ");
    grilla.agregarFila(QStringLiteral("visible\totra\t") + clave);
    QVERIFY(grilla.isColumnHidden(2));
    QCOMPARE(grilla.texto(0, 2), clave);

    // Hiding after the rows were added hides nothing of the text either.
    grilla.setAnchoColumna(0, 0);
    QCOMPARE(grilla.texto(0, 0), QStringLiteral("visible"));
}

void tst_Grilla::setTextoYLecturaFueraDeRango()
{
    Grilla grilla(3);
    grilla.agregarFilas({{"a", "b", "c"}, {"d", "e", "f"}});
    // One setTexto must emit exactly one dataChanged.
    QSignalSpy cambios(grilla.model(), &QAbstractItemModel::dataChanged);
    // A tab in setTexto stays inside the cell; only agregarFila splits text on tabs.
    grilla.setTexto(1, 1, QStringLiteral("nuevo\ttexto"));
    QCOMPARE(fila(grilla, 1), (QStringList{"d", "nuevo\ttexto", "f"}));
    QCOMPARE(fila(grilla, 0), (QStringList{"a", "b", "c"}));
    QCOMPARE(cambios.size(), 1);
    grilla.setTexto(0, 0, QString());
    QCOMPARE(fila(grilla, 0), (QStringList{"", "b", "c"}));

    // Reads and writes outside the grid do nothing and give the empty text.
    grilla.setTexto(2, 0, QStringLiteral("x"));
    grilla.setTexto(0, 3, QStringLiteral("x"));
    QCOMPARE(grilla.filas(), 2);
    QCOMPARE(grilla.texto(2, 0), QString());
    QCOMPARE(grilla.texto(0, -1), QString());
    QCOMPARE(grilla.texto(-1, 0), QString());
}

void tst_Grilla::filaActualSinClic()
{
    Grilla grilla(2);
    // No rows means no current row (-1); the first rows, from setFilas or agregarFilas, make row 0
    // current.
    QCOMPARE(grilla.filaActual(), -1);
    grilla.setFilas(3);
    QCOMPARE(grilla.filaActual(), 0);
    grilla.setFilas(0);
    QCOMPARE(grilla.filaActual(), -1);
    grilla.agregarFilas({{"a"}, {"b"}});
    QCOMPARE(grilla.filaActual(), 0);
    QVERIFY(grilla.selectionModel()->isRowSelected(0, {}));
}

// The picked-items lists make their new last row current, selected and scrolled to the top.
void tst_Grilla::setFilaActualSeleccionaYSube()
{
    Grilla grilla(3);
    grilla.resize(300, 150);
    grilla.setAnchoColumna(0, 0);
    grilla.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grilla));
    llenar(grilla, 60);

    grilla.setFilaActual(25);
    QCOMPARE(grilla.filaActual(), 25);
    // selectedRows(1) lists the rows whose every column is selected, so a single entry at 25 means
    // the whole of row 25 is selected and nothing else.
    const QModelIndexList seleccion = grilla.selectionModel()->selectedRows(1);
    QCOMPARE(seleccion.size(), 1);
    QCOMPARE(seleccion.first().row(), 25);
    // Row 25 sits at the top of the viewport: the grid scrolled it up, not merely into view.
    QCOMPARE(grilla.rowAt(0), 25);

    // The last row, just added in the same handler, still comes into view.
    grilla.agregarFila(QStringLiteral("nueva\tfila\tfinal"));
    grilla.setFilaActual(grilla.filas() - 1);
    QCOMPARE(grilla.filaActual(), 60);
    // The last row cannot scroll to the top with nothing below it, so either it is at the top or
    // it reaches the bottom edge.
    QVERIFY(grilla.rowAt(grilla.viewport()->height() - 2) >= 60 || grilla.rowAt(0) == 60);
    // Either way, its rectangle must overlap the viewport.
    QVERIFY(grilla.visualRect(grilla.model()->index(60, 1)).intersects(grilla.viewport()->rect()));

    // Rows that do not exist leave the current row where it was.
    grilla.setFilaActual(61);
    grilla.setFilaActual(-1);
    QCOMPARE(grilla.filaActual(), 60);
}

void tst_Grilla::quitarFila_data()
{
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("quitada");
    QTest::addColumn<QStringList>("quedan");
    QTest::addColumn<int>("actualDespues");
    const QStringList todas{"r0", "r1", "r2", "r3"};
    // Removing the current middle row keeps index 1, which now holds r2.
    QTest::newRow("current row in the middle") << 1 << 1 << QStringList{"r0", "r2", "r3"} << 1;
    // Removing the current last row moves the current row up to the new last row, 2.
    QTest::newRow("current last row") << 3 << 3 << QStringList{"r0", "r1", "r2"} << 2;
    QTest::newRow("first row") << 0 << 0 << QStringList{"r1", "r2", "r3"} << 0;
    // Removing a row above the current one shifts the index from 2 to 1, so r2 stays current.
    QTest::newRow("row above the current") << 2 << 0 << QStringList{"r1", "r2", "r3"} << 1;
    QTest::newRow("row below the current") << 1 << 3 << QStringList{"r0", "r1", "r2"} << 1;
    // Row 4 does not exist in four rows: nothing is removed and the current row stays at 1.
    QTest::newRow("no such row") << 1 << 4 << todas << 1;
}

void tst_Grilla::quitarFila()
{
    QFETCH(int, actual);
    QFETCH(int, quitada);
    QFETCH(QStringList, quedan);
    QFETCH(int, actualDespues);
    Grilla grilla(2);
    // Column 1 holds the row's key: "r2" pairs with "clave 2".
    for (int i = 0; i < 4; ++i)
        grilla.agregarFila(QStringLiteral("r%1\tclave %1").arg(i));
    grilla.setFilaActual(actual);

    grilla.quitarFila(quitada);
    QStringList primeras;
    for (int f = 0; f < grilla.filas(); ++f)
        primeras << grilla.texto(f, 0);
    QCOMPARE(primeras, quedan);
    // Each row kept its own hidden key.
    for (int f = 0; f < grilla.filas(); ++f)
        QCOMPARE(grilla.texto(f, 1), QStringLiteral("clave ") + quedan[f].mid(1));
    QCOMPARE(grilla.filaActual(), actualDespues);
    // The selection follows the current row after the removal.
    QVERIFY(grilla.selectionModel()->isRowSelected(actualDespues, {}));
}

void tst_Grilla::clicHaceActualLaFila()
{
    Grilla grilla(3);
    grilla.resize(300, 200);
    grilla.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grilla));
    llenar(grilla, 5);

    QList<int> filasVistas;
    // The slot reads filaActual while clic is being emitted, so it records 3 and then 1 only if
    // the current row is updated before the signal.
    connect(&grilla, &Grilla::clic, this, [&] { filasVistas << grilla.filaActual(); });
    QTest::mouseClick(grilla.viewport(), Qt::LeftButton, {}, centroDeFila(grilla, 3));
    QTest::mouseClick(grilla.viewport(), Qt::LeftButton, {}, centroDeFila(grilla, 1));
    QCOMPARE(filasVistas, (QList<int>{3, 1}));
    QCOMPARE(grilla.filaActual(), 1);
    QVERIFY(grilla.selectionModel()->isRowSelected(1, {}));
    QVERIFY(!grilla.selectionModel()->isRowSelected(3, {}));
}

void tst_Grilla::dobleClicHaceActualLaFila()
{
    Grilla grilla(3);
    grilla.resize(300, 200);
    grilla.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grilla));
    llenar(grilla, 5);

    QList<int> filasVistas;
    connect(&grilla, &Grilla::dobleClic, this, [&] { filasVistas << grilla.filaActual(); });
    dobleClic(grilla.viewport(), centroDeFila(grilla, 4));
    // Exactly one dobleClic, and by then row 4 is already current.
    QCOMPARE(filasVistas, QList<int>{4});
    QCOMPARE(grilla.filaActual(), 4);
}

// Below the last row there is nothing to pick: no event, and the current row stays.
void tst_Grilla::clicFueraDeLasFilas()
{
    Grilla grilla(3);
    grilla.resize(300, 300);
    grilla.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grilla));
    llenar(grilla, 2);
    grilla.setFilaActual(1);

    QSignalSpy clics(&grilla, &Grilla::clic);
    QSignalSpy dobles(&grilla, &Grilla::dobleClic);
    // Five pixels above the bottom of a 300-pixel viewport holding two rows, which is below the
    // last row, as the next check confirms.
    const QPoint debajo(20, grilla.viewport()->height() - 5);
    QVERIFY(grilla.rowAt(debajo.y()) < 0);
    QTest::mouseClick(grilla.viewport(), Qt::LeftButton, {}, debajo);
    dobleClic(grilla.viewport(), debajo);
    QCOMPARE(clics.size(), 0);
    QCOMPARE(dobles.size(), 0);
    QCOMPARE(grilla.filaActual(), 1);
}

// The lists are for reading: typing or double-clicking never edits a cell, and no title
// row takes the place of the labels the screens draw above.
void tst_Grilla::soloLectura()
{
    Grilla grilla(3);
    grilla.resize(300, 200);
    grilla.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grilla));
    grilla.agregarFila(QStringLiteral("a\tb\tc"));
    QVERIFY(grilla.horizontalHeader()->isHidden());
    QVERIFY(grilla.verticalHeader()->isHidden());
    // With no header row, the first row starts at the top of the viewport.
    QCOMPARE(grilla.rowAt(1), 0);

    dobleClic(grilla.viewport(), centroDeFila(grilla, 0));
    QTest::keyClicks(grilla.viewport(), QStringLiteral("zz"));
    QTest::keyClick(&grilla, Qt::Key_F2);
    // Neither the double-click, the typing nor F2 opened an editor, since no QLineEdit child
    // exists, and the text is unchanged.
    QCOMPARE(grilla.findChild<QLineEdit *>(), nullptr);
    QCOMPARE(fila(grilla, 0), (QStringList{"a", "b", "c"}));
}

// A list of the whole history: the grid counts and reads every row through the source, but
// painting asks only for the rows on screen.
void tst_Grilla::fuenteSoloLoQueSeMuestra()
{
    Grilla grilla(3);
    grilla.resize(300, 200);
    grilla.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grilla));
    llenar(grilla, 5);
    grilla.setFilaActual(4);

    // Row 4 was current; emptying the grid first and then installing the source leaves row 0
    // current.
    grilla.setFilas(0);
    auto propia = std::make_unique<FuentePrueba>(100000);
    FuentePrueba *fuente = propia.get();
    // Ownership moves to the grid; the raw pointer is kept only to inspect what was asked for.
    grilla.setFuente(std::move(propia));
    QCOMPARE(grilla.fuente(), fuente);
    QCOMPARE(grilla.filas(), 100000);
    QCOMPARE(grilla.model()->rowCount(), 100000);
    QCOMPARE(grilla.filaActual(), 0);
    QVERIFY(grilla.selectionModel()->isRowSelected(0, {}));

    // grab paints the widget into a pixmap, which makes the view fetch the cells it draws.
    grilla.grab();
    QVERIFY(!fuente->pedidas.isEmpty());
    // A 200-pixel-high grid shows far fewer than 50 rows, so any row above that was fetched
    // without being painted.
    QVERIFY2(*std::max_element(fuente->pedidas.begin(), fuente->pedidas.end()) < 50,
             "painting asked for rows far below the screen");

    // Typing in the list does not go looking through every row for the letters.
    fuente->pedidas.clear();
    // Keyboard search in an item view reads cell text to find a match; with 100000 rows, fewer
    // than 50 requests means it did not walk the whole list.
    QTest::keyClicks(&grilla, QStringLiteral("zq"));
    QVERIFY(fuente->pedidas.size() < 50);

    // Reads go through the source even far from the screen; the row past the end and column 3 give
    // empty text.
    QCOMPARE(grilla.texto(99999, 2), QStringLiteral("f99999c2"));
    QCOMPARE(grilla.texto(100000, 0), QString());
    QCOMPARE(grilla.texto(0, 3), QString());

    // Far down the list, again only the rows on screen are asked for.
    fuente->pedidas.clear();
    // Making row 70000 current scrolls to it, so painting now fetches only the rows within 50 of
    // it.
    grilla.setFilaActual(70000);
    grilla.grab();
    QCOMPARE(grilla.filaActual(), 70000);
    QVERIFY(!fuente->pedidas.isEmpty());
    QVERIFY(*std::min_element(fuente->pedidas.begin(), fuente->pedidas.end()) >= 70000 - 50);
    QVERIFY(*std::max_element(fuente->pedidas.begin(), fuente->pedidas.end()) < 70000 + 50);
}

void tst_Grilla::fuenteYCambios_data()
{
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QList<QStringList>>("quedan");
    const QStringList f0{"f0c0", "f0c1"}, f1{"f1c0", "f1c1"}, f2{"f2c0", "f2c1"};
    // Clearing keeps the three source rows but empties every cell.
    QTest::newRow("limpiar") << "limpiar" << QList<QStringList>{{"", ""}, {"", ""}, {"", ""}};
    // Only the one cell written changes; the others still come from the source.
    QTest::newRow("setTexto") << "setTexto" << QList<QStringList>{f0, {"f1c0", "nuevo"}, f2};
    QTest::newRow("agregarFila") << "agregarFila" << QList<QStringList>{f0, f1, f2, {"a", "b"}};
    // A one-cell row is padded to two columns after the source's three rows.
    QTest::newRow("agregarFilas") << "agregarFilas" << QList<QStringList>{f0, f1, f2, {"a", ""}};
    QTest::newRow("quitarFila") << "quitarFila" << QList<QStringList>{f0, f2};
    QTest::newRow("setFilas more") << "setFilas 4" << QList<QStringList>{f0, f1, f2, {"", ""}};
    QTest::newRow("setFilas fewer") << "setFilas 2" << QList<QStringList>{f0, f1};
    QTest::newRow("setFilas same") << "setFilas 3" << QList<QStringList>{f0, f1, f2};
    // Zero rows leaves nothing, and the check below expects the source to be gone.
    QTest::newRow("setFilas 0") << "setFilas 0" << QList<QStringList>{};
}

// Every change the screens make to a grid also works on rows that come from a source.
void tst_Grilla::fuenteYCambios()
{
    QFETCH(QString, cambio);
    QFETCH(QList<QStringList>, quedan);
    Grilla grilla(2);
    grilla.setFuente(std::make_unique<FuentePrueba>(3));

    if (cambio == QLatin1String("limpiar"))
        grilla.limpiar();
    else if (cambio == QLatin1String("setTexto"))
        grilla.setTexto(1, 1, QStringLiteral("nuevo"));
    else if (cambio == QLatin1String("agregarFila"))
        grilla.agregarFila(QStringLiteral("a\tb"));
    else if (cambio == QLatin1String("agregarFilas"))
        grilla.agregarFilas({{"a"}});
    else if (cambio == QLatin1String("quitarFila"))
        grilla.quitarFila(1);
    else if (cambio.startsWith(QLatin1String("setFilas ")))
        grilla.setFilas(cambio.mid(9).toInt());

    QCOMPARE(grilla.filas(), quedan.size());
    QCOMPARE(grilla.model()->rowCount(), quedan.size());
    for (int f = 0; f < quedan.size(); ++f)
        QCOMPARE(fila(grilla, f), quedan[f]);
    // Only setFilas 0 leaves an empty list, and afterwards fuente() returns null.
    if (quedan.isEmpty())
        QCOMPARE(grilla.fuente(), nullptr);
}

QTEST_MAIN(tst_Grilla)
#include "tst_grilla.moc"

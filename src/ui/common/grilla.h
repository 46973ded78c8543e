#pragma once

#include <QStringList>
#include <QTableView>
#include <QVector>

#include <memory>

class ModeloGrilla;

// The text grid of every list: rows of text cells without title rows (each screen draws its
// column titles with a label above), read back by row and column number. Columns of width 0
// are not shown but keep their text, so the screens carry keys in them.
//
// The order list refills it on every keystroke, with up to the shop's whole history, so the
// cells live in a model of their own, a row at a time, and the view asks only for what it
// paints.
class Grilla : public QTableView {
    Q_OBJECT

public:
    // Where the rows of a long list come from when the screen does not add them one by one.
    // The grid asks it only for the cells it paints and for those the program reads, so a
    // list of a shop's whole history is ready as soon as the source knows its row count.
    class Fuente {
    public:
        virtual ~Fuente() = default;
        virtual int filas() const = 0;
        // Called with a row and a column inside the grid; may fetch what it does not hold yet.
        virtual QString texto(int fila, int columna) = 0;
    };

    explicit Grilla(int columnas, QWidget *padre = nullptr);
    ~Grilla() override;

    int columnas() const;

    // 0 removes every row; more rows than there are adds empty ones at the end.
    void setFilas(int n);
    int filas() const;

    // Every cell's text becomes empty; the rows stay.
    void limpiar();

    // Width in twips, 15 to a pixel; 0 hides the column, which keeps its text.
    void setAnchoColumna(int columna, int twips);
    int anchoColumna(int columna) const;

    // One new last row from a text whose parts are separated by tabs: the parts fill
    // columns 0, 1, 2...; missing parts leave cells empty and extra parts are ignored.
    void agregarFila(const QString &celdasConTabs);

    // Many rows at once, one cell text per column (shorter lists leave cells empty); far
    // cheaper than a loop of agregarFila for a whole query result.
    void agregarFilas(const QVector<QStringList> &filas);

    // Every row replaced by the rows of the source, which the grid keeps until setFilas(0).
    // The grid reads and counts through it like any other rows. Changing the rows of such a
    // grid (agregarFila, setTexto, quitarFila, setFilas with more or fewer rows) first copies
    // every row out of the source; limpiar() just leaves that many empty rows.
    void setFuente(std::unique_ptr<Fuente> fuente);
    Fuente *fuente() const;

    QString texto(int fila, int columna) const;
    void setTexto(int fila, int columna, const QString &texto);

    // The row the person last clicked (or reached with the keyboard); 0 while rows exist
    // and none was picked yet, -1 without rows.
    int filaActual() const;

    // Makes the row current and selected and scrolls it to the top of the view.
    void setFilaActual(int fila);

    // The rows below move up by one.
    void quitarFila(int fila);

    // Finding a row by typing its first letters: not over rows from a source, where it would
    // read every row of the list on one keystroke.
    void keyboardSearch(const QString &buscado) override;

signals:
    // Raised after the click has made the clicked row current; clicks outside the rows
    // raise nothing.
    void clic();
    void dobleClic();

protected:
    void changeEvent(QEvent *evento) override;

private:
    void ajustarAlturaFilas();
    void seleccionarPrimeraSiHaceFalta(int filasAntes);
    int columnaVisible() const;

    ModeloGrilla *m_modelo;
    QVector<int> m_anchosTwips;
};

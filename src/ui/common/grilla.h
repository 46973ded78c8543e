#pragma once

#include <QStringList>
#include <QTableView>
#include <QVector>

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

    QString texto(int fila, int columna) const;
    void setTexto(int fila, int columna, const QString &texto);

    // The row the person last clicked (or reached with the keyboard); 0 while rows exist
    // and none was picked yet, -1 without rows.
    int filaActual() const;

    // Makes the row current and selected and scrolls it to the top of the view.
    void setFilaActual(int fila);

    // The rows below move up by one.
    void quitarFila(int fila);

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

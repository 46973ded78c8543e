#include "pruebaconbase.h"

#include "data/consulta.h"
#include "data/filasporclave.h"
#include "data/module1.h"
#include "ui/common/filaspaginadas.h"
#include "ui/common/mensajes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <array>

// The rows of a long list read a page at a time, over parts stored in a private server. The
// screens' tests drive them through the order list and the stock list; these cases reach what a
// screen cannot arrange: the first page read with the search standing for rows it does not hold.
class tst_FilasPaginadas : public PruebaConBase {
    Q_OBJECT

private slots:
    void primeraPagina_data();
    void primeraPagina();
    void filaBorradaTrasLaBusqueda();

private:
    // Parts named after their own key ("Parte 17"), so a cell shows whose row it is.
    void guardarPartes(int cuantas);
};

namespace {

constexpr int kColumnaNombre = 0;
constexpr int kColumnaId = 1;
const std::array<QString, 2> kColumnas = {QStringLiteral("nombre"), QStringLiteral("id")};

int paginasLeidas = 0;

QSqlQuery leerPartes(std::span<const int> claves)
{
    ++paginasLeidas;
    return prepararFilasPorClave(QStringLiteral("articulos"), claves, preparar);
}

QString comoTexto(const QVariant &valor, QMetaType)
{
    return valor.toString();
}

const FilasPaginadas::Origen kPartes{kColumnas, kColumnaId, comoTexto, leerPartes};

} // namespace

void tst_FilasPaginadas::guardarPartes(int cuantas)
{
    QSqlQuery q(Module1::conexion().db());
    QVERIFY2(q.exec(QStringLiteral("INSERT INTO articulos (codigo) SELECT seq FROM seq_1_to_%1")
                        .arg(cuantas)),
             qPrintable(q.lastError().text()));
    QVERIFY2(q.exec(QStringLiteral("UPDATE articulos SET nombre = CONCAT('Parte ', id)")),
             qPrintable(q.lastError().text()));
}

void tst_FilasPaginadas::primeraPagina_data()
{
    QTest::addColumn<int>("partes");
    QTest::addColumn<QString>("ordenDeLasClaves");
    QTest::addColumn<int>("clavesPedidas");
    QTest::addColumn<int>("paginasReleidas"); // the first page read again when shown

    QTest::newRow("short list: the first page is all") << 10 << "id" << 0 << 0;
    QTest::newRow("long list, same first rows") << 100 << "id" << 1 << 0;
    // The parts changed between the two statements of the search.
    QTest::newRow("long list, other first rows") << 100 << "id DESC" << 1 << 1;
}

void tst_FilasPaginadas::primeraPagina()
{
    QFETCH(int, partes);
    QFETCH(QString, ordenDeLasClaves);
    QFETCH(int, clavesPedidas);
    QFETCH(int, paginasReleidas);
    guardarPartes(partes);

    int pedidas = 0;
    FilasPaginadas filas(kPartes);
    const bool hallados = filas.buscar(
        [&] {
            ++pedidas;
            return preparar(QStringLiteral("SELECT id FROM articulos ORDER BY ") +
                            ordenDeLasClaves);
        },
        [] {
            return preparar(QStringLiteral("SELECT * FROM articulos ORDER BY id LIMIT %1")
                                .arg(FilasPaginadas::kFilasPorPagina));
        });
    QVERIFY(hallados);
    QCOMPARE(pedidas, clavesPedidas);
    QCOMPARE(filas.filas(), partes);

    paginasLeidas = 0;
    for (int fila = 0; fila < std::min(partes, int(FilasPaginadas::kFilasPorPagina)); ++fila) {
        QCOMPARE(filas.texto(fila, kColumnaNombre),
                 QStringLiteral("Parte ") + filas.texto(fila, kColumnaId));
    }
    QCOMPARE(paginasLeidas, paginasReleidas);
    QCOMPARE(m_mensajes.size(), 0);
}

void tst_FilasPaginadas::filaBorradaTrasLaBusqueda()
{
    guardarPartes(100);
    FilasPaginadas filas(kPartes);
    QVERIFY(filas.buscar(
        [] { return preparar(QStringLiteral("SELECT id FROM articulos ORDER BY id")); }));
    // A row of the second page, which the search did not read, deleted from another workstation.
    const QString borrada = filas.texto(70, kColumnaId);
    QSqlQuery q = preparar(QStringLiteral("DELETE FROM articulos WHERE id=?"), {borrada});
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));

    QCOMPARE(filas.leer(70), FilasPaginadas::Fila::Borrada);
    QCOMPARE(filas.texto(70, kColumnaId), borrada);
    QCOMPARE(filas.texto(70, kColumnaNombre), QString());
    QCOMPARE(filas.leer(71), FilasPaginadas::Fila::Leida);
    QCOMPARE(filas.texto(71, kColumnaNombre),
             QStringLiteral("Parte ") + filas.texto(71, kColumnaId));
    QCOMPARE(filas.leer(100), FilasPaginadas::Fila::Borrada);
    QVERIFY(filas.cargar(70));
    QCOMPARE(m_mensajes.size(), 0);
}

QTEST_MAIN(tst_FilasPaginadas)
#include "tst_filaspaginadas.moc"

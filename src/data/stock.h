#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The stock of the spare parts as the repair completion and the counter sale change it, one
// unit at a time. Every change takes or adds one against the value stored at that moment, never
// against a value a screen showed: a screen opened long ago, or a second workstation selling
// the same part, cannot make units appear or vanish.
//
// Every change writes its rows of the stock journal (movimientos_stock) in the same
// transaction: the part as it was at that moment, the quantity, what it was for, the screen's
// document, the workstation, the person logged in, and the stock it left. Nothing else in the
// program writes articulos.stock, except the catalogue's own save.
namespace Stock {

enum class Resultado {
    Hecho,
    // The part was deleted from another screen or workstation; nothing changed.
    NoExiste,
    // The server refused, or the connection is gone: reported through the data layer's
    // informer, and nothing changed as far as this workstation knows. The change may still have
    // been stored when the answer of its COMMIT was lost: retrying the same Operacion finds out.
    Rechazado,
};

// One take or return as the person asked for it, made before its first try and kept for every
// retry of the same click. Its key goes on the journal rows (one per part), unique there: a
// retry after a lost answer finds what the first try stored and reports it, instead of
// applying the change a second time.
struct Operacion {
    // A fresh key for a change not tried yet; documento: what the units are taken for or put
    // back from (the open screen's pending sale or repair); pantalla: the kind of that
    // document ("venta", "reparacion"), empty for a change that belongs to no open screen.
    static Operacion nueva(const QString &documento, const QString &pantalla = {});

    QString clave;
    QString documento;
    QString pantalla;
    // Set by the first try: from then on every try asks the journal first.
    bool intentada = false;
};

struct Toma {
    Resultado resultado = Resultado::Rechazado;
    // What is stored once the unit was taken (when Hecho): what the person sees in the list
    // right after, whoever else took units before.
    qint64 stock = 0;
};

// Takes one unit of the part out (stock - 1) and reads back the stored stock, together. The
// stock may go below 0: a part sold before it was counted in. An operation with a pantalla
// also registers its document as open on this workstation (documentos_stock), in the same
// transaction, so the units come back if the screen ends without closing it.
Toma tomarUnidad(int id, Operacion &operacion);

// Puts one unit of the part back (stock + 1).
Resultado devolverUnidad(int id, Operacion &operacion);

// Puts one unit back for each entry of ids (a part taken twice is there twice) in one
// transaction: all go back, or none. A part deleted meanwhile has nowhere to go back to: it is
// skipped and added to borrados (once per unit). Rechazado when anything else failed; then no
// unit went back.
Resultado devolverUnidades(const QList<int> &ids, Operacion &operacion,
                           QList<int> *borrados = nullptr);

// Inside the caller's transaction (the catalogue's save of the part): adds diferencia to the
// stored stock, whatever other workstations left there, and journals it as an adjustment. A
// difference of 0 changes and journals nothing. False when the server refused.
bool ajustar(int id, qint64 diferencia, const Operacion &operacion);

// Inside the caller's transaction, right after the catalogue stored a new part: journals the
// stock it starts with as an adjustment, so its movements add up to its stock from the first
// one. A part that starts at 0 has nothing to journal. False when the server refused.
bool alta(int id, const Operacion &operacion);

// What the journal holds of an operation without changing anything: the stock each of its parts
// was left with (by the part's key), empty when it was never stored. Nothing when the server
// could not be asked (the person was told).
std::optional<QHash<int, qint64>> registrada(const Operacion &operacion);

// Inside the caller's transaction (the sale's save, the repair's finish): the document is closed,
// its units are used for good and never come back at a later start. False when the server
// refused.
bool cerrarDocumento(const QString &documento);

// The units of one part that came back to stock from documents left open.
struct Recuperado {
    int id = 0;
    qint64 codigo = 0;
    QString nombre;
    int unidades = 0;
};

// What came back from one open document.
struct DocumentoRecuperado {
    QString documento;
    QString pantalla;
    QList<Recuperado> partes;
};

// At start, before any screen of this workstation is open: every document this workstation
// still has open belongs to a screen that no longer exists. Each one, in its own transaction,
// puts back the units its journal rows took and left taken (journalled as "recuperado"), and
// is closed: a second start finds nothing. A part deleted meanwhile is skipped. Documents of
// other workstations are left alone. Only the documents that returned units are listed; one
// the server refused stays open for the next start (the person was told).
QList<DocumentoRecuperado> recuperarInterrumpidos();

} // namespace Stock

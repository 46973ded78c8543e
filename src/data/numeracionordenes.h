#pragma once

#include <QtGlobal>

#include <limits>
#include <optional>

// The numbers of new work orders, in one place: the proposal the editor shows, the lock that
// keeps two workstations from numbering at the same moment, and the free number the save
// stores. One rule everywhere: a new order takes the number after the highest stored one, and
// 1 when no order has a number. Order numbers end at 32767.
//
// Refused statements are reported through the data layer's informer; what to tell the person
// about the numbers themselves is the screen's business.
namespace NumeracionOrdenes {

inline constexpr qint64 kUltimo = std::numeric_limits<qint16>::max();

struct Numero {
    // The number the rule gives; it may pass kUltimo, and then the screen says which it would
    // have been.
    qint64 valor = 1;
    // numeroLibre() only: the proposal was stored meanwhile by another workstation.
    bool propuestaUsada = false;

    bool disponible() const
    {
        return valor >= std::numeric_limits<qint16>::min() && valor <= kUltimo;
    }
};

// The proposal for a new order, read without locking anything: nothing is reserved until the
// order is stored. Empty when the server refused the statement.
std::optional<Numero> proponer();

// The number a new order is stored with, read inside the saving transaction with locking
// reads, which also wait for a save on another workstation that is not committed yet. The
// proposal (0: there was none) is kept while no order holds it; otherwise the rule gives the
// number. Empty when the server refused a statement.
std::optional<Numero> numeroLibre(qint16 propuesto);

// Keeps two workstations from numbering new orders at the same moment. Inside the transaction
// the locking reads alone would keep the numbers apart, but two of them waiting on each
// other's range make the server cancel one save as a deadlock; this lock lets the second save
// wait its turn instead. A server that does not offer named locks (a cluster) still has the
// locking reads. Released when the guard goes out of scope.
class Cerrojo {
public:
    // A save holds the lock for a few milliseconds; waiting longer than this means something
    // else is wrong there, and the person is better told than left with a frozen window.
    static constexpr int kEsperaSegundos = 2;

    Cerrojo() = default;
    ~Cerrojo();
    Cerrojo(const Cerrojo &) = delete;
    Cerrojo &operator=(const Cerrojo &) = delete;

    // False only when another workstation held the lock for the whole wait.
    bool tomar();

private:
    bool m_tomado = false;
};

} // namespace NumeracionOrdenes

#pragma once

// What the benchmarks share: the quick mode, a failure that unwinds (so a private server
// started by a benchmark is stopped and its folder removed), waits with a deadline, times and
// medians.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Medicion {

// A benchmark that no longer does what it measures: thrown where it is found, caught in
// main, which prints it and ends with a failing status once everything is cleaned up.
struct Fallo {
    QString texto;
};

[[noreturn]] inline void fallar(const QString &texto)
{
    throw Fallo{texto};
}

inline void comprobar(bool cumple, const QString &texto)
{
    if (!cumple)
        fallar(texto);
}

// "--rapido": small sizes and few repetitions, a few seconds in all, run by the test suite
// so that a benchmark that stops working fails there. Without it: the full sizes, a manual
// run that prints the tables. Both modes check every result the same way; neither judges a
// time.
inline bool modoRapido(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rapido") == 0)
            return true;
    }
    return false;
}

// Polls `listo` until it holds. When the deadline passes first, or `fallido` (optional)
// reports a reason to stop waiting, fails saying what it waited for.
template <class Listo, class Fallido>
void esperar(const QString &que, int plazoMs, Listo listo, Fallido fallido)
{
    QDeadlineTimer plazo(plazoMs);
    while (!listo()) {
        const QString motivo = fallido();
        if (!motivo.isEmpty())
            fallar(QStringLiteral("Esperando %1: %2").arg(que, motivo));
        if (plazo.hasExpired())
            fallar(QStringLiteral("Pasaron %1 s esperando %2.").arg(plazoMs / 1000.0).arg(que));
        // Short: the wait is part of what some benchmarks measure.
        QThread::usleep(500);
    }
}

template <class Listo> void esperar(const QString &que, int plazoMs, Listo listo)
{
    esperar(que, plazoMs, listo, [] { return QString(); });
}

inline double milisegundos(const QElapsedTimer &reloj)
{
    return double(reloj.nsecsElapsed()) / 1e6;
}

inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// main's body: runs it, and turns a failure into a message and a failing status.
template <class Cuerpo> int ejecutar(Cuerpo cuerpo)
{
    try {
        cuerpo();
    } catch (const Fallo &f) {
        std::fprintf(stderr, "FALLO: %s\n", qPrintable(f.texto));
        return 1;
    }
    return 0;
}

} // namespace Medicion

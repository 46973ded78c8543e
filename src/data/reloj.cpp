/*
 * Gives the fixed test date while it is valid, otherwise the system date.
 */
#include "data/reloj.h"

namespace Reloj {
namespace {
QDate &diaFijado()
{
    static QDate dia;
    return dia;
}
} // namespace

QDate hoy()
{
    return diaFijado().isValid() ? diaFijado() : QDate::currentDate();
}

void fijar(const QDate &dia)
{
    diaFijado() = dia;
}

} // namespace Reloj

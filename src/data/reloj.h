#pragma once

#include <QDate>

// Today's date for every screen and document. Tests fix it to a known day.
namespace Reloj {

QDate hoy();

// An invalid date returns to the system clock.
void fijar(const QDate &dia);

} // namespace Reloj

#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// Numbers and dates as the screens read them from text boxes and grid cells, and as they
// write them back to cells and to the database. The decimal point is always ".", whatever
// the machine's regional settings: the database reads numbers that way, and a shop whose
// machines disagree on the separator must still store the same prices.
namespace Conversiones {

// The number a text begins with: blanks are skipped, then an optional sign, digits with "."
// as the only decimal point and an optional exponent ("1.5e3"). Reading stops at the first
// character that does not fit, so "150 pesos" is 150 and "12,5" is 12. A text that does not
// begin with a number, or whose number is beyond what a double holds, reads as 0.
double numeroInicial(const QString &texto);

// The whole text as a number (blanks around it allowed, "." as the decimal point); no value
// when anything else is in it, so a cell that is not a number never becomes a silent 0.
std::optional<double> numero(const QString &texto);

// A number as the program writes it into cells and statements: up to 15 significant
// digits, plain decimal (never an exponent), no group separators, "-" in front when
// negative and "." as the decimal point. 0.1 + 0.2 is "0.3", 150 is "150".
QString textoNumero(double valor);

// To the nearest whole number, a half going to the even neighbour (2.5 is 2, 3.5 is 4);
// no value outside -32768 to 32767, where the caller shows mensajeFueraDeRango().
std::optional<qint16> entero16(double valor);

// A text read as a whole number of the same range: the whole text must be a number (see
// numero()), then it is rounded as above.
std::optional<qint16> entero16(const QString &texto);

// The messages for the cases above that have no value.
QString mensajeFueraDeRango(double valor);
QString mensajeNoEsNumero(const QString &texto);

// A date read from the database as a grid shows it: dd/mm/yyyy (26/11/2004). NULL, an
// invalid value and the zero date 0000-00-00 give the empty text.
QString fechaGrilla(const QVariant &valorFecha);

// A date as statements write it: year-month-day joined by hyphens. With ceros the day and
// the month carry a leading zero (2004-11-05), without them they do not (2004-11-5).
QString fechaBase(int anio, int mes, int dia, bool ceros);
QString fechaBase(const QDate &fecha, bool ceros);

// The date typed or picked in a day, a month and a year box, checked before any statement
// sees it: one or two digits for the day and the month, four for the year (the server would
// read a two-digit year as another date), blanks around each allowed, and a day that exists.
// No value otherwise.
std::optional<QDate> fechaDeTextos(const QString &dia, const QString &mes, const QString &anio);

// A grid's date cell taken apart by position, the way the screens fill their day, month
// and year boxes from it: characters 1-2 the day, 4-5 the month, the last four the year.
QString diaDeCelda(const QString &celda);
QString mesDeCelda(const QString &celda);
QString anioDeCelda(const QString &celda);

} // namespace Conversiones

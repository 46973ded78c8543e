#pragma once

#include <QString>

#include <optional>

// What a column of the connected database can hold, read from the server's own description of
// its tables, so that a database with other lengths (one made by the shop's old program) is
// respected as it is.
struct LimiteColumna {
    enum class Tipo { Texto, Entero, Decimal, Real, Otro };

    Tipo tipo = Tipo::Otro;
    qint64 largo = -1;  // characters a text column holds
    int precision = 0;  // digits of a DECIMAL, in all
    int escala = 0;     // of them after the point
    bool sinSigno = false;
    qint64 minimo = 0;  // for whole numbers
    qint64 maximo = 0;

    // Whether a number fits: whole numbers within their range, a DECIMAL rounded to its scale
    // within its digits. Text and other columns take any number.
    bool admite(double valor) const;
};

namespace LimitesColumnas {

// The column of the table (names in lower case, as the schema writes them); no value when the
// database does not have it or could not be asked. Read once per connection.
std::optional<LimiteColumna> de(const QString &tabla, const QString &columna);

// Whether the columns of the connected database are known (asked now when they were not);
// false when the server could not be asked, so that a column not found is not taken as missing.
bool conocidas();

// The next question asks the server again (the connection was opened anew).
void olvidar();

} // namespace LimitesColumnas

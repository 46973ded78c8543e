/*
 * Parses and formats numbers and dates without using the machine's locale. leerNumero is the
 * shared scanner: numeroInicial keeps whatever it reads at the start, numero needs it to use the
 * whole trimmed text, and both pass its ASCII result to from_chars through aDouble. textoNumero
 * writes numbers back in plain decimal, and entero16 rounds to 16 bits. The date helpers convert
 * between database values, grid cells and three text boxes.
 */
#include "ui/common/conversiones.h"

#include <QDateTime>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <string>

namespace Conversiones {
namespace {

bool esBlanco(QChar c)
{
    // Only these four ASCII blanks count; any other space ends a number.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool esDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads sign, digits, decimal point and exponent from texto[pos..], skipping blanks
// between them as the old money boxes did ("1 500" is 1500). Returns the ASCII form of
// what it read, ready for std::from_chars, and leaves pos after the last character used;
// an empty string when no digit came before the point or after it.
std::string leerNumero(const QString &texto, qsizetype &pos)
{
    const qsizetype n = texto.size();
    auto saltarBlancos = [&](qsizetype p) {
        while (p < n && esBlanco(texto[p]))
            ++p;
        return p;
    };

    std::string mantisa;
    bool negativo = false;
    qsizetype p = saltarBlancos(pos);
    // Blanks may follow the sign, so "- 5" reads as -5.
    if (p < n && (texto[p] == u'-' || texto[p] == u'+')) {
        negativo = texto[p] == u'-';
        p = saltarBlancos(p + 1);
    }

    bool hayDigitos = false;
    bool hayPunto = false;
    qsizetype fin = pos;
    while (p < n) {
        const QChar c = texto[p];
        if (esDigito(c)) {
            mantisa += char(c.unicode());
            hayDigitos = true;
        } else if (c == u'.' && !hayPunto) {
            mantisa += '.';
            hayPunto = true;
        } else if (!esBlanco(c)) {
            break;
        }
        ++p;
        // Once a digit has been seen, each character taken, blanks included, moves fin past it:
        // for "1 5x" the mantissa is "15" and fin ends at 3.
        if (hayDigitos)
            fin = p;
    }
    // A lone sign or point, as in "-." or ".", is no number.
    if (!hayDigitos)
        return {};

    // The exponent counts only when at least one digit follows its letter and sign. Old
    // number texts also write it with D (1D3 is 1000).
    qsizetype q = saltarBlancos(p);
    // The exponent letter may come after blanks: "2 e3" reads as 2000.
    if (q < n && (texto[q] == u'e' || texto[q] == u'E' || texto[q] == u'd' || texto[q] == u'D')) {
        std::string exponente = "e";
        q = saltarBlancos(q + 1);
        if (q < n && (texto[q] == u'-' || texto[q] == u'+')) {
            exponente += char(texto[q].unicode());
            q = saltarBlancos(q + 1);
        }
        bool digitosExponente = false;
        // Blanks between the exponent's digits are skipped too, so "1e 1 2" is 1e12.
        while (q < n && (esDigito(texto[q]) || esBlanco(texto[q]))) {
            if (esDigito(texto[q])) {
                exponente += char(texto[q].unicode());
                digitosExponente = true;
                fin = q + 1;
            }
            ++q;
        }
        // Without exponent digits the letter is dropped and fin stays after the mantissa, so "5e"
        // reads 5 and stops before the e.
        if (digitosExponente)
            mantisa += exponente;
    }
    pos = fin;
    return (negativo ? "-" : "") + mantisa;
}

std::optional<double> aDouble(const std::string &ascii)
{
    double valor = 0;
    const char *inicio = ascii.data();
    const char *final = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(inicio, final, valor);
    // A text out of the double's range, such as "1e999", makes from_chars fail, and unread
    // characters also give no value.
    if (ec != std::errc() || ptr != final || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

} // namespace

double numeroInicial(const QString &texto)
{
    qsizetype pos = 0;
    const std::string ascii = leerNumero(texto, pos);
    if (ascii.empty())
        return 0;
    // An overflowing number reads as 0, the same as no number at all.
    return aDouble(ascii).value_or(0);
}

std::optional<double> numero(const QString &texto)
{
    // Blanks inside a whole-text number would make "1 2" a number here: only the ones
    // around it are allowed.
    const QString limpio = texto.trimmed();
    for (QChar c : limpio) {
        if (esBlanco(c))
            return std::nullopt;
    }
    qsizetype pos = 0;
    const std::string ascii = leerNumero(limpio, pos);
    // A pos short of the end means something followed the number: "12x" is refused, not read as
    // 12.
    if (ascii.empty() || pos != limpio.size())
        return std::nullopt;
    return aDouble(ascii);
}

QString textoNumero(double valor)
{
    // Zero, -0 included, and non-finite values are written as "0".
    if (!std::isfinite(valor) || valor == 0)
        return QStringLiteral("0");

    // Scientific form with 15 significant digits: "d.ddddddddddddddde±x".
    char buffer[64];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::scientific, 14);
    if (ec != std::errc())
        return QStringLiteral("0");
    const std::string cientifico(buffer, ptr);

    const bool negativo = cientifico.front() == '-';
    const std::size_t posE = cientifico.find('e');
    std::string digitos;
    for (std::size_t i = negativo ? 1 : 0; i < posE; ++i) {
        if (cientifico[i] != '.')
            digitos += cientifico[i];
    }
    const int exponente = std::stoi(cientifico.substr(posE + 1));
    // Trailing zeros go, keeping at least one digit, so the example above keeps "3" with exponent
    // -1.
    while (digitos.size() > 1 && digitos.back() == '0')
        digitos.pop_back();

    // The first digit stands for 10^exponente; place the point accordingly.
    std::string plano;
    const int enteros = exponente + 1;
    // enteros counts the digits before the point: exponent -1 gives 0, so the text is "0." plus no
    // zeros plus "3", which is "0.3".
    if (enteros <= 0) {
        plano = "0." + std::string(std::size_t(-enteros), '0') + digitos;
    } else if (std::size_t(enteros) >= digitos.size()) {
        plano = digitos + std::string(std::size_t(enteros) - digitos.size(), '0');
    } else {
        // For 12.5 the digits are "125" with exponent 1, so enteros is 2 and the text splits as
        // "12.5".
        plano =
            digitos.substr(0, std::size_t(enteros)) + '.' + digitos.substr(std::size_t(enteros));
    }
    return QString::fromLatin1((negativo ? "-" : "") + plano);
}

std::optional<qint16> entero16(double valor)
{
    if (!std::isfinite(valor))
        return std::nullopt;
    const double abajo = std::floor(valor);
    const double resto = valor - abajo;
    double redondo = abajo;
    // Half goes to even by hand: for 2.5 abajo is 2, which is even, so it stays 2; for -2.5 abajo
    // is -3, which is odd, so it becomes -2.
    if (resto > 0.5 || (resto == 0.5 && std::fmod(abajo, 2.0) != 0))
        redondo = abajo + 1;
    // The range is checked after rounding, so 32767.4 is accepted and 32767.6 is not.
    if (redondo < -32768 || redondo > 32767)
        return std::nullopt;
    return qint16(redondo);
}

std::optional<qint16> entero16(const QString &texto)
{
    const std::optional<double> valor = numero(texto);
    if (!valor)
        return std::nullopt;
    return entero16(*valor);
}

QString mensajeFueraDeRango(double valor)
{
    return QStringLiteral("El número %1 está fuera del rango permitido (-32768 a 32767).")
        .arg(textoNumero(valor));
}

QString mensajeNoEsNumero(const QString &texto)
{
    return QStringLiteral("El texto \"%1\" no es un número.").arg(texto);
}

QString fechaGrilla(const QVariant &valorFecha)
{
    // isNull covers a database NULL; isValid covers an empty QVariant.
    if (valorFecha.isNull() || !valorFecha.isValid())
        return {};
    QDate fecha;
    switch (valorFecha.typeId()) {
    case QMetaType::QDate:
        fecha = valorFecha.toDate();
        break;
    case QMetaType::QDateTime:
        fecha = valorFecha.toDateTime().date();
        break;
    default: {
        // A date that arrives as text: year-month-day, with or without leading zeros, and
        // possibly a time after it.
        static const QRegularExpression forma(
            QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})"));
        const QRegularExpressionMatch partes = forma.match(valorFecha.toString());
        // Text after the day is ignored, so "2004-11-26 10:00:00" gives 26/11/2004; a text that
        // does not match leaves the date invalid.
        if (partes.hasMatch()) {
            fecha = QDate(partes.captured(1).toInt(), partes.captured(2).toInt(),
                          partes.captured(3).toInt());
        }
        break;
    }
    }
    // The zero date is not a valid QDate, so it ends here too.
    if (!fecha.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(fecha.month(), 2, 10, QLatin1Char('0'))
        .arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

QString fechaBase(int anio, int mes, int dia, bool ceros)
{
    // A width of 0 adds no padding, so month 5 stays "5".
    const int ancho = ceros ? 2 : 0;
    return QStringLiteral("%1-%2-%3")
        .arg(anio)
        .arg(mes, ancho, 10, QLatin1Char('0'))
        .arg(dia, ancho, 10, QLatin1Char('0'));
}

QString fechaBase(const QDate &fecha, bool ceros)
{
    return fechaBase(fecha.year(), fecha.month(), fecha.day(), ceros);
}

std::optional<QDate> fechaDeTextos(const QString &dia, const QString &mes, const QString &anio)
{
    static const QRegularExpression unaODosCifras(QStringLiteral("^\\d{1,2}$"));
    static const QRegularExpression cuatroCifras(QStringLiteral("^\\d{4}$"));
    const QString d = dia.trimmed();
    const QString m = mes.trimmed();
    const QString a = anio.trimmed();
    // The patterns refuse signs and letters before toInt runs; a four-digit year below 1000, such
    // as "0999", is refused as well.
    if (!unaODosCifras.match(d).hasMatch() || !unaODosCifras.match(m).hasMatch() ||
        !cuatroCifras.match(a).hasMatch() || a.toInt() < 1000)
        return std::nullopt;
    // QDate refuses a day that does not exist, such as 31 April or 29 February in a year that is
    // not a leap year.
    const QDate fecha(a.toInt(), m.toInt(), d.toInt());
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

QString diaDeCelda(const QString &celda)
{
    // These positions fit the dd/mm/yyyy form that fechaGrilla writes; an empty cell gives empty
    // parts.
    return celda.left(2);
}

QString mesDeCelda(const QString &celda)
{
    return celda.mid(3, 2);
}

QString anioDeCelda(const QString &celda)
{
    return celda.right(4);
}

} // namespace Conversiones

#include "ui/common/limites.h"

#include "data/limitescolumnas.h"
#include "ui/common/conversiones.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <optional>
#include <utility>

namespace {

// A VARCHAR holds at most 65,532 bytes, so a column that reports this many characters or
// more is of the TEXT family, whose limit the server counts in bytes.
constexpr qint64 kLargoDeTexto = 65535;

// How much a text may hold; -1 for no limit of that kind.
struct Tope {
    qint64 letras = -1;
    qint64 bytes = -1;
};

// A text's size as the server measures it: characters (code points) and UTF-8 bytes.
struct Medida {
    qint64 letras = 0;
    qint64 bytes = 0;

    static int bytesDe(char32_t letra)
    {
        return letra < 0x80 ? 1 : letra < 0x800 ? 2 : letra < 0x10000 ? 3 : 4;
    }
    void agregar(char32_t letra)
    {
        ++letras;
        bytes += bytesDe(letra);
    }
    void quitar(char32_t letra)
    {
        --letras;
        bytes -= bytesDe(letra);
    }
    bool cabeEn(const Tope &tope) const
    {
        return (tope.letras < 0 || letras <= tope.letras) &&
               (tope.bytes < 0 || bytes <= tope.bytes);
    }
};

std::optional<Tope> topeDeTexto(const LimiteColumna &limite)
{
    if (limite.tipo != LimiteColumna::Tipo::Texto || limite.largo <= 0)
        return std::nullopt;
    Tope tope;
    if (limite.largo >= kLargoDeTexto)
        tope.bytes = limite.largo;
    else
        tope.letras = limite.largo;
    return tope;
}

// The character that ends just before pos, and how many QString units it takes; a surrogate
// pair is never split.
std::pair<char32_t, int> anterior(const QString &texto, qsizetype pos)
{
    const QChar ultima = texto.at(pos - 1);
    if (ultima.isLowSurrogate() && pos >= 2 && texto.at(pos - 2).isHighSurrogate())
        return {QChar::surrogateToUcs4(texto.at(pos - 2), ultima), 2};
    return {ultima.unicode(), 1};
}

Medida medir(const QString &texto)
{
    Medida m;
    for (qsizetype pos = texto.size(); pos > 0;) {
        const auto [letra, unidades] = anterior(texto, pos);
        m.agregar(letra);
        pos -= unidades;
    }
    return m;
}

// What to take out of a text so that it fits: [desde, hasta) just before the cursor, which is
// the end of what was just typed or pasted; only if that is not enough (a text set by the
// program with the cursor elsewhere), the end of the text from cola on.
struct Corte {
    qsizetype desde;
    qsizetype hasta;
    qsizetype cola;
};

Corte cortar(const QString &texto, qsizetype cursor, const Tope &tope)
{
    Medida m = medir(texto);
    Corte c{cursor, cursor, texto.size()};
    while (!m.cabeEn(tope) && c.desde > 0) {
        const auto [letra, unidades] = anterior(texto, c.desde);
        m.quitar(letra);
        c.desde -= unidades;
    }
    while (!m.cabeEn(tope) && c.cola - cursor >= 1) {
        const auto [letra, unidades] = anterior(texto, c.cola);
        if (c.cola - unidades < cursor)
            break;
        m.quitar(letra);
        c.cola -= unidades;
    }
    return c;
}

// A single-line box of a text column. QLineEdit::setMaxLength would count UTF-16 units and
// refuse a whole paste that is too long; this counts as the server does and keeps what fits.
class ValidadorLargo : public QValidator {
public:
    ValidadorLargo(const Tope &tope, QObject *padre) : QValidator(padre), m_tope(tope) {}

    State validate(QString &texto, int &pos) const override
    {
        // A line break can only arrive by a paste; kept, the box would show a blank while it
        // holds a break, and a search for what the person sees would not find it.
        for (QChar &c : texto) {
            if (c == u'\n' || c == u'\r')
                c = u' ';
        }
        const Corte c = cortar(texto, qBound(0, pos, int(texto.size())), m_tope);
        texto.truncate(c.cola);
        if (c.desde < c.hasta) {
            texto.remove(c.desde, c.hasta - c.desde);
            pos = int(c.desde);
        }
        return Acceptable;
    }

private:
    Tope m_tope;
};

// A number box: the program stores the number the text begins with, so that number must fit
// the column; the words around it are the person's business.
class ValidadorNumero : public QValidator {
public:
    ValidadorNumero(const LimiteColumna &limite, QObject *padre)
        : QValidator(padre), m_limite(limite)
    {
    }

    State validate(QString &texto, int &) const override
    {
        return m_limite.admite(Conversiones::numeroInicial(texto)) ? Acceptable : Invalid;
    }

private:
    LimiteColumna m_limite;
};

// A multi-line box has no validator: after each change, what went beyond the limit is taken
// back out of the stretch that the change inserted.
class TopeDeDocumento : public QObject {
public:
    TopeDeDocumento(QPlainTextEdit *caja, const Tope &tope)
        : QObject(caja), m_caja(caja), m_tope(tope)
    {
        connect(caja->document(), &QTextDocument::contentsChange, this, &TopeDeDocumento::anotar);
        connect(caja, &QPlainTextEdit::textChanged, this, &TopeDeDocumento::recortar);
    }

private:
    void anotar(int posicion, int, int agregados) { m_finDelCambio = posicion + agregados; }

    void recortar()
    {
        if (m_recortando)
            return;
        // The plain text has one "\n" where the document has a block separator, so positions
        // in both agree.
        const QString texto = m_caja->toPlainText();
        const Corte c = cortar(texto, qBound(0, m_finDelCambio, int(texto.size())), m_tope);
        if (c.desde == c.hasta && c.cola == texto.size())
            return;
        m_recortando = true;
        QTextCursor cursor(m_caja->document());
        // One undo step with the paste it trims.
        cursor.joinPreviousEditBlock();
        if (c.cola < texto.size()) {
            cursor.setPosition(int(c.cola));
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        if (c.desde < c.hasta) {
            cursor.setPosition(int(c.desde));
            cursor.setPosition(int(c.hasta), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        cursor.endEditBlock();
        m_recortando = false;
    }

    QPlainTextEdit *m_caja;
    Tope m_tope;
    int m_finDelCambio = 0;
    bool m_recortando = false;
};

} // namespace

namespace Limites {

void limitar(QLineEdit *caja, const QString &tabla, const QString &columna)
{
    const std::optional<LimiteColumna> limite = LimitesColumnas::de(tabla, columna);
    if (!limite)
        return;
    switch (limite->tipo) {
    case LimiteColumna::Tipo::Texto:
        if (const std::optional<Tope> tope = topeDeTexto(*limite))
            caja->setValidator(new ValidadorLargo(*tope, caja));
        return;
    case LimiteColumna::Tipo::Entero:
    case LimiteColumna::Tipo::Decimal:
    case LimiteColumna::Tipo::Real:
        caja->setValidator(new ValidadorNumero(*limite, caja));
        return;
    case LimiteColumna::Tipo::Otro:
        return;
    }
}

void limitar(QComboBox *combo, const QString &tabla, const QString &columna)
{
    if (QLineEdit *caja = combo->lineEdit())
        limitar(caja, tabla, columna);
}

void limitar(QPlainTextEdit *caja, const QString &tabla, const QString &columna)
{
    const std::optional<LimiteColumna> limite = LimitesColumnas::de(tabla, columna);
    if (!limite)
        return;
    if (const std::optional<Tope> tope = topeDeTexto(*limite))
        new TopeDeDocumento(caja, *tope);
}

} // namespace Limites

#include "data/claves.h"

#include <QByteArray>

#include <sodium.h>

namespace Claves {
namespace {

// libsodium picks its fastest routines and seeds its random generator here; once is enough.
bool sodioListo()
{
    static const bool listo = sodium_init() >= 0;
    return listo;
}

} // namespace

QString hash(const QString &clave)
{
    if (!sodioListo())
        return {};
    const QByteArray bytes = clave.toUtf8();
    char resultado[crypto_pwhash_STRBYTES];
    // The interactive limits keep a login well under a second on the shop's computer.
    if (crypto_pwhash_str_alg(
            resultado, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    const QString texto = QString::fromLatin1(resultado);
    sodium_memzero(resultado, sizeof resultado);
    return texto;
}

bool verificar(const QString &hashGuardado, const QString &clave)
{
    if (!sodioListo() || !esHash(hashGuardado))
        return false;
    const QByteArray guardado = hashGuardado.toLatin1();
    if (guardado.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    const QByteArray bytes = clave.toUtf8();
    return crypto_pwhash_str_verify(guardado.constData(), bytes.constData(),
                                    quint64(bytes.size())) == 0;
}

bool esHash(const QString &texto)
{
    return texto.startsWith(QLatin1String("$argon2id$")) ||
           texto.startsWith(QLatin1String("$argon2i$"));
}

} // namespace Claves

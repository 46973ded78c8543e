#pragma once

#include <QString>

// The users' passwords are kept only as Argon2id hashes (libsodium's crypto_pwhash_str), so
// that whoever reads the database, a backup or the user list cannot learn them. A hash
// string carries its own salt and cost, so it is stored and checked as one text.
namespace Claves {

// A new hash of the password (a fresh random salt each time), or the empty text when
// libsodium cannot get the memory it needs.
QString hash(const QString &clave);

// True when the password is the one the stored hash was made from.
bool verificar(const QString &hashGuardado, const QString &clave);

// True when the stored text is an Argon2 hash rather than a password left in the clear by
// the shop's old program.
bool esHash(const QString &texto);

} // namespace Claves

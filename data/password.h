#pragma once

#include <QString>

// Passwords are stored as argon2id hashes, never in plain text.
namespace Password {

// An argon2id hash string of the password (libsodium's crypto_pwhash_str, interactive limits).
QString hash(const QString &password);
// True when stored is a hash made by hash(); false for anything else.
bool isHash(const QString &stored);
// True when password matches stored. A stored value that is not a hash is a plain-text
// password from an older installation and matches when it equals the typed text.
bool verify(const QString &password, const QString &stored);

} // namespace Password

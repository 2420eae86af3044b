/*
 * Hashes and checks passwords in libsodium's argon2id string format; hash and verify both
 * initialise the library first.
 */
#include "password.h"

#include "errors.h"

#include <sodium.h>

namespace {
void initSodium()
{
    // sodium_init runs once per process. If it failed, the stored result makes every later call
    // throw again.
    static const int ok = sodium_init();
    if (ok < 0)
        throw AppError(QStringLiteral("libsodium could not be initialised"));
}
} // namespace

namespace Password {

QString hash(const QString &password)
{
    initSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw AppError(QStringLiteral("Şifre oluşturulamadı (bellek yetersiz)"));
    // The hash string is ASCII and null-terminated, so Latin-1 keeps it intact; verify converts it
    // back the same way.
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

bool verify(const QString &password, const QString &stored)
{
    if (!isHash(stored))
        return password == stored;
    initSodium();
    const QByteArray pw = password.toUtf8();
    const QByteArray h = stored.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

} // namespace Password

/*
 * Turns a character-set name from a script into one of four kinds and decodes a statement's bytes
 * by that kind. UTF-8 goes through Qt's strict decoder, while each single-byte set maps every byte
 * to one UTF-16 unit, so the text has exactly as many characters as the input had bytes.
 */
#include "dumpcharset.h"

#include "errors.h"
#include "latin5.h"

#include <QStringDecoder>

namespace
{

// The server's latin1 is Windows-1252; the five unused places map to themselves.
const char16_t cp1252High[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

} // namespace

DumpCharset DumpCharset::byName(const QString &name)
{
    // Names compare case-insensitively, so "UTF8MB4" matches too; the lowered form is what name()
    // returns afterwards.
    const QString n = name.toLower();
    if (n == QLatin1String("utf8mb4") || n == QLatin1String("utf8") || n == QLatin1String("utf8mb3"))
        return DumpCharset(Kind::Utf8, n);
    if (n == QLatin1String("latin1"))
        return DumpCharset(Kind::Latin1, n);
    if (n == QLatin1String("latin5"))
        return DumpCharset(Kind::Latin5, n);
    if (n == QLatin1String("ascii"))
        return DumpCharset(Kind::Ascii, n);
    throw AppError(QStringLiteral("Unsupported character set '%1' in the script").arg(name));
}

QString DumpCharset::decode(const QByteArray &bytes) const
{
    if (m_kind == Kind::Utf8) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder.decode(bytes);
        if (decoder.hasError())
            throw ConvertError(QStringLiteral("the statement is not valid %1 text").arg(m_name));
        return text;
    }
    // Single-byte path: bytes below 0x80 pass through unchanged in every kind.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        char16_t u = b;
        if (b >= 0x80) {
            // For latin1 only bytes 0x80 to 0x9F use the table, indexed from 0x80 (byte 0x85 reads
            // entry 5); bytes from 0xA0 up equal their own code point.
            if (m_kind == Kind::Latin1 && b < 0xA0)
                u = cp1252High[b - 0x80];
            else if (m_kind == Kind::Latin5)
                u = latin5Char(b);
            else if (m_kind == Kind::Ascii)
                throw ConvertError(QStringLiteral("the statement is not valid ascii text"));
        }
        out[i] = QChar(u);
    }
    return text;
}

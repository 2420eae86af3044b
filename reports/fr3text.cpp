/*
 * Converts template text and attribute values between bytes and Qt types. decodeBytes reads text
 * that may mix UTF-8 with single Windows-1254 bytes, and decodeValue then resolves XML character
 * references. encodeValue writes special characters back as numeric references in UTF-8. The
 * number, boolean and colour helpers parse and format attribute values, accepting a comma or a
 * point in numbers.
 */
#include "fr3text.h"

#include "latin5.h"

#include <QHash>
#include <cmath>

namespace Fr3
{

namespace
{

// Windows-1254 bytes 0x80..0x9F; 0 marks an unused position (read as the byte's Latin-1 value).
const char16_t Cp1254High[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0,
    0x0178,
};

char16_t cp1254(unsigned char b)
{
    // A byte is looked up in the table only when the table has a non-zero entry for it. Every
    // other byte, table zeros included, goes to latin5Char.
    if (b >= 0x80 && b < 0xA0 && Cp1254High[b - 0x80])
        return Cp1254High[b - 0x80];
    return latin5Char(b);
}

// Length of a valid UTF-8 sequence at p (1..4), or 0 when the bytes there are not one.
int utf8Length(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = p[0];
    int n;
    char32_t min;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (end - p < n)
        return 0;
    // Masking the lead byte with 0x7F >> n keeps its payload bits: 5 for n = 2, 4 for n = 3, 3 for
    // n = 4.
    char32_t cp = c & (0x7F >> n);
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms, values above U+10FFFF and surrogates. C0 80 decodes to 0, below the
    // minimum of 0x80, so it is refused.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

QString decodeBytes(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    // Fast path: the whole text is valid UTF-8.
    bool valid = true;
    for (const unsigned char *q = p; q < end;) {
        const int n = utf8Length(q, end);
        if (!n) {
            valid = false;
            break;
        }
        q += n;
    }
    // Empty input counts as valid and gives an empty string.
    if (valid)
        return QString::fromUtf8(bytes);

    QString out;
    out.reserve(bytes.size());
    // Valid UTF-8 sequences are kept, and each byte that starts none becomes exactly one character
    // through cp1254.
    while (p < end) {
        const int n = utf8Length(p, end);
        if (n) {
            out += QString::fromUtf8(reinterpret_cast<const char *>(p), n);
            p += n;
        } else {
            out += QChar(cp1254(*p));
            ++p;
        }
    }
    return out;
}

QString decodeValue(const QByteArray &raw)
{
    const QString text = decodeBytes(raw);
    if (!text.contains(QLatin1Char('&')))
        return text;
    static const QHash<QString, QChar> named = {
        { QStringLiteral("amp"), QLatin1Char('&') },
        { QStringLiteral("lt"), QLatin1Char('<') },
        { QStringLiteral("gt"), QLatin1Char('>') },
        { QStringLiteral("quot"), QLatin1Char('"') },
        { QStringLiteral("apos"), QLatin1Char('\'') },
    };
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // An '&' is treated as a reference only when a ';' follows within 10 characters. "&#65;"
        // becomes "A" and "&amp;" becomes "&".
        const int semi = c == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
        if (semi < 0 || semi - i > 10) {
            out += c;
            continue;
        }
        const QString ent = text.mid(i + 1, semi - i - 1);
        bool ok = false;
        char32_t cp = 0;
        if (ent.startsWith(QLatin1String("#x")) || ent.startsWith(QLatin1String("#X")))
            cp = ent.mid(2).toUInt(&ok, 16);
        else if (ent.startsWith(QLatin1Char('#')))
            cp = ent.mid(1).toUInt(&ok, 10);
        if (ok && cp > 0 && cp <= 0x10FFFF) {
            out += QString::fromUcs4(&cp, 1);
            i = semi;
        } else if (named.contains(ent)) {
            out += named.value(ent);
            i = semi;
        } else {
            // An unknown or out-of-range reference, such as "&#0;", keeps the '&'. The characters
            // after it are copied one by one.
            out += c; // a lone "&" as older files write it
        }
    }
    return out;
}

// Escapes &, <, > and " as well as CR, LF and tab as decimal references, so line breaks survive
// inside an attribute. decodeValue reverses this.
QByteArray encodeValue(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&#38;");
            break;
        case '<':
            out += QLatin1String("&#60;");
            break;
        case '>':
            out += QLatin1String("&#62;");
            break;
        case '"':
            out += QLatin1String("&#34;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        case '\n':
            out += QLatin1String("&#10;");
            break;
        case '\t':
            out += QLatin1String("&#9;");
            break;
        default:
            out += c;
        }
    }
    return out.toUtf8();
}

double toNumber(const QString &text, double fallback, bool *ok)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    const double v = t.toDouble(&good);
    if (ok)
        *ok = good && std::isfinite(v);
    return good && std::isfinite(v) ? v : fallback;
}

QString fromNumber(double value, QChar decimalSign)
{
    // Rounds to five decimals and strips trailing zeros. 2.000001 gives "2", values within 5e-6 of
    // zero give "0", and fromNumber(3.25, ',') gives "3,25".
    if (std::fabs(value) < 5e-6)
        value = 0;
    QString s = QString::number(value, 'f', 5);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    s.replace(QLatin1Char('.'), decimalSign);
    return s;
}

bool toBool(const QString &text, bool fallback)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

QColor toColor(const QString &text, const QColor &fallback)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return fallback;
    if (v == ColorNone)
        return QColor();
    if (v < 0) {
        // System colours (0xFF0000nn): the few that templates use, as Windows draws them.
        switch (v & 0xFF) {
        case 5:
            return QColor(Qt::white); // window
        case 8:
            return QColor(Qt::black); // window text
        case 15:
            return QColor(240, 240, 240); // button face
        case 16:
            return QColor(160, 160, 160); // button shadow
        default:
            return QColor();
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QString fromColor(const QColor &color)
{
    if (!color.isValid())
        return QString::number(ColorNone);
    return QString::number(qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16));
}

} // namespace Fr3

/*
 * Turns result rows from the MySQL client library into SQL value tuples. kindOf picks how each
 * column is written, and RowBuffer::appendRow writes each row into one growing byte buffer as bare
 * numbers, 0x hex, NULL or quoted escaped text. Text goes through escapeText, a table-driven copy
 * of the client's escaping, when the constructor found that the connection's charset and backslash
 * mode match it. Otherwise, or when a value holds malformed UTF-8, it falls back to
 * mysql_real_escape_string. Callers read data() and size() and may shorten the buffer with
 * truncate.
 */
#include "dumpvalues.h"

#include <algorithm>
#include <cstring>

namespace DumpValues
{

Kind kindOf(const MYSQL_FIELD &f)
{
    switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
    case MYSQL_TYPE_YEAR:
        return Kind::Number;
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_GEOMETRY:
        return Kind::Hex;
    // String and blob types are split on the column's collation: only binary ones become hex, so
    // text columns keep their readable quoted form.
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VARCHAR:
        return f.charsetnr == 63 ? Kind::Hex : Kind::Text; // 63: binary
    default:
        return Kind::Text;
    }
}

namespace
{

// For each byte: the letter written after a backslash, 1 for a byte that starts a multi-byte
// character, 0 for a byte written as it is.
struct EscapeTable {
    // Both tables get the same backslash letters; only utf8 marks the bytes from 0x80 up with 1,
    // while single copies those bytes unchanged.
    unsigned char utf8[256] {};
    unsigned char single[256] {};
    EscapeTable()
    {
        for (unsigned char *t : { utf8, single }) {
            t[0] = '0';
            t[unsigned('\n')] = 'n';
            t[unsigned('\r')] = 'r';
            t[unsigned('\\')] = '\\';
            t[unsigned('\'')] = '\'';
            t[unsigned('"')] = '"';
            t[0x1A] = 'Z';
        }
        for (unsigned c = 0x80; c < 256; ++c)
            utf8[c] = 1;
    }
};

// Built once during static initialisation and only read afterwards.
const EscapeTable table;

// Length of the well-formed UTF-8 character at `s` (2 to 4 bytes), 0 when there is none.
int utf8Char(const unsigned char *s, const unsigned char *end)
{
    const unsigned char c = s[0];
    const auto cont = [&](int i) { return s + i < end && (s[i] & 0xC0) == 0x80; };
    // Lead bytes 0xC2 to 0xDF take one continuation byte; 0xC0 and 0xC1 could only start overlong
    // forms and fall through to 0.
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // 0xE0 followed by a byte below 0xA0 is overlong, and 0xED followed by 0xA0 or more would
        // encode a surrogate; both are rejected.
        if (!cont(1) || !cont(2) || (c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] >= 0xA0))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // These bounds keep four-byte characters between U+10000 and U+10FFFF; F0 9F 98 80 passes
        // with length 4.
        if (!cont(1) || !cont(2) || !cont(3) || (c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

long escapeText(const char *from, unsigned long length, char *to, bool utf8)
{
    // The single table never holds 1, so the multi-byte branch runs only in utf8 mode.
    const unsigned char *t = utf8 ? table.utf8 : table.single;
    const auto *s = reinterpret_cast<const unsigned char *>(from);
    const unsigned char *end = s + length;
    char *o = to;
    while (s < end) {
        const unsigned char c = *s;
        const unsigned char x = t[c];
        if (!x) {
            *o++ = char(c);
            ++s;
        } else if (x != 1) {
            *o++ = '\\';
            *o++ = char(x);
            ++s;
        } else {
            const int n = utf8Char(s, end);
            // A malformed sequence abandons the whole value; the caller then escapes it again from
            // the start into the same place.
            if (n == 0)
                return -1;
            std::memcpy(o, s, std::size_t(n));
            o += n;
            s += n;
        }
    }
    return long(o - to);
}

RowBuffer::RowBuffer(MYSQL *mysql)
    : m_mysql(mysql)
{
    MY_CHARSET_INFO cs {};
    mysql_get_character_set_info(mysql, &cs);
    // With NO_BACKSLASH_ESCAPES set the fast path stays off, because escapeText always writes
    // backslashes.
    const bool backslashes = !(mysql->server_status & SERVER_STATUS_NO_BACKSLASH_ESCAPES);
    const char *name = cs.csname ? cs.csname : "";
    m_utf8 = std::strcmp(name, "utf8mb4") == 0;
    // Multi-byte charsets other than utf8mb4 always go through the client library.
    m_fast = backslashes && (m_utf8 || cs.mbmaxlen == 1);
    m_buf.resize(2 * 1024 * 1024);
}

char *RowBuffer::room(std::size_t n)
{
    // The buffer grows to at least double its size, so a pointer from an earlier room() call is
    // stale after growth.
    if (m_size + n > m_buf.size())
        m_buf.resize(std::max(m_buf.size() * 2, m_size + n));
    return m_buf.data() + m_size;
}

void RowBuffer::append(const char *data, std::size_t length)
{
    std::memcpy(room(length), data, length);
    m_size += length;
}

void RowBuffer::appendRow(const MYSQL_ROW values, const unsigned long *lengths, const Kind *kinds, unsigned int count)
{
    static const char digits[] = "0123456789ABCDEF";
    // This is a worst case: each byte escaped or hexed takes 2, plus 4 for NULL, quotes or 0x,
    // plus the parentheses and commas. Two 3-byte values give 2+2+10+10 = 24.
    std::size_t need = 2 + count;
    for (unsigned int i = 0; i < count; ++i)
        need += 2 * std::size_t(lengths[i]) + 4;
    char *p = room(need);
    *p++ = '(';
    for (unsigned int i = 0; i < count; ++i) {
        if (i > 0)
            *p++ = ',';
        const char *v = values[i];
        const unsigned long n = lengths[i];
        if (!v) {
            std::memcpy(p, "NULL", 4);
            p += 4;
            continue;
        }
        switch (kinds[i]) {
        case Kind::Number:
            std::memcpy(p, v, n);
            p += n;
            break;
        case Kind::Hex:
            // An empty binary value has no hex digits, so it is written as an empty string.
            if (n == 0) {
                *p++ = '\'';
                *p++ = '\'';
                break;
            }
            *p++ = '0';
            *p++ = 'x';
            for (unsigned long k = 0; k < n; ++k) {
                const auto b = static_cast<unsigned char>(v[k]);
                *p++ = digits[b >> 4];
                *p++ = digits[b & 15];
            }
            break;
        case Kind::Text: {
            // Quotes, backslashes, NUL, Ctrl-Z and line breaks are escaped, so every row
            // stays on its line.
            *p++ = '\'';
            long written = m_fast ? escapeText(v, n, p, m_utf8) : -1;
            // On -1 or on the slow path, mysql_real_escape_string writes over the same spot, which
            // has room for 2n bytes.
            if (written < 0)
                written = long(mysql_real_escape_string(m_mysql, p, v, n));
            p += written;
            *p++ = '\'';
            break;
        }
        }
    }
    *p++ = ')';
    // The size comes from the write pointer, because need was only an upper bound.
    m_size = std::size_t(p - m_buf.data());
}

} // namespace DumpValues

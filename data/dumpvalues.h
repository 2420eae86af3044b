#pragma once

#include <mysql.h>

#include <cstddef>
#include <vector>

// How the backup writes one row's values as SQL literals, the way mariadb-dump writes them:
// numbers bare, binary strings and bits as hex, everything else quoted and escaped for the
// connection's character set, NULL as NULL.
namespace DumpValues
{

enum class Kind { Number, Text, Hex };

// The kind of a result column, from the field type the server sent.
Kind kindOf(const MYSQL_FIELD &field);

// Escapes `length` bytes into `to` (room for 2 * length bytes) exactly as
// mysql_real_escape_string does for a utf8mb4 connection (`utf8`) or a single-byte one
// (backslash before NUL, LF, CR, backslash, both quotes and Ctrl-Z). Returns the bytes written,
// or -1 when the value is not well-formed UTF-8 and the client library must decide.
long escapeText(const char *from, unsigned long length, char *to, bool utf8);

// Writes rows into a growing byte buffer without any per-value allocation.
class RowBuffer
{
public:
    explicit RowBuffer(MYSQL *mysql);

    // Appends the row (`count` values with their lengths) as "(v1,v2,...)".
    void appendRow(const MYSQL_ROW values, const unsigned long *lengths, const Kind *kinds, unsigned int count);
    void append(const char *data, std::size_t length);

    const char *data() const { return m_buf.data(); }
    std::size_t size() const { return m_size; }
    void truncate(std::size_t size) { m_size = size; }

private:
    char *room(std::size_t n);

    MYSQL *m_mysql;
    bool m_fast = false; // the connection's escaping is the one escapeText does
    bool m_utf8 = false;
    std::vector<char> m_buf;
    std::size_t m_size = 0;
};

} // namespace DumpValues

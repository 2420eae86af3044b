#include "dumpsplitter.h"

#include "errors.h"

#include <cstring>

namespace
{

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char at(const QByteArray &s, int i)
{
    return i < s.size() ? s.at(i) : '\0';
}

// A character that means nothing to the splitter outside quotes and comments.
bool plain(char c)
{
    switch (c) {
    case '\\':
    case '\'':
    case '"':
    case '`':
    case '#':
    case '-':
    case '/':
    case '*':
        return false;
    default:
        return true;
    }
}

} // namespace

// A line "DELIMITER x" while no statement is pending sets the delimiter, like the client's
// own command. A line that holds the current delimiter is a statement unless it starts
// with the word DELIMITER.
bool SqlSplitter::delimiterCommand(const QByteArray &line)
{
    int p = 0;
    while (p < line.size() && isSpace(line.at(p)))
        ++p;
    static const QByteArray word = QByteArrayLiteral("delimiter");
    if (line.size() - p < word.size() || line.mid(p, word.size()).toLower() != word)
        return false;
    const char after = at(line, p + word.size());
    if (after != '\0' && after != ' ' && after != '\t')
        return false;
    p += word.size();
    while (p < line.size() && isSpace(line.at(p)))
        ++p;
    QByteArray arg;
    const char first = at(line, p);
    if (first == '\'' || first == '"' || first == '`') {
        for (++p; p < line.size() && line.at(p) != first; ++p)
            arg += line.at(p);
    } else {
        for (; p < line.size() && line.at(p) != ' ' && !isSpace(line.at(p)); ++p)
            arg += line.at(p);
    }
    if (arg.isEmpty())
        throw FileError(QStringLiteral("line %1: DELIMITER must be followed by a delimiter").arg(m_line));
    if (arg.contains('\\'))
        throw FileError(QStringLiteral("line %1: a delimiter may not contain a backslash").arg(m_line));
    m_delimiter = arg;
    return true;
}

void SqlSplitter::emitStatement(QList<Statement> &out)
{
    int end = m_buffer.size();
    while (end > 0 && static_cast<unsigned char>(m_buffer.at(end - 1)) <= ' ')
        --end;
    if (end > 0) {
        m_buffer.truncate(end);
        out.append(Statement { std::move(m_buffer), m_startLine });
    }
    m_buffer = QByteArray();
}

void SqlSplitter::addLine(const QByteArray &input, QList<Statement> &out)
{
    ++m_line;
    QByteArray line = input;
    if (line.contains('\0'))
        throw FileError(
            QStringLiteral("line %1 holds a NUL byte: the file is not an SQL script").arg(m_line));
    if (m_line == 1) {
        if (line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        // Current mariadb-dump files open with a client command that turns on its sandbox
        // mode; it is no statement.
        if (line.startsWith("/*M!999999\\- "))
            return;
    }
    if (m_buffer.isEmpty())
        m_startLine = m_line;
    if (m_buffer.isEmpty() && !m_comment && !m_inString) {
        const bool hasDelimiter = line.contains(m_delimiter);
        int p = 0;
        while (p < line.size() && isSpace(line.at(p)))
            ++p;
        const bool startsWithWord = line.mid(p, 9).toLower() == "delimiter";
        if ((!hasDelimiter || startsWithWord) && delimiterCommand(line))
            return;
    }
    if (line.isEmpty() && m_buffer.isEmpty())
        return;

    // Characters of this line go straight into the pending statement.
    const char *const data = line.constData();
    const int n = line.size();
    bool needSpace = false;
    bool keptComment = false; // inside a /*! */ comment that is sent
    const char delimiter0 = m_delimiter.at(0);
    const auto delimiterAt = [&](int pos) {
        return pos + m_delimiter.size() <= n && std::memcmp(data + pos, m_delimiter.constData(), m_delimiter.size()) == 0;
    };
    for (int pos = 0; pos < n; ++pos) {
        const char c = data[pos];
        if (m_inString && !m_comment && c != '\\' && c != m_inString) {
            // Inside a quoted value nothing but its quote or a backslash matters: take the run.
            int end = pos + 1;
            while (end < n && data[end] != '\\' && data[end] != m_inString)
                ++end;
            if (needSpace)
                m_buffer += ' ';
            needSpace = false;
            m_buffer.append(data + pos, end - pos);
            pos = end - 1;
            continue;
        }
        if (!m_inString && !m_comment && !needSpace && !m_buffer.isEmpty() && plain(c) && c != delimiter0) {
            // Between values and words only a few characters matter: take the run.
            int end = pos + 1;
            while (end < n && plain(data[end]) && data[end] != delimiter0)
                ++end;
            m_buffer.append(data + pos, end - pos);
            pos = end - 1;
            continue;
        }
        if (isSpace(c) && m_buffer.isEmpty())
            continue; // white space before a statement
        if (!m_comment && c == '\\' && m_inString != '`') {
            const char next = at(line, pos + 1);
            if (next == '\0')
                break; // a backslash at the end of a line stands for the line break
            m_buffer += c;
            m_buffer += next;
            ++pos;
            continue;
        }
        if (!m_comment && !m_inString && delimiterAt(pos)) {
            emitStatement(out);
            m_startLine = m_line;
            pos += m_delimiter.size() - 1;
            continue;
        }
        if (!m_comment && !m_inString
            && (c == '#'
                || (c == '-' && at(line, pos + 1) == '-'
                    && (isSpace(at(line, pos + 2)) || at(line, pos + 2) == '\0' || m_buffer.isEmpty())))) {
            break; // comment to the end of the line
        }
        if (!m_inString && c == '/' && at(line, pos + 1) == '*'
            && !(at(line, pos + 2) == '!' || (at(line, pos + 2) == 'M' && at(line, pos + 3) == '!'))) {
            ++pos;
            m_comment = true;
            continue;
        }
        if (m_comment && !keptComment && c == '*' && at(line, pos + 1) == '/') {
            ++pos;
            m_comment = false;
            needSpace = true;
            continue;
        }
        if (!m_inString && c == '/' && at(line, pos + 1) == '*' && at(line, pos + 2) == '!')
            keptComment = true;
        else if (!m_inString && keptComment && c == '*' && at(line, pos + 1) == '/')
            keptComment = false;
        if (c == m_inString)
            m_inString = 0;
        else if (!m_comment && !m_inString && (c == '\'' || c == '"' || c == '`'))
            m_inString = c;
        if (!m_comment) {
            if (needSpace && !isSpace(c))
                m_buffer += ' ';
            needSpace = false;
            m_buffer += c;
        }
    }
    if (!m_buffer.isEmpty() && !m_comment)
        m_buffer += '\n';
}

void SqlSplitter::finish(QList<Statement> &out)
{
    emitStatement(out);
}

QList<SqlSplitter::Statement> SqlSplitter::split(const QByteArray &script)
{
    SqlSplitter splitter;
    QList<Statement> out;
    int start = 0;
    while (start < script.size()) {
        int end = script.indexOf('\n', start);
        if (end < 0)
            end = script.size();
        splitter.addLine(script.mid(start, end - start), out);
        start = end + 1;
    }
    splitter.finish(out);
    return out;
}

#include "dumprunner.h"

#include "dumpgzip.h"
#include "dumpmysql.h"
#include "errors.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <cstring>

namespace
{

// The text inside a conditional comment that makes up a whole statement ("/*!40101 SET NAMES
// latin5 */"); the text itself when it is none. MariaDB skips /*!50700 .. /*!99999 parts.
QString executablePart(const QString &text, bool *skipped)
{
    *skipped = false;
    static const QRegularExpression wrapped(
        QStringLiteral("^/\\*M?!(\\d*)\\s*(.*?)\\s*\\*/$"), QRegularExpression::DotMatchesEverythingOption);
    const auto m = wrapped.match(text);
    if (!m.hasMatch())
        return text;
    const QString version = m.captured(1);
    if (version.size() == 5 && version.toInt() >= 50700)
        *skipped = true;
    return m.captured(2);
}

QString unquoted(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2
        && (value.front() == QLatin1Char('\'') || value.front() == QLatin1Char('"')
            || value.front() == QLatin1Char('`'))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

bool validUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString ignored = decoder.decode(bytes);
    Q_UNUSED(ignored);
    return !decoder.hasError();
}

// mysqldump without --hex-blob writes binary values as raw bytes inside quotes; the mariadb
// client sends them as they are. QMYSQL sends text only, so such a literal is sent as a hex
// literal with the same bytes.
QByteArray hexBinaryLiterals(const QByteArray &st)
{
    QByteArray out;
    out.reserve(st.size() * 2);
    int i = 0;
    const int n = st.size();
    while (i < n) {
        const char c = st.at(i);
        if (c == '`') {
            const int end = st.indexOf('`', i + 1);
            const int stop = end < 0 ? n : end + 1;
            out += st.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c != '\'' && c != '"') {
            out += c;
            ++i;
            continue;
        }
        // A quoted literal: collect its bytes as the server reads them.
        QByteArray value;
        int j = i + 1;
        bool closed = false;
        while (j < n) {
            const char d = st.at(j);
            if (d == '\\' && j + 1 < n) {
                const char e = st.at(j + 1);
                switch (e) {
                case '0':
                    value += '\0';
                    break;
                case 'b':
                    value += '\b';
                    break;
                case 'n':
                    value += '\n';
                    break;
                case 'r':
                    value += '\r';
                    break;
                case 't':
                    value += '\t';
                    break;
                case 'Z':
                    value += '\x1A';
                    break;
                case '%':
                case '_':
                    value += '\\';
                    value += e;
                    break;
                default:
                    value += e;
                    break;
                }
                j += 2;
                continue;
            }
            if (d == c) {
                if (j + 1 < n && st.at(j + 1) == c) {
                    value += c;
                    j += 2;
                    continue;
                }
                closed = true;
                ++j;
                break;
            }
            value += d;
            ++j;
        }
        if (closed && !validUtf8(value)) {
            out += "X'";
            out += value.toHex();
            out += '\'';
        } else {
            out += st.mid(i, j - i);
        }
        i = j;
    }
    return out;
}

} // namespace

void ScriptRunner::runFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    // A compressed backup is known by its content, whatever its name.
    if (GzipDevice::startsWithGzip(file)) {
        GzipDevice gzip(&file);
        if (!gzip.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("Cannot open file \"%1\".").arg(path));
        m_position = [&file] { return file.pos(); };
        try {
            run(gzip, file.size());
        } catch (...) {
            m_position = nullptr;
            throw;
        }
        m_position = nullptr;
        return;
    }
    run(file, file.size());
}

void ScriptRunner::run(QIODevice &in, qint64 size)
{
    try {
        runStatements(in, size);
        finishPending();
    } catch (...) {
        abandonPending();
        throw;
    }
}

void ScriptRunner::runStatements(QIODevice &in, qint64 size)
{
    SqlSplitter splitter;
    QList<SqlSplitter::Statement> pending;
    qint64 read = 0;
    qint64 lastReport = -1;
    const auto position = [&] { return m_position ? m_position() : read; };
    const auto feed = [&](const char *data, qsizetype length) {
        splitter.addLine(QByteArray::fromRawData(data, length), pending);
        for (const auto &st : pending)
            runStatement(st);
        pending.clear();
    };
    report(0, size);
    // The file is read in large blocks and cut into lines here; a line that runs past a block
    // is carried over.
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    QByteArray carried;
    for (;;) {
        const qint64 got = in.read(block.data(), block.size());
        if (got < 0)
            throw FileError(QStringLiteral("Cannot read the file. %1").arg(in.errorString()));
        if (got == 0)
            break;
        read += got;
        const char *p = block.constData();
        const char *const end = p + got;
        while (p < end) {
            const char *nl = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
            if (!nl) {
                carried.append(p, end - p);
                break;
            }
            if (carried.isEmpty()) {
                feed(p, nl - p);
            } else {
                carried.append(p, nl - p);
                feed(carried.constData(), carried.size());
                carried.clear();
            }
            p = nl + 1;
        }
        if (read - lastReport >= 256 * 1024) {
            report(position(), size);
            lastReport = read;
        }
    }
    if (!carried.isEmpty())
        feed(carried.constData(), carried.size());
    if (const auto *gzip = dynamic_cast<const GzipDevice *>(&in); gzip && !gzip->complete())
        throw FileError(QStringLiteral("Cannot read the file. %1").arg(in.errorString()));
    if (size > 0 && position() < size)
        throw FileError(QStringLiteral("Cannot read the file. %1").arg(in.errorString()));
    splitter.finish(pending);
    for (const auto &st : pending)
        runStatement(st);
    report(position(), size);
}

void ScriptRunner::report(qint64 bytes, qint64 total)
{
    if (!m_progress)
        return;
    DumpProgress p;
    p.done = bytes;
    p.total = total;
    p.bytes = bytes;
    p.statements = m_statements;
    if (!m_progress(p))
        throw DumpCancelled();
}

bool ScriptRunner::charsetStatement(const QString &statement)
{
    if (!statement.startsWith(QLatin1String("set"), Qt::CaseInsensitive)
        && !statement.startsWith(QLatin1String("/*"), Qt::CaseInsensitive))
        return false;
    bool skipped = false;
    const QString text = executablePart(statement, &skipped);
    if (skipped)
        return false;

    static const QRegularExpression names(QStringLiteral("^SET\\s+(?:NAMES|CHARACTER\\s+SET|CHARSET)\\s+(['"
                                                         "\"`]?\\w+['\"`]?)(?:\\s+COLLATE\\s+\\S+)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression variable(
        QStringLiteral(
            "^SET\\s+(?:SESSION\\s+|LOCAL\\s+|@@(?:SESSION\\.|LOCAL\\.)?)?"
            "(character_set_client|character_set_connection|character_set_results|collation_connection)"
            "\\s*(?:=|:=)\\s*(\\S+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression saved(
        QStringLiteral("@(\\w+)\\s*(?:=|:=)\\s*@@(?:SESSION\\.)?character_set_client\\b"),
        QRegularExpression::CaseInsensitiveOption);

    if (const auto m = names.match(text); m.hasMatch()) {
        const QString name = unquoted(m.captured(1));
        m_charset = name.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0
            ? DumpCharset::utf8mb4()
            : DumpCharset::byName(name);
        return true;
    }
    if (const auto m = variable.match(text); m.hasMatch()) {
        if (m.captured(1).compare(QLatin1String("character_set_client"), Qt::CaseInsensitive) != 0)
            return true; // the connection's other settings stay as QMYSQL set them
        const QString value = unquoted(m.captured(2));
        if (value.startsWith(QLatin1String("@@")))
            return true; // the client charset itself: no change
        if (value.startsWith(QLatin1Char('@')))
            m_charset = DumpCharset::byName(
                m_savedCharsets.value(value.mid(1).toLower(), QStringLiteral("utf8mb4")));
        else if (value.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
            m_charset = DumpCharset::utf8mb4();
        else
            m_charset = DumpCharset::byName(value);
        return true;
    }
    auto it = saved.globalMatch(text);
    while (it.hasNext())
        m_savedCharsets.insert(it.next().captured(1).toLower(), m_charset.name());
    return false;
}

void ScriptRunner::runStatement(const SqlSplitter::Statement &st)
{
    // Most statements of a UTF-8 script go to the server as the very bytes of the file; only
    // the few that may set the character set are read as text.
    const bool mayBeCharset = st.text.startsWith("/*") || qstrnicmp(st.text.constData(), "set", 3) == 0;
    QByteArray bytes;
    try {
        if (m_charset.isUtf8() && !mayBeCharset) {
            bytes = QByteArrayView(st.text).isValidUtf8() ? st.text : hexBinaryLiterals(st.text);
            if (bytes.constData() != st.text.constData() && !QByteArrayView(bytes).isValidUtf8())
                throw ConvertError(QStringLiteral("the statement is not valid %1 text").arg(m_charset.name()));
        } else {
            QString text;
            try {
                text = m_charset.decode(st.text);
            } catch (const ConvertError &) {
                if (!m_charset.isUtf8())
                    throw;
                text = m_charset.decode(hexBinaryLiterals(st.text));
            }
            if (charsetStatement(text))
                return;
            bytes = text.toUtf8();
        }
    } catch (const ConvertError &e) {
        finishPending(); // a refused statement before this one is the first fault
        throw FileError(QStringLiteral("line %1: %2").arg(st.line).arg(e.message()));
    }
    finishPending();
    send(bytes, st.line);
}

void ScriptRunner::send(const QByteArray &statement, int line)
{
    // Straight through the client library: Qt's driver would turn every statement into text and
    // back and buffer any result. The answer is read only before the next statement goes, so
    // the file is read and cut while the server works; nothing is sent after a refusal.
    if (!m_mysql)
        m_mysql = mysqlHandle(m_db);
    m_pendingLine = line;
    if (mysql_send_query(m_mysql, statement.constData(), statement.size()) != 0)
        failPending();
    m_pending = true;
}

void ScriptRunner::failPending()
{
    throw DbError(QStringLiteral("ERROR %1 at line %2: %3")
                      .arg(mysql_errno(m_mysql))
                      .arg(m_pendingLine)
                      .arg(QString::fromUtf8(mysql_error(m_mysql))),
        int(mysql_errno(m_mysql)));
}

void ScriptRunner::finishPending()
{
    if (!m_pending)
        return;
    m_pending = false;
    if (mysql_read_query_result(m_mysql) != 0)
        failPending();
    // A SELECT or a CALL in a script: read its results and drop them, as the client would.
    for (;;) {
        if (MYSQL_RES *res = mysql_store_result(m_mysql))
            mysql_free_result(res);
        else if (mysql_field_count(m_mysql) != 0)
            failPending();
        const int more = mysql_next_result(m_mysql);
        if (more > 0)
            failPending();
        if (more < 0)
            break;
    }
    ++m_statements;
}

void ScriptRunner::abandonPending()
{
    try {
        finishPending();
    } catch (const AppError &) {
        // The fault being thrown already stops the restore; this only leaves the connection
        // ready for its next statement.
    }
}

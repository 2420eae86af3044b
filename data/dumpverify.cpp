/*
 * Reads a backup script, plain or gzip-compressed, and summarises it without running anything. Its
 * lines go through SqlSplitter, and each whole statement goes to Counter. Counter counts
 * statements and INSERT row tuples per table, and collects the tables, views, triggers and
 * routines named by CREATE statements. Errors end the reading and become the summary's error text,
 * while DumpCancelled is thrown on. Counter::finish runs after the last statement, and the last
 * non-blank line decides whether the dump counts as completed.
 */
#include "dumpverify.h"

#include "dumpgzip.h"
#include "dumpsplitter.h"
#include "errors.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace
{

// A name as a script writes it: quoted in backticks or bare.
QString namePattern()
{
    // Backticked names may hold doubled backticks, and bare names are word characters and $, so
    // both `a``b` and t_1 match.
    return QStringLiteral("`(?:[^`]|``)+`|[\\w$]+");
}

QString unquotedName(const QString &name)
{
    if (name.size() >= 2 && name.front() == QLatin1Char('`') && name.back() == QLatin1Char('`'))
        return name.mid(1, name.size() - 2).replace(QStringLiteral("``"), QStringLiteral("`"));
    return name;
}

// The number of row tuples in an INSERT, counted from `from` (just after the table's name):
// parentheses at the top level outside quotes, less a column list when there is one.
qint64 insertRows(const QByteArray &st, qsizetype from)
{
    const char *p = st.constData() + from;
    const char *end = st.constData() + st.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    // A parenthesis right after the name opens a column list; it is counted like a tuple and taken
    // off at the end.
    const bool columnList = p < end && *p == '(';
    qint64 tuples = 0;
    int depth = 0;
    while (p < end) {
        const char c = *p++;
        if (c == '\'' || c == '"' || c == '`') {
            while (p < end) {
                const char d = *p++;
                // A backslash skips the next byte inside ' and " quotes; inside backticks it is an
                // ordinary character.
                if (d == '\\' && c != '`' && p < end)
                    ++p;
                else if (d == c) {
                    if (p < end && *p == c)
                        ++p; // a doubled quote
                    else
                        break;
                }
            }
        } else if (c == '(') {
            // Only parentheses at depth 0 start a tuple, so a NOW() inside a value adds nothing.
            if (depth++ == 0)
                ++tuples;
        } else if (c == ')') {
            --depth;
        }
    }
    // For (a,b) VALUES (1,2),(3,4) there are three top-level groups less the column list, which
    // gives 2.
    return columnList ? qMax<qint64>(tuples - 1, 0) : tuples;
}

class Counter
{
public:
    explicit Counter(DumpSummary &s)
        : m_s(s)
    {
    }

    void statement(const QByteArray &st)
    {
        ++m_s.statements;
        static const QRegularExpression insert(
            QStringLiteral("^\\s*(?:INSERT|REPLACE)\\s+(?:LOW_PRIORITY\\s+|DELAYED\\s+|HIGH_PRIORITY\\s+|IGNORE\\s+)*"
                           "(?:INTO\\s+)?(") + namePattern() + QStringLiteral(")"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression create(
            QStringLiteral("^\\s*(?:/\\*M?!\\d*\\s*)?CREATE\\b(.*?)\\b(TABLE|VIEW|PROCEDURE|FUNCTION|TRIGGER)\\s+"
                           "(?:IF\\s+NOT\\s+EXISTS\\s+)?(") + namePattern() + QStringLiteral(")"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        // Only the head of a statement names what it makes; an INSERT's values are not looked at.
        const QString head = QString::fromUtf8(st.left(1024));
        if (const auto m = insert.match(head); m.hasMatch()) {
            const QString name = unquotedName(m.captured(1));
            // capturedEnd counts QString characters; turning the head up to it back into UTF-8
            // gives the byte offset in st where the values begin.
            const qsizetype after = QString(head.left(m.capturedEnd(1))).toUtf8().size();
            // Tables keep the order in which they were first seen, and m_rows maps each name to
            // its index so later INSERTs into the same table add up.
            if (!m_rows.contains(name)) {
                m_rows.insert(name, m_s.tables.size());
                m_s.tables.append({ name, 0 });
            }
            m_s.tables[m_rows.value(name)].rows += insertRows(st, after);
            return;
        }
        const auto m = create.match(head);
        // A kind word found only after a ';' in that middle part is not taken as the thing being
        // created.
        if (!m.hasMatch() || m.captured(1).contains(QLatin1String(";")))
            return;
        const QString kind = m.captured(2).toUpper();
        const QString name = unquotedName(m.captured(3));
        if (kind == QLatin1String("TABLE")) {
            if (!m_rows.contains(name)) {
                m_rows.insert(name, m_s.tables.size());
                m_s.tables.append({ name, 0 });
            }
        } else if (kind == QLatin1String("VIEW")) {
            addOnce(m_s.views, name);
        } else if (kind == QLatin1String("TRIGGER")) {
            addOnce(m_s.triggers, name);
        } else {
            // PROCEDURE and FUNCTION both land in routines.
            addOnce(m_s.routines, name);
        }
    }

    void finish()
    {
        // mariadb-dump writes a stand-in table for each view before the real view.
        for (qsizetype i = m_s.tables.size() - 1; i >= 0; --i) {
            // Only tables without rows are dropped, so a table that received rows stays even when
            // a view has the same name.
            if (m_s.views.contains(m_s.tables.at(i).name) && m_s.tables.at(i).rows == 0)
                m_s.tables.removeAt(i);
        }
    }

private:
    static void addOnce(QStringList &list, const QString &name)
    {
        if (!list.contains(name))
            list << name;
    }

    DumpSummary &m_s;
    QHash<QString, qsizetype> m_rows;
};

bool completionLine(const QByteArray &line)
{
    // Only the last non-blank line of the file is checked against these two prefixes.
    return line.startsWith("-- Yedek tamamlandı") || line.startsWith("-- Dump completed");
}

} // namespace

qint64 DumpSummary::rows() const
{
    qint64 n = 0;
    for (const Table &t : tables)
        n += t.rows;
    return n;
}

DumpSummary verifyDump(const QString &path, const DumpProgressFn &progress)
{
    DumpSummary s;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        s.error = file.errorString();
        return s;
    }
    GzipDevice gzip(&file);
    // The check reads the raw file; the gzip device wraps the file either way but is opened only
    // for compressed input.
    s.compressed = GzipDevice::startsWithGzip(file);
    if (s.compressed && !gzip.open(QIODevice::ReadOnly)) {
        s.error = QStringLiteral("Cannot open the compressed file");
        return s;
    }
    QIODevice &in = s.compressed ? static_cast<QIODevice &>(gzip) : file;
    Counter counter(s);
    SqlSplitter splitter;
    QList<SqlSplitter::Statement> pending;
    QByteArray lastLine;
    qint64 lastReport = 0;
    try {
        while (!in.atEnd()) {
            QByteArray line = in.readLine();
            if (line.isEmpty() && in.atEnd())
                break;
            // Stripping CR as well makes CRLF files split the same way as LF files.
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            if (!line.trimmed().isEmpty())
                lastLine = line;
            splitter.addLine(line, pending);
            // pending holds the statements that this line completed, and it is cleared so that
            // each statement is counted once.
            for (const auto &st : pending)
                counter.statement(st.text);
            pending.clear();
            // Progress uses the position in the file on disk, so a compressed dump reports
            // compressed bytes, at most once per MiB read.
            if (progress && file.pos() - lastReport >= 1024 * 1024) {
                lastReport = file.pos();
                DumpProgress p;
                p.done = p.bytes = file.pos();
                p.total = file.size();
                p.statements = s.statements;
                // A false return cancels, and DumpCancelled is rethrown below instead of becoming
                // the error text.
                if (!progress(p))
                    throw DumpCancelled();
            }
        }
        // A gzip stream that ended early is reported in preference to a plain read error.
        if (s.compressed && !gzip.complete())
            s.error = gzip.errorString();
        else if (file.error() != QFileDevice::NoError)
            s.error = file.errorString();
        // A last statement without a delimiter comes out only here.
        splitter.finish(pending);
        for (const auto &st : pending)
            counter.statement(st.text);
    } catch (const DumpCancelled &) {
        throw;
    } catch (const AppError &e) {
        s.error = e.message();
    }
    // Both this and the completion check also run after an error, so the caller gets the partial
    // counts.
    counter.finish();
    s.completed = completionLine(lastLine);
    return s;
}

#pragma once

#include <QByteArray>
#include <QList>

// Cuts a MySQL script into statements the way the mariadb command-line client does: line by
// line, on bytes, so that the character set of each statement can be chosen afterwards.
//
// Quotes ' " ` (backslash escapes inside the first two, doubled quotes), "-- " and "#" line
// comments, /* */ comments (dropped) and /*! */, /*M! */ comments (kept and sent), DELIMITER
// lines, a last statement without a delimiter, and the sandbox line of current mariadb-dump
// files are handled as the client handles them.
class SqlSplitter
{
public:
    struct Statement {
        QByteArray text; // without the delimiter and trailing white space
        int line = 0; // line of the file on which the statement starts
    };

    // Feeds one line of the file, without its line feed. Complete statements are appended to
    // `out`. Throws FileError for a NUL byte (the file is not a script).
    void addLine(const QByteArray &line, QList<Statement> &out);
    // End of the file: whatever is pending becomes the last statement.
    void finish(QList<Statement> &out);

    // Convenience for a whole text held in memory.
    static QList<Statement> split(const QByteArray &script);

    const QByteArray &delimiter() const { return m_delimiter; }
    int lineNumber() const { return m_line; }

private:
    bool delimiterCommand(const QByteArray &line);
    void emitStatement(QList<Statement> &out);

    QByteArray m_buffer;
    QByteArray m_delimiter = QByteArrayLiteral(";");
    char m_inString = 0;
    bool m_comment = false; // inside a /* */ comment that is dropped
    int m_line = 0;
    int m_startLine = 1;
};

#pragma once

#include "dumpcharset.h"
#include "dumpprogress.h"
#include "dumpsplitter.h"

#include <QHash>
#include <functional>
#include <QSqlDatabase>

class QIODevice;

// Runs a script of MySQL statements against a connection, one statement per execution, in the
// order of the file, and stops at the first statement the server refuses; the statements
// before it stay in effect.
//
// "SET NAMES x" and character_set_client statements are not sent: they choose the character
// set in which the following statements' bytes are read, and the connection stays utf8mb4.
class ScriptRunner
{
public:
    explicit ScriptRunner(QSqlDatabase db)
        : m_db(db)
    {
    }

    void setProgress(DumpProgressFn fn) { m_progress = std::move(fn); }

    // A gzip-compressed file is read as its content (known by its first bytes).
    // Throws FileError when the file cannot be read or is no script, DbError with the
    // server's text and the line when a statement is refused, DumpCancelled on cancel.
    void runFile(const QString &path);
    void run(QIODevice &in, qint64 size);

    qint64 statementsRun() const { return m_statements; }
    const DumpCharset &charset() const { return m_charset; }

private:
    void runStatement(const SqlSplitter::Statement &st);
    void runStatements(QIODevice &in, qint64 size);
    void send(const QByteArray &statement, int line);
    void finishPending();
    void abandonPending();
    [[noreturn]] void failPending();
    // True when the statement only sets the script's character set (and is not sent).
    bool charsetStatement(const QString &text);
    void report(qint64 bytes, qint64 total);

    QSqlDatabase m_db;
    DumpProgressFn m_progress;
    DumpCharset m_charset = DumpCharset::utf8mb4();
    QHash<QString, QString> m_savedCharsets; // user variables that saved the client charset
    qint64 m_statements = 0;
    std::function<qint64()> m_position; // bytes of the file read so far, when not `in`'s own
    struct st_mysql *m_mysql = nullptr;
    bool m_pending = false; // a statement was sent and its answer is not read yet
    int m_pendingLine = 0;
};

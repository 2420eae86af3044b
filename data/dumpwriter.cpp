/*
 * Writes a database as a restorable SQL script, either to an open device or to a file that is
 * renamed into place only after its size is checked. write() fixes the session settings and opens
 * one consistent snapshot. It then walks the catalogue: each base table (structure, streamed rows,
 * deferred keys, triggers), each sequence, the views in two passes and then the routines, all
 * between a header and a footer that save and restore the restoring session's settings. Every byte
 * goes through put(), which counts it in m_state.bytes. tick() reports progress from that count
 * and turns a refused callback into DumpCancelled, and writeFile() compares the count with the
 * file's size before committing.
 */
#include "dumpwriter.h"

#include "clock.h"
#include "dumpgzip.h"
#include "dumpkeys.h"
#include "dumpmysql.h"
#include "dumpvalues.h"
#include "errors.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace
{

// Quotes a name as a backtick identifier, doubling any backtick inside it: a`b becomes `a``b`, so
// the name cannot end the quoting early.
QString ident(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

// Runs one statement forward-only and returns the query positioned before its first row. A failure
// becomes DbError with the server's own text when there is one and Qt's text otherwise, plus the
// native error number (0 when that is not numeric).
QSqlQuery run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        const QSqlError e = q.lastError();
        throw DbError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode().toInt());
    }
    return q;
}

// Frees a streamed result, reading what is left so the connection is usable again.
struct StreamedResult {
    // The result of mysql_use_result. It is null when that call failed, and the destructor skips
    // it.
    MYSQL_RES *res;
    ~StreamedResult()
    {
        if (res)
            mysql_free_result(res);
    }
};

// The text without its DEFINER clause (before `head`): the restoring account need not be
// allowed to name another account, and the objects then belong to whoever restores.
QString withoutDefiner(QString text, const QString &head)
{
    // Matches a whitespace-led DEFINER=user@host, where each side is a backtick-quoted name, a
    // single-quoted string with doubled quotes inside, or a bare word; the bare user part stops at
    // @. "SQL SECURITY DEFINER" has no '=' and is never matched.
    static const QRegularExpression definer(QStringLiteral(
        "\\sDEFINER=(?:`(?:[^`]|``)*`|'(?:[^']|'')*'|[^\\s@]+)@(?:`(?:[^`]|``)*`|'(?:[^']|'')*'|\\S+)"));
    const int at = text.indexOf(head, 0, Qt::CaseInsensitive);
    const auto m = definer.match(text);
    // Only the first match is removed, and only when it lies before `head` (or `head` is absent),
    // so DEFINER-like text inside the body of the view, trigger or routine stays as written.
    if (m.hasMatch() && (at < 0 || m.capturedStart() < at))
        text.remove(m.capturedStart(), m.capturedLength());
    return text;
}

} // namespace

void DumpWriter::writeFile(const QString &path, bool compressed)
{
    QSaveFile file(path);
    // Without the direct-write fallback, QSaveFile always writes a temporary file and renames it;
    // it never writes the target itself when a temporary file cannot be made.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
#ifdef Q_OS_UNIX
    // A backup holds every customer's name and telephone number: its owner alone reads it.
    if (::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        // cancelWriting() removes the temporary file, so a failed start leaves nothing behind.
        file.cancelWriting();
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
#endif
    // The gzip device wraps the save file but is opened only for a compressed backup; a plain
    // script goes straight to the file.
    GzipDevice gzip(&file);
    if (compressed && !gzip.open(QIODevice::WriteOnly)) {
        file.cancelWriting();
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, gzip.errorString()));
    }
    // Any exception from writing (DbError, FileError or DumpCancelled) discards the temporary file
    // and is rethrown unchanged.
    try {
        write(compressed ? static_cast<QIODevice &>(gzip) : file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // A compressed file counts as ended only when gzip.finish() succeeds; a plain one has nothing
    // to finish.
    const bool ended = !compressed || gzip.finish();
    // The size the file must reach: the gzip device's compressed count, or else the uncompressed
    // count that put() kept.
    const qint64 expected = compressed ? gzip.compressedBytes() : m_state.bytes;
    // Qt may report a short write on a full disk or a file-size limit as success: the file
    // must hold every byte before it takes the final name.
    const bool complete
        = ended && file.flush() && file.error() == QFileDevice::NoError && file.size() == expected;
    if (!complete) {
        // The reason comes from whichever device failed: the gzip device when finishing failed,
        // otherwise the file.
        const QString reason = ended ? file.errorString() : gzip.errorString();
        file.cancelWriting();
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason));
    }
    // commit() gives the temporary file the final name; if that fails the backup still fails.
    if (!file.commit())
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

// Every byte of the script passes here. A short write throws FileError, and m_state.bytes grows
// only by what was written, which writeFile's size check and tick() rely on.
void DumpWriter::put(const char *data, qint64 size)
{
    if (m_out->write(data, size) != size)
        throw FileError(QStringLiteral("Cannot write the backup file. %1").arg(m_out->errorString()));
    m_state.bytes += size;
}

void DumpWriter::put(const QByteArray &bytes)
{
    put(bytes.constData(), bytes.size());
}

void DumpWriter::put(const QString &text)
{
    // Text goes out as UTF-8, matching the SET NAMES utf8mb4 in the header.
    put(text.toUtf8());
}

// Records the current table, then calls the callback at most once per 256 KiB unless forced. With
// m_lastTick at 0, a call at 200 000 bytes returns quietly and one at 300 000 reports. A callback
// returning false throws DumpCancelled.
void DumpWriter::tick(const QString &table, bool force)
{
    m_state.table = table;
    if (!m_progress || (!force && m_state.bytes - m_lastTick < 256 * 1024))
        return;
    m_lastTick = m_state.bytes;
    if (!m_progress(m_state))
        throw DumpCancelled();
}

// Lists every table, view and sequence of the current database in name order, with its TABLE_TYPE
// and the catalogue's row estimate (0 when the server gives none). A derived table is listed with
// 0 rows, so it adds nothing to the progress total.
QList<DumpWriter::Table> DumpWriter::tables()
{
    QList<Table> list;
    QSqlQuery q = run(m_db,
        QStringLiteral("SELECT TABLE_NAME, TABLE_TYPE, IFNULL(TABLE_ROWS, 0) FROM information_schema.TABLES"
                       " WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"));
    while (q.next()) {
        Table t { q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong() };
        if (derivedRows(t.name))
            t.rows = 0;
        list.append(t);
    }
    return list;
}

// Only musteri_ngram qualifies; writeTable writes its structure but skips its rows.
bool DumpWriter::derivedRows(const QString &table)
{
    return table == QLatin1String("musteri_ngram");
}

void DumpWriter::write(QIODevice &out)
{
    // The device, counters and last tick are reset so one writer can run again, with progress
    // starting from zero.
    m_out = &out;
    m_state = DumpProgress();
    m_lastTick = 0;

    // Plain SHOW CREATE output, timestamps in UTC (the script says so too), and one snapshot.
    run(m_db, QStringLiteral("SET SESSION sql_mode = ''"));
    run(m_db, QStringLiteral("SET SESSION sql_quote_show_create = 1"));
    run(m_db, QStringLiteral("SET SESSION time_zone = '+00:00'"));
    // A consistent snapshot holds only at REPEATABLE READ, so the level is set before the
    // transaction opens.
    run(m_db, QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
    run(m_db, QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT"));

    QSqlQuery info = run(m_db, QStringLiteral("SELECT DATABASE(), VERSION()"));
    // SELECT DATABASE(), VERSION() always yields one row, so its result is read without a check.
    info.next();
    const QString database = info.value(0).toString();
    const QString version = info.value(1).toString();

    const QList<Table> all = tables();
    QList<Table> views;
    // Views are set aside for after every table. The row estimates of everything else, sequences
    // included, form m_state.total, against which m_state.done is counted.
    for (const Table &t : all) {
        if (t.type == QLatin1String("VIEW"))
            views.append(t);
        else
            m_state.total += t.rows;
    }

    put(QStringLiteral("-- Tavlora veritabanı yedeği\n"
                       "--\n"
                       "-- Veritabanı: %1\n"
                       "-- Sunucu: %2\n"
                       "-- Tarih: %3\n"
                       "-- ------------------------------------------------------\n\n")
            .arg(database, version, Clock::now().toString(Qt::ISODate)));
    // The preamble saves each session setting in a user variable and then sets it for loading. It
    // uses utf8mb4 and UTC, turns unique and foreign-key checks off so tables load in any order,
    // and sets NO_AUTO_VALUE_ON_ZERO so a stored 0 in an auto-increment column stays 0.
    put(QByteArrayLiteral(
        "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n"
        "/*!40101 SET NAMES utf8mb4 */;\n"
        "/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;\n"
        "/*!40103 SET TIME_ZONE='+00:00' */;\n"
        "/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;\n"
        "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\n"
        "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n"
        "/*!40111 SET @OLD_SQL_NOTES=@@SQL_NOTES, SQL_NOTES=0 */;\n\n"));
    // A forced tick reports the total before any row is written.
    tick(QString(), true);

    // Tables and sequences come in name order, and the views follow because they may read any
    // table.
    for (const Table &t : all) {
        if (t.type == QLatin1String("SEQUENCE"))
            writeSequence(t);
        else if (t.type != QLatin1String("VIEW"))
            writeTable(t);
    }
    writeViews(views);
    writeRoutines();

    // The footer restores the saved settings and ends with the completion line that verifyDump
    // looks for; a file cut short before it reads as incomplete.
    put(QStringLiteral("/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
                       "/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;\n"
                       "/*!40014 SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS */;\n"
                       "/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;\n"
                       "/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;\n"
                       "/*!40111 SET SQL_NOTES=@OLD_SQL_NOTES */;\n\n"
                       "-- Yedek tamamlandı: %1\n")
            .arg(Clock::now().toString(Qt::ISODate)));
    // COMMIT ends the snapshot, and a last forced tick reports the finished state.
    run(m_db, QStringLiteral("COMMIT"));
    tick(QString(), true);
    m_out = nullptr;
}

// Reads each column's name, bare lower-case type ("decimal(10,2) unsigned" becomes "decimal", "int
// unsigned" becomes "int") and whether Extra marks it VIRTUAL, PERSISTENT or STORED. writeRows
// leaves generated columns out, because the server computes them.
QList<DumpWriter::Column> DumpWriter::columns(const QString &table)
{
    QList<Column> cols;
    // Names come from the server's own catalogue, quoted as identifiers.
    QSqlQuery q = run(m_db, QStringLiteral("SHOW FULL COLUMNS FROM %1").arg(ident(table)));
    const int field = q.record().indexOf(QStringLiteral("Field"));
    const int type = q.record().indexOf(QStringLiteral("Type"));
    const int extra = q.record().indexOf(QStringLiteral("Extra"));
    while (q.next()) {
        Column c;
        c.name = q.value(field).toString();
        c.type = q.value(type)
                     .toString()
                     .section(QLatin1Char('('), 0, 0)
                     .section(QLatin1Char(' '), 0, 0)
                     .toLower();
        const QString x = q.value(extra).toString().toUpper();
        c.generated = x.contains(QLatin1String("VIRTUAL")) || x.contains(QLatin1String("PERSISTENT"))
            || x.contains(QLatin1String("STORED"));
        cols.append(c);
    }
    return cols;
}

void DumpWriter::writeTable(const Table &t)
{
    QSqlQuery create = run(m_db, QStringLiteral("SHOW CREATE TABLE %1").arg(ident(t.name)));
    create.next();
    // Starts with the full CREATE and no ALTER. For a table whose estimate reaches
    // m_deferKeysFrom, deferSecondaryKeys moves the secondary keys into an ALTER written after the
    // rows.
    DeferredKeys keys { create.value(1).toString(), QString() };
    if (t.rows >= m_deferKeysFrom)
        keys = deferSecondaryKeys(ident(t.name), keys.create);
    put(QStringLiteral("--\n-- Table structure for table %1\n--\n\n"
                       "DROP TABLE IF EXISTS %1;\n"
                       "%2;\n\n")
            .arg(ident(t.name), keys.create));
    // A derived table keeps its structure, keys and triggers but gets no rows.
    if (!derivedRows(t.name))
        writeRows(t, columns(t.name));
    if (!keys.alter.isEmpty())
        put(QStringLiteral("--\n-- Indexes for table %1\n--\n\n%2;\n\n").arg(ident(t.name), keys.alter));
    // Triggers come after the rows, so loading the rows in a restore does not fire them.
    writeTriggers(t);
}

void DumpWriter::writeRows(const Table &t, const QList<Column> &cols)
{
    QStringList names;
    for (const Column &c : cols) {
        if (!c.generated)
            names << ident(c.name);
    }
    // A table whose columns are all generated gets no data section at all.
    if (names.isEmpty())
        return;
    const QString table = ident(t.name);
    // The INSERT head is built once in UTF-8 and names its columns, so values match by name rather
    // than by table order.
    const QByteArray insertHead
        = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, names.join(QLatin1Char(','))).toUtf8();

    put(QStringLiteral("--\n-- Dumping data for table %1\n--\n\n"
                       "LOCK TABLES %1 WRITE;\n"
                       "/*!40000 ALTER TABLE %1 DISABLE KEYS */;\n")
            .arg(table));

    // One streamed SELECT: rows arrive as the server sends them, and only the statement being
    // built is held in memory.
    MYSQL *mysql = mysqlHandle(m_db);
    // Selects the same non-generated columns in the same order as the INSERT head.
    const QByteArray sql = (QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + table).toUtf8();
    if (mysql_real_query(mysql, sql.constData(), sql.size()) != 0)
        throwMysqlError(mysql);
    // mysql_use_result streams rows from the server. StreamedResult frees the result on every
    // exit, a throw included, so the connection can run statements again.
    StreamedResult result { mysql_use_result(mysql) };
    if (!result.res)
        throwMysqlError(mysql);
    // One DumpValues kind per field, taken from the field's metadata, tells appendRow how to write
    // each value.
    const unsigned int count = mysql_num_fields(result.res);
    const MYSQL_FIELD *fields = mysql_fetch_fields(result.res);
    std::vector<DumpValues::Kind> kinds;
    for (unsigned int i = 0; i < count; ++i)
        kinds.push_back(DumpValues::kindOf(fields[i]));

    // The statement is built in place: each row is written after the last, and a row that
    // makes the statement too long moves on to the next one.
    DumpValues::RowBuffer stmt(mysql);
    // flush(length) cuts the buffer to length, ends the statement with ";\n", writes it and
    // empties the buffer, then ticks. A length shorter than the buffer drops the row just
    // appended.
    const auto flush = [&](std::size_t length) {
        stmt.truncate(length);
        stmt.append(";\n", 2);
        put(stmt.data(), qint64(stmt.size()));
        stmt.truncate(0);
        tick(t.name);
    };
    while (MYSQL_ROW values = mysql_fetch_row(result.res)) {
        const unsigned long *lengths = mysql_fetch_lengths(result.res);
        const std::size_t before = stmt.size();
        // The first row of a statement gets the INSERT head; each later one gets a comma.
        if (before == 0)
            stmt.append(insertHead.constData(), std::size_t(insertHead.size()));
        else
            stmt.append(",", 1);
        const std::size_t rowStart = stmt.size();
        stmt.appendRow(values, lengths, kinds.data(), count);
        const std::size_t rowLength = stmt.size() - rowStart;
        // With the default limit of 1 048 576, a statement of 1 048 000 bytes plus a 900-byte row
        // gives 1 048 900, which is over. The statement is cut back to its 1 048 000 bytes and
        // written, and the row starts the next one. A statement's first row is never moved, so one
        // over-long row makes a statement of its own.
        if (before > 0 && before + rowLength > std::size_t(m_insertSize)) {
            // The row opens the next statement.
            std::vector<char> row(stmt.data() + rowStart, stmt.data() + rowStart + rowLength);
            // The row was copied out first because flush() empties the buffer it sits in.
            flush(before);
            stmt.append(insertHead.constData(), std::size_t(insertHead.size()));
            stmt.append(row.data(), row.size());
        }
        // done counts the rows actually fetched against estimated totals, so it can end above or
        // below total.
        ++m_state.done;
    }
    // mysql_fetch_row returns null both at the end and on an error. mysql_errno tells them apart,
    // so a link lost mid-table throws instead of writing a short table.
    if (mysql_errno(mysql) != 0)
        throwMysqlError(mysql);
    // Writes the last, partly filled statement.
    if (stmt.size() > 0)
        flush(stmt.size());
    // Each INSERT commits on its own, as in mariadb-dump's files: one transaction around a
    // table of a million rows made the server's load twice as slow.
    put(QStringLiteral("/*!40000 ALTER TABLE %1 ENABLE KEYS */;\n"
                       "UNLOCK TABLES;\n\n")
            .arg(table));
    // A forced tick follows every table, whatever its size.
    tick(t.name, true);
}

void DumpWriter::writeSequence(const Table &t)
{
    QSqlQuery create = run(m_db, QStringLiteral("SHOW CREATE SEQUENCE %1").arg(ident(t.name)));
    create.next();
    // Sets the restored sequence to the saved next_not_cached_value with is_used 0, so that value
    // is the next one it hands out.
    QSqlQuery next = run(m_db, QStringLiteral("SELECT next_not_cached_value FROM %1").arg(ident(t.name)));
    next.next();
    put(QStringLiteral("--\n-- Sequence structure for %1\n--\n\n"
                       "DROP SEQUENCE IF EXISTS %1;\n"
                       "%2;\n"
                       "DO SETVAL(%1, %3, 0);\n\n")
            .arg(ident(t.name), create.value(1).toString(), next.value(0).toString()));
}

void DumpWriter::writeViews(const QList<Table> &views)
{
    if (views.isEmpty())
        return;
    // Views may use one another: first a stand-in with the same columns for each, then the
    // real definitions, so the order of the views does not matter.
    for (const Table &v : views) {
        QStringList cols;
        for (const Column &c : columns(v.name))
            cols << QStringLiteral("1 AS %1").arg(ident(c.name));
        // DROP TABLE IF EXISTS comes first because a table may hold the view's name in the
        // database being restored into.
        put(QStringLiteral("--\n-- Temporary view structure for view %1\n--\n\n"
                           "DROP TABLE IF EXISTS %1;\n"
                           "/*!50001 DROP VIEW IF EXISTS %1*/;\n"
                           "/*!50001 CREATE VIEW %1 AS SELECT %2 */;\n\n")
                .arg(ident(v.name), cols.join(QStringLiteral(", "))));
    }
    for (const Table &v : views) {
        QSqlQuery create = run(m_db, QStringLiteral("SHOW CREATE VIEW %1").arg(ident(v.name)));
        create.next();
        // The DEFINER is removed only before the " VIEW " keyword.
        const QString text = withoutDefiner(create.value(1).toString(), QStringLiteral(" VIEW "));
        put(QStringLiteral("--\n-- Final view structure for view %1\n--\n\n"
                           "/*!50001 DROP VIEW IF EXISTS %1*/;\n"
                           "%2;\n\n")
                .arg(ident(v.name), text));
        tick(v.name);
    }
}

void DumpWriter::writeTriggers(const Table &t)
{
    // Triggers keep the server's counters and other derived data right: they are part of the
    // database, and DROP TABLE took the old ones.
    QSqlQuery list(m_db);
    list.setForwardOnly(true);
    // Bound as a parameter, the table name needs no quoting. ACTION_ORDER recreates the triggers
    // in their firing order.
    list.prepare(QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()"
                                " AND EVENT_OBJECT_TABLE = ? ORDER BY ACTION_ORDER"));
    list.addBindValue(t.name);
    if (!list.exec())
        throw DbError(list.lastError().databaseText(), list.lastError().nativeErrorCode().toInt());
    QStringList names;
    while (list.next())
        names << list.value(0).toString();
    for (const QString &name : names) {
        // Column 2 of SHOW CREATE TRIGGER holds the statement. DELIMITER ;; lets the semicolons in
        // the trigger's body pass through a command-line client.
        QSqlQuery create = run(m_db, QStringLiteral("SHOW CREATE TRIGGER %1").arg(ident(name)));
        create.next();
        put(QStringLiteral("DELIMITER ;;\n%1 ;;\nDELIMITER ;\n\n")
                .arg(withoutDefiner(create.value(2).toString(), QStringLiteral(" TRIGGER "))));
    }
}

void DumpWriter::writeRoutines()
{
    // Procedures and functions of the current database, grouped by type and sorted by name.
    QSqlQuery list = run(m_db,
        QStringLiteral("SELECT ROUTINE_TYPE, ROUTINE_NAME FROM information_schema.ROUTINES"
                       " WHERE ROUTINE_SCHEMA = DATABASE() ORDER BY ROUTINE_TYPE, ROUTINE_NAME"));
    QList<QPair<QString, QString>> routines;
    while (list.next())
        routines.append({ list.value(0).toString(), list.value(1).toString() });
    for (const auto &[type, name] : routines) {
        // The type comes from the catalogue as PROCEDURE or FUNCTION and is placed unquoted as a
        // keyword.
        QSqlQuery create = run(m_db, QStringLiteral("SHOW CREATE %1 %2").arg(type, ident(name)));
        create.next();
        const QString text = create.value(2).toString();
        // An empty definition means this account may not read it, and the backup fails rather than
        // leave the routine out.
        if (text.isEmpty())
            throw DbError(QStringLiteral("No right to read the definition of %1 %2").arg(type, name));
        put(QStringLiteral("DROP %1 IF EXISTS %2;\nDELIMITER ;;\n%3 ;;\nDELIMITER ;\n\n")
                .arg(type, ident(name), withoutDefiner(text, QLatin1Char(' ') + type + QLatin1Char(' '))));
        tick(name);
    }
}

#include "dumpwriter.h"

#include "clock.h"
#include "errors.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace
{

QString ident(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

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

bool isBinaryType(const QString &type)
{
    static const QStringList binary { QStringLiteral("binary"), QStringLiteral("varbinary"),
        QStringLiteral("tinyblob"), QStringLiteral("blob"), QStringLiteral("mediumblob"),
        QStringLiteral("longblob"), QStringLiteral("geometry"), QStringLiteral("point"),
        QStringLiteral("linestring"), QStringLiteral("polygon"), QStringLiteral("multipoint"),
        QStringLiteral("multilinestring"), QStringLiteral("multipolygon"),
        QStringLiteral("geometrycollection") };
    return binary.contains(type);
}

bool isIntegerType(const QString &type)
{
    return type == QLatin1String("int") || type == QLatin1String("bigint")
        || type == QLatin1String("mediumint") || type == QLatin1String("smallint")
        || type == QLatin1String("tinyint");
}

// The server writes each value as an SQL literal: QUOTE() escapes quotes, backslashes, NUL and
// Ctrl-Z and gives NULL for NULL; binary data goes as hex, bits as b'..'.
QString valueExpression(const QString &column, const QString &type)
{
    const QString c = ident(column);
    if (isBinaryType(type))
        return QStringLiteral("IF(%1 IS NULL,'NULL',IF(LENGTH(%1)=0,'''''',CONCAT('0x',HEX(%1))))").arg(c);
    if (type == QLatin1String("bit"))
        return QStringLiteral("IF(%1 IS NULL,'NULL',CONCAT('b''',BIN(%1),''''))").arg(c);
    return QStringLiteral("CONVERT(QUOTE(%1) USING utf8mb4)").arg(c);
}

// Line breaks inside quoted values become \n and \r, so every row stays on its line and no
// client can change them.
void appendEscapedBreaks(QByteArray &out, const QByteArray &value)
{
    if (!value.contains('\n') && !value.contains('\r')) {
        out += value;
        return;
    }
    for (const char ch : value) {
        if (ch == '\n')
            out += "\\n";
        else if (ch == '\r')
            out += "\\r";
        else
            out += ch;
    }
}

} // namespace

void DumpWriter::writeFile(const QString &path)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    try {
        write(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // Qt may report a short write on a full disk or a file-size limit as success: the file
    // must hold every byte before it takes the final name.
    const bool complete
        = file.flush() && file.error() == QFileDevice::NoError && file.size() == m_state.bytes;
    if (!complete) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason));
    }
    if (!file.commit())
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

void DumpWriter::put(const QByteArray &bytes)
{
    if (m_out->write(bytes) != bytes.size())
        throw FileError(QStringLiteral("Cannot write the backup file. %1").arg(m_out->errorString()));
    m_state.bytes += bytes.size();
}

void DumpWriter::put(const QString &text)
{
    put(text.toUtf8());
}

void DumpWriter::tick(const QString &table, bool force)
{
    m_state.table = table;
    if (!m_progress || (!force && m_state.bytes - m_lastTick < 256 * 1024))
        return;
    m_lastTick = m_state.bytes;
    if (!m_progress(m_state))
        throw DumpCancelled();
}

QList<DumpWriter::Table> DumpWriter::tables()
{
    QList<Table> list;
    QSqlQuery q = run(m_db,
        QStringLiteral("SELECT TABLE_NAME, TABLE_TYPE, IFNULL(TABLE_ROWS, 0) FROM information_schema.TABLES"
                       " WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"));
    while (q.next())
        list.append(Table { q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong() });
    return list;
}

void DumpWriter::write(QIODevice &out)
{
    m_out = &out;
    m_state = DumpProgress();
    m_lastTick = 0;

    // Plain SHOW CREATE output, timestamps in UTC (the script says so too), and one snapshot.
    run(m_db, QStringLiteral("SET SESSION sql_mode = ''"));
    run(m_db, QStringLiteral("SET SESSION sql_quote_show_create = 1"));
    run(m_db, QStringLiteral("SET SESSION time_zone = '+00:00'"));
    run(m_db, QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
    run(m_db, QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT"));

    QSqlQuery info = run(m_db, QStringLiteral("SELECT DATABASE(), VERSION()"));
    info.next();
    const QString database = info.value(0).toString();
    const QString version = info.value(1).toString();

    const QList<Table> all = tables();
    QList<Table> views;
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
    put(QByteArrayLiteral(
        "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n"
        "/*!40101 SET NAMES utf8mb4 */;\n"
        "/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;\n"
        "/*!40103 SET TIME_ZONE='+00:00' */;\n"
        "/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;\n"
        "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\n"
        "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n"
        "/*!40111 SET @OLD_SQL_NOTES=@@SQL_NOTES, SQL_NOTES=0 */;\n\n"));
    tick(QString(), true);

    for (const Table &t : all) {
        if (t.type == QLatin1String("SEQUENCE"))
            writeSequence(t);
        else if (t.type != QLatin1String("VIEW"))
            writeTable(t);
    }
    writeViews(views);

    put(QStringLiteral("/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n"
                       "/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;\n"
                       "/*!40014 SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS */;\n"
                       "/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;\n"
                       "/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;\n"
                       "/*!40111 SET SQL_NOTES=@OLD_SQL_NOTES */;\n\n"
                       "-- Yedek tamamlandı: %1\n")
            .arg(Clock::now().toString(Qt::ISODate)));
    run(m_db, QStringLiteral("COMMIT"));
    tick(QString(), true);
    m_out = nullptr;
}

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

QString DumpWriter::singleIntegerKey(const QString &table, const QList<Column> &cols)
{
    QSqlQuery q = run(m_db, QStringLiteral("SHOW KEYS FROM %1 WHERE Key_name = 'PRIMARY'").arg(ident(table)));
    QStringList key;
    const int name = q.record().indexOf(QStringLiteral("Column_name"));
    while (q.next())
        key << q.value(name).toString();
    if (key.size() != 1)
        return QString();
    for (const Column &c : cols) {
        if (c.name == key.first() && isIntegerType(c.type))
            return c.name;
    }
    return QString();
}

void DumpWriter::writeTable(const Table &t)
{
    QSqlQuery create = run(m_db, QStringLiteral("SHOW CREATE TABLE %1").arg(ident(t.name)));
    create.next();
    put(QStringLiteral("--\n-- Table structure for table %1\n--\n\n"
                       "DROP TABLE IF EXISTS %1;\n"
                       "%2;\n\n")
            .arg(ident(t.name), create.value(1).toString()));
    writeRows(t, columns(t.name));
}

void DumpWriter::writeRows(const Table &t, const QList<Column> &cols)
{
    QStringList names;
    QStringList values;
    for (const Column &c : cols) {
        if (c.generated)
            continue;
        names << ident(c.name);
        values << valueExpression(c.name, c.type);
    }
    if (names.isEmpty())
        return;
    const QString table = ident(t.name);
    const QByteArray insertHead
        = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, names.join(QLatin1Char(','))).toUtf8();
    // The row comes back as bytes, already UTF-8: no conversion to text and back on this side.
    const QString rowExpr = QStringLiteral("CAST(CONCAT('(',") + values.join(QStringLiteral(",',',"))
        + QStringLiteral(",')') AS BINARY)");
    const QString key = singleIntegerKey(t.name, cols);

    put(QStringLiteral("--\n-- Dumping data for table %1\n--\n\n"
                       "LOCK TABLES %1 WRITE;\n"
                       "/*!40000 ALTER TABLE %1 DISABLE KEYS */;\n"
                       "SET @OLD_AUTOCOMMIT=@@AUTOCOMMIT, @@AUTOCOMMIT=0;\n")
            .arg(table));

    QByteArray stmt;
    stmt.reserve(m_insertSize + 64 * 1024);
    auto flush = [&] {
        if (stmt.isEmpty())
            return;
        stmt += ";\n";
        put(stmt);
        stmt.clear();
        tick(t.name);
    };
    auto addRow = [&](const QByteArray &row) {
        if (!stmt.isEmpty() && stmt.size() + row.size() > m_insertSize)
            flush();
        if (stmt.isEmpty())
            stmt += insertHead;
        else
            stmt += ',';
        appendEscapedBreaks(stmt, row);
        ++m_state.done;
    };

    if (key.isEmpty()) {
        QSqlQuery rows = run(m_db, QStringLiteral("SELECT ") + rowExpr + QStringLiteral(" FROM ") + table);
        while (rows.next())
            addRow(rows.value(0).toByteArray());
    } else {
        // Pages by key: the client library holds a whole result in memory.
        const int page = 20000;
        qint64 last = 0;
        bool first = true;
        for (;;) {
            const QString where = first
                ? QString()
                : QStringLiteral(" WHERE ") + ident(key) + QStringLiteral(" > ") + QString::number(last);
            QSqlQuery rows = run(m_db,
                QStringLiteral("SELECT ") + rowExpr + QStringLiteral(", ") + ident(key)
                    + QStringLiteral(" FROM ") + table + where + QStringLiteral(" ORDER BY ") + ident(key)
                    + QStringLiteral(" LIMIT ") + QString::number(page));
            int n = 0;
            while (rows.next()) {
                addRow(rows.value(0).toByteArray());
                last = rows.value(1).toLongLong();
                ++n;
            }
            first = false;
            if (n < page)
                break;
        }
    }
    flush();
    put(QStringLiteral("COMMIT;\n"
                       "SET AUTOCOMMIT=@OLD_AUTOCOMMIT;\n"
                       "/*!40000 ALTER TABLE %1 ENABLE KEYS */;\n"
                       "UNLOCK TABLES;\n\n")
            .arg(table));
    tick(t.name, true);
}

void DumpWriter::writeSequence(const Table &t)
{
    QSqlQuery create = run(m_db, QStringLiteral("SHOW CREATE SEQUENCE %1").arg(ident(t.name)));
    create.next();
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
        put(QStringLiteral("--\n-- Temporary view structure for view %1\n--\n\n"
                           "DROP TABLE IF EXISTS %1;\n"
                           "/*!50001 DROP VIEW IF EXISTS %1*/;\n"
                           "/*!50001 CREATE VIEW %1 AS SELECT %2 */;\n\n")
                .arg(ident(v.name), cols.join(QStringLiteral(", "))));
    }
    static const QRegularExpression definer(QStringLiteral(
        "\\sDEFINER=(?:`(?:[^`]|``)*`|'(?:[^']|'')*'|[^\\s@]+)@(?:`(?:[^`]|``)*`|'(?:[^']|'')*'|\\S+)"));
    for (const Table &v : views) {
        QSqlQuery create = run(m_db, QStringLiteral("SHOW CREATE VIEW %1").arg(ident(v.name)));
        create.next();
        QString text = create.value(1).toString();
        const int head = text.indexOf(QStringLiteral(" VIEW "));
        const auto m = definer.match(text);
        if (m.hasMatch() && (head < 0 || m.capturedStart() < head))
            text.remove(m.capturedStart(), m.capturedLength());
        put(QStringLiteral("--\n-- Final view structure for view %1\n--\n\n"
                           "/*!50001 DROP VIEW IF EXISTS %1*/;\n"
                           "%2;\n\n")
                .arg(ident(v.name), text));
        tick(v.name);
    }
}

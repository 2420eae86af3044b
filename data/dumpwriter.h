#pragma once

#include "dumpprogress.h"

#include <QSqlDatabase>
#include <QStringList>

class QIODevice;

// Writes the whole database of a connection as a script of MySQL statements: a comment header
// with the character set (utf8mb4), then for every table DROP TABLE IF EXISTS, its CREATE
// TABLE, its rows as multi-row INSERTs of about 1 MB under LOCK TABLES (a large table's
// secondary keys after them) and its triggers, then the views, procedures and functions
// (without DEFINER). No CREATE DATABASE and no USE: the script acts on whatever database it is
// run in. Everything is read inside one consistent snapshot; rows are streamed through the
// client library and quoted as the server sent them, so that zero dates, exact decimals, NULL
// and binary data come back unchanged.
class DumpWriter
{
public:
    // The connection is used for the snapshot: give it one that nothing else works on.
    explicit DumpWriter(QSqlDatabase db)
        : m_db(db)
    {
    }

    void setProgress(DumpProgressFn fn) { m_progress = std::move(fn); }
    // Size of the INSERT statements in bytes (about).
    void setInsertSize(int bytes) { m_insertSize = bytes; }
    // Tables of about this many rows or more get their secondary keys after their rows.
    void setDeferKeysFrom(qint64 rows) { m_deferKeysFrom = rows; }

    // Writes to a temporary file beside `path` and renames it to `path` only when the whole
    // script is written: a failed backup never leaves a file under the final name. The file is
    // readable by its owner only; `compressed` writes it gzip-compressed.
    // Throws FileError, DbError or DumpCancelled.
    void writeFile(const QString &path, bool compressed = false);
    // Writes the script to an open device.
    void write(QIODevice &out);

    // A table the backup writes without its rows: the database makes them again from other
    // tables (the customer search's index) when the upgrade after a restore runs.
    static bool derivedRows(const QString &table);

private:
    struct Column {
        QString name;
        QString type;
        bool generated = false;
    };
    struct Table {
        QString name;
        QString type;
        qint64 rows = 0;
    };

    QList<Table> tables();
    QList<Column> columns(const QString &table);
    void writeTable(const Table &t);
    void writeRows(const Table &t, const QList<Column> &cols);
    void writeSequence(const Table &t);
    void writeTriggers(const Table &t);
    void writeRoutines();
    void writeViews(const QList<Table> &views);
    void put(const QString &text);
    void put(const QByteArray &bytes);
    void put(const char *data, qint64 size);
    void tick(const QString &table, bool force = false);

    QSqlDatabase m_db;
    DumpProgressFn m_progress;
    QIODevice *m_out = nullptr;
    int m_insertSize = 1024 * 1024;
    qint64 m_deferKeysFrom = 10000;
    DumpProgress m_state;
    qint64 m_lastTick = 0;
};

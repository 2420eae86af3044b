#pragma once

#include "dumpprogress.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a backup file holds, read through the splitter without any database: its tables with
// the rows of each, its views, procedures and functions, triggers, and whether it ends with the
// completion line that a whole backup ends with ("-- Yedek tamamlandı: ..." for ours,
// "-- Dump completed on ..." for mariadb-dump's).
struct DumpSummary {
    struct Table {
        QString name;
        qint64 rows = 0;
    };
    QList<Table> tables; // in the order of the file
    QStringList views;
    QStringList routines;
    QStringList triggers;
    qint64 statements = 0;
    bool compressed = false;
    bool completed = false;
    QString error; // a file that cannot be read to its end (cut or damaged) says why here

    // The file was read whole and ends with its completion line.
    bool ok() const { return error.isEmpty() && completed; }
    qint64 rows() const;
};

// Reads `path` (plain or gzip, known by its content) to its end. Never throws for the file's
// content: a damaged file gives a summary with `error` set. Throws DumpCancelled on cancel.
DumpSummary verifyDump(const QString &path, const DumpProgressFn &progress = {});

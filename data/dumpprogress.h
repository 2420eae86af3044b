#pragma once

#include "errors.h"

#include <QString>
#include <functional>

// Where a backup or a restore stands. A backup counts rows against the server's estimate of
// the row count; a restore counts the bytes of the file it has read.
struct DumpProgress {
    qint64 done = 0;
    qint64 total = 0;
    qint64 bytes = 0; // bytes written (backup) or read (restore)
    qint64 statements = 0; // statements run (restore)
    QString table; // table being written (backup)
};

// Called now and then during the work; returning false cancels it.
using DumpProgressFn = std::function<bool(const DumpProgress &)>;

// The user cancelled a backup or a restore.
class DumpCancelled : public AppError
{
public:
    DumpCancelled()
        : AppError(QStringLiteral("Cancelled by the user"))
    {
    }
};

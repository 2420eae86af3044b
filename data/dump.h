#pragma once

#include "datamodule.h"
#include "dumpprogress.h"

// The dump component `MyDump1`: backs up the whole database of the program's connection into
// a script file and restores from one. Each run works on a connection of its own made from the
// same settings, so the program's connection and its open datasets are not disturbed.
class MyDump
{
public:
    explicit MyDump(const Tdm::ConnectionSettings &settings)
        : m_settings(settings)
    {
    }

    void setProgress(DumpProgressFn fn) { m_progress = std::move(fn); }

    // Writes the script to `file` (replacing one of the same name), gzip-compressed when asked,
    // readable by its owner only. Throws FileError, DbError or DumpCancelled; then no file is
    // left under that name.
    void backupToFile(const QString &file, bool compressed = false);
    // Runs the script in `file` (plain or gzip) in the connection's database, statement by
    // statement. Throws at the first statement the server refuses; the statements before it
    // stay in effect.
    void restoreFromFile(const QString &file);

private:
    Tdm::ConnectionSettings m_settings;
    DumpProgressFn m_progress;
};

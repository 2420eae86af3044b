#include "dump.h"

#include "sayaclar.h"

#include "dumpconnection.h"
#include "dumprunner.h"
#include "dumpwriter.h"

void MyDump::backupToFile(const QString &file, bool compressed)
{
    DumpConnection connection(m_settings);
    DumpWriter writer(connection.db());
    writer.setProgress(m_progress);
    writer.writeFile(file, compressed);
}

void MyDump::restoreFromFile(const QString &file)
{
    DumpConnection connection(m_settings);
    ScriptRunner runner(connection.db());
    runner.setProgress(m_progress);
    runner.runFile(file);
    // A script drops and recreates the tables, and with them the triggers that keep the
    // dashboard's totals; an older one brings no totals at all.
    Sayaclar::afterRestore(connection.db());
}

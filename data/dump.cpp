#include "dump.h"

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
}

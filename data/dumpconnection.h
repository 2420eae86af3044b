#pragma once

#include "datamodule.h"

#include <QSqlDatabase>

// A database connection of its own for one backup or restore, opened with the program's
// connection settings and removed again when the work is done. Its own connection keeps the
// backup's snapshot and the restore's session settings away from the program's connection.
class DumpConnection
{
public:
    // Throws DbError with the server's text when the connection cannot be opened.
    explicit DumpConnection(const Tdm::ConnectionSettings &settings);
    ~DumpConnection();
    DumpConnection(const DumpConnection &) = delete;
    DumpConnection &operator=(const DumpConnection &) = delete;

    QSqlDatabase db() const { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

#pragma once

#include "datamodule.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// The private test server started by the CTest fixture. Each suite works in a database of its
// own, made afresh from data/schema.sql, so suites may run side by side.
namespace TestDb {

int port();
// Settings that reach database `db` on the test server with the test account.
Tdm::ConnectionSettings settings(const QString &db);
// Writes a velorin.ini at `path` whose [Baglanti] reaches `db` as settings() does, for the
// command-line tools. Throws DbError when the file cannot be written.
void writeIni(const QString &path, const QString &db);
// Drops and creates `db` with the current schema (schema.sql, then the upgrade steps, which
// find nothing to do there). Throws DbError on failure.
void recreate(const QString &db);
// A connection of its own (name `connection`) to `db`, for checking what the program stored.
QSqlDatabase open(const QString &db, const QString &connection = QStringLiteral("testcheck"));
// Runs one statement; throws DbError with the server's text on failure.
void exec(QSqlDatabase db, const QString &sql);
// The first column of the first row of a query (null when there is no row).
QVariant scalar(QSqlDatabase db, const QString &sql);
// Deletes every row of the program's tables and resets their keys.
void clearTables(QSqlDatabase db);
// Runs the statements of data/schema.sql on `db`.
void loadSchema(QSqlDatabase db);
// Runs the statements of another schema file (an older release's, for upgrade tests).
void loadSchemaFile(QSqlDatabase db, const QString &path);
// Drops and creates `db` with no tables.
void recreateEmpty(const QString &db);
// A loopback port nothing listens on (connection-failure tests): one the system hands out,
// closed again at once.
int closedPort();
// The folder of the test server (admin socket at dir/sock).
QString serverDir();
// Stops and starts the test server (connection-loss tests).
void stopServer();
void startServer();

} // namespace TestDb

// Runs a statement inside a test function, failing the test with the server's text.
#define DB_EXEC(db, sql)                                                                          \
    do {                                                                                          \
        QSqlQuery q_(db);                                                                         \
        if (!q_.exec(sql))                                                                        \
            QFAIL(qPrintable(QStringLiteral("%1\n%2").arg(QString(sql), q_.lastError().text()))); \
    } while (false)

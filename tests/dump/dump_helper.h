#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Shared pieces of the dump suites: hostile data, database fingerprints and the peer tools
// (mariadb-dump and the mariadb client) run against the test server.
namespace DumpTest
{

// Every hostile value the backup must carry: quotes, backslashes, CR/LF, tab, NUL, every
// Turkish letter, an emoji, NULL against '', exact decimals, zero and extreme dates, long
// texts, binary data, bits, a latin5 column, a generated column, a table without a key, a
// sequence, a view that uses a later view. Works on a database made by TestDb::recreate.
void seedHostile(QSqlDatabase db);

// Per base table its CHECKSUM TABLE value, per view an MD5 over its rows.
QMap<QString, QString> fingerprint(QSqlDatabase db);

// Per base table its SHOW CREATE TABLE text: columns, keys and options, which a checksum of the
// rows does not see.
QMap<QString, QString> structure(QSqlDatabase db);

// Drops and creates an empty database (utf8mb4, Turkish collation).
void emptyDatabase(const QString &name);

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// The mariadb client on `database`, reading `file` on its standard input.
ToolResult mariadbClient(const QString &database, const QString &file, const QStringList &extra = {});
// mariadb-dump with `args`, its output written to `file`.
ToolResult mariadbDump(const QStringList &args, const QString &file);

} // namespace DumpTest

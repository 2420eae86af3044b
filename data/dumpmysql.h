#pragma once

#include <QSqlDatabase>

#include <mysql.h>

// The MariaDB client library's own handle under a QMYSQL connection. The dump streams rows and
// sends statements through it directly: Qt's driver buffers every result on the client and
// converts every value to text and back, which a backup of millions of rows cannot afford.
// Throws AppError when the connection is not an open QMYSQL one.
MYSQL *mysqlHandle(const QSqlDatabase &db);

// The handle's last error as DbError (the server's text, which is UTF-8, and its number).
[[noreturn]] void throwMysqlError(MYSQL *mysql, const QString &context = QString());

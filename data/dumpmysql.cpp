/*
 * Reaches the MariaDB client handle under a QMYSQL connection and turns that handle's last error
 * into DbError.
 */
#include "dumpmysql.h"

#include "errors.h"

#include <QSqlDriver>
#include <QVariant>

MYSQL *mysqlHandle(const QSqlDatabase &db)
{
    const QVariant v = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    // Either of two type names is accepted for the driver's handle; any other is refused before
    // the cast reads it as a MYSQL pointer.
    if (!v.isValid() || (qstrcmp(v.typeName(), "MYSQL*") != 0 && qstrcmp(v.typeName(), "st_mysql*") != 0))
        throw AppError(QStringLiteral("The backup needs an open MariaDB/MySQL connection"));
    MYSQL *mysql = *static_cast<MYSQL *const *>(v.constData());
    if (!mysql)
        throw AppError(QStringLiteral("The backup needs an open MariaDB/MySQL connection"));
    return mysql;
}

void throwMysqlError(MYSQL *mysql, const QString &context)
{
    const QString text = QString::fromUtf8(mysql_error(mysql));
    throw DbError(context.isEmpty() ? text : context + text, int(mysql_errno(mysql)));
}

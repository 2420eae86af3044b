#include "migrations.h"

#include "errors.h"
#include "sqlerror.h"

#include <QSqlQuery>

namespace Migrations {

namespace
{
struct Step {
    const char *name;
    // Returns true when it changed something; may add warnings.
    bool (*run)(QSqlDatabase db, Result &result);
};

// The steps, oldest first. A step is never removed or reordered once shipped: shops upgrade
// from any earlier version. Add new steps at the end.
const Step steps[] = {
    { nullptr, nullptr },
};

bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return scalar(db, sql, values).toLongLong() > 0;
}
} // namespace

void exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        const QSqlError err = q.lastError();
        throw DbError(serverText(err) + QStringLiteral("\n") + sql, err.nativeErrorCode().toInt());
    }
}

QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        const QSqlError err = q.lastError();
        throw DbError(serverText(err) + QStringLiteral("\n") + sql, err.nativeErrorCode().toInt());
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        const QSqlError err = q.lastError();
        throw DbError(serverText(err) + QStringLiteral("\n") + sql, err.nativeErrorCode().toInt());
    }
    return q.next() ? q.value(0) : QVariant();
}

bool hasTable(QSqlDatabase db, const QString &table)
{
    return exists(db,
        QStringLiteral("select count(*) from information_schema.tables where table_schema = database() "
                       "and table_name = ?"),
        { table });
}

bool hasColumn(QSqlDatabase db, const QString &table, const QString &column)
{
    return exists(db,
        QStringLiteral("select count(*) from information_schema.columns where table_schema = database() "
                       "and table_name = ? and column_name = ?"),
        { table, column });
}

bool hasIndex(QSqlDatabase db, const QString &table, const QString &index)
{
    return exists(db,
        QStringLiteral("select count(*) from information_schema.statistics where table_schema = database() "
                       "and table_name = ? and index_name = ?"),
        { table, index });
}

bool hasTrigger(QSqlDatabase db, const QString &trigger)
{
    return exists(db,
        QStringLiteral("select count(*) from information_schema.triggers where trigger_schema = database() "
                       "and trigger_name = ?"),
        { trigger });
}

Result upgrade(QSqlDatabase db)
{
    Result result;
    for (const Step &s : steps) {
        if (!s.run)
            continue;
        if (s.run(db, result))
            result.applied << QString::fromUtf8(s.name);
    }
    return result;
}

} // namespace Migrations

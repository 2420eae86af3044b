#pragma once

#include <QSqlDatabase>
#include <QStringList>

// Brings a database made by an older schema up to the current one (data/schema.sql). Every step
// looks at what is already there first, so running the upgrade again, or on a database made
// from the current schema, changes nothing. The program runs it at every start.
namespace Migrations {

struct Result {
    QStringList applied;  // names of the steps that changed something
    QStringList warnings; // what a step found and could not mend by itself (Turkish, for the log)
};

// Runs every step in order; throws DbError with the server's text when a statement fails.
Result upgrade(QSqlDatabase db);

// Questions the steps ask about the connected database.
bool hasTable(QSqlDatabase db, const QString &table);
bool hasColumn(QSqlDatabase db, const QString &table, const QString &column);
bool hasIndex(QSqlDatabase db, const QString &table, const QString &index);
bool hasTrigger(QSqlDatabase db, const QString &trigger);

// One statement, its failure thrown as DbError with the server's text.
void exec(QSqlDatabase db, const QString &sql);
QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &values = {});

} // namespace Migrations

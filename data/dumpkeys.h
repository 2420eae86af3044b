#pragma once

#include <QString>

// A large InnoDB table loads much faster when its secondary indexes are built once, sorted,
// after its rows are in, than when every row updates them: the backup writes such a table's
// CREATE TABLE without them and adds them with one ALTER TABLE right after its rows.
struct DeferredKeys {
    QString create; // the CREATE TABLE to write
    QString alter; // "ALTER TABLE `t` ADD KEY ..., ADD UNIQUE KEY ..." or empty
};

// Splits the server's SHOW CREATE TABLE text of `table` (quoted). Only plain and unique keys of
// an InnoDB table with a primary key and no foreign keys or system versioning are moved; any
// other table, or a text not laid out one definition a line (partitions), comes back unchanged.
DeferredKeys deferSecondaryKeys(const QString &table, const QString &create);

#pragma once

#include "datamodule.h"

#include <QList>
#include <QSqlDatabase>

// Where the database lives and how the program reaches it: one server, or several (the nodes of
// a Galera cluster, "ip=10.0.0.5,10.0.0.6,10.0.0.7", each optionally with ":port"), over TLS
// when the settings ask for it ("ssl=1", "sslca=" the certificate authority's file).
namespace ServerLink {

struct Address {
    QString host;
    int port = 3306;
};

// The servers of the settings in the order given; an empty list means this machine.
QList<Address> addresses(const Tdm::ConnectionSettings &settings);

// Opens `db` (a QMYSQL connection) on the first server that answers. With TLS the server's
// certificate is verified against the authority first, and the link is checked to be encrypted.
// Throws DbError with the last server's text when none can be reached.
void open(QSqlDatabase &db, const Tdm::ConnectionSettings &settings);

// Checks the certificate of the server at `address` against the settings' authority, with the
// MariaDB client library (Qt's driver cannot ask for the check). Throws DbError when it fails.
void verifyServer(const Address &address, const Tdm::ConnectionSettings &settings);

} // namespace ServerLink

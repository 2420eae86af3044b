#pragma once

#include <QSqlError>
#include <QString>

// The server's own text of a failed statement or connection. The MySQL driver reads the
// server's message bytes as Latin-1; the server writes them in UTF-8, so Turkish letters in a
// message ("Şube") are put right here.
QString serverText(const QSqlError &error);

// Throws a failed statement's error as DbError. When the link to the server is gone, the data
// module's connection is closed first, so that the next statement connects again instead of
// failing on the dead link.
[[noreturn]] void sorguHatasi(const QSqlError &error);

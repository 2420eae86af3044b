#pragma once

#include <QSqlError>
#include <QString>

// The server's own text of a failed statement or connection. The MySQL driver reads the
// server's message bytes as Latin-1; the server writes them in UTF-8, so Turkish letters in a
// message ("Şube") are put right here.
QString serverText(const QSqlError &error);

#pragma once

#include <QString>

class Dataset;

// The count and the exact sum of one column over every row of an open list, counted by the
// server with the list's own text and values (not by reading the rows), so a list of a million
// orders is summed as fast as it opens.
struct ListeToplami {
    int adet = 0;
    QString toplam = QStringLiteral("0"); // exact decimal text
};

// A closed list gives zero rows. Throws DbError when the server refuses the statement.
ListeToplami listeToplami(const Dataset &liste, const QString &sutun);

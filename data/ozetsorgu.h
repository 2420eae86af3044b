#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Read-only summary queries of the desk (the caller's story, the line board, the charts, the
// end-of-day figures): one statement, values bound in order, exact decimals kept as text.
// A failure throws DbError with the server's own text.
QSqlQuery ozetSorgu(QSqlDatabase db, const QString &sql, const QVariantList &values = {});

// An exact decimal ("1250.5", "-3.75", null) the Turkish way: "1.250,50", "-3,75", "0,00".
QString turkceTutar(const QString &exact);

#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// One read-only statement with its values bound in order, exact decimals kept as text: the
// desk's summaries (the caller's story, the line board, the charts, the end-of-day figures) and
// the checks before a record is stored. A failure throws through sorguHatasi (a lost link
// closes the data module's connection).
QSqlQuery ozetSorgu(QSqlDatabase db, const QString &sql, const QVariantList &values = {});

// An exact decimal ("1250.5", "-3.75", null) the Turkish way: "1.250,50", "-3,75", "0,00".
QString turkceTutar(const QString &exact);

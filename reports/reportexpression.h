#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class ReportDataSource;

// Evaluates the bracketed expressions in a memo's text: [ds."field"], [Date], [Time], [Page#],
// [TotalPages#] and [Line#], without regard to case, with an optional format suffix
// ("[ds."tutar" #n%2,2f]"). There is no script language: anything else prints as written.
class ReportExpression
{
public:
    // Stands in for the page count until the last page is known.
    static const QString TotalPagesMark;

    std::function<ReportDataSource *(const QString &)> dataset;
    // The row each dataset is on (by lower-case name); datasets not listed are on their first row.
    QHash<QString, int> rows;
    QDateTime now;
    int page = 1;
    int line = 1;

    // The text with every expression it can evaluate replaced by its value.
    QString expand(const QString &text) const;
    // One expression without its brackets; false when it cannot be evaluated.
    bool evaluate(const QString &expression, QString *out) const;
    // The expressions of a text that cannot be evaluated (the designer marks them).
    QStringList unknownParts(const QString &text) const;

    // A value as a report prints it, with an optional format suffix ("#n%2,2f", "#dd.mm.yyyy").
    static QString format(const QVariant &value, const QString &suffix = QString());

private:
    bool evaluateField(const QString &expr, QVariant *out) const;
};

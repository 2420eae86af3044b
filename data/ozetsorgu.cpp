/*
 * Runs prepared read statements for the summaries and formats exact decimal text the Turkish way.
 * High precision makes decimals come back as exact text rather than doubles.
 */
#include "ozetsorgu.h"

#include "errors.h"
#include "sqlerror.h"

#include <QSqlError>

QSqlQuery ozetSorgu(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        sorguHatasi(q.lastError());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        sorguHatasi(q.lastError());
    return q;
}

QString turkceTutar(const QString &exact)
{
    QString t = exact.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t.remove(0, 1);
    QString whole = t.section(QLatin1Char('.'), 0, 0);
    QString frac = t.section(QLatin1Char('.'), 1, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // Pads the fraction to at least two digits and drops trailing zeros past two. "1250.5" gives
    // "50" and then "1.250,50"; "3.1250" gives "125".
    frac = (frac + QStringLiteral("00")).left(std::max<int>(2, int(frac.size())));
    while (frac.size() > 2 && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    const bool zero = whole == QLatin1String("0") && frac.count(QLatin1Char('0')) == frac.size();
    return (negative && !zero ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') + frac;
}

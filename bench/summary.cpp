/*
 * Prints the closing table of a two-scale run. Each larger-scale figure is matched to the
 * smaller-scale one by its name without the scale, and both are reduced to one number. Their ratio
 * is then taken, and the first goal whose piece of name fits is checked against the larger number.
 */
#include "summary.h"

#include <QRegularExpression>

#include <cstdio>
#include <map>

namespace
{
// Names carry their scale ("(1000000 calls)"): the same figure at two scales shares the rest.
QString key(const QString &name)
{
    // Removes each parenthesised part that holds a digit, so "search (1000000 calls)" becomes
    // "search"; a parenthesis without a digit stays.
    static const QRegularExpression scaled(QStringLiteral("\\s*\\([^()]*\\d[^()]*\\)"));
    return QString(name).remove(scaled).trimmed();
}

struct Goal {
    const char *part; // a piece of the figure's name
    double limit;     // p99 at the larger scale (ms, or MB for memory)
    bool flat;        // and at most 1.2 times the smaller scale's
    const char *text;
};

// Order matters: goalOf takes the first entry whose piece the key contains.
const Goal goals[] = {
    { "six counters", 5, true, "<= 5 ms, flat" },
    { "ring to order sheet", 10, true, "<= 10 ms, flat" },
    { "ring to new customer", 10, true, "<= 10 ms, flat" },
    { "search", 30, false, "<= 30 ms" },
    { "\"Listele\"", 50, true, "<= 50 ms, flat" },
    { "open until", 150, true, "<= 150 ms, flat" },
    { "memory growth on each opening", 50, false, "<= 50 MB" },
    { "last row", 100, false, "<= 100 ms" },
    { "start to login window", 300, false, "<= 300 ms" },
    { "sign-in to main screen", 300, false, "<= 300 ms" },
    { "soak: RSS growth", 20, false, "<= 20 MB" },
    { "soak: last 500 rings", 1.0, false, "last <= first" },
};

const Goal *goalOf(const QString &k)
{
    for (const Goal &g : goals)
        if (k.contains(QString::fromUtf8(g.part)))
            return &g;
    return nullptr;
}

// A number out of a figure that is not a timing ("12.5 MB", "ratio 0.93").
double number(const BenchContext::Figure &f)
{
    // A timing gives its p99; any other figure gives the first number in its text ("12.5 MB" gives
    // 12.5), or -1 when there is none, which the table treats as no value.
    if (f.p99 >= 0)
        return f.p99;
    static const QRegularExpression n(QStringLiteral("(-?[0-9]+(?:\\.[0-9]+)?)"));
    const auto m = n.match(f.text);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

QString cell(const BenchContext::Figure *f)
{
    // No figure at the smaller scale shows a dash; a non-timing figure shows its first 28
    // characters.
    if (!f)
        return QStringLiteral("-");
    if (f->p99 >= 0)
        return QStringLiteral("%1 / %2").arg(f->median, 0, 'f', 2).arg(f->p99, 0, 'f', 2);
    return f->text.left(28);
}
} // namespace

void printSummary(const QString &smallName, const std::vector<BenchContext::Figure> &small,
    const QString &largeName, const std::vector<BenchContext::Figure> &large)
{
    std::map<QString, const BenchContext::Figure *> atSmall;
    // A later figure with the same key replaces an earlier one; figures found only at the smaller
    // scale get no row.
    for (const auto &f : small)
        atSmall[key(f.name)] = &f;
    std::printf("\n%-62s | %-20s | %-20s | %-6s | %-15s | %s\n", "figure (median / p99 ms)",
        smallName.toUtf8().constData(), largeName.toUtf8().constData(), "ratio", "goal", "met");
    std::vector<QString> seen;
    for (const auto &f : large) {
        const QString k = key(f.name);
        const auto it = atSmall.find(k);
        const BenchContext::Figure *s = it == atSmall.end() ? nullptr : it->second;
        const double a = s ? number(*s) : -1;
        const double b = number(f);
        // No ratio when the smaller value is zero or missing, which also keeps the division below
        // from dividing by zero.
        const bool hasRatio = a > 0 && b >= 0;
        const double ratio = hasRatio ? b / a : 0;
        QString goalText = QStringLiteral("-");
        QString met = QStringLiteral("-");
        if (const Goal *g = goalOf(k)) {
            goalText = QString::fromUtf8(g->text);
            // A flat goal also needs a ratio of at most 1.2: 4 ms then 4.6 ms (1.15) meets "<= 5
            // ms, flat", while 4 ms then 4.9 ms (1.23) does not.
            const bool ok = b >= 0 && b <= g->limit && (!g->flat || (hasRatio && ratio <= 1.2));
            met = ok ? QStringLiteral("yes") : QStringLiteral("NO");
        }
        std::printf("%-62s | %-20s | %-20s | %-6s | %-15s | %s\n", k.left(62).toUtf8().constData(),
            cell(s).toUtf8().constData(), cell(&f).toUtf8().constData(),
            hasRatio ? QString::number(ratio, 'f', 2).toUtf8().constData() : "-",
            goalText.toUtf8().constData(), met.toUtf8().constData());
    }
    std::fflush(stdout);
}

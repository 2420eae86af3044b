/*
 * Turns the bracketed expressions of memo text into printed values. expand() finds balanced
 * brackets and passes each inner text to evaluate(), which first removes a trailing format suffix
 * and any wrapping delimiters. evaluate() then resolves a built-in name (date, time, page, total
 * pages, line) or a dataset field through evaluateField(), and format() renders the value as text.
 * The dataset callback, rows, now, page and line must be set first; without a dataset callback
 * every field expression is unknown. unknownParts() runs the same evaluate() over the innermost
 * brackets.
 */
#include "reportexpression.h"

#include "reportdatasource.h"
#include "textutil.h"

#include <QLocale>
#include <QRegularExpression>

const QString ReportExpression::TotalPagesMark = QStringLiteral("\x01TP\x01");

namespace
{

// Strips enclosing delimiters while one pair wraps the whole text: <ds."f">, (<ds."f">).
QString unwrap(QString e)
{
    // Peels one layer per pass, so nested wrappers such as (<ds."f">) come off one after another.
    for (;;) {
        e = e.trimmed();
        if (e.size() < 2)
            return e;
        if (e.startsWith(QLatin1Char('<')) && e.endsWith(QLatin1Char('>'))) {
            const QString inner = e.mid(1, e.size() - 2);
            // "<a> - <b>" starts and ends with brackets but is not wrapped by one pair.
            if (inner.contains(QLatin1Char('<')) || inner.contains(QLatin1Char('>')))
                return e;
            e = inner;
            continue;
        }
        if (e.startsWith(QLatin1Char('(')) && e.endsWith(QLatin1Char(')'))) {
            // Finds the parenthesis that closes the first one; the text counts as wrapped only
            // when that is the last character, so "(a)+(b)" closes at index 2 and is returned as
            // is.
            int depth = 0;
            int match = -1;
            for (int i = 0; i < e.size() && match < 0; ++i) {
                if (e.at(i) == QLatin1Char('('))
                    ++depth;
                else if (e.at(i) == QLatin1Char(')') && --depth == 0)
                    match = i;
            }
            if (match != e.size() - 1)
                return e;
            e = e.mid(1, e.size() - 2);
            continue;
        }
        return e;
    }
}

// Delphi date/time format letters to Qt's.
QString qtDateFormat(QString f)
{
    // Order matters: mm (month) becomes MM first, so the later nn-to-mm swap for minutes is not
    // turned into months; dd/mm/yyyy hh:nn gives dd/MM/yyyy hh:mm.
    f.replace(QLatin1String("mm"), QLatin1String("MM"));
    f.replace(QLatin1String("nn"), QLatin1String("mm"));
    f.replace(QLatin1String("am/pm"), QLatin1String("AP"));
    return f;
}

} // namespace

QString ReportExpression::format(const QVariant &value, const QString &suffix)
{
    // Turkish separators: decimal comma and dot grouping.
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    if (!value.isValid() || value.isNull())
        return QString();
    const QString kind = suffix.left(1).toLower();
    const QString fmt = suffix.mid(1);
    if (kind == QLatin1String("n")) {
        // %W.Df / %W,Df: D decimals; n and m also group the thousands.
        static const QRegularExpression re(QStringLiteral("^%\\d*[.,](\\d+)([fnmdg])$"));
        const auto m = re.match(fmt);
        bool ok = false;
        // The value is read from its text with commas turned into dots, so "12,5" and 12.5 both
        // read as 12.5.
        const double v = value.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && m.hasMatch()) {
            QString s = tr.toString(v, 'f', m.captured(1).toInt());
            if (m.captured(2) == QLatin1String("f"))
                s.remove(tr.groupSeparator());
            return s;
        }
        // A pattern starting with # zero-pads the whole-number part to as many digits as the
        // pattern has 0s: 42.9 with #0000 gives 0042, the fraction cut off rather than rounded.
        if (ok && fmt.startsWith(QLatin1Char('#'))) {
            const int width = int(fmt.count(QLatin1Char('0')));
            return QStringLiteral("%1").arg(qint64(v), width, 10, QLatin1Char('0'));
        }
    } else if (kind == QLatin1String("d")) {
        // Tried as a date-time, then as a date, then as HH:mm:ss text; if none is valid, the
        // type-based printing below applies.
        const QDateTime dt = value.toDateTime();
        if (dt.isValid())
            return dt.toString(qtDateFormat(fmt));
        const QDate d = value.toDate();
        if (d.isValid())
            return d.toString(qtDateFormat(fmt));
        const QTime t = QTime::fromString(value.toString(), QStringLiteral("HH:mm:ss"));
        if (t.isValid())
            return t.toString(qtDateFormat(fmt));
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return kisaTarih(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at exactly midnight prints as its date alone.
        return dt.time() == QTime(0, 0) ? kisaTarih(dt.date())
                                        : kisaTarih(dt.date()) + QLatin1Char(' ') + uzunSaat(dt.time());
    }
    case QMetaType::QTime:
        return uzunSaat(value.toTime());
    case QMetaType::Double:
    case QMetaType::Float:
        // Up to 15 significant digits with no grouping: 1234.5 gives 1234,5.
        return tr.toString(value.toDouble(), 'g', 15).remove(tr.groupSeparator());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        break;
    }
    // Other values print as their text, with every line break turned into LF, the form
    // ReportItem::text returns.
    QString s = value.toString();
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

bool ReportExpression::evaluateField(const QString &expr, QVariant *out) const
{
    // Accepts only name."field", with an identifier-like dataset name and a field without quotes,
    // such as orders."Total".
    static const QRegularExpression re(QStringLiteral("^([A-Za-z_][\\w]*)\\.\"([^\"]*)\"$"));
    const auto m = re.match(expr);
    if (!m.hasMatch() || !dataset)
        return false;
    ReportDataSource *ds = dataset(m.captured(1));
    if (!ds)
        return false;
    const int column = ds->columnIndex(m.captured(2));
    if (column < 0)
        return false;
    // Rows are keyed by the lower-case dataset name, while dataset() gets the name as written.
    const int row = rows.value(m.captured(1).toLower(), 0);
    *out = row < ds->rowCount() ? ds->value(row, column) : QVariant();
    return true;
}

bool ReportExpression::evaluate(const QString &expression, QString *out) const
{
    QString e = expression.trimmed();
    QString suffix;
    // A format suffix: " #n%2.2f", " #dd/mm/yyyy" after the expression.
    static const QRegularExpression suffixRe(QStringLiteral("\\s+#([ndtbNDTB].*)$"));
    const auto sm = suffixRe.match(e);
    if (sm.hasMatch()) {
        suffix = sm.captured(1);
        e = e.left(sm.capturedStart());
    }
    e = unwrap(e);
    // Names compare case-insensitively after unwrapping, so [<Page#>] works like [Page#].
    const QString lower = e.toLower();
    QVariant v;
    if (lower == QLatin1String("date")) {
        v = now.date();
    } else if (lower == QLatin1String("time")) {
        *out = suffix.isEmpty() ? uzunSaat(now.time())
                                : format(QDateTime(QDate(2000, 1, 1), now.time()), suffix);
        return true;
    } else if (lower == QLatin1String("page#") || lower == QLatin1String("page")) {
        v = page;
    } else if (lower == QLatin1String("totalpages#") || lower == QLatin1String("totalpages")) {
        *out = TotalPagesMark;
        return true;
    } else if (lower == QLatin1String("line#") || lower == QLatin1String("line")) {
        v = line;
    } else if (!evaluateField(e, &v)) {
        return false;
    }
    *out = format(v, suffix);
    return true;
}

QString ReportExpression::expand(const QString &text) const
{
    // Text without [ is returned unchanged, without building a copy.
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const int open = text.indexOf(QLatin1Char('['), i);
        if (open < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        // The matching bracket, allowing brackets nested inside.
        int depth = 0;
        int close = -1;
        for (int j = open; j < text.size(); ++j) {
            if (text.at(j) == QLatin1Char('['))
                ++depth;
            else if (text.at(j) == QLatin1Char(']') && --depth == 0) {
                close = j;
                break;
            }
        }
        if (close < 0) {
            out += QStringView(text).mid(open);
            break;
        }
        QString value;
        // An expression that cannot be evaluated is copied back with its brackets, so it prints as
        // written.
        if (evaluate(text.mid(open + 1, close - open - 1), &value))
            out += value;
        else
            out += QStringView(text).mid(open, close - open + 1);
        // Scanning resumes after the closing bracket, so a value that itself contains [ is not
        // expanded again.
        i = close + 1;
    }
    return out;
}

QStringList ReportExpression::unknownParts(const QString &text) const
{
    QStringList out;
    // Unlike expand(), this matches only brackets with none inside, so for [a[b]c] only [b] is
    // checked.
    static const QRegularExpression re(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        QString dummy;
        if (!evaluate(m.captured(1), &dummy))
            out.append(m.captured(0));
    }
    return out;
}

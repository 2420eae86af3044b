#include "dataset.h"

#include "datamodule.h"
#include "errors.h"
#include "sqlerror.h"

#include <QRegularExpression>
#include <QThread>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

#include <limits>

namespace {

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Named parameters as Qt's placeholder rewriting sees them: ":name" outside quotes.
QStringList scanParams(const QString &text)
{
    QStringList names;
    QChar closing;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (!closing.isNull()) {
            if (ch == closing)
                closing = QChar();
            continue;
        }
        if (ch == QLatin1Char(':') && (i == 0 || text.at(i - 1) != QLatin1Char(':')) && i + 1 < n
            && isIdentChar(text.at(i + 1))) {
            int end = i + 1;
            while (end < n && isIdentChar(text.at(end)))
                ++end;
            const QString name = text.mid(i + 1, end - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
            i = end - 1;
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            closing = ch;
        } else if (ch == QLatin1Char('[')) {
            closing = QLatin1Char(']');
        }
    }
    return names;
}

// Server errors that mean the link is gone: the next operation connects again.
bool isConnectionLost(int code)
{
    return code == 2002 || code == 2003 || code == 2006 || code == 2013 || code == 2055;
}

int nativeCode(const QSqlError &e)
{
    return e.nativeErrorCode().toInt();
}

} // namespace

Dataset::Dataset(Tdm *dm, const QString &name, Kind kind, QObject *parent)
    : QObject(parent), m_dm(dm), m_name(name), m_kind(kind)
{
    setObjectName(name);
}

Dataset::~Dataset() = default;

// --- SQL text ---------------------------------------------------------------------------------

void Dataset::clearSql()
{
    m_sql.clear();
    m_idempotent = false;
    deriveParams();
}

void Dataset::addSql(const QString &line)
{
    m_sql << line;
    deriveParams();
}

void Dataset::setSql(const QStringList &lines)
{
    m_sql = lines;
    m_idempotent = false;
    deriveParams();
}

void Dataset::deriveParams()
{
    m_paramNames = scanParams(sqlText());
    // Values stay with parameters of the same name; values of names no longer in the text go.
    QHash<QString, QVariant> kept;
    for (const QString &p : std::as_const(m_paramNames)) {
        const QString key = p.toLower();
        if (m_params.contains(key))
            kept.insert(key, m_params.value(key));
    }
    m_params = kept;
}

bool Dataset::hasParam(const QString &name) const
{
    return m_paramNames.contains(name, Qt::CaseInsensitive);
}

void Dataset::setParam(const QString &name, const QVariant &value)
{
    if (!hasParam(name))
        throw DbError(QStringLiteral("%1: Parameter '%2' not found").arg(m_name, name));
    m_params.insert(name.toLower(), value);
}

QVariant Dataset::param(const QString &name) const
{
    return m_params.value(name.toLower());
}

// --- Running ----------------------------------------------------------------------------------

void Dataset::runQuery(QSqlQuery &query, const QString &text, bool twiceIsOnce,
                       const QVector<QPair<QString, QVariant>> &extra)
{
    sendWithRetry(query, twiceIsOnce, [&](QSqlQuery &q, bool &sent) {
        if (m_paramNames.isEmpty() && extra.isEmpty()) {
            sent = true;
            return q.exec(text);
        }
        if (!q.prepare(text))
            return false;
        // Bind every parameter, unset ones as NULL: with a missing value the driver would
        // silently bind nothing at all.
        for (const QString &p : std::as_const(m_paramNames))
            q.bindValue(QLatin1Char(':') + p, m_params.value(p.toLower()));
        for (const auto &e : extra)
            q.bindValue(QLatin1Char(':') + e.first, e.second);
        sent = true;
        return q.exec();
    });
}

void Dataset::sendWithRetry(QSqlQuery &query, bool twiceIsOnce, const SendFn &send)
{
    for (int attempt = 0;; ++attempt) {
        query = QSqlQuery(m_dm->connection());
        query.setForwardOnly(true);
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        bool sent = false;
        if (send(query, sent))
            return;
        const QSqlError err = query.lastError();
        const int code = nativeCode(err);
        // A deadlock or lock wait outside an explicit transaction rolled back this statement
        // alone (a Galera node's certification failure reads as a deadlock too): it is sent
        // again a few times. Inside a transaction the whole transaction is gone, so the caller
        // must hear of it.
        if ((code == 1213 || code == 1205) && !m_dm->inTransaction() && attempt < 3) {
            QThread::msleep(static_cast<unsigned long>(20 * (attempt + 1)));
            continue;
        }
        if (isConnectionLost(code)) {
            // A transaction does not survive its link: the caller must hear of that too.
            const bool inTransaction = m_dm->inTransaction();
            m_dm->dropConnection();
            // "Gone away", or a link found lost while the statement was being prepared, means it
            // never ran: connect and send it once more. A link lost while the statement ran may
            // have run it, so then only a read, or a statement that may run twice, is sent again.
            if (!inTransaction && attempt < 4 && (code == 2006 || !sent || (code == 2013 && twiceIsOnce)))
                continue;
        }
        throw DbError(serverText(err), code);
    }
}

QSqlQuery Dataset::storeRow(const QString &sql, const QVariantList &values)
{
    QSqlQuery query;
    sendWithRetry(query, false, [&](QSqlQuery &q, bool &sent) {
        if (!q.prepare(sql))
            return false;
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        sent = true;
        return q.exec();
    });
    return query;
}

void Dataset::open()
{
    close();
    QString text = sqlText();
    if (text.trimmed().isEmpty() && m_kind == Kind::Table)
        text = QStringLiteral("select * from ") + m_tableName;
    bool ascending = false;
    const QString base = m_kind == Kind::Query ? pageableBase(text, &ascending) : QString();
    if (!base.isEmpty() && openPaged(base, ascending)) {
        m_state = State::Browse;
        m_current = recordCount() > 0 ? 0 : -1;
        m_bof = true;
        m_eof = recordCount() == 0;
        Q_EMIT reset();
        Q_EMIT stateChanged(m_state);
        Q_EMIT currentChanged(m_current);
        Q_EMIT dataChanged(QString());
        return;
    }
    auto query = std::make_unique<QSqlQuery>();
    runQuery(*query, text, true);
    if (!query->isSelect()) {
        m_rowsAffected = query->numRowsAffected();
        throw DbError(QStringLiteral("%1: the statement returned no result set").arg(m_name));
    }
    setupFields(query->record());
    const int size = query->size();
    m_query = std::move(query);
    m_rows.clear();
    m_pending = size;
    if (size < 0) {
        // The driver cannot tell the size: read everything now so the count is exact.
        m_pending = 0;
        while (m_query->next())
            appendRow(*m_query);
        m_query.reset();
    }
    m_state = State::Browse;
    m_current = recordCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = recordCount() == 0;
    Q_EMIT reset();
    Q_EMIT stateChanged(m_state);
    Q_EMIT currentChanged(m_current);
    Q_EMIT dataChanged(QString());
}

void Dataset::execute()
{
    close();
    QSqlQuery query;
    m_lastInsertId = QVariant();
    runQuery(query, sqlText(), m_idempotent);
    m_rowsAffected = query.numRowsAffected();
    m_lastInsertId = query.lastInsertId();
}

void Dataset::close()
{
    const bool wasOpen = isOpen();
    m_query.reset();
    m_rows.clear();
    m_tail.clear();
    m_pending = 0;
    m_paged = false;
    m_pageBase.clear();
    m_maxId = m_lastId = m_tailFirstId = QVariant();
    m_current = -1;
    m_bof = m_eof = true;
    m_buffer.clear();
    m_modified.clear();
    m_editRow = -1;
    m_undo.reset();
    m_state = State::Inactive;
    if (wasOpen) {
        Q_EMIT reset();
        Q_EMIT stateChanged(m_state);
        Q_EMIT dataChanged(QString());
    }
}

void Dataset::refresh()
{
    if (!isOpen())
        throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_name));
    const int row = m_current;
    open();
    if (row > 0 && row < recordCount())
        setCurrent(row);
}

void Dataset::setupFields(const QSqlRecord &record)
{
    m_fields.clear();
    m_fieldIndex.clear();
    m_sourceColumn.clear();
    if (!m_declared.isEmpty()) {
        for (const Field &f : std::as_const(m_declared)) {
            m_fieldIndex.insert(f.name.toLower(), m_fields.size());
            m_fields << f;
            int src = -1;
            for (int c = 0; c < record.count(); ++c) {
                if (record.fieldName(c).compare(f.name, Qt::CaseInsensitive) == 0) {
                    src = c;
                    break;
                }
            }
            m_sourceColumn << src;
        }
        return;
    }
    for (int c = 0; c < record.count(); ++c) {
        const QSqlField sf = record.field(c);
        Field f;
        f.name = sf.name();
        f.type = QMetaType::Type(sf.metaType().id());
        f.length = 0;
        f.displayWidth = sf.length() > 0 ? qMin(sf.length(), 40) : 10;
        if (!m_fieldIndex.contains(f.name.toLower()))
            m_fieldIndex.insert(f.name.toLower(), m_fields.size());
        m_fields << f;
        m_sourceColumn << c;
    }
}

// --- Paged lists ------------------------------------------------------------------------------
//
// A list ordered newest first (" order by id desc"), or a table's rows in the database's order
// (a select from one table without an order clause: its key order), can hold ten million rows.
// It is read a page at a time by key: the first page at once, the exact count in one query, and
// later pages as rows are asked for, from the front or, for a jump to the end, from the back.
// Rows stored after the opening have keys above the newest one then and stay out, as they
// would of a result read whole.
//
// Rows held: m_rows from the front, m_tail at the back, and m_pending not yet read between.

namespace {
constexpr int PageSize = 500;

// The total kept by the server (data/sayaclar.h) that counts a whole unfiltered list.
QString keptTotal(const QString &base)
{
    static const QRegularExpression whole(
        QStringLiteral("^select \\* from (\\w+)( where id is not null)?$"), QRegularExpression::CaseInsensitiveOption);
    // The calls screen's own list: every call, with its customer's and branch's names joined
    // by their keys (one row a call).
    static const QRegularExpression callsJoined(
        QStringLiteral("^select [\\w.,\\s]+ from \\(\\(cagrilar c left join musteriler m on\\(\\(m\\.Id = c\\.musterino\\)\\)\\) "
                       "left join subeler s on\\(\\(c\\.sube = s\\.Id\\)\\)\\) where c\\.id is not null$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString text = base.simplified();
    if (callsJoined.match(text).hasMatch())
        return QStringLiteral("cagrilar");
    const auto m = whole.match(text);
    if (!m.hasMatch())
        return QString();
    const QString from = m.captured(1).toLower();
    if (from == QLatin1String("cagrilar") || from == QLatin1String("mustericagrilari"))
        return QStringLiteral("cagrilar");
    if (from == QLatin1String("musteriler"))
        return QStringLiteral("musteriler");
    if (from == QLatin1String("siparisler") || from == QLatin1String("siparisdetay"))
        return QStringLiteral("siparisler");
    return QString();
}

// The calls screen's list over a range of days ("TARİHLİ", every call of the days): counted
// from the calls kept per day (data/sayaclar.h), without reading the calls. The range's first and
// last day in *ilk and *son.
bool keptDays(const QString &base, QString *ilk, QString *son)
{
    static const QRegularExpression dated(
        QStringLiteral("^select [\\w.,\\s]+ from \\(\\(cagrilar c left join musteriler m on\\(\\(m\\.Id = c\\.musterino\\)\\)\\) "
                       "left join subeler s on\\(\\(c\\.sube = s\\.Id\\)\\)\\) where c\\.id is not null "
                       "and tarih between \"(\\d{4}-\\d{2}-\\d{2})\" and \"(\\d{4}-\\d{2}-\\d{2})\" "
                       "and c\\.Id between \\(select min\\(Id\\) from cagrilar where tarih between \"\\1\" and \"\\2\"\\) "
                       "and \\(select max\\(Id\\) from cagrilar where tarih between \"\\1\" and \"\\2\"\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = dated.match(base.simplified());
    if (!m.hasMatch())
        return false;
    *ilk = m.captured(1);
    *son = m.captured(2);
    return true;
}
} // namespace

QString Dataset::keptTotalName(const QString &textWithoutOrder)
{
    return keptTotal(textWithoutOrder);
}

QString Dataset::pageableBase(const QString &text, bool *ascending)
{
    static const QRegularExpression orderClause(QStringLiteral("\\s+order\\s+by\\s+id\\s+desc\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression select(QStringLiteral("^\\s*select\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression unsafe(QStringLiteral("\\b(limit|union|group\\s+by|having|for\\s+update|into)\\b|;"),
                                           QRegularExpression::CaseInsensitiveOption);
    // One base table, no join, no order: InnoDB gives its rows in key order.
    static const QRegularExpression oneTable(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+(musteriler|cagrilar|siparisler)\\s+where\\s"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression otherOrder(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nested(QStringLiteral("\\bjoin\\b|\\(\\s*select\\b|\\bfrom\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    if (!select.match(text).hasMatch() || unsafe.match(text).hasMatch())
        return QString();
    const auto m = orderClause.match(text);
    if (m.hasMatch()) {
        *ascending = false;
        const QString base = text.left(m.capturedStart());
        return otherOrder.match(base).hasMatch() ? QString() : base;
    }
    if (oneTable.match(text).hasMatch() && !otherOrder.match(text).hasMatch() && !nested.match(text).hasMatch()) {
        *ascending = true;
        return text;
    }
    return QString();
}

QString Dataset::pageSql(const QString &where, bool forward, int limit) const
{
    // Forward runs in the list's order, backward against it.
    const bool desc = forward != m_ascending;
    // Put together by hand: the list's own text may hold "%1" (a LIKE pattern), which arg()
    // would take for a place of its own.
    return QStringLiteral("select * from (\n") + m_pageBase + QStringLiteral("\n) as tavlora_page where tavlora_page.id <= :tavlora_max")
        + where + QStringLiteral(" order by tavlora_page.id ") + (desc ? QStringLiteral("desc") : QStringLiteral("asc"))
        + QStringLiteral(" limit ") + QString::number(limit);
}

bool Dataset::openPaged(const QString &base, bool ascending)
{
    m_ascending = ascending;
    m_pageBase = base;
    // The first page, unbounded: a list that fits in it (one customer, one caller's orders) is
    // then read whole in one statement. A longer list is bounded by its first key (newest first)
    // or, in key order, by the table's newest key once the first page is in, so that rows stored
    // from then on stay out of the later pages and the count.
    QVariant maxId = std::numeric_limits<int>::max();
    QSqlQuery first;
    runQuery(first, pageSql(QString(), true, PageSize + 1), true, {{QStringLiteral("tavlora_max"), maxId}});
    const QSqlRecord record = first.record();
    if (record.indexOf(QStringLiteral("id")) < 0)
        return false;
    setupFields(record);
    const int idColumn = record.indexOf(QStringLiteral("id"));
    m_rows.clear();
    m_tail.clear();
    int read = 0;
    while (first.next()) {
        if (read == 0 && !ascending)
            maxId = first.value(idColumn);
        if (read < PageSize) {
            appendRow(first);
            m_lastId = first.value(idColumn);
        }
        ++read;
    }
    if (ascending && read > PageSize) {
        static const QRegularExpression from(QStringLiteral("\\bfrom\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
        QSqlQuery top;
        runQuery(top, QStringLiteral("select max(id) from ") + from.match(base).captured(1), true);
        if (top.next() && !top.value(0).isNull())
            maxId = top.value(0);
    }
    m_paged = true;
    m_maxId = maxId;
    m_pending = 0;
    if (read > PageSize) {
        QSqlQuery count;
        const QString kept = keptTotal(base);
        QString ilk, son;
        if (kept.isEmpty() && keptDays(base, &ilk, &son)) {
            // The days' kept counts less the calls of those days stored since (keys above the
            // bound), once the per-day counts are complete; until then the days' calls up to the
            // bound, counted through the date index. The list is one row a call of those days, so
            // both are its count. (Not the list's own text: the server works out its first and
            // last key while planning the statement, whichever branch runs.)
            runQuery(count,
                QStringLiteral("select if(coalesce((select deger from sayaclar where ad = 'gunluk'), 0) = 1,"
                               " (select coalesce(sum(deger), 0) from gunluksayaclar where ad = 'cagrilar' and tarih between :tavlora_ilk and :tavlora_son)"
                               " - (select count(*) from cagrilar where tarih between :tavlora_ilk and :tavlora_son and Id > :tavlora_max),"
                               " (select count(*) from cagrilar where tarih between :tavlora_ilk and :tavlora_son and Id <= :tavlora_max))"),
                true,
                {{QStringLiteral("tavlora_max"), maxId}, {QStringLiteral("tavlora_ilk"), ilk}, {QStringLiteral("tavlora_son"), son}});
        } else if (!kept.isEmpty()) {
            // The whole list: the server-kept total less the rows stored since, in one statement
            // (one view of the data), instead of counting every row; counted when the total is
            // missing.
            runQuery(count,
                QStringLiteral("select coalesce((select deger from sayaclar where ad = '") + kept
                    + QStringLiteral("') - (select count(*) from (\n") + base
                    + QStringLiteral("\n) as tavlora_page where tavlora_page.id > :tavlora_max), (select count(*) from (\n")
                    + base + QStringLiteral("\n) as tavlora_page where tavlora_page.id <= :tavlora_max))"),
                true, {{QStringLiteral("tavlora_max"), maxId}});
        } else {
            runQuery(count,
                QStringLiteral("select count(*) from (\n") + base + QStringLiteral("\n) as tavlora_page where tavlora_page.id <= :tavlora_max"),
                true, {{QStringLiteral("tavlora_max"), maxId}});
        }
        count.next();
        m_pending = qMax(0, count.value(0).toInt() - m_rows.size());
    }
    return true;
}

// The rows between what is held at the front and at the back.
QString Dataset::holeWhere(bool forward) const
{
    const QString after = m_ascending ? QStringLiteral(">") : QStringLiteral("<");
    const QString before = m_ascending ? QStringLiteral("<") : QStringLiteral(">");
    QString w;
    if (!m_rows.isEmpty() && m_lastId.isValid())
        w += QStringLiteral(" and tavlora_page.id %1 :tavlora_last").arg(after);
    if (!m_tail.isEmpty() && m_tailFirstId.isValid())
        w += QStringLiteral(" and tavlora_page.id %1 :tavlora_tail").arg(before);
    Q_UNUSED(forward)
    return w;
}

void Dataset::fetchPage(bool forward) const
{
    QVector<QPair<QString, QVariant>> values{{QStringLiteral("tavlora_max"), m_maxId}};
    const QString where = holeWhere(forward);
    if (where.contains(QLatin1String(":tavlora_last")))
        values.append({QStringLiteral("tavlora_last"), m_lastId});
    if (where.contains(QLatin1String(":tavlora_tail")))
        values.append({QStringLiteral("tavlora_tail"), m_tailFirstId});
    QSqlQuery page;
    const_cast<Dataset *>(this)->runQuery(page, pageSql(where, forward, PageSize), true, values);
    const int idColumn = page.record().indexOf(QStringLiteral("id"));
    int read = 0;
    if (forward) {
        while (page.next()) {
            appendRow(page);
            m_lastId = page.value(idColumn);
            ++read;
        }
    } else {
        QVector<Row> rows;
        while (page.next()) {
            Row r;
            r.values.resize(m_fields.size());
            for (int c = 0; c < m_fields.size(); ++c)
                r.values[c] = m_sourceColumn[c] >= 0 ? page.value(m_sourceColumn[c]) : QVariant();
            rows.prepend(std::move(r));
            m_tailFirstId = page.value(idColumn);
            ++read;
        }
        rows.append(m_tail);
        m_tail = std::move(rows);
    }
    // Rows deleted since the opening leave the list shorter than counted.
    m_pending = read < PageSize ? 0 : qMax(0, m_pending - read);
}

// --- Rows -------------------------------------------------------------------------------------

int Dataset::recordCount() const
{
    return isOpen() ? m_rows.size() + m_pending + m_tail.size() : 0;
}

void Dataset::appendRow(const QSqlQuery &query) const
{
    Row r;
    r.values.resize(m_fields.size());
    for (int c = 0; c < m_fields.size(); ++c)
        r.values[c] = m_sourceColumn[c] >= 0 ? query.value(m_sourceColumn[c]) : QVariant();
    m_rows.append(std::move(r));
}

bool Dataset::fetchUpTo(int row) const
{
    if (m_paged) {
        // From whichever end is nearer: a jump to the last row reads the last page only.
        while (row >= m_rows.size() && row < m_rows.size() + m_pending) {
            const int fromFront = row - m_rows.size();
            const int fromBack = m_rows.size() + m_pending - 1 - row;
            fetchPage(fromFront <= fromBack);
        }
        return row >= 0 && row < recordCount();
    }
    while (row >= m_rows.size() && m_pending > 0 && m_query) {
        if (!m_query->next()) {
            m_pending = 0;
            break;
        }
        appendRow(*m_query);
        --m_pending;
    }
    if (m_pending == 0)
        m_query.reset(); // every row is converted: the server's buffer can go
    return row >= 0 && row < m_rows.size();
}

Dataset::Row *Dataset::heldRow(int row) const
{
    if (row < 0)
        return nullptr;
    if (row < m_rows.size())
        return &m_rows[row];
    const int t = row - m_rows.size() - m_pending;
    return t >= 0 && t < m_tail.size() ? &m_tail[t] : nullptr;
}

void Dataset::insertHeldRow(int row, const QVector<QVariant> &values)
{
    if (row <= m_rows.size() || m_tail.isEmpty())
        m_rows.insert(qMin(row, int(m_rows.size())), Row{values});
    else
        m_tail.insert(qBound(0, row - int(m_rows.size()) - m_pending, int(m_tail.size())), Row{values});
}

void Dataset::removeHeldRow(int row)
{
    if (row < m_rows.size()) {
        m_rows.remove(row);
        return;
    }
    const int t = row - m_rows.size() - m_pending;
    if (t >= 0 && t < m_tail.size())
        m_tail.remove(t);
}

const QVector<QVariant> *Dataset::rowAt(int row) const
{
    if (row < 0 || !fetchUpTo(row))
        return nullptr;
    const Row *r = heldRow(row);
    return r ? &r->values : nullptr;
}

void Dataset::setCurrent(int row, bool notify)
{
    if (row == m_current)
        return;
    m_current = row;
    if (notify) {
        Q_EMIT currentChanged(row);
        Q_EMIT dataChanged(QString());
    }
}

void Dataset::setRecNo(int row)
{
    const int count = recordCount();
    if (count == 0)
        return;
    if (isEditing())
        post();
    row = qBound(0, row, count - 1);
    m_bof = m_eof = false;
    setCurrent(row);
}

void Dataset::first()
{
    setRecNo(0);
    m_bof = true;
    m_eof = recordCount() == 0;
}

void Dataset::next()
{
    const int count = recordCount();
    if (count == 0 || m_current >= count - 1) {
        m_eof = true;
        return;
    }
    setRecNo(m_current + 1);
}

void Dataset::prior()
{
    if (recordCount() == 0 || m_current <= 0) {
        m_bof = true;
        return;
    }
    setRecNo(m_current - 1);
}

void Dataset::last()
{
    const int count = recordCount();
    setRecNo(count - 1);
    m_eof = true;
}

bool Dataset::locate(const QString &field, const QVariant &value)
{
    const int col = fieldIndex(field);
    if (col < 0)
        return false;
    const int count = recordCount();
    for (int r = 0; r < count; ++r) {
        const QVariant v = valueAt(r, col);
        if (v == value || (!v.isNull() && v.toString() == value.toString())) {
            setRecNo(r);
            return true;
        }
    }
    return false;
}

// --- Fields -----------------------------------------------------------------------------------

int Dataset::fieldIndex(const QString &name) const
{
    return m_fieldIndex.value(name.toLower(), -1);
}

QVariant Dataset::value(const QString &field) const
{
    const int col = fieldIndex(field);
    if (col < 0) {
        if (!isOpen())
            return QVariant();
        throw DbError(QStringLiteral("%1: Field '%2' not found").arg(m_name, field));
    }
    if (isEditing())
        return m_buffer.value(col);
    return valueAt(m_current, col);
}

QVariant Dataset::valueAt(int row, int column) const
{
    if (isEditing() && row == m_editRow)
        return m_buffer.value(column);
    const QVector<QVariant> *r = rowAt(row);
    return r ? r->value(column) : QVariant();
}

QVariant Dataset::valueAt(int row, const QString &field) const
{
    const int col = fieldIndex(field);
    return col < 0 ? QVariant() : valueAt(row, col);
}

void Dataset::setValue(const QString &field, const QVariant &value)
{
    const int col = fieldIndex(field);
    if (col < 0)
        throw DbError(QStringLiteral("%1: Field '%2' not found").arg(m_name, field));
    if (!isEditing())
        throw DbError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(m_name));
    m_buffer[col] = value;
    m_modified[col] = true;
    Q_EMIT rowChanged(m_editRow);
    Q_EMIT dataChanged(m_fields.at(col).name);
}

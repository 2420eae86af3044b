/*
 * Checks a finished load run against the database and prints the report. LoadCheck opens its own
 * named connection, and every query goes through link, which reopens the connection when it no
 * longer answers, so the check can go on after a server moves. report reads the run's rows in
 * cagrilar (Id above firstId, phone starting with prefix), orders in siparisler with cagrino above
 * firstId, and customers in musteriler by phone prefix. It compares these with what the LoadLog
 * records as sent, taken up and claimed, then prints per-desk latency percentiles, server moves,
 * hook results and CPU times, followed by one key=value result line. It returns 0 when no loss,
 * duplicate, wrong claim or hook failure was found, 1 otherwise, and 2 when the ring query fails.
 */
#include "loadreport.h"

#include "errors.h"
#include "loadrun.h"
#include "serverlink.h"

#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
// Name of this check's own connection; the constructor adds it and the destructor removes it under
// the same name.
const QString CheckConnection = QStringLiteral("tavlora-load-check");

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// Returns −1 when pid is not positive or the /proc entry cannot be opened; report then prints
// "(unknown)".
double serverSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    // The fields after the command's closing parenthesis: utime is the 12th, stime the 13th.
    const QList<QByteArray> rest = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (rest.size() < 13)
        return -1;
    // Clock ticks become seconds: for example, 250 + 50 ticks at 100 ticks a second give 3.0 s.
    return double(rest.at(11).toLongLong() + rest.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Milliseconds at the fraction p of the sorted values (microseconds).
double percentile(QList<qint64> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    // For 10 values, p = 0.99 gives index min(9, 9) = 9, the largest, and p = 0.5 gives index 5,
    // the upper of the two middle values; the min keeps p = 1 in range.
    const qsizetype i = std::min<qsizetype>(v.size() - 1, qsizetype(p * double(v.size())));
    return double(v.at(i)) / 1000.0;
}

QString times(const QList<qint64> &v)
{
    // Median and 99th percentile in milliseconds, each 7 wide with one decimal.
    return QStringLiteral("%1 / %2").arg(percentile(v, 0.5), 7, 'f', 1).arg(percentile(v, 0.99), 7, 'f', 1);
}
} // namespace

// RUSAGE_CHILDREN counts only child processes that have ended and been waited for, so desks still
// running add nothing to it.
CpuTimes CpuTimes::now(qint64 serverPid)
{
    rusage self {}, children {};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return { serverSeconds(serverPid), seconds(self.ru_utime) + seconds(self.ru_stime),
        seconds(children.ru_utime) + seconds(children.ru_stime) };
}

LoadCheck::LoadCheck(const Tdm::ConnectionSettings &settings)
    : m_settings(settings)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), CheckConnection);
    ServerLink::open(m_db, settings);
    // On a Galera node, reads wait for every write the cluster committed before them, wherever it
    // was made (a plain server has no such setting, and needs none).
    QSqlQuery(m_db).exec(QStringLiteral("set session wsrep_sync_wait = 1"));
}

QSqlDatabase LoadCheck::link()
{
    // A "select 1" shows whether the connection still answers; if not, it is reopened with the
    // same settings, possibly on another server, and the per-session sync setting is applied
    // again.
    if (m_db.isOpen() && QSqlQuery(m_db).exec(QStringLiteral("select 1")))
        return m_db;
    try {
        ServerLink::open(m_db, m_settings);
        QSqlQuery(m_db).exec(QStringLiteral("set session wsrep_sync_wait = 1"));
    } catch (const AppError &) {
        // None answers now: the query below fails, and the run says so.
    }
    return m_db;
}

LoadCheck::~LoadCheck()
{
    // The handle is closed and dropped first, because removeDatabase warns while a QSqlDatabase
    // still refers to the connection.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(CheckConnection);
}

int LoadCheck::lastCallId()
{
    QSqlQuery q(link());
    // Gives 0 on an empty table or a failed query, so that every row counts as above it.
    return q.exec(QStringLiteral("select coalesce(max(Id), 0) from cagrilar")) && q.next()
        ? q.value(0).toInt()
        : 0;
}

// True once at least sent rows with the prefix exist above firstId and none is still CEVAPSIZ; for
// example, 50 sent, 50 rows with 2 CEVAPSIZ gives false. coalesce turns the NULL sum of zero rows
// into 0.
bool LoadCheck::settled(const QString &prefix, int firstId, int sent)
{
    QSqlQuery q(link());
    q.prepare(QStringLiteral("select count(*), coalesce(sum(islemdurumu = 'CEVAPSIZ'), 0) from cagrilar"
                             " where Id > ? and telefon like ?"));
    q.addBindValue(firstId);
    q.addBindValue(prefix + QLatin1Char('%'));
    return q.exec() && q.next() && q.value(0).toInt() >= sent && q.value(1).toInt() == 0;
}

int LoadCheck::report(
    QTextStream &out, const LoadLog &log, const QString &prefix, int firstId, const CpuTimes &cpu)
{
    // The rows of the run's rings.
    QSqlQuery q(link());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select Id, telefon, islemdurumu, masa, kimlik is null from cagrilar"
                             " where Id > ? and telefon like ?"));
    q.addBindValue(firstId);
    q.addBindValue(prefix + QLatin1Char('%'));
    if (!q.exec()) {
        out << "tavlora-load: " << q.lastError().text() << Qt::endl;
        return 2;
    }
    // rows counts the stored rows per phone number, and markOf maps a call Id to its masa value.
    QHash<QString, int> rows;
    QHash<int, QString> markOf;
    int stored = 0, unanswered = 0, cancelled = 0, withoutKey = 0;
    while (q.next()) {
        ++stored;
        rows[q.value(1).toString()] += 1;
        markOf.insert(q.value(0).toInt(), q.value(3).toString());
        unanswered += q.value(2).toString() == QLatin1String("CEVAPSIZ");
        cancelled += q.value(2).toString() == QStringLiteral("İPTAL");
        withoutKey += q.value(4).toInt(); // a ring's row always carries its journal key
    }
    int lost = 0, twice = 0;
    // Rings sent and rows stored are compared per number: a number rung 3 times with 2 rows adds 1
    // to lost, and with 4 rows adds 1 to twice.
    for (auto it = log.rings.cbegin(); it != log.rings.cend(); ++it) {
        lost += qMax(0, it.value() - rows.value(it.key()));
        twice += qMax(0, rows.value(it.key()) - it.value());
    }
    // Rows whose number was never rung count as stored twice in full.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        twice += log.rings.contains(it.key()) ? 0 : it.value();

    // Orders of the run's calls: one at most a call.
    q.prepare(QStringLiteral("select count(*), count(distinct cagrino) from siparisler where cagrino > ?"));
    q.addBindValue(firstId);
    int orders = 0, orderTwice = 0;
    if (q.exec() && q.next()) {
        orders = q.value(0).toInt();
        // The extra orders on a call: 3 orders on 2 distinct calls gives 1.
        orderTwice = orders - q.value(1).toInt();
    }

    // The same new caller registered on two desks at once is one customer.
    q.prepare(
        QStringLiteral("select count(*) - count(distinct telefon1) from musteriler where telefon1 like ?"));
    q.addBindValue(prefix + QLatin1Char('%'));
    // Set to −1 when the query fails, which also makes the run unsound.
    const int customerTwice = q.exec() && q.next() ? q.value(0).toInt() : -1;

    // Taken up twice: a call that more than one desk said it took up. And every call a desk took
    // up carries that desk's claim.
    QHash<int, QSet<int>> takers;
    QHash<int, QList<qint64>> takenMs;
    int wrongClaim = 0;
    for (const LoadLog::Taken &t : log.taken) {
        takers[t.id].insert(t.desk);
        // The ring-to-taken-up time is kept only for calls whose ring time the log has.
        if (log.ringOfCall.contains(t.id))
            takenMs[t.desk] << t.at - log.ringOfCall.value(t.id);
        // Counts a row whose masa differs from the mark of the desk that said it took the call up.
        if (markOf.contains(t.id) && markOf.value(t.id) != log.deskMarks.value(t.desk))
            ++wrongClaim;
    }
    int takenTwice = 0;
    // A call with two or more distinct desks in its set counts once.
    for (const QSet<int> &s : std::as_const(takers))
        takenTwice += s.size() > 1;

    out << "desk      ring→stored p50/p99 ms   ring→taken up p50/p99 ms   rings  taken up" << Qt::endl;
    QList<qint64> allStored, allTaken;
    for (int k = 0; k < log.desks.size(); ++k) {
        // A desk with no entries gets empty lists, and percentile prints 0.0 for them.
        const QList<qint64> s = log.storedMs.value(k), t = takenMs.value(k);
        allStored += s;
        allTaken += t;
        out << QStringLiteral("%1 %2          %3           %4  %5")
                   .arg(log.desks.at(k), -8)
                   .arg(times(s))
                   .arg(times(t))
                   .arg(s.size(), 5)
                   .arg(t.size(), 8)
            << Qt::endl;
    }
    out << QStringLiteral("all       %1          %2").arg(times(allStored), times(allTaken)) << Qt::endl;
    // Where each desk's connection was, and, after the hook, whether it went on.
    int failedOver = 0;
    for (int k = 0; k < log.desks.size(); ++k) {
        const QStringList servers = log.servers.value(k);
        // A desk that reported more than one server counts as failed over.
        failedOver += servers.size() > 1;
        out << QStringLiteral("servers %1 %2").arg(log.desks.at(k), servers.join(QStringLiteral(" > ")));
        if (log.hookAt > 0)
            out << QStringLiteral(" | after the hook: rings %1 stored %2 taken up %3")
                       .arg(log.ringsAfterHook.value(k))
                       .arg(log.storedAfterHook.value(k))
                       .arg(log.takenAfterHook.value(k));
        out << QStringLiteral(" | mark %1").arg(log.deskMarks.value(k)) << Qt::endl;
    }
    if (log.hookAt > 0)
        out << QStringLiteral("hook ran %1 s after the first ring, at %2; exit %3")
                   .arg(double(log.hookAt - log.ringStart) / 1e6, 0, 'f', 1)
                   .arg(log.hookWall)
                   .arg(log.hookExit)
            << Qt::endl;
    out << QStringLiteral(
        "ring→stored in parts: box to desk (pseudo-terminal, desk busy) %1 ms, desk to stored "
        "(journal, insert, pending list) %2 ms (p50 / p99)")
               .arg(times(log.toDesk).simplified(), times(log.inDesk).simplified())
        << Qt::endl;
    out << QStringLiteral(
        "calls sent %1 in %2 s (%3 from a caller waiting on another desk, %4 from one in hand "
        "there); stored %5, lost %6, stored twice %7, without journal key %8")
               .arg(log.sent)
               .arg(double(log.ringEnd - log.ringStart) / 1e6, 0, 'f', 1)
               .arg(log.repeatsWaiting)
               .arg(log.repeatsInHand)
               .arg(stored)
               .arg(lost)
               .arg(twice)
               .arg(withoutKey)
        << Qt::endl;
    out << QStringLiteral(
        "taken up %1, taken up twice %2, claims refused %3, claim of another desk %4; orders %5 "
        "(twice for a call %6), cancelled %7, still waiting %8; desk errors %9; customers twice %10; desks "
        "ended early %11, rings not delivered %12")
               .arg(takers.size())
               .arg(takenTwice)
               .arg(log.refused)
               .arg(wrongClaim)
               .arg(orders)
               .arg(orderTwice)
               .arg(cancelled)
               .arg(unanswered)
               .arg(log.errors)
               .arg(customerTwice)
               .arg(log.endedEarly)
               .arg(log.undelivered)
        << Qt::endl;
    out << QStringLiteral("CPU time: server %1 s, desks %2 s, generator %3 s")
               .arg(cpu.server >= 0 ? QString::number(cpu.server, 'f', 2) : QStringLiteral("(unknown)"))
               .arg(cpu.desks, 0, 'f', 2)
               .arg(cpu.self, 0, 'f', 2)
        << Qt::endl;
    // One line for scripts and the test.
    out << QStringLiteral(
        "result sent=%1 stored=%2 lost=%3 stored_twice=%4 taken=%5 taken_twice=%6 refused=%7 "
        "wrong_claim=%8 orders=%9 order_twice=%10 waiting=%11 errors=%12 stored_p99_ms=%13 "
        "taken_p99_ms=%14 customer_twice=%15 failed_over=%16")
               .arg(log.sent)
               .arg(stored)
               .arg(lost)
               .arg(twice)
               .arg(takers.size())
               .arg(takenTwice)
               .arg(log.refused)
               .arg(wrongClaim)
               .arg(orders)
               .arg(orderTwice)
               .arg(unanswered)
               .arg(log.errors)
               .arg(percentile(allStored, 0.99), 0, 'f', 1)
               .arg(percentile(allTaken, 0.99), 0, 'f', 1)
               .arg(customerTwice)
               .arg(failedOver)
        << Qt::endl;
    // A run whose hook (the fault it was to meet) failed is not the run that was asked for.
    const bool hookOk = log.hookAt == 0 || log.hookExit == 0;
    // Refusals, calls still waiting and desk errors are reported but do not make the run unsound;
    // a customerTwice of −1 does.
    const bool sound = hookOk && lost == 0 && twice == 0 && withoutKey == 0 && takenTwice == 0 && orderTwice == 0
        && wrongClaim == 0 && customerTwice == 0 && log.endedEarly == 0 && log.undelivered == 0;
    return sound ? 0 : 1;
}

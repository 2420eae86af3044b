// The run itself: the desks started, each on a pseudo-terminal of its own, rung at the rate for
// the time, given the time to take up what waits, and stopped.
#include "loadrun.h"

#include "datamodule.h"
#include "inifile.h"
#include "loadreport.h"
#include "serverlink.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

qint64 monotonicMicros()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

qint64 serverPidFromFolder(const QString &folder)
{
    QFile f(QDir(folder).filePath(QStringLiteral("pid")));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

namespace
{
// A caller-ID box: the desk opens the slave side as its port, the generator writes the frames
// into the master. Both ends stay open here for the whole run.
struct Box {
    int master = -1;
    int slave = -1;
    QString path;

    bool open()
    {
        termios raw {};
        cfmakeraw(&raw);
        char name[256] = {};
        if (openpty(&master, &slave, name, &raw, nullptr) != 0)
            return false;
        path = QString::fromLocal8Bit(name);
        // A desk that stopped reading must not stop the run: its ring is dropped, and counted.
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        return true;
    }
    void close()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
        master = slave = -1;
    }
    bool write(const QByteArray &bytes) const
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno != EINTR)
                return false;
            done += qMax<ssize_t>(n, 0);
        }
        return true;
    }
};

// What a box sends for a ring: "L", the line, eleven characters of its own clock, the number.
QByteArray frame(int line, const QString &number)
{
    return "L" + QByteArray::number(line)
        + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM HH:mm")).toLatin1() + number.toLatin1()
        + '\r';
}

struct Desk {
    std::unique_ptr<QProcess> process;
    Box box;
    bool ready = false;
    QByteArray pending;
};

// The desk's lines since the last look, into the log.
void readDesk(Desk &d, int k, LoadLog &log)
{
    d.pending += d.process->readAllStandardOutput();
    qsizetype nl;
    while ((nl = d.pending.indexOf('\n')) >= 0) {
        const QByteArray line = d.pending.left(nl).trimmed();
        d.pending.remove(0, nl + 1);
        const QList<QByteArray> f = line.split(' ');
        if (f.at(0) == "ready" && f.size() >= 2) {
            d.ready = true;
            log.deskMarks[k] = QString::fromUtf8(f.at(1));
        } else if (f.at(0) == "stored" && f.size() >= 4) {
            const int id = f.at(1).toInt();
            const QString number = QString::fromLatin1(f.at(2));
            QList<qint64> &times = log.ringAt[log.desks.at(k) + QLatin1Char('|') + number];
            if (!times.isEmpty()) {
                const qint64 at = times.takeFirst();
                if (log.hookAt > 0 && at >= log.hookAt)
                    log.storedAfterHook[k] += 1;
                log.ringOfCall.insert(id, at);
                log.storedMs[k] << f.at(3).toLongLong() - at;
                const qint64 got = f.value(4).toLongLong();
                if (got > 0) {
                    log.toDesk << got - at;
                    log.inDesk << f.at(3).toLongLong() - got;
                }
            }
            log.numberOfCall.insert(id, number);
        } else if (f.at(0) == "taken" && f.size() >= 4) {
            log.taken << LoadLog::Taken { f.at(1).toInt(), k, f.at(3).toLongLong() };
            if (log.hookAt > 0 && f.at(3).toLongLong() >= log.hookAt)
                log.takenAfterHook[k] += 1;
            const QString number = QString::fromLatin1(f.at(2));
            log.waiting.remove(number);
            log.inHand.insert(number, k);
            log.takenNumber.insert(f.at(1).toInt(), number);
        } else if (f.at(0) == "done" && f.size() >= 2) {
            const QString number = log.takenNumber.value(f.at(1).toInt());
            if (log.inHand.value(number, -1) == k)
                log.inHand.remove(number);
        } else if (f.at(0) == "server" && f.size() >= 2) {
            QStringList &s = log.servers[k];
            const QString server = QString::fromLatin1(f.at(1));
            if (s.isEmpty() || s.last() != server)
                s << server;
        } else if (f.at(0) == "refused") {
            ++log.refused;
        } else if (f.at(0) == "error") {
            ++log.errors;
            QTextStream(stderr) << log.desks.at(k) << ": " << QString::fromUtf8(line.mid(6)) << Qt::endl;
        }
    }
}
} // namespace

LoadRun::LoadRun(const Options &options)
    : m_options(options)
{
}

int LoadRun::run()
{
    QTextStream out(stdout);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        out << "tavlora-load: no temporary folder" << Qt::endl;
        return 2;
    }
    const Tdm::ConnectionSettings settings = Tdm::readConnectionSettings(IniFile(m_options.ini));
    LoadCheck check(settings);
    QRandomGenerator rng(m_options.seed);
    // The run's own numbers, apart from every earlier run's: a prefix from the start time, the
    // rest from the seed.
    const QString prefix
        = QStringLiteral("09%1").arg(QDateTime::currentSecsSinceEpoch() % 100000, 5, 10, QLatin1Char('0'));
    const int firstId = check.lastCallId();

    LoadLog log;
    std::vector<Desk> desks(size_t(m_options.desks));
    const QStringList servers = settings.host.split(QLatin1Char(','));
    for (int k = 0; k < m_options.desks; ++k) {
        Desk &d = desks[k];
        log.desks << QStringLiteral("masa%1").arg(k + 1);
        log.deskMarks << QString();
        log.servers << QStringList();
        if (!d.box.open()) {
            out << "tavlora-load: no pseudo-terminal for desk " << k + 1 << Qt::endl;
            return 2;
        }
        // A folder of the desk's own: its journal, its lock, its log and its settings, where the
        // servers of a list start at a different node for each desk.
        const QString folder = dir.filePath(log.desks.last());
        QDir().mkpath(folder);
        const QString ini = QDir(folder).filePath(QStringLiteral("velorin.ini"));
        QFile::copy(m_options.ini, ini);
        QFile::setPermissions(ini, IniFile::OwnerOnly);
        if (servers.size() > 1) {
            QStringList s = servers;
            std::rotate(s.begin(), s.begin() + (k % s.size()), s.end());
            IniFile(ini).writeString(
                QStringLiteral("Baglanti"), QStringLiteral("ip"), s.join(QLatin1Char(',')));
        }
        d.process = std::make_unique<QProcess>();
        d.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVLORA_DATA_DIR"), folder);
        d.process->setProcessEnvironment(env);
        d.process->start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("desk"), QStringLiteral("--tty"), d.box.path, QStringLiteral("--dir"), folder,
                QStringLiteral("--pause-ms"), QString::number(m_options.pauseMs), QStringLiteral("--seed"),
                QString::number(m_options.seed + quint32(k)), QStringLiteral("--react-ms"),
                QString::number(m_options.reactMs) });
    }

    const auto readAll = [&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (size_t k = 0; k < desks.size(); ++k)
            readDesk(desks[k], int(k), log);
    };
    const auto stopDesks = [&] {
        for (Desk &d : desks)
            d.process->closeWriteChannel();
        QElapsedTimer t;
        t.start();
        for (Desk &d : desks) {
            if (!d.process->waitForFinished(int(qMax<qint64>(1000, 30000 - t.elapsed()))))
                d.process->kill(), d.process->waitForFinished(5000);
        }
        readAll();
        for (Desk &d : desks)
            d.box.close();
    };

    // Every desk says "ready" once its link and its database connection are up.
    QElapsedTimer wait;
    wait.start();
    while (!std::all_of(desks.begin(), desks.end(), [](const Desk &d) { return d.ready; })) {
        readAll();
        QThread::msleep(10);
        const bool ended = std::any_of(desks.begin(), desks.end(),
            [](const Desk &d) { return d.process->state() == QProcess::NotRunning; });
        if (ended || wait.elapsed() > 120000) {
            out << "tavlora-load: "
                << (ended ? "a desk ended before it was ready" : "the desks did not get ready in time")
                << Qt::endl;
            stopDesks();
            return 2;
        }
    }

    const CpuTimes before = CpuTimes::now(m_options.serverPid);
    const int total = int(m_options.rate * m_options.seconds);
    const double interval = 1e6 / m_options.rate;
    log.ringStart = monotonicMicros();
    QProcess hook;
    hook.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hook.setStandardOutputFile(QProcess::nullDevice()); // the report alone is on standard output
    const auto hookDue = [&] {
        if (m_options.hookSeconds < 0 || log.hookAt > 0
            || monotonicMicros() - log.ringStart < qint64(m_options.hookSeconds * 1e6))
            return;
        const QStringList cmd = QProcess::splitCommand(m_options.hookCommand);
        log.hookAt = monotonicMicros();
        log.hookWall = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        if (!cmd.isEmpty())
            hook.start(cmd.first(), cmd.mid(1));
    };
    for (int i = 0; i < total; ++i) {
        const qint64 due = log.ringStart + qint64(double(i) * interval);
        while (monotonicMicros() < due) {
            hookDue();
            readAll();
            // Asleep until just before the ring is due, waking now and then for the desks' lines.
            const qint64 left = due - monotonicMicros();
            if (left > 1000)
                QThread::usleep(ulong(qMin<qint64>(left - 500, 10000)));
        }
        const int k = int(rng.bounded(quint32(m_options.desks)));
        QString number;
        if (rng.generateDouble() < m_options.repeatShare) {
            // A caller rings again, on this desk, while the first call waits on another desk (a
            // claim to race for) or is being handled there (the same caller on two desks).
            const auto other = [k](const QHash<QString, int> &h) {
                QStringList n;
                for (auto it = h.cbegin(); it != h.cend(); ++it) {
                    if (it.value() != k)
                        n << it.key();
                }
                std::sort(n.begin(), n.end());
                return n;
            };
            QStringList others = other(log.waiting);
            int *count = &log.repeatsWaiting;
            if (others.isEmpty()) {
                others = other(log.inHand);
                count = &log.repeatsInHand;
            }
            if (!others.isEmpty()) {
                number = others.at(int(rng.bounded(quint32(others.size()))));
                ++*count;
            }
        }
        if (number.isEmpty())
            number = prefix + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        const qint64 at = monotonicMicros();
        if (!desks[k].box.write(frame(k % 4 + 1, number))) {
            ++log.undelivered;
            continue;
        }
        log.waiting.insert(number, k);
        log.rings[number] += 1;
        if (log.hookAt > 0)
            log.ringsAfterHook[k] += 1;
        log.ringAt[log.desks.at(k) + QLatin1Char('|') + number] << at;
        ++log.sent;
    }
    log.ringEnd = monotonicMicros();
    hookDue(); // a hook due at the very end of the ringing still runs
    if (log.hookAt > 0) {
        if (hook.state() != QProcess::NotRunning && !hook.waitForFinished(60000))
            hook.kill(), hook.waitForFinished(5000);
        log.hookExit = hook.exitStatus() == QProcess::NormalExit && hook.error() != QProcess::FailedToStart
            ? hook.exitCode()
            : -1;
    }

    // The desks take up what still waits; the run goes on until nothing waits, or the drain's
    // time is up.
    QElapsedTimer drain;
    drain.start();
    qint64 lastLook = 0;
    while (drain.elapsed() < qint64(m_options.drainSeconds) * 1000) {
        readAll();
        QThread::msleep(5);
        if (drain.elapsed() - lastLook >= 500) {
            lastLook = drain.elapsed();
            if (check.settled(prefix, firstId, log.sent))
                break;
        }
    }
    // A desk that ended before it was told to is a fault of the run.
    for (const Desk &d : desks)
        log.endedEarly += d.process->state() == QProcess::NotRunning;
    stopDesks();
    const CpuTimes after = CpuTimes::now(m_options.serverPid);
    return check.report(out, log, prefix, firstId, after - before);
}

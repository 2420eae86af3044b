// What the desk benchmarks share: a pseudo-terminal standing in for the caller-ID box, a wait
// that runs the event loop, a desk folder with its settings, and the printing of ring times.
#pragma once

#include "bench.h"
#include "clock.h"
#include "textutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace masa_bench
{

class BenchPty
{
public:
    BenchPty()
    {
        termios raw {};
        cfmakeraw(&raw);
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, &raw, nullptr) == 0)
            m_path = QString::fromLocal8Bit(name);
    }
    ~BenchPty()
    {
        ::close(m_master);
        ::close(m_slave);
    }
    const QString &path() const { return m_path; }
    bool write(const QByteArray &b) { return ::write(m_master, b.constData(), size_t(b.size())) == b.size(); }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};

// Waits (running the event loop) until done() holds; false after `ms` (thirty seconds).
template<typename Fn> inline bool bekle(Fn done, qint64 ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

inline QVariant tekDeger(BenchContext &ctx, const QString &sql)
{
    QSqlQuery q(ctx.db());
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

struct Olcum {
    std::vector<double> ms;
    int kayip = 0; // rings that did not reach their phase in time
};

inline void yazdir(BenchContext &ctx, const QString &ad, Olcum &o)
{
    if (o.ms.empty()) {
        ctx.report(ad, QStringLiteral("no ring reached its phase"));
        return;
    }
    std::sort(o.ms.begin(), o.ms.end());
    const double p50 = o.ms[o.ms.size() / 2];
    const double p99 = o.ms[std::min(o.ms.size() - 1, size_t(double(o.ms.size()) * 0.99))];
    ctx.report(ad,
        QStringLiteral("median %1 ms, p99 %2 ms (n=%3%4)")
            .arg(p50, 0, 'f', 2)
            .arg(p99, 0, 'f', 2)
            .arg(o.ms.size())
            .arg(o.kayip ? QStringLiteral(", %1 lost").arg(o.kayip) : QString()));
}

// A desk of the benchmark's own: its program and data folder, settings that name the terminal as
// the box's port and leave no backup due. False (and a line saying why) when there is none.
inline bool masaKur(BenchContext &ctx, const QTemporaryDir &klasor, const BenchPty &pty, const QString &ad)
{
    if (!klasor.isValid() || pty.path().isEmpty()) {
        ctx.report(ad, QStringLiteral("no pseudo-terminal"));
        return false;
    }
    QFile ini(klasor.path() + QStringLiteral("/velorin.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write("[Baglanti]\r\ncihaz=" + pty.path().toUtf8() + "\r\n[Program]\r\nsonyedektarih="
        + kisaTarih(Clock::today()).toLatin1() + "\r\nyedekgun=99\r\n");
    setProgramKlasoru(klasor.path() + QLatin1Char('/'));
    setVeriKlasoru(klasor.path());
    return true;
}

} // namespace masa_bench

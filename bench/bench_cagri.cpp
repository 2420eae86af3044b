// The road of one call: from the frame's carriage return reaching the program (written into a
// pseudo-terminal that the main screen has open as its port) to the call stored, the caller
// looked up and the page in its new phase, for a known and for an unknown caller. The receipt
// is not part of it: between two rings the record is dropped with "KAYIT İPTAL", untimed.
#include "bench.h"

#ifdef HAVE_TAVLORA_SCREENS

#include "anaekran.h"
#include "calleridlink.h"
#include "kontrol.h"
#include "clock.h"
#include "groupbox.h"
#include "textutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace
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

// Waits (running the event loop) until done() holds; false after thirty seconds.
template<typename Fn> bool bekle(Fn done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

QVariant tekDeger(BenchContext &ctx, const QString &sql)
{
    QSqlQuery q(ctx.db());
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

struct Olcum {
    std::vector<double> ms;
    int kayip = 0; // rings that did not reach their phase in time
};

void yazdir(BenchContext &ctx, const QString &ad, Olcum &o)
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

void benchCagri(BenchContext &ctx)
{
    QTemporaryDir klasor;
    BenchPty pty;
    if (!klasor.isValid() || pty.path().isEmpty()) {
        ctx.report(QStringLiteral("call: ring to page"), QStringLiteral("no pseudo-terminal"));
        return;
    }
    {
        QFile ini(klasor.path() + QStringLiteral("/velorin.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return;
        ini.write("[Baglanti]\r\ncihaz=" + pty.path().toUtf8() + "\r\n[Program]\r\nsonyedektarih="
            + kisaTarih(Clock::today()).toLatin1() + "\r\nyedekgun=99\r\n");
    }
    setProgramKlasoru(klasor.path() + QLatin1Char('/'));
    const int sonCagri = tekDeger(ctx, QStringLiteral("select ifnull(max(Id),0) from cagrilar")).toInt();
    const int musteriSayisi = std::max(1, ctx.scale().customers);

    {
        Tanaekranform ana;
        ana.show();
        if (!bekle([&] { return kontrol<QPushButton>(ana, "btnClose")->isEnabled(); })) {
            ctx.report(QStringLiteral("call: ring to page"), QStringLiteral("port did not open"));
            return;
        }

        // One ring: everything but the carriage return is already in the program's buffer; the
        // clock runs from writing the terminator to the page in its phase.
        const auto zil = [&](const QByteArray &numara, bool bilinen, Olcum &o) {
            const QByteArray govde = "L1" + QByteArray("05.03 14:22") + numara;
            pty.write(govde);
            if (!bekle([&] { return ana.link().buffer().pending() == govde; })) {
                ++o.kayip;
                return;
            }
            QElapsedTimer t;
            t.start();
            pty.write("\r");
            const bool vardi = bekle([&] {
                return ana.desk().islemde()
                    && (bilinen ? !kontrol<GroupBox>(ana, "RzGroupBox3")->isHidden()
                                : !kontrol<QPushButton>(ana, "XiButton2")->isHidden() && kontrol<GroupBox>(ana, "RzGroupBox2")->isEditable());
            });
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (vardi)
                o.ms.push_back(ms);
            else
                ++o.kayip;
            // Untimed: drop the record, back to Idle for the next ring.
            if (ana.desk().islemde())
                kontrol<QPushButton>(ana, "XiButton5")->click();
        };

        // Each ring recounts the dashboard counters several times (every new result of the five
        // data sources), and counter 2 counts every call: at a million calls that count is most
        // of a ring, so it is shown on its own line too.
        ctx.measure(
            QStringLiteral("call: counter 2 alone (count of every call)"), 10, [&] { ana.istatistik(2); });

        const int tekrar = 60;
        Olcum bilinen, bilinmeyen;
        for (int i = 0; i < 2; ++i) // warm-up
            zil("05990000000", false, bilinmeyen);
        bilinmeyen = Olcum();
        for (int i = 0; i < tekrar; ++i) {
            // Known callers spread over the table, every third by the second number.
            const int seq = 1 + int((quint64(i) * 7919u) % quint64(musteriSayisi));
            const QByteArray onek = (seq % 3 == 0 && i % 3 == 0) ? "0216" : "0532";
            zil(onek + QByteArray::number(seq).rightJustified(7, '0'), true, bilinen);
            zil("0599" + QByteArray::number(i).rightJustified(7, '0'), false, bilinmeyen);
        }
        yazdir(ctx, QStringLiteral("call: ring to order sheet, known caller"), bilinen);
        yazdir(ctx, QStringLiteral("call: ring to new customer, unknown caller"), bilinmeyen);
    }
    setProgramKlasoru(QString());

    // The calls stored here leave the seeded data as it was.
    QSqlQuery q(ctx.db());
    q.exec(QStringLiteral("delete from cagrilar where Id > %1").arg(sonCagri));
}

} // namespace

TAVLORA_BENCH("cagri", benchCagri);

#endif

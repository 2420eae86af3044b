// The road of one call: from the frame's carriage return reaching the program (written into a
// pseudo-terminal that the main screen has open as its port) to the call stored, the caller
// looked up and the page in its new phase, for a known and for an unknown caller. The receipt
// is not part of it: between two rings the record is dropped with "KAYIT İPTAL", untimed.
#include "bench.h"

#ifdef HAVE_TAVLORA_SCREENS

#include "anaekran.h"
#include "masa_ortak.h"
#include "cagrigunlugu.h"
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
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

using namespace masa_bench;

namespace
{

void benchCagri(BenchContext &ctx)
{
    QTemporaryDir klasor;
    BenchPty pty;
    if (!masaKur(ctx, klasor, pty, QStringLiteral("call: ring to page")))
        return;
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
            // The ring comes to a desk that has been idle a moment: what the previous ring left for
            // the event loop (the lists that follow a ring, the window's repaint) is done first.
            QElapsedTimer bosta;
            bosta.start();
            while (bosta.elapsed() < 50)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
            // Untimed: drop the record, back to Idle for the next ring ("KAYIT İPTAL" is read-only
            // for a known caller, so the desk's own action).
            if (ana.desk().islemde())
                ana.desk().kayitIptal();
        };

        // Each ring recounts the dashboard counters once its action is done; all six are one
        // statement (server-kept totals, today's counts by date ranges), shown on a line of its own.
        ctx.measure(
            QStringLiteral("call: the dashboard's counters in one statement"), 50, [&] { ana.istatistik(2); });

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
    setVeriKlasoru(QString());

    // The calls stored here leave the seeded data as it was.
    QSqlQuery q(ctx.db());
    q.exec(QStringLiteral("delete from cagrilar where Id > %1").arg(sonCagri));
}

// What the journal adds to a ring: the ring written and forced to disk, and its row noted once
// stored. The insert itself is the one a ring always cost.
void benchGunluk(BenchContext &ctx)
{
    QTemporaryDir klasor;
    auto g = std::make_unique<CagriGunlugu>(klasor.path());
    int id = 0;
    ctx.measure(QStringLiteral("journal: ring on disk and marked stored (cost added to a ring)"), 2000, [&] {
        const CagriGunlugu::Kayit k = g->ekle(QStringLiteral("L1"), QStringLiteral("05321234567"), QDateTime::currentDateTime());
        g->kaydedildi(k.kimlik, ++id);
    });
    // Opening a journal of that many rings (start-up: read, drop the old, write anew).
    g.reset();
    QElapsedTimer t;
    t.start();
    g = std::make_unique<CagriGunlugu>(klasor.path());
    ctx.report(QStringLiteral("journal: open with %1 entries").arg(g->kayitlar().size()),
        QStringLiteral("%1 ms").arg(double(t.nsecsElapsed()) / 1e6, 0, 'f', 1));
}

// The box's line at its worst: 10,000 rings, one in twenty of them garbage (noise bytes, NULs,
// lone LFs, frames cut short, runs longer than the buffer), written into the pseudo-terminal in
// pieces of random size, several frames at a time. Every well-formed ring must be stored, in
// order, while the desk handles the first and the others wait in the pending list.
void benchSeri(BenchContext &ctx)
{
    QTemporaryDir klasor;
    BenchPty pty;
    if (!masaKur(ctx, klasor, pty, QStringLiteral("serial: frames through the main screen")))
        return;
    const int sonCagri = tekDeger(ctx, QStringLiteral("select ifnull(max(Id),0) from cagrilar")).toInt();

    QRandomGenerator rnd(20261213);
    const int toplam = 10000;
    QByteArray akis;
    QList<QByteArray> beklenen;
    for (int i = 0; i < toplam; ++i) {
        if (rnd.bounded(20) == 0) {
            switch (rnd.bounded(5)) {
            case 0: akis += QByteArray("\x00\x00\xff\xfe\x80", 5); break; // power-up noise
            case 1: akis += "\n"; break;                                     // a lone LF
            case 2: akis += "L1 05.03 14\r"; beklenen << QByteArray(); break; // cut short: a ring without a number
            case 3: akis += QByteArray(300, 'x') + "\r"; break;               // longer than the buffer
            default: akis += QByteArray("\r\n"); break;                       // CR LF
            }
            continue;
        }
        const QByteArray numara = "0532" + QByteArray::number(1000000 + i);
        beklenen << numara;
        akis += "L" + QByteArray::number(1 + rnd.bounded(4)) + "05.03 14:22" + numara + "\r";
    }

    {
        Tanaekranform ana;
        ana.show();
        if (!bekle([&] { return kontrol<QPushButton>(ana, "btnClose")->isEnabled(); })) {
            ctx.report(QStringLiteral("serial: frames through the main screen"), QStringLiteral("port did not open"));
            return;
        }
        const auto sayi = [&] { return tekDeger(ctx, QStringLiteral("select count(*) from cagrilar where Id > %1").arg(sonCagri)).toInt(); };
        QElapsedTimer t;
        t.start();
        qsizetype konum = 0;
        while (konum < akis.size()) {
            const qsizetype parca = std::min<qsizetype>(akis.size() - konum, 1 + rnd.bounded(200));
            if (!pty.write(akis.mid(konum, parca)))
                break;
            konum += parca;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        bekle([&] { return ana.desk().gunluk().bekleyenSayisi() == 0 && sayi() >= int(beklenen.size()); }, 600000);
        const double sn = double(t.nsecsElapsed()) / 1e9;

        QSqlQuery q(ctx.db());
        q.exec(QStringLiteral("select telefon from cagrilar where Id > %1 order by Id").arg(sonCagri));
        QList<QByteArray> gelen;
        while (q.next())
            gelen << q.value(0).toByteArray();
        ctx.report(QStringLiteral("serial: %1 rings, 5% garbage, random pieces").arg(toplam),
            QStringLiteral("%1 of %2 well-formed rings stored%3, in order: %4; %5 frames/s sustained")
                .arg(gelen.size())
                .arg(beklenen.size())
                .arg(gelen.size() == beklenen.size() ? QString() : QStringLiteral(" (MISMATCH)"))
                .arg(gelen == beklenen ? QStringLiteral("yes") : QStringLiteral("NO"))
                .arg(double(beklenen.size()) / sn, 0, 'f', 0));
        if (ana.desk().islemde())
            kontrol<QPushButton>(ana, "XiButton5")->click();
    }
    setProgramKlasoru(QString());
    setVeriKlasoru(QString());
    QSqlQuery q(ctx.db());
    q.exec(QStringLiteral("delete from cagrilar where Id > %1").arg(sonCagri));
}

} // namespace

TAVLORA_BENCH("cagri", benchCagri);
TAVLORA_BENCH("gunluk", benchGunluk);
TAVLORA_BENCH("seri", benchSeri);

#endif

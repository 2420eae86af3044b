// A simulated shift on the real main screen through a pseudo-terminal: 10,000 rings from known
// callers, each taken up; an order saved for every second one (its receipt prepared; 200 of them
// rendered to PDF), the others dropped with the sheet's ✗; a record screen opened and closed
// every 20 rings (500 in all). The process's memory at the start and the end, and the ring times
// of the first 500 against the last 500: a shift must not leave the desk heavier or slower.
#include "bench.h"

#ifdef HAVE_TAVLORA_SCREENS

#include "anaekran.h"
#include "calleridlink.h"
#include "datamodule.h"
#include "dbnavigator.h"
#include "gelencagri.h"
#include "groupbox.h"
#include "kontrol.h"
#include "masa_ortak.h"
#include "musteriler.h"
#include "report.h"
#include "siparisler.h"
#include "subeler.h"
#include "uiservices.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include <cstdio>

namespace
{

// The operator's answers: yes to every question, and a receipt rendered now and then.
class VardiyaUi : public UiServices
{
public:
    // Installs itself as the UI for the whole program; the destructor removes it, so this object
    // must outlive the main screen.
    explicit VardiyaUi(QString pdf) : m_pdf(std::move(pdf)) { UiServices::install(this); }
    ~VardiyaUi() override { UiServices::install(nullptr); }
    // Each info, message or error box only raises the count and never blocks the shift.
    void info(const QString &, const QString &) override { ++kutular; }
    void message(const QString &, const QString &, const QString &) override { ++kutular; }
    void error(const QString &, const QString &) override { ++kutular; }
    bool yesNo(const QString &, const QString &) override { return true; }
    bool okCancel(const QString &, const QString &) override { return true; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
    // Every receipt shown is counted, but only every 25th is exported, up to 200. With 5,000 saved
    // orders, receipts 25, 50 and so on up to 5,000 give exactly 200 PDFs.
    void showReport(Report &r) override
    {
        if (++makbuzlar % 25 == 0 && cizilen < 200) {
            r.exportPdf(m_pdf);
            ++cizilen;
        }
    }
    void designReport(Report &) override {}

    int kutular = 0;
    int makbuzlar = 0;
    int cizilen = 0;

private:
    // Every rendered receipt overwrites this same file.
    QString m_pdf;
};

// Takes a copy, so the caller's order is kept. Returns -1 for an empty list. For 500 values it
// returns the sorted element at index 250.
double medyan(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void benchVardiya(BenchContext &ctx)
{
    using namespace masa_bench;
    QTemporaryDir klasor;
    BenchPty pty;
    // If the desk cannot be set up, the bench returns without reporting anything.
    if (!masaKur(ctx, klasor, pty, QStringLiteral("soak")))
        return;
    QDir(klasor.path()).mkpath(QStringLiteral("raporlar"));
    QFile::copy(QStringLiteral(TAVLORA_SOURCE_DIR "/raporlar/siparismakbuzu.fr3"),
        klasor.path() + QStringLiteral("/raporlar/siparismakbuzu.fr3"));
    // The highest ids before the shift. Cleanup deletes only rows above them, so the shift's calls
    // and orders go and the seeded data stays.
    const int sonCagri = tekDeger(ctx, QStringLiteral("select ifnull(max(Id),0) from cagrilar")).toInt();
    const int sonSiparis = tekDeger(ctx, QStringLiteral("select ifnull(max(Id),0) from siparisler")).toInt();
    // At least 1, so the modulo below never divides by zero.
    const int musteriSayisi = std::max(1, ctx.scale().customers);
    const int zilSayisi = 10000;

    // Declared outside the main screen's scope, so it still answers while that screen is
    // destroyed.
    VardiyaUi vui(klasor.path() + QStringLiteral("/makbuz.pdf"));
    std::vector<double> sureler;
    int kayip = 0, kaydedilen = 0, ekranlar = 0, takilan = 0;
    double basRss = 0, sonRss = 0;
    {
        // The scope closes the main screen before the end RSS is taken and the rows are deleted.
        Tanaekranform ana;
        ana.show();
        // The close button being enabled is taken as the port being open. Otherwise a single line
        // is reported and the shift is skipped.
        if (!bekle([&] { return kontrol<QPushButton>(ana, "btnClose")->isEnabled(); })) {
            ctx.report(QStringLiteral("soak"), QStringLiteral("port did not open"));
            return;
        }
        auto *fis = kontrol<GroupBox>(ana, "RzGroupBox3");
        auto *nav = kontrol<DbNavigator>(ana, "suiDBNavigator1");
        basRss = BenchContext::rssMb();
        for (int i = 0; i < zilSayisi; ++i) {
            // Multiplying by 7919 scatters the callers. With 1,000 customers, ring 1 gives (7919 %
            // 1000) + 1 = 920, and ring 2 gives 839.
            const int seq = 1 + int((quint64(i) * 7919u) % quint64(musteriSayisi));
            // The frame is the line, then a time, then a number built from the seq padded to seven
            // digits. For seq 920 the number is "05320000920".
            const QByteArray govde = "L1" + QByteArray("05.03 14:22") + "0532" + QByteArray::number(seq).rightJustified(7, '0');
            pty.write(govde);
            // The body must be sitting in the link's buffer before the ring is timed. A ring that
            // never gets there counts as lost and records no time.
            if (!bekle([&] { return ana.link().buffer().pending() == govde; })) {
                ++kayip;
                continue;
            }
            QElapsedTimer t;
            t.start();
            // The carriage return completes the frame; the timer runs from here until the sheet is
            // up.
            pty.write("\r");
            if (!bekle([&] { return ana.desk().islemde() && !fis->isHidden(); })) {
                ++kayip;
                // A ring whose sheet never appears still records its time, and the desk is
                // cancelled so the next ring starts idle.
                sureler.push_back(double(t.nsecsElapsed()) / 1e6);
                if (ana.desk().islemde())
                    ana.desk().kayitIptal();
                continue;
            }
            sureler.push_back(double(t.nsecsElapsed()) / 1e6);
            // The order being edited is the current record of this dataset.
            Dataset &s = dm().siparislerquery;
            if (i % 2 == 0) {
                s.setValue(QStringLiteral("aciklama"), QStringLiteral("2 x Lahmacun (45,00) = 90,00"));
                s.setValue(QStringLiteral("tutar"), QStringLiteral("90.00"));
                // A branch is filled in only when none is set, so the post is not refused for lack
                // of one.
                if (s.value(QStringLiteral("sube")).isNull())
                    s.setValue(QStringLiteral("sube"), 1);
                if (nav->trigger(DbNavigator::Action::Post))
                    ++kaydedilen;
            } else {
                // The sheet's ✗, answered yes: the order is dropped, the call stays answered.
                nav->trigger(DbNavigator::Action::Cancel);
            }
            // A ring that does not return to idle within the wait is counted and cancelled by
            // force.
            if (!bekle([&] { return !ana.desk().islemde(); }, 5000)) {
                ++takilan;
                ana.desk().kayitIptal();
            }
            if (i % 1000 == 999)
                std::fprintf(stderr, "soak: %d rings, %.0f MB\n", i + 1, BenchContext::rssMb());
            // Every 20th ring opens one screen, cycling through four kinds: 10,000 rings give 500
            // screens, 125 of each.
            if (i % 20 == 19) {
                // A record screen opened, painted and closed, as an operator looks something up.
                switch (ekranlar++ % 4) {
                case 0: { Tmusteriform f(ana.frxReport1(), &ana); f.show(); QApplication::processEvents(); f.close(); break; }
                case 1: { Tsiparisform f(ana.desk(), ana.frxReport1(), &ana); f.show(); QApplication::processEvents(); f.close(); break; }
                case 2: { Tgelencagriform f(ana.frxReport1(), &ana); f.show(); QApplication::processEvents(); f.close(); break; }
                default: { Tsubeform f(&ana); f.show(); QApplication::processEvents(); f.close(); break; }
                }
            }
        }
        // Pending events run first, so the end RSS includes their work.
        QApplication::processEvents();
        sonRss = BenchContext::rssMb();
    }
    // Clears both folders before the temporary folder is removed.
    setProgramKlasoru(QString());
    setVeriKlasoru(QString());
    QSqlQuery q(ctx.db());
    q.exec(QStringLiteral("delete from siparisler where Id > %1").arg(sonSiparis));
    q.exec(QStringLiteral("delete from cagrilar where Id > %1").arg(sonCagri));

    // The ring count is the number of timed rings, which includes rings whose sheet failed but not
    // rings lost before the carriage return.
    ctx.report(QStringLiteral("soak: rings, orders saved, screens opened, receipts rendered"),
        QStringLiteral("%1 rings (%2 lost, %3 not back to idle), %4 orders, %5 screens, %6 receipts (%7 rendered to PDF), %8 boxes")
            .arg(sureler.size()).arg(kayip).arg(takilan).arg(kaydedilen).arg(ekranlar).arg(vui.makbuzlar).arg(vui.cizilen).arg(vui.kutular));
    ctx.report(QStringLiteral("soak: RSS at the start and the end"),
        QStringLiteral("%1 MB -> %2 MB").arg(basRss, 0, 'f', 1).arg(sonRss, 0, 'f', 1));
    ctx.report(QStringLiteral("soak: RSS growth"), QStringLiteral("%1 MB").arg(sonRss - basRss, 0, 'f', 1));
    // At least 1,000 timed rings are needed so the first 500 and the last 500 do not overlap. A
    // ratio above 1 means the desk got slower over the shift.
    if (sureler.size() >= 1000) {
        const std::vector<double> ilk(sureler.begin(), sureler.begin() + 500);
        const std::vector<double> son(sureler.end() - 500, sureler.end());
        ctx.report(QStringLiteral("soak: last 500 rings / first 500 (median)"),
            QStringLiteral("%1 (first %2 ms, last %3 ms)")
                .arg(medyan(son) / medyan(ilk), 0, 'f', 2)
                .arg(medyan(ilk), 0, 'f', 2)
                .arg(medyan(son), 0, 'f', 2));
    }
}

} // namespace

TAVLORA_BENCH("vardiya", benchVardiya);

#endif

// The data layer's figures: opening the whole call list, and the six dashboard counts.
#include "bench.h"

#include "clock.h"
#include "textutil.h"

namespace {

void benchData(BenchContext &ctx)
{
    Tdm &dm = ctx.dm();
    Dataset &calls = dm.gelencagridetayquery;

    // Opening the call list on every call, until the first screenful of rows is converted.
    calls.close();
    const double before = BenchContext::rssMb();
    calls.open();
    for (int r = 0; r < 40; ++r)
        calls.valueAt(r, 0);
    const double growth = BenchContext::rssMb() - before;
    ctx.report(QStringLiteral("calls list: memory growth after open"), QStringLiteral("%1 MB").arg(growth, 0, 'f', 1));
    ctx.measure(QStringLiteral("calls list: open until first 40 rows"), 10, [&] {
        calls.close();
        calls.setSql({QStringLiteral("select * from mustericagrilari order by id desc")});
        calls.open();
        for (int r = 0; r < 40; ++r)
            calls.valueAt(r, 0);
    });

    // The six counters, as the main screen counts them.
    const QString today = TarihSet(Clock::today());
    const QVector<QStringList> counters{
        {QStringLiteral(" select count(*) from cagrilar where id is not null"), QStringLiteral(" and tarih= :tarih")},
        {QStringLiteral(" select count(*) from cagrilar where id is not null")},
        {QStringLiteral(" select count(*) from musteriler where id is not null"), QStringLiteral(" and kayittarih= :tarih")},
        {QStringLiteral(" select count(*) from musteriler where id is not null")},
        {QStringLiteral(" select count(*) from siparisdetay where id is not null "), QStringLiteral(" and teslimtarihi= :tarih")},
        {QStringLiteral(" select count(*) from siparisdetay where id is not null "),
         QStringLiteral(" and durum <> \"TESLİM EDİLDİ\" and durum <> \"İPTAL EDİLDİ\"")},
    };
    Dataset &q = dm.istatistikquery;
    auto count = [&](const QStringList &lines) {
        q.close();
        q.setSql(lines);
        if (q.hasParam(QStringLiteral("tarih")))
            q.setParam(QStringLiteral("tarih"), today);
        q.open();
        return q.valueAt(0, 0).toInt();
    };
    for (int i = 0; i < counters.size(); ++i)
        ctx.measure(QStringLiteral("counter %1 (count(*))").arg(i + 1), 50, [&] { count(counters.at(i)); });
    ctx.measure(QStringLiteral("six counters together"), 50, [&] {
        for (const auto &c : counters)
            count(c);
    });
}

} // namespace

TAVLORA_BENCH("data", benchData);

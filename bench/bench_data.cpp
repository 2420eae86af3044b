// The data layer's figures: opening the whole call list, and the six dashboard counts.
#include "bench.h"

#include "clock.h"
#include "sayaclar.h"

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

    // The six counters as the dashboard reads them: the server-kept totals and today's counts
    // through the date indexes, one round trip.
    ctx.measure(QStringLiteral("six counters together, exact"), 200,
        [&] { Sayaclar::oku(dm.istatistikquery, Clock::today()); });
    // What counter 2 cost when it counted the rows (the other five are ranges or kept).
    Dataset &q = dm.istatistikquery;
    ctx.measure(QStringLiteral("counter 2 the old way (count of every call)"), 5, [&] {
        q.close();
        q.setSql({ QStringLiteral("select count(*) from cagrilar where id is not null") });
        q.open();
        q.close();
    });
}

} // namespace

TAVLORA_BENCH("data", benchData);

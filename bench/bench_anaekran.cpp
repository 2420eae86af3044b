// The main screen: its start sequence (FormShow, first step to last), one full data change of
// its data sources (counters 1 and 2 and the number display) and a record move in the pending calls.
#include "bench.h"

#ifdef HAVE_TAVLORA_SCREENS

#include "anaekran.h"
#include "clock.h"
#include "dataset.h"
#include "textutil.h"

#include <QFile>
#include <QTemporaryDir>

namespace
{

void benchAnaekran(BenchContext &ctx)
{
    // A program folder whose settings name no device and hold no due backup.
    QTemporaryDir klasor;
    {
        QFile ini(klasor.path() + QStringLiteral("/velorin.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return;
        ini.write("[Baglanti]\r\ncihaz=\r\n[Program]\r\nsonyedektarih=" + kisaTarih(Clock::today()).toLatin1()
            + "\r\nyedekgun=99\r\n");
    }
    setProgramKlasoru(klasor.path());

    Dataset &user = ctx.dm().usertable;
    user.close();
    user.setSql({ QStringLiteral("Select *  from kullanicilar where id is not null") });
    user.open();

    {
        Tanaekranform ana;
        ctx.measure(QStringLiteral("main screen: FormShow, first step to last (%1 calls, %2 orders)")
                        .arg(ctx.scale().calls)
                        .arg(ctx.scale().orders),
            20, [&] { ana.FormShow(); });
        ctx.measure(QStringLiteral("main screen: one DataSource1DataChange (2 counters and the display)"),
            200, [&] { ana.DataSource1DataChange(); });
        // A record move in the pending calls: the data change shows the selected call and
        // counts nothing (the counts change only with a new result).
        Dataset &g = ctx.dm().gelencagriquery;
        int satir = 0;
        ctx.measure(
            QStringLiteral("main screen: a record move in the pending calls (%1 rows)").arg(g.recordCount()),
            200, [&] {
                satir = g.recordCount() > 1 ? 1 - satir : 0;
                g.setRecNo(satir);
            });
    }
    setProgramKlasoru(QString());
}

} // namespace

TAVLORA_BENCH("anaekran", benchAnaekran);

#endif

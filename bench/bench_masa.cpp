// The desk at ring time and on the information page: the caller's story (a known customer, a
// number that is no customer's), the line board's state, and the day's charts read and drawn.
#include "bench.h"

#include "clock.h"
#include "gunozeti.h"
#include "hatpanosu.h"
#include "musterigecmisi.h"

#ifdef HAVE_TAVLORA_SCREENS
#include "gungrafikleri.h"
#include <QPixmap>
#endif

#include <QRandomGenerator>

namespace
{

void benchMasa(BenchContext &ctx)
{
    QSqlDatabase db = ctx.dm().connection();
    const QDate bugun = Clock::today();
    QRandomGenerator rnd(17);
    const auto scale = ctx.scale();

    ctx.measure(QStringLiteral("caller's story: known customer (%1 orders)").arg(scale.orders), 500, [&] {
        musteriGecmisi(db, 1 + int(rnd.bounded(scale.customers)), bugun);
    });
    // The seed gives every fifth call an unknown number "0555" + its key.
    ctx.measure(QStringLiteral("caller's story: number that is no customer's (%1 calls)").arg(scale.calls), 500, [&] {
        const int id = 5 * (1 + int(rnd.bounded(scale.calls / 5)));
        numaraGecmisi(db, QStringLiteral("0555%1").arg(id, 7, 10, QLatin1Char('0')), id + 1);
    });
    ctx.measure(QStringLiteral("line board: state of the four lines (%1 calls)").arg(scale.calls), 200,
        [&] { HatPanosu::oku(db, Clock::now(), 0); });
    ctx.measure(QStringLiteral("charts: the day's figures read (%1 calls, %2 orders)").arg(scale.calls).arg(scale.orders),
        50, [&] {
            GunOzeti::saatlikCagrilar(db, bugun);
            GunOzeti::saatlikCagrilar(db, bugun.addDays(-7));
            GunOzeti::subeyeGore(db, bugun);
            GunOzeti::yediGun(db, bugun);
        });
#ifdef HAVE_TAVLORA_SCREENS
    GunGrafikleri grafikler;
    grafikler.resize(1100, 700);
    ctx.measure(QStringLiteral("charts: read and drawn (%1 calls)").arg(scale.calls), 30, [&] {
        grafikler.goster(GunGrafikleri::oku(db, bugun));
        const QPixmap p = grafikler.grab();
        Q_UNUSED(p);
    });
#endif
    ctx.measure(QStringLiteral("end-of-day figures: totals and cancelled orders"), 50, [&] {
        GunOzeti::toplamlar(db, bugun);
        GunOzeti::odemeyeGore(db, bugun);
        GunOzeti::iptaller(db, bugun);
    });
}

} // namespace

TAVLORA_BENCH("masa", benchMasa);

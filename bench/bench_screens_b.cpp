// The orders screen's figures: opening it on every order until the first rows are painted, and
// one "Listele" over a month of deliveries.
#include "bench.h"

#ifdef HAVE_TAVLORA_SCREENS

#include "anaekran.h"
#include "clock.h"
#include "dateedit.h"
#include "dbgrid.h"
#include "errors.h"
#include "siparisler.h"
#include "textutil.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

namespace
{

void benchScreensB(BenchContext &ctx)
{
    Tanaekranform ana;

    // Created, shown (its start reads the newest page of orders and the branches) and painted,
    // as the toolbar button does; then closed.
    const auto ac = [&] {
        Tsiparisform f(ana.desk(), ana.frxReport1());
        f.show();
        QCoreApplication::processEvents();
        f.DBAdvGrid3->viewport()->grab();
        if (f.DBAdvGrid3->model()->rowCount() == 0)
            throw AppError(QStringLiteral("orders screen opened without rows"));
        f.close();
    };
    ctx.measure(QStringLiteral("orders screen: open until first rows painted"), 20, ac);
    // The share of the main screen: it recounts today's and all calls (counters 1 and 2) on
    // every change of the order list.
    QObject::disconnect(&ctx.dm().siparisdetayquery, nullptr, &ana, nullptr);
    ctx.measure(QStringLiteral("orders screen: open, without main screen counters"), 20, ac);

    Tsiparisform f(ana.desk(), ana.frxReport1());
    f.show();
    QCoreApplication::processEvents();
    const QDate bugun = Clock::today();
    f.suiComboBox1->setCurrentText(QStringLiteral("TESLİM EDİLENLER"));
    f.RzComboBox1->setCurrentText(QStringLiteral("TARİHLİ"));
    f.RzComboBox2->setCurrentText(QStringLiteral("TESLİM TARİHİ"));
    f.RzDateTimeEdit1->setText(kisaTarih(bugun.addMonths(-1)));
    f.RzDateTimeEdit2->setText(kisaTarih(bugun));
    ctx.measure(QStringLiteral("orders screen: Listele, one-month delivery range"), 50, [&] {
        f.XiButton4Click();
        f.DBAdvGrid3->viewport()->grab();
    });
    f.close();
}

} // namespace

TAVLORA_BENCH("screens_b", benchScreensB);

#endif

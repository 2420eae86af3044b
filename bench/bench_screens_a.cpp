// Record screens: opening the calls screen on every call until its first rows are painted, one
// "Listele" of the calls screen over a month, and one customer search.
#include "bench.h"

#ifdef HAVE_TAVLORA_SCREENS

#include "clock.h"
#include "dataset.h"
#include "dateedit.h"
#include "dbgrid.h"
#include "gelencagri.h"
#include "musteriler.h"
#include "report.h"
#include "datamodule.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace
{

// Paints the list's visible rows now, as the first frame on screen does.
void ciz(DbGrid *grid)
{
    QApplication::processEvents();
    grid->viewport()->repaint();
}

void benchScreensA(BenchContext &ctx)
{
    // The screens print with the main screen's report object; here one of their own.
    Report rapor;
    registerReportDatasets(rapor, dm());

    // The calls screen: created, shown (the list of every call, newest first), painted, closed.
    ctx.measure(QStringLiteral("calls screen: open until the first rows are painted (%1 calls)")
                    .arg(ctx.scale().calls),
        20, [&] {
            Tgelencagriform f(rapor);
            f.show();
            ciz(f.DBAdvGrid1);
            f.close();
        });

    // One "Listele" of the last month (unknown callers are every fifth call), painted.
    {
        Tgelencagriform f(rapor);
        f.show();
        ciz(f.DBAdvGrid1);
        f.RzDateTimeEdit1->setDate(Clock::today().addMonths(-1));
        f.RzDateTimeEdit2->setDate(Clock::today());
        f.RzComboBox1->setCurrentText(QStringLiteral("TARİHLİ"));
        ctx.measure(QStringLiteral("calls screen: one \"Listele\" over a month"), 50, [&] {
            f.XiButton1Click();
            ciz(f.DBAdvGrid1);
        });
        // The same over a month a year back: the newest-first page has to reach back past a
        // year of calls.
        f.RzDateTimeEdit1->setDate(Clock::today().addMonths(-13));
        f.RzDateTimeEdit2->setDate(Clock::today().addMonths(-12));
        ctx.measure(QStringLiteral("calls screen: one \"Listele\" over a month a year ago"), 20, [&] {
            f.XiButton1Click();
            ciz(f.DBAdvGrid1);
        });
        f.close();
    }

    // The customers screen: every customer in the database's order (no order clause, so the
    // whole list is read at once).
    ctx.measure(QStringLiteral("customers screen: open until the first rows are painted (%1 customers)")
                    .arg(ctx.scale().customers),
        10, [&] {
            Tmusteriform f(rapor);
            f.show();
            ciz(f.DBAdvGrid1);
            f.close();
        });

    // One customer search ("Listele") over name and both phones, painted.
    {
        Tmusteriform f(rapor);
        f.show();
        ciz(f.DBAdvGrid1);
        f.suiedit1->setText(QStringLiteral("0001234"));
        ctx.measure(QStringLiteral("customers screen: one search (%1 customers)").arg(ctx.scale().customers),
            50, [&] {
                f.XiButton1Click();
                ciz(f.DBAdvGrid1);
            });
        f.close();
    }
}

} // namespace

TAVLORA_BENCH("screens_a", benchScreensA);

#endif

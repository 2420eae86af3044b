// Record screens: opening the calls screen on every call until its first rows are painted, one
// "Listele" of the calls screen over a month, and one customer search.
#include "bench.h"

#ifdef HAVE_TAVLORA_SCREENS

#include "clock.h"
#include "dataset.h"
#include "dateedit.h"
#include "dbgrid.h"
#include "gelencagri.h"
#include "girisekrani.h"
#include "musteriara.h"
#include "musteriler.h"
#include "report.h"
#include "datamodule.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QKeyEvent>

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

    // Memory held by one opening of the calls screen (shown and painted, before it closes).
    {
        std::vector<double> growth;
        for (int i = 0; i < 5; ++i) {
            const double before = BenchContext::rssMb();
            Tgelencagriform f(rapor);
            f.show();
            ciz(f.DBAdvGrid1);
            growth.push_back(BenchContext::rssMb() - before);
            f.close();
        }
        std::sort(growth.begin(), growth.end());
        ctx.report(QStringLiteral("calls screen: memory growth on each opening"),
            QStringLiteral("%1 MB (max of 5: %2 MB)").arg(growth[2], 0, 'f', 1).arg(growth.back(), 0, 'f', 1));
    }

    // Ctrl+End in the list of every call: the last row current and painted. Ctrl+Home (untimed)
    // goes back to the top for the next round.
    {
        Tgelencagriform f(rapor);
        f.show();
        ciz(f.DBAdvGrid1);
        f.DBAdvGrid1->setFocus();
        const double once = BenchContext::rssMb();
        ctx.measure(QStringLiteral("calls screen: jump to the last row (Ctrl+End)"), 10, [&] {
            f.XiButton1Click();
            ciz(f.DBAdvGrid1);
            QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::sendEvent(f.DBAdvGrid1, &ctrlEnd);
            ciz(f.DBAdvGrid1);
        });
        // The list then has every row: the view keeps an entry for each.
        ctx.report(QStringLiteral("calls screen: memory held after Ctrl+End"),
            QStringLiteral("%1 MB").arg(BenchContext::rssMb() - once, 0, 'f', 1));
        f.close();
    }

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

    // One keystroke in the picker: the search runs on every change of the text. A piece of a
    // phone number (few matches) and of a name (many: the first 1,000 are listed). The text
    // before the last letter is typed untimed, its own search done.
    {
        QLineEdit hedef;
        Tmusteriaraform f(&hedef);
        f.show();
        ciz(f.DBAdvGrid1);
        for (const char *typed : { "000123", "yılmaz" }) {
            const QString text = QString::fromUtf8(typed);
            ctx.measure(QStringLiteral("customer search: one keystroke in the picker, \"%1\"").arg(text), 20,
                [&] {
                    f.suiedit1->setText(text.left(text.size() - 1));
                    ciz(f.DBAdvGrid1);
                },
                [&] {
                    f.suiedit1->insert(text.right(1));
                    ciz(f.DBAdvGrid1);
                });
        }
        f.close();
    }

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

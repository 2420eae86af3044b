// The report engine's figure: a 1,000-row call list laid out and written to PDF.
#include "bench.h"
#include "report.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace
{

void benchReports(BenchContext &ctx)
{
    Tdm &dm = ctx.dm();
    // The report reads its rows from this dataset, so it is reopened on the newest 1,000 calls
    // before the template is loaded.
    Dataset &calls = dm.gelencagridetayquery;
    calls.close();
    calls.setSql({ QStringLiteral(" select * from mustericagrilari where id is not null"),
        QStringLiteral(" order by id desc limit 1000") });
    calls.open();
    // Reads the first column of the last row once, before any figure is taken; the value is
    // dropped.
    calls.valueAt(calls.recordCount() - 1, 0);

    Report report;
    registerReportDatasets(report, dm);
    report.load(QStringLiteral(TAVLORA_SOURCE_DIR "/raporlar/gelencagrilar.fr3"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("gelencagrilar.pdf"));

    // The first PDF of a run loads the font database and the PDF engine: a fixed cost, told apart.
    const double start = BenchContext::rssMb();
    {
        // A throwaway report with one memo of Turkish letters, exported and destroyed inside this
        // scope, so that later figures exclude its cost.
        Report warm;
        warm.tpl().load(
            QByteArrayLiteral("<TfrxReport><TfrxReportPage Name=\"P\"><TfrxReportTitle Name=\"T\" "
                              "Height=\"20\"><TfrxMemoView Name=\"M\" Width=\"200\" Height=\"20\" "
                              "Text=\"Isınma ĞÜŞİÖÇ\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>"));
        warm.exportPdf(dir.filePath(QStringLiteral("warm.pdf")));
    }
    // Taken after the warm-up report is gone: before minus start is the one-time cost, and every
    // later growth is measured from here.
    const double before = BenchContext::rssMb();
    ctx.report(QStringLiteral("reports: one-time cost of the first PDF (fonts, PDF engine)"),
        QStringLiteral("%1 MB").arg(before - start, 0, 'f', 1));
    report.exportPdf(pdf);
    const double growth = BenchContext::rssMb() - before;
    // The page count calls preparePages once more, which is one of the renders counted below.
    ctx.report(QStringLiteral("reports: call list %1 rows, %2 pages, %3 kB PDF")
                   .arg(calls.recordCount())
                   .arg(report.preparePages().size())
                   .arg(QFileInfo(pdf).size() / 1024),
        QString());
    ctx.report(QStringLiteral("reports: memory growth of the first 1,000-row PDF"),
        QStringLiteral("%1 MB").arg(growth, 0, 'f', 1));
    ctx.measure(QStringLiteral("reports: 1,000-row call list to PDF"), 10, [&] { report.exportPdf(pdf); });
    ctx.measure(
        QStringLiteral("reports: 1,000-row call list, layout only"), 10, [&] { report.preparePages(); });
    const double after = BenchContext::rssMb();
    // The 22 in the label is the first export, the layout behind the page count, and ten runs of
    // each measure.
    ctx.report(QStringLiteral("reports: memory growth after 22 renders"),
        QStringLiteral("%1 MB").arg(after - before, 0, 'f', 1));
}

} // namespace

TAVLORA_BENCH("reports", benchReports);

// Expressions and layout into pages, fed from rows in memory.
#include "clock.h"
#include "fr3text.h"
#include "report.h"
#include "reportdatasource.h"
#include "reportlayout.h"
#include "reportpainter.h"
#include "reports_helper.h"
#include "scriptedui.h"

#include <QTemporaryDir>
#include <QTest>

class TestReportLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void expressions_data();
    void expressions();
    void unknownPartsAreListed();
    void pageBreaks_data();
    void pageBreaks();
    void footerSitsAtTheBottomWithPageNumbers();
    void wrappingMemoGrowsItsBand();
    void endlessPageIsAsTallAsItsContent();
    void headersRepeatAndGroupsBreak();
    void bandsPrintInOrderWhateverTheFileOrder();
    void pdfHoldsTheRows();

private:
    ScriptedUi m_ui;
};

namespace
{

// Factor that turns millimetres into the units used by template heights and by prepared item
// rects; every position check below compares against a multiple of it.
const double Mm = Fr3::Mm;

// Formats a number for a template attribute through Fr3::fromNumber, so the heights built here are
// written the same way as in a loaded template.
QString n(double v)
{
    return Fr3::fromNumber(v);
}

// A4 (or endless 80 mm) list: title 7 mm, optional header, rows of `rowMm`, page footer 10 mm.
QByteArray listTemplate(double rowMm, bool endless = false,
    const QString &rowText = QStringLiteral("[t.\"ad\"]"), bool stretch = false)
{
    // Endless mode asks for an 80 mm roll; A4 mode gives a page whose usable height the page-break
    // rows below are computed from.
    const QString page = endless
        ? QStringLiteral("PaperWidth=\"80\" PaperHeight=\"297\" EndlessHeight=\"True\"")
        : QStringLiteral("PaperWidth=\"210\" PaperHeight=\"297\"");
    // All four margins are 10 mm, so content starts 10 mm down and the footer's top lands at 297 -
    // 10 - 10 = 277 mm.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport>\n"
                                 "  <TfrxReportPage Name=\"Page1\" %1 LeftMargin=\"10\" RightMargin=\"10\" "
                                 "TopMargin=\"10\" BottomMargin=\"10\">\n")
                      .arg(page);
    // Stored out of print order on purpose: footer first, then rows, then the title.
    xml += QStringLiteral(
        "    <TfrxPageFooter Name=\"PageFooter1\" Top=\"500\" Height=\"%1\">\n"
        "      <TfrxMemoView Name=\"Foot\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"%2\" "
        "Text=\"Sayfa [Page#]/[TotalPages#]\"/>\n    </TfrxPageFooter>\n")
               .arg(n(10 * Mm), n(5 * Mm));
    // The band's Top values (20 title, 100 rows, 500 footer) are not in file order either. The
    // zero-height, empty "Below" memo sits exactly at the row's bottom edge, so a test can see
    // whether objects under a stretched memo move with it. The row text is passed through
    // Fr3::encodeValue because the default text holds double quotes inside an XML attribute.
    xml += QStringLiteral(
        "    <TfrxMasterData Name=\"MasterData1\" Top=\"100\" Height=\"%1\" DataSet=\"t\" "
        "DataSetName=\"t\">\n"
        "      <TfrxMemoView Name=\"Row\" Left=\"0\" Top=\"0\" Width=\"%2\" Height=\"%1\" %3 "
        "Text=\"%4\"/>\n"
        "      <TfrxMemoView Name=\"Below\" Left=\"0\" Top=\"%1\" Width=\"100\" Height=\"0\" "
        "Text=\"\"/>\n    </TfrxMasterData>\n")
               .arg(n(rowMm * Mm), n(50 * Mm),
                   stretch ? QStringLiteral("StretchMode=\"smActualHeight\"") : QString(),
                   QString::fromUtf8(Fr3::encodeValue(rowText)));
    xml += QStringLiteral(
        "    <TfrxReportTitle Name=\"ReportTitle1\" Top=\"20\" Height=\"%1\">\n"
        "      <TfrxMemoView Name=\"Title\" Left=\"0\" Top=\"0\" Width=\"300\" Height=\"%1\" "
        "Text=\"Başlık\"/>\n    </TfrxReportTitle>\n")
               .arg(n(7 * Mm));
    xml += QStringLiteral("  </TfrxReportPage>\n</TfrxReport>\n");
    return xml.toUtf8();
}

// Builds a table with columns id and ad whose rows read "Satır 1" up to "Satır count"; a count of
// 0 gives a table with columns and no rows.
std::shared_ptr<TableSource> rows(int count)
{
    auto t = std::make_shared<TableSource>(QStringList { QStringLiteral("id"), QStringLiteral("ad") });
    for (int i = 1; i <= count; ++i)
        t->addRow({ i, QStringLiteral("Satır %1").arg(i) });
    return t;
}

// Texts of a page's memos, top to bottom.
QStringList texts(const PreparedPage &p)
{
    // Sorts a copy because the page is const. stable_sort keeps items with equal tops in their
    // stored order, so memos on the same line do not swap between runs.
    QVector<PreparedItem> items = p.items;
    std::stable_sort(items.begin(), items.end(),
        [](const PreparedItem &a, const PreparedItem &b) { return a.rect.top() < b.rect.top(); });
    QStringList out;
    for (const auto &i : items) {
        // Empty texts are skipped, which drops the "Below" markers and any empty memo from the
        // list.
        if (i.kind == ReportItem::Kind::Memo && !i.text.isEmpty())
            out.append(i.text);
    }
    return out;
}

// Returns the first item whose text matches exactly, or nullptr. The pointer points into p.items,
// so it is only usable while that page object lives.
const PreparedItem *find(const PreparedPage &p, const QString &text)
{
    for (const auto &i : p.items) {
        if (i.text == text)
            return &i;
    }
    return nullptr;
}

// Thin wrapper so the tests read as "layout"; each call lays the report out again from its
// datasets.
QVector<PreparedPage> layout(Report &r)
{
    return r.preparePages();
}

} // namespace

void TestReportLayout::initTestCase()
{
    // Pins the clock so [Date], [Time] and the date suffix expand to fixed strings in the
    // expression rows.
    Clock::setNow(QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7)));
}

void TestReportLayout::cleanupTestCase()
{
    Clock::reset();
}

void TestReportLayout::expressions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("field")              << "[frxmusteriler.\"adisoyadi\"]"        << "Çağrı Işık";
    QTest::newRow("field any case")     << "[FRXMUSTERILER.\"ADISOYADI\"]"        << "Çağrı Işık";
    QTest::newRow("angle brackets")     << "[<frxmusteriler.\"adisoyadi\">]"      << "Çağrı Işık";
    QTest::newRow("in parentheses")     << "[(<frxmusteriler.\"adisoyadi\">)]"    << "Çağrı Işık";
    QTest::newRow("turkish around")     << "Müşteri: [frxmusteriler.\"adisoyadi\"] — ĞÜŞİÖÇ" << "Müşteri: Çağrı Işık — ĞÜŞİÖÇ";
    // Two expressions in one text are each replaced in place, with the literal dash between them
    // kept.
    QTest::newRow("two fields")         << "[frxmusteriler.\"Id\"]-[frxmusteriler.\"il\"]" << "7-İzmir";
    QTest::newRow("date")               << "[Date]"                                << "09.03.2024";
    QTest::newRow("time")               << "[Time]"                                << "14:05:07";
    QTest::newRow("date and time")      << "[Date] [Time]"                         << "09.03.2024 14:05:07";
    // With no layout running, page and line counters expand to 1.
    QTest::newRow("upper system")       << "[PAGE#] [LINE#] [DATE]"                << "1 1 09.03.2024";
    QTest::newRow("page without #")     << "[Page]"                                << "1";
    QTest::newRow("date suffix")        << "[Date #ddd/mm/yyyy]"                   << "09/03/2024";
    // The limit is stored as the string "1234.50"; the f format gives a comma decimal, and the n
    // format also adds a dot thousands separator, giving "1.234,50".
    QTest::newRow("number suffix")      << "[frxmusteriler.\"veresiyelimiti\" #n%2,2f]" << "1234,50";
    QTest::newRow("grouped suffix")     << "[frxmusteriler.\"veresiyelimiti\" #n%2,2n]" << "1.234,50";
    QTest::newRow("date field")         << "[frxmusteriler.\"kayittarih\"]"        << "05.01.2017";
    // A null value expands to an empty string, so only the surrounding angle brackets remain.
    QTest::newRow("null field")         << "<[frxmusteriler.\"ozelnot\"]>"         << "<>";
    // Anything the expander cannot resolve (unknown dataset or field, function calls, arithmetic,
    // an unclosed bracket) is left verbatim rather than blanked.
    QTest::newRow("unknown dataset")    << "[bilinmeyen.\"alan\"]"                 << "[bilinmeyen.\"alan\"]";
    QTest::newRow("unknown field")      << "[frxmusteriler.\"yok\"]"               << "[frxmusteriler.\"yok\"]";
    QTest::newRow("function call")      << "[Copy(<frxmusteriler.\"il\">,1,2)]"    << "[Copy(<frxmusteriler.\"il\">,1,2)]";
    QTest::newRow("arithmetic")         << "[<a.\"x\"> - <a.\"y\"> #n%2.2f]"       << "[<a.\"x\"> - <a.\"y\"> #n%2.2f]";
    QTest::newRow("unclosed bracket")   << "[Date"                                 << "[Date";
    QTest::newRow("no expression")      << "Düz yazı"                              << "Düz yazı";
    // clang-format on
}

void TestReportLayout::expressions()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // One row only, so every field reference reads row values with no cursor movement.
    TableSource t(
        { QStringLiteral("Id"), QStringLiteral("adisoyadi"), QStringLiteral("il"),
            QStringLiteral("veresiyelimiti"), QStringLiteral("kayittarih"), QStringLiteral("ozelnot") },
        { { 7, QStringLiteral("Çağrı Işık"), QStringLiteral("İzmir"), QStringLiteral("1234.50"),
            QDate(2017, 1, 5), QVariant() } });
    ReportExpression e;
    // Resolves only "frxmusteriler", in any case; every other dataset name gets nullptr and so
    // goes down the unresolved path. The lambda captures t by reference, so e must not be used
    // once t is gone.
    e.dataset = [&](const QString &name) -> ReportDataSource * {
        return name.compare(QLatin1String("frxmusteriler"), Qt::CaseInsensitive) == 0 ? &t : nullptr;
    };
    e.now = Clock::now();
    QCOMPARE(e.expand(text), expected);
}

void TestReportLayout::unknownPartsAreListed()
{
    ReportExpression e;
    e.now = Clock::now();
    // [Date] and [Page#] are known and left out; the field of an unresolvable dataset and the
    // function call are listed in the order they appear.
    QCOMPARE(e.unknownParts(QStringLiteral("[Date] [x.\"y\"] [Page#] [SUM(<a>)]")),
        QStringList({ QStringLiteral("[x.\"y\"]"), QStringLiteral("[SUM(<a>)]") }));
}

void TestReportLayout::pageBreaks_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rowsOnFirst");
    // 297 - 20 margins - 10 footer - 7 title = 260 mm: 26 rows of 10 mm on the first page;
    // 267 mm on the next ones (no title there): 26 rows again.
    QTest::newRow("no rows") << 0 << 1 << 0;
    QTest::newRow("one row") << 1 << 1 << 1;
    QTest::newRow("exactly a page") << 26 << 1 << 26;
    QTest::newRow("one row over") << 27 << 2 << 26;
    QTest::newRow("two full pages") << 52 << 2 << 26;
    // 53 rows fill 26 + 26 and leave one for a third page.
    QTest::newRow("and one more") << 53 << 3 << 26;
}

void TestReportLayout::pageBreaks()
{
    QFETCH(int, rowCount);
    QFETCH(int, pages);
    QFETCH(int, rowsOnFirst);
    Report r;
    // Rows are 10 mm high, which gives the 26-per-page figure above.
    r.tpl().load(listTemplate(10));
    r.setDataset(QStringLiteral("t"), rows(rowCount));
    const auto out = layout(r);
    QCOMPARE(out.size(), pages);
    int seen = 0;
    for (int p = 0; p < out.size(); ++p) {
        int onPage = 0;
        for (const auto &i : out.at(p).items) {
            if (i.text.startsWith(QStringLiteral("Satır "))) {
                ++onPage;
                ++seen;
                QCOMPARE(i.text, QStringLiteral("Satır %1").arg(seen)); // in order, none lost or doubled
                // 277 mm is the footer's top (paper minus bottom margin minus 10 mm footer); the
                // 0.01 slack absorbs floating-point sums of row heights.
                QVERIFY(i.rect.bottom() <= (297 - 10 - 10) * Mm + 0.01); // above the footer
            }
        }
        if (p == 0)
            QCOMPARE(onPage, rowsOnFirst);
    }
    QCOMPARE(seen, rowCount);
    // The title once, at the top of the first page.
    QCOMPARE(texts(out.first()).first(), QStringLiteral("Başlık"));
    // The title's top equals the top margin, so nothing is printed above it.
    QVERIFY(qAbs(find(out.first(), QStringLiteral("Başlık"))->rect.top() - 10 * Mm) < 0.01);
    for (int p = 1; p < out.size(); ++p) {
        QVERIFY(!find(out.at(p), QStringLiteral("Başlık")));
        // Rows continue right at the top margin.
        QVERIFY(
            qAbs(find(out.at(p), QStringLiteral("Satır %1").arg(rowsOnFirst + 1 + (p - 1) * 26))->rect.top()
                - 10 * Mm)
            < 0.01);
    }
}

void TestReportLayout::footerSitsAtTheBottomWithPageNumbers()
{
    Report r;
    r.tpl().load(listTemplate(10));
    // 60 rows split 26 + 26 + 8, so three pages.
    r.setDataset(QStringLiteral("t"), rows(60));
    const auto out = layout(r);
    QCOMPARE(out.size(), 3);
    for (int p = 0; p < 3; ++p) {
        // [TotalPages#] must read 3 on the first page too, so the total has to be known before
        // page texts are fixed.
        const PreparedItem *foot = find(out.at(p), QStringLiteral("Sayfa %1/3").arg(p + 1));
        QVERIFY2(foot, qPrintable(texts(out.at(p)).join(QLatin1Char('|'))));
        // The footer stays at 277 mm even on the last page, where only 8 rows leave empty space
        // above it.
        QVERIFY(qAbs(foot->rect.top() - (297 - 10 - 10) * Mm) < 0.01);
    }
}

void TestReportLayout::wrappingMemoGrowsItsBand()
{
    // Too wide for the 50 mm memo and holding an explicit newline, so it must wrap over several
    // lines.
    const QString longText
        = QStringLiteral("Bu uzun açıklama elli milimetrelik kutuya sığmaz ve birkaç satıra kayar, "
                         "bant da onunla birlikte uzar.\nİkinci satır burada.");
    Report r;
    // Rows are 5 mm and the row memo gets StretchMode, the only case in which it may grow.
    r.tpl().load(listTemplate(5, false, QStringLiteral("[t.\"ad\"]"), true));
    auto t = std::make_shared<TableSource>(QStringList { QStringLiteral("ad") });
    t->addRow({ longText });
    t->addRow({ QStringLiteral("kısa") });
    r.setDataset(QStringLiteral("t"), t);
    const auto out = layout(r);
    const PreparedItem *grown = find(out.first(), longText);
    const PreparedItem *next = find(out.first(), QStringLiteral("kısa"));
    QVERIFY(grown && next);
    // Needs more than three 5 mm rows' worth of height; the failure message prints the actual
    // height in mm.
    QVERIFY2(grown->rect.height() > 15 * Mm, qPrintable(QString::number(grown->rect.height() / Mm)));
    // The next row starts right below the grown memo, not 5 mm after the first row.
    QVERIFY(qAbs(next->rect.top() - grown->rect.bottom()) < 0.01);
    // An object below the memo in the same band moved down with it.
    int belowCount = 0;
    for (const auto &i : out.first().items) {
        // Matches the "Below" marker by its empty text, zero height and position; the second row's
        // marker sits at that row's bottom instead, so exactly one match shows the first band's
        // marker moved down once and was not doubled.
        if (i.text.isEmpty() && i.rect.height() == 0 && qAbs(i.rect.top() - grown->rect.bottom()) < 0.01)
            ++belowCount;
    }
    QVERIFY2(belowCount == 1, qPrintable(QString::number(grown->rect.bottom())));
    // Without stretching the memo keeps its height (the text is clipped).
    Report fixed;
    fixed.tpl().load(listTemplate(5));
    fixed.setDataset(QStringLiteral("t"), t);
    QVERIFY(qAbs(find(layout(fixed).first(), longText)->rect.height() - 5 * Mm) < 0.01);
}

void TestReportLayout::endlessPageIsAsTallAsItsContent()
{
    Report r;
    // Endless 80 mm page, with the same 10 mm rows and bands as the A4 layout.
    r.tpl().load(listTemplate(10, true));
    r.setDataset(QStringLiteral("t"), rows(40)); // far more than an A4 height
    const auto out = layout(r);
    // Endless height means no page breaks, however many rows there are.
    QCOMPARE(out.size(), 1);
    // margins 20 + title 7 + 40 rows of 10 + footer 10
    QVERIFY2(qAbs(out.first().paperMm.height() - (20 + 7 + 400 + 10)) < 0.01,
        qPrintable(QString::number(out.first().paperMm.height())));
    // The width stays as the template gives it; only the height grows.
    QCOMPARE(out.first().paperMm.width(), 80.0);
    const PreparedItem *foot = find(out.first(), QStringLiteral("Sayfa 1/1"));
    QVERIFY(foot);
    // 10 margin + 7 title + 400 rows = 417 mm: the footer follows the content instead of sitting
    // at the paper's bottom.
    QVERIFY(qAbs(foot->rect.top() - (10 + 7 + 400) * Mm) < 0.01); // right after the last row
}

void TestReportLayout::headersRepeatAndGroupsBreak()
{
    // Bands are stored out of print order again. Every band is 10 mm on a 100 mm page with no
    // margins, so exactly ten bands fit per page. &#34; is a quote inside the attributes, so the
    // group Condition and memos read t."grup".
    const QByteArray xml = QStringLiteral(
        "<TfrxReport><TfrxReportPage Name=\"P\" PaperWidth=\"210\" PaperHeight=\"100\" "
        "LeftMargin=\"0\" RightMargin=\"0\" TopMargin=\"0\" BottomMargin=\"0\">"
        "<TfrxGroupFooter Name=\"GF\" Top=\"90\" Height=\"%1\"><TfrxMemoView Name=\"gf\" "
        "Width=\"100\" Height=\"10\" Text=\"son [t.&#34;grup&#34;]\"/></TfrxGroupFooter>"
        "<TfrxHeader Name=\"H\" Top=\"10\" Height=\"%1\" ReprintOnNewPage=\"True\">"
        "<TfrxMemoView Name=\"h\" Width=\"100\" Height=\"10\" Text=\"BAŞLIK\"/></TfrxHeader>"
        "<TfrxGroupHeader Name=\"GH\" Top=\"30\" Height=\"%1\" Condition=\"t.&#34;grup&#34;\">"
        "<TfrxMemoView Name=\"gh\" Width=\"100\" Height=\"10\" Text=\"grup [t.&#34;grup&#34;]\"/>"
        "</TfrxGroupHeader>"
        "<TfrxMasterData Name=\"M\" Top=\"60\" Height=\"%1\" DataSet=\"t\">"
        "<TfrxMemoView Name=\"m\" Width=\"100\" Height=\"10\" Text=\"[Line#]. [t.&#34;ad&#34;]\"/>"
        "</TfrxMasterData></TfrxReportPage></TfrxReport>")
                               .arg(n(10 * Mm))
                               .toUtf8();
    Report r;
    r.tpl().load(xml);
    auto t = std::make_shared<TableSource>(QStringList { QStringLiteral("grup"), QStringLiteral("ad") });
    // Twelve rows: three A, two B, seven C.
    for (const char *g : { "A", "A", "A", "B", "B", "C", "C", "C", "C", "C", "C", "C" })
        t->addRow({ QString::fromLatin1(g), QStringLiteral("x") });
    r.setDataset(QStringLiteral("t"), t);
    const auto out = layout(r);
    QStringList all;
    for (const auto &p : out) {
        // The header has ReprintOnNewPage, so it is the first text on every page.
        QCOMPARE(texts(p).first(), QStringLiteral("BAŞLIK")); // repeated on every page
        all += texts(p);
        all << QStringLiteral("|");
    }
    // Page 1: header, group A (header, 3 rows, footer) and group B (header, 2 rows, footer), ten
    // bands. Page 2: header, group C header, 7 rows and the footer, also ten.
    QCOMPARE(out.size(), 2); // ten bands of 10 mm per page
    const QString flat = all.join(QLatin1Char(' '));
    // The group footer shows the value of its own group ("son A"), not of the row that ended the
    // group, and [Line#] keeps counting across groups and pages (6 starts page 2).
    QVERIFY2(flat.startsWith(QStringLiteral(
                 "BAŞLIK grup A 1. x 2. x 3. x son A grup B 4. x 5. x son B | BAŞLIK grup C 6. x")),
        qPrintable(flat));
    QVERIFY2(flat.endsWith(QStringLiteral("12. x son C |")), qPrintable(flat));
    // Group C starts on page 2 and its header is printed only once.
    QCOMPARE(flat.count(QStringLiteral("grup C")), 1);
}

void TestReportLayout::bandsPrintInOrderWhateverTheFileOrder()
{
    // listTemplate stores footer, rows, title in that order.
    Report r;
    r.tpl().load(listTemplate(10));
    r.setDataset(QStringLiteral("t"), rows(2));
    // Because texts() sorts by top, this checks placement: title, then rows, then the footer,
    // whatever the file order.
    QCOMPARE(texts(layout(r).first()),
        QStringList({ QStringLiteral("Başlık"), QStringLiteral("Satır 1"), QStringLiteral("Satır 2"),
            QStringLiteral("Sayfa 1/1") }));
}

void TestReportLayout::pdfHoldsTheRows()
{
    Report r;
    r.tpl().load(listTemplate(10));
    auto t = std::make_shared<TableSource>(QStringList { QStringLiteral("ad") });
    // 30 rows split 26 on page 1 and 4 on page 2, as in the page-break rows.
    for (int i = 1; i <= 30; ++i)
        t->addRow({ QStringLiteral("Müşteri ığüşöç %1").arg(i) });
    r.setDataset(QStringLiteral("t"), t);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    // Goes through the whole PDF path, so the checks below also show that the Turkish letters
    // survive export and text extraction.
    r.exportPdf(pdf);
    const QString text = ReportsTest::pdfText(pdf);
    // The extracted text separates pages with form feeds; empty pieces are dropped so a trailing
    // separator does not count as a page.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages.at(0).contains(QStringLiteral("Müşteri ığüşöç 26")));
    QVERIFY(!pages.at(0).contains(QStringLiteral("Müşteri ığüşöç 27")));
    QVERIFY(pages.at(1).contains(QStringLiteral("Müşteri ığüşöç 27")));
    QVERIFY(pages.at(1).contains(QStringLiteral("Sayfa 2/2")));
}

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"

// Template files: attribute forms, lossless save, the real templates of other programs.
#include "designerdialog.h"
#include "errors.h"
#include "fr3text.h"
#include "report.h"
#include "reportdesigner.h"
#include "reports_helper.h"
#include "scriptedui.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// Data-driven checks of attribute parsing and of every template file. m_ui counts any error boxes
// raised while loading or rendering.
class TestReportFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void attributes_data();
    void attributes();
    void filesSaveUntouchedIdentical_data();
    void filesSaveUntouchedIdentical();
    void moveChangesOnlyThePosition_data();
    void moveChangesOnlyThePosition();
    void strayAnsiByteReadsAsTurkish();
    void notXmlIsRefusedNamingThePath();
    void missingFileLeavesTheReportEmpty();
    void builtinIsTheShippedCustomerList();
    void shippedFieldsDoNotOverlap();

private:
    ScriptedUi m_ui;
};

namespace
{

// One memo in a minimal template, with a style sheet holding "Title".
QByteArray memoTemplate(const QString &attrs)
{
    // The attrs text goes inside the tag of memo M. Only Style="Title" rows draw on the Title
    // entry.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport>\n  <Styles>\n"
        "    <item Name=\"Title\" Color=\"14211288\" Font.Height=\"-16\" Font.Style=\"1\"/>\n  </Styles>\n"
        "  <TfrxReportPage Name=\"Page1\">\n    <TfrxMasterData Name=\"MasterData1\" Height=\"20\">\n"
        "      <TfrxMemoView Name=\"M\" %1/>\n    </TfrxMasterData>\n  </TfrxReportPage>\n</TfrxReport>\n")
        .arg(attrs)
        .toUtf8();
}

// An invalid colour, meaning no colour was set, prints as "none".
QString colorText(const QColor &c)
{
    return c.isValid() ? QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue())
                       : QStringLiteral("none");
}

// Turns one property of the item into text for the data table. left and top use four decimals, and
// an unknown key gives "?", which matches no expected value.
QString itemProperty(const ReportItem &i, const QString &key)
{
    const ItemLook l = i.look();
    const QRectF g = i.geometry();
    if (key == QLatin1String("left"))
        return QString::number(g.left(), 'f', 4);
    if (key == QLatin1String("top"))
        return QString::number(g.top(), 'f', 4);
    if (key == QLatin1String("text"))
        return i.text();
    if (key == QLatin1String("font"))
        return QStringLiteral("%1 %2px%3%4%5%6")
            .arg(l.font.family())
            .arg(l.font.pixelSize())
            .arg(l.font.bold() ? QStringLiteral(" bold") : QString(),
                l.font.italic() ? QStringLiteral(" italic") : QString(),
                l.font.underline() ? QStringLiteral(" underline") : QString(),
                l.font.strikeOut() ? QStringLiteral(" strike") : QString());
    if (key == QLatin1String("frame"))
        return QString::number(l.frameSides);
    if (key == QLatin1String("fill"))
        return colorText(l.fill);
    if (key == QLatin1String("fontcolor"))
        return colorText(l.fontColor);
    // The alignment is Qt flags in hex. 21 = AlignTop 0x20 | AlignLeft 0x1, 82 = AlignVCenter 0x80
    // | AlignRight 0x2, 41 = AlignBottom 0x40 | AlignLeft 0x1, with " block" added for justify.
    if (key == QLatin1String("align"))
        return QString::number(int(l.align), 16) + (l.justify ? QStringLiteral(" block") : QString());
    if (key == QLatin1String("wrap"))
        return l.wordWrap ? QStringLiteral("wrap") : QStringLiteral("nowrap");
    return QStringLiteral("?");
}

// Every element with its attributes, in document order, as text lines.
QStringList treeLines(const XmlElement *e, const QString &skipName = QString())
{
    QStringList out;
    QString line = e->name();
    for (const auto &a : e->attributes()) {
        // Left and Top of the named element are left out, so a tree before and after moving it
        // compares equal. An empty skipName leaves everything in.
        if (e->attribute(QStringLiteral("Name")) == skipName && !skipName.isEmpty()
            && (a.name == QLatin1String("Left") || a.name == QLatin1String("Top")))
            continue;
        line += QStringLiteral(" %1=%2").arg(a.name, a.value);
    }
    out.append(line);
    // Children are handled recursively, so the lines follow document order.
    for (const XmlElement *c : e->children())
        out += treeLines(c, skipName);
    return out;
}

QStringList allTemplates()
{
    // The shared templates plus the four shipped ones. Both data functions draw their rows from
    // this list.
    QStringList files = ReportsTest::sharedFr3Files();
    for (const QString &f : { QStringLiteral("musteriler.fr3"), QStringLiteral("siparismakbuzu.fr3"),
             QStringLiteral("gelencagrilar.fr3"), QStringLiteral("gunsonu.fr3") })
        files.append(ReportsTest::shippedDir() + QLatin1Char('/') + f);
    return files;
}

} // namespace

void TestReportFiles::attributes_data()
{
    QTest::addColumn<QString>("attrs");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("comma decimal")    << "Left=\"302,5\""                        << "left"  << "302.5000";
    QTest::newRow("point decimal")    << "Left=\"113.38582677\""                 << "left"  << "113.3858";
    // A tiny exponent value prints as -0.0000. Junk becomes 0.
    QTest::newRow("exponent")         << "Top=\"-5,93969318174459E-15\""         << "top"   << "-0.0000";
    QTest::newRow("junk number")      << "Left=\"abc\""                          << "left"  << "0.0000";
    QTest::newRow("quote entity")     << "Text=\"a &#34;b&#34;\""                << "text"  << "a \"b\"";
    QTest::newRow("line break")       << "Text=\"one&#13;&#10;two\""             << "text"  << "one\ntwo";
    QTest::newRow("named entities")   << "Text=\"&lt;b&gt; &amp; &#60;i&#62;\""  << "text"  << "<b> & <i>";
    QTest::newRow("lone ampersand")   << "Text=\"A & B\""                        << "text"  << "A & B";
    // Memo.Text is read as the text when no Text attribute is given.
    QTest::newRow("old Memo.Text")    << "Memo.Text=\"eski\""                    << "text"  << "eski";
    QTest::newRow("font defaults")    << ""                                      << "font"  << "Liberation Sans 13px";
    // A negative Font.Height becomes that many pixels. Tahoma and Courier New are replaced by
    // Liberation families.
    QTest::newRow("tahoma mapped")    << "Font.Name=\"Tahoma\" Font.Height=\"-11\"" << "font" << "Liberation Sans 11px";
    QTest::newRow("courier mapped")   << "Font.Name=\"Courier New\""             << "font"  << "Liberation Mono 13px";
    // Font.Style is a bit set: 1 bold, 2 italic, 4 underline, 8 strike.
    QTest::newRow("style bold+italic")<< "Font.Style=\"3\""                      << "font"  << "Liberation Sans 13px bold italic";
    QTest::newRow("style under+strike")<< "Font.Style=\"12\""                    << "font"  << "Liberation Sans 13px underline strike";
    QTest::newRow("frame none")       << ""                                      << "frame" << "0";
    QTest::newRow("frame left+top")   << "Frame.Typ=\"5\""                       << "frame" << "5";
    QTest::newRow("frame all")        << "Frame.Typ=\"15\""                      << "frame" << "15";
    QTest::newRow("fill none colour") << "Fill.BackColor=\"536870911\""          << "fill"  << "none";
    // Colours are stored BGR: 255 reads as red, 16711680 as blue.
    QTest::newRow("fill bgr red")     << "Fill.BackColor=\"255\""                << "fill"  << "255,0,0";
    QTest::newRow("fill bgr blue")    << "Fill.BackColor=\"16711680\""           << "fill"  << "0,0,255";
    QTest::newRow("old Color fill")   << "Color=\"14211288\""                    << "fill"  << "216,216,216";
    QTest::newRow("system colour")    << "Fill.BackColor=\"-16777201\""          << "fill"  << "240,240,240";
    QTest::newRow("fill default")     << ""                                      << "fill"  << "none";
    QTest::newRow("font colour")      << "Font.Color=\"32768\""                  << "fontcolor" << "0,128,0";
    // A named style supplies font and fill, and an attribute on the memo itself overrides the
    // style's value.
    QTest::newRow("named style")      << "Style=\"Title\""                       << "font"  << "Liberation Sans 16px bold";
    QTest::newRow("style fill")       << "Style=\"Title\""                       << "fill"  << "216,216,216";
    QTest::newRow("own beats style")  << "Style=\"Title\" Fill.BackColor=\"536870911\"" << "fill" << "none";
    QTest::newRow("align default")    << ""                                      << "align" << "21";
    QTest::newRow("align right/center") << "HAlign=\"haRight\" VAlign=\"vaCenter\"" << "align" << "82";
    QTest::newRow("align block")      << "HAlign=\"haBlock\" VAlign=\"vaBottom\"" << "align" << "41 block";
    QTest::newRow("wrap default")     << ""                                      << "wrap"  << "wrap";
    QTest::newRow("wrap off")         << "WordWrap=\"False\""                    << "wrap"  << "nowrap";
    // clang-format on
}

void TestReportFiles::attributes()
{
    QFETCH(QString, attrs);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    ReportTemplate t;
    // Loading from bytes needs no file.
    t.load(memoTemplate(attrs));
    ReportItem *i = t.findItem(QStringLiteral("M"));
    QVERIFY(i);
    QCOMPARE(itemProperty(*i, key), expected);
}

void TestReportFiles::filesSaveUntouchedIdentical_data()
{
    QTest::addColumn<QString>("path");
    // Rows are named by file name, so a failure names the template.
    for (const QString &f : allTemplates())
        QTest::newRow(qPrintable(QFileInfo(f).fileName())) << f;
    // Guards against a shared folder that is missing or thinned out, which would otherwise pass
    // with few rows.
    QVERIFY(ReportsTest::sharedFr3Files().size() >= 8);
}

void TestReportFiles::filesSaveUntouchedIdentical()
{
    QFETCH(QString, path);
    const QByteArray original = ReportsTest::readFile(path);
    QVERIFY(!original.isEmpty());
    Report report;
    report.load(path);
    QVERIFY(!report.isEmpty());
    QVERIFY(!report.tpl().pages().isEmpty());
    // An untouched template serializes byte for byte as read.
    QCOMPARE(report.tpl().toBytes(), original);

    // Saved through the report (atomically) the file is byte-identical too.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.fr3"));
    report.save(copy);
    QCOMPARE(ReportsTest::readFile(copy), original);

    // It renders what the subset covers, with no error box.
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    report.exportPdf(pdf);
    // More than 500 bytes shows that a PDF with content was written.
    QVERIFY(QFileInfo(pdf).size() > 500);
    const QString keep = qEnvironmentVariable("TAVLORA_REPORT_OUT");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        const QString name
            = keep + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".pdf");
        // QFile::copy does not overwrite, so an older copy is removed first.
        QFile::remove(name);
        QFile::copy(pdf, name);
    }
    // pdfText reports a failed pdftotext run as text beginning with that marker.
    QVERIFY(!ReportsTest::pdfText(pdf).startsWith(QLatin1String("<pdftotext failed")));
    QCOMPARE(m_ui.count(QStringLiteral("error")), 0);
}

void TestReportFiles::moveChangesOnlyThePosition_data()
{
    // Runs over the same rows as the save test.
    filesSaveUntouchedIdentical_data();
}

void TestReportFiles::moveChangesOnlyThePosition()
{
    QFETCH(QString, path);
    Report report;
    report.load(path);
    // The first memo in a band.
    QString name;
    // Takes the first memo in document order: once a name is set it is kept.
    for (const auto &p : report.tpl().pages()) {
        for (const auto &b : p.bands) {
            for (const auto &i : b.items) {
                if (name.isEmpty() && i.kind() == ReportItem::Kind::Memo)
                    name = i.name();
            }
        }
    }
    if (name.isEmpty())
        QSKIP("no memo in a band");
    // The tree is taken without the memo's Left and Top, the only attributes the move may change.
    const QStringList before = treeLines(report.tpl().root(), name);
    const QRectF was = report.tpl().findItem(name)->geometry();

    ReportDesigner designer(report);
    // A move of 10 mm right and 5 mm down, which snaps to the grid like any other move.
    designer.moveTo(name, was.topLeft() + QPointF(10 * Fr3::Mm, 5 * Fr3::Mm));

    const QByteArray saved = report.tpl().toBytes();
    ReportTemplate again;
    again.load(saved);
    QCOMPARE(treeLines(again.root(), name), before);
    const QRectF now = again.findItem(name)->geometry();
    QCOMPARE(now.size(), was.size());
    QVERIFY(qAbs(now.left() - ReportDesigner::snap(was.left() + 10 * Fr3::Mm)) < 0.001);
    QVERIFY(qAbs(now.top() - ReportDesigner::snap(was.top() + 5 * Fr3::Mm)) < 0.001);

    // Only the moved memo's start tag differs from the original bytes.
    const QByteArray original = ReportsTest::readFile(path);
    // head is the length of the common prefix. tail is the common suffix, bounded so it never
    // reaches into the prefix. What lies between in the original is the changed stretch. If it
    // holds no newline, the change stayed on one line, the memo's start tag.
    int head = 0;
    while (head < saved.size() && head < original.size() && saved.at(head) == original.at(head))
        ++head;
    int tail = 0;
    while (tail < saved.size() - head && tail < original.size() - head
        && saved.at(saved.size() - 1 - tail) == original.at(original.size() - 1 - tail))
        ++tail;
    const QByteArray changed = original.mid(head, original.size() - head - tail);
    QVERIFY2(!changed.contains('\n'), changed.constData());
}

void TestReportFiles::strayAnsiByteReadsAsTurkish()
{
    Report report;
    // A shared template whose printer name is stored as stray single-byte text. It must read as
    // Turkish.
    report.load(ReportsTest::sharedFr3Dir() + QStringLiteral("/tr-a4-pricelist-group-ansi-printer.fr3"));
    QCOMPARE(
        report.tpl().root()->attribute(QStringLiteral("PrintOptions.Printer")), QStringLiteral("Varsayılan"));
    // Real UTF-8 in the same file stays as it is.
    bool found = false;
    for (const auto &p : report.tpl().pages()) {
        for (const auto &b : p.bands) {
            for (const auto &i : b.items)
                found = found || i.text().contains(QStringLiteral("Ürün Fiyat Listesi"));
        }
    }
    QVERIFY(found);
    // One buffer mixes stray single bytes with a real UTF-8 sequence. Both must decode to the
    // expected text.
    QCOMPARE(Fr3::decodeBytes(QByteArray("Varsay\xFD"
                                         "lan \xDE\xD0\xDD \xC3\xBC")),
        QStringLiteral("Varsayılan ŞĞİ ü"));
}

void TestReportFiles::notXmlIsRefusedNamingThePath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sikistirilmis.fr3"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // qCompress output is not XML. load throws FileError, whose message starts with the path and
    // mentions compression.
    f.write(qCompress(ReportsTest::readFile(ReportsTest::shippedDir() + QStringLiteral("/musteriler.fr3"))));
    f.close();
    Report report;
    try {
        report.load(path);
        QFAIL("a compressed template was accepted");
    } catch (const FileError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\".").arg(path)),
            qPrintable(e.message()));
        QVERIFY(e.message().contains(QLatin1String("compressed")));
    }
    // A failed load leaves the report empty, not holding the built-in list.
    QVERIFY(report.isEmpty());
}

void TestReportFiles::missingFileLeavesTheReportEmpty()
{
    Report report;
    // The default holds the built-in customer list. After a failed load it is empty with no file
    // name.
    QVERIFY(!report.isEmpty()); // the built-in customer list
    const QString path = QStringLiteral("/nonexistent/raporlar/musteriler.fr3");
    try {
        report.load(path);
        QFAIL("a missing template was loaded");
    } catch (const FileError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)),
            qPrintable(e.message()));
    }
    QVERIFY(report.isEmpty());
    QVERIFY(report.fileName().isEmpty());
    // An empty report prepares no pages and still writes a valid PDF.
    QVERIFY(report.preparePages().isEmpty());
}

void TestReportFiles::builtinIsTheShippedCustomerList()
{
    Report builtin;
    // The built-in template is byte-identical to the shipped musteriler.fr3.
    QCOMPARE(builtin.tpl().toBytes(),
        ReportsTest::readFile(ReportsTest::shippedDir() + QStringLiteral("/musteriler.fr3")));
    // The reference layout: A4 portrait, 10 mm margins, 17 rows of 5 mm in a 90 mm band.
    const ReportPageModel &page = builtin.tpl().pages().first();
    QCOMPARE(page.paperMm, QSizeF(210, 297));
    // Four margins of 10 mm add up to 40.
    QCOMPARE(page.leftMm + page.rightMm + page.topMm + page.bottomMm, 40.0);
    const ReportBand *master = builtin.tpl().findBand(QStringLiteral("MasterData1"));
    QVERIFY(master);
    QCOMPARE(master->dataset, QStringLiteral("frxmusteriler"));
    QVERIFY(qAbs(master->height - 90 * Fr3::Mm) < 0.01);
    // 34 items are 17 rows of a label and a value each. Items 2 and 3 are the second row.
    QCOMPARE(master->items.size(), 34);
    const ReportItem &label = master->items.at(2);
    const ReportItem &value = master->items.at(3);
    QCOMPARE(label.text(), QStringLiteral("Adı Soyadı"));
    QCOMPARE(label.styleName(), QStringLiteral("Header"));
    QVERIFY(qAbs(label.geometry().width() - 27.3 * Fr3::Mm) < 0.01);
    // The value starts 1 mm after the label: 27.3 + 1 = 28.3 mm. Its top of 5 mm is the second 5
    // mm row.
    QVERIFY(qAbs(value.geometry().left() - 28.3 * Fr3::Mm) < 0.01);
    QVERIFY(qAbs(value.geometry().top() - 5 * Fr3::Mm) < 0.01);
    QCOMPARE(value.text(), QStringLiteral("[frxmusteriler.\"adisoyadi\"]"));
}

void TestReportFiles::shippedFieldsDoNotOverlap()
{
    // Two fields of one band that share any area hide each other in the designer and on paper.
    for (const QString &name : { QStringLiteral("siparismakbuzu.fr3"), QStringLiteral("musteriler.fr3"),
             QStringLiteral("gelencagrilar.fr3") }) {
        Report report;
        report.load(ReportsTest::shippedDir() + QLatin1Char('/') + name);
        QVERIFY2(!report.isEmpty(), qPrintable(name));
        // Only the first page's bands are checked. Each pair is checked once, with j > i.
        for (const ReportBand &band : report.tpl().pages().first().bands) {
            for (int i = 0; i < band.items.size(); ++i) {
                for (int j = i + 1; j < band.items.size(); ++j) {
                    // An intersection thinner than 0.01 in either direction means the fields only
                    // touch, which is allowed.
                    const QRectF both = band.items.at(i).geometry() & band.items.at(j).geometry();
                    QVERIFY2(both.width() < 0.01 || both.height() < 0.01,
                        qPrintable(name + QLatin1Char(' ') + band.items.at(i).name() + QLatin1Char('/')
                            + band.items.at(j).name()));
                }
            }
        }
    }
}

QTEST_MAIN(TestReportFiles)
#include "tst_reportfiles.moc"

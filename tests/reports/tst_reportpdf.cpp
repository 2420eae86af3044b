// The shipped templates over the data module's datasets, rendered to PDF and read back.
#include "clock.h"
#include "datamodule.h"
#include "errors.h"
#include "guard.h"
#include "report.h"
#include "reports_helper.h"
#include "scriptedui.h"
#include "testdb.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestReportPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void receiptListsTheCustomersOrdersNewestFirst();
    void receiptOfOneOrder();
    void customerListFollowsTheReferenceLayout();
    void customerListOfOneLookedUpCustomer();
    void callListHoldsExactlyTheFilteredRows();
    void userDatasetHasNoPassword();
    void showAndDesignGoThroughTheUiServices();
    void missingTemplateNamesThePath();

private:
    QString render(Report &report, const QString &name);
    void loadShipped(Report &report, const QString &file);

    // Data module whose datasets the reports read.
    std::unique_ptr<Tdm> m_dm;
    // Separate connection used only to seed and clear tables and to run test SQL directly.
    QSqlDatabase m_check;
    // Records the UI calls (report, design, error) so tests can count them and inspect the last
    // message.
    ScriptedUi m_ui;
    // Holds every rendered PDF for the whole run.
    QTemporaryDir m_dir;
};

void TestReportPdf::initTestCase()
{
    // Rebuilds the named test database, then points the data module at it and opens the checking
    // connection on the same name.
    TestDb::recreate(QStringLiteral("reports_pdf"));
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(QStringLiteral("reports_pdf")));
    m_check = TestDb::open(QStringLiteral("reports_pdf"));
    // Pins the clock for the printed date and time that customerListFollowsTheReferenceLayout
    // checks.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(19, 42, 3)));
}

void TestReportPdf::cleanupTestCase()
{
    Clock::reset();
}

void TestReportPdf::init()
{
    // Each test starts from empty tables and an empty UI log.
    TestDb::clearTables(m_check);
    m_ui.clear();
    // Tests change SQL and open datasets; closing these four and restoring their SQL below keeps
    // one test's state from leaking into the next.
    for (Dataset *d :
        { &m_dm->siparisdetayquery, &m_dm->musteriquery, &m_dm->gelencagridetayquery, &m_dm->usertable })
        d->close();
    // customerListFollowsTheReferenceLayout relies on this plain select being the text the report
    // finds when it opens the closed query itself.
    m_dm->musteriquery.setSql({ QStringLiteral("select * from musteriler") });
    m_dm->gelencagridetayquery.setSql({ QStringLiteral("select * from mustericagrilari order by id desc") });
    m_dm->siparisdetayquery.setSql({ QStringLiteral("select * from siparisdetay") });
    // The tests rely on these rows getting ids 1 and 2 in insertion order: orders use sube 2 and
    // expect "Karşıyaka".
    DB_EXEC(m_check, QStringLiteral("insert into subeler (subeadi) values ('Merkez'), ('Karşıyaka')"));
    // The first customer fills every column; the second leaves most of them null. Tests use
    // musterino 1 and 2 to mean these two in this order.
    DB_EXEC(m_check,
        QStringLiteral(
            "insert into musteriler (adisoyadi, telefon1, telefon2, adres1, adres2, ilce, il, email, "
            "vergidairesi, vergino, cinsiyet, dogumtarihi, kayittarih, ozelnot, veresiyelimiti, indirim) "
            "values ('Şükrü Öztürk', '05321112233', '02324445566', 'Gül Sok. No:5 D:3', 'Çiçek Apt.', "
            "'Bornova', 'İzmir', 'sukru@example.com', 'Bornova VD', '1234567890', 'Erkek', '1980-2-3', "
            "'2017-1-5', 'Zili çalmayın', 1500.50, 10),"
            "('Ayşe Yılmaz', '05441234567', null, 'Deniz Cad. 12', null, 'Konak', 'İzmir', null, null, "
            "null, 'Kadın', null, '2020-6-1', null, null, null)"));
}

void TestReportPdf::loadShipped(Report &report, const QString &file)
{
    // Loads from the shipped template directory by file name, through Report::load rather than a
    // raw template load.
    report.load(ReportsTest::shippedDir() + QLatin1Char('/') + file);
}

QString TestReportPdf::render(Report &report, const QString &name)
{
    const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
    report.exportPdf(pdf);
    // Keep a copy to look at when asked to (pdftoppm -png).
    const QString keep = qEnvironmentVariable("TAVLORA_REPORT_OUT");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        QFile::remove(keep + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        QFile::copy(pdf, keep + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    }
    // Tests read the text extracted from the PDF, not the prepared pages.
    return ReportsTest::pdfText(pdf);
}

void TestReportPdf::receiptListsTheCustomersOrdersNewestFirst()
{
    // Three earlier orders and the new one; another customer's order must not show.
    DB_EXEC(m_check,
        QStringLiteral(
            "insert into siparisler (musterino, tarih, saat, odemeturu, sube, tutar, durum, teslimtarihi, "
            "teslimsaati, aciklama) values "
            "(1, '2024-1-10', '12:00:00', 'NAKİT', 1, 45.00, 'TESLİM EDİLDİ', '2024-1-10', '12:30', 'Eski "
            "sipariş A'),"
            "(2, '2024-2-11', '13:00:00', 'NAKİT', 1, 99.00, 'HAZIRLANIYOR', '2024-2-11', '13:30', "
            "'Başkasının'),"
            "(1, '2024-3-12', '14:00:00', 'KREDİ KARTI', 2, 60.25, 'TESLİM EDİLDİ', '2024-3-12', '14:30', "
            "'Eski sipariş B'),"
            "(1, '2024-4-13', '15:00:00', 'NAKİT', 1, 12.00, 'İPTAL EDİLDİ', '2024-4-13', '15:30', 'Eski "
            "sipariş C'),"
            "(1, '2024-5-17', '19:40:00', 'KREDİ KARTI', 2, 1234.50, 'HAZIRLANIYOR', '2024-5-17', '20:15', "
            "'2 x Lahmacun\\r\\n1 x Ayran\\r\\nAcısız olsun')"));
    // The receipt's dataset as the finished order loads it.
    Dataset &d = m_dm->siparisdetayquery;
    d.close();
    d.clearSql();
    d.addSql(QStringLiteral(" select * from siparisdetay where id is not null"));
    d.addSql(QStringLiteral(" and musterino= :mno"));
    d.addSql(QStringLiteral(" order by id desc"));
    // Only customer 1's orders, newest id first: 5, 4, 3, 1.
    d.setParam(QStringLiteral("mno"), 1);
    d.open();

    Report report;
    registerReportDatasets(report, *m_dm);
    loadShipped(report, QStringLiteral("siparismakbuzu.fr3"));
    const auto pages = report.preparePages();
    QCOMPARE(pages.size(), 1); // roll paper: one endless page
    QCOMPARE(pages.first().paperMm.width(), 80.0);
    // The endless page must be taller than 100 mm to hold four orders.
    QVERIFY(pages.first().paperMm.height() > 100);
    const QString text = render(report, QStringLiteral("siparismakbuzu"));

    QVERIFY2(text.contains(QStringLiteral("Şükrü Öztürk")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("05321112233")));
    QVERIFY(text.contains(QStringLiteral("Gül Sok. No:5 D:3")));
    QVERIFY(!text.contains(QStringLiteral("Başkasının")));
    // Newest first: order 5, then 4, 3, 1.
    const int n5 = text.indexOf(QStringLiteral("Sipariş No: 5"));
    const int n4 = text.indexOf(QStringLiteral("Sipariş No: 4"));
    const int n3 = text.indexOf(QStringLiteral("Sipariş No: 3"));
    const int n1 = text.indexOf(QStringLiteral("Sipariş No: 1"));
    // indexOf gives -1 for a missing order, so checking n5 >= 0 and the strict chain also proves
    // that all four are present.
    QVERIFY2(n5 >= 0 && n5 < n4 && n4 < n3 && n3 < n1, qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Sipariş No: 2")));
    // The new order's details, its items on lines of their own.
    const QString newest = text.mid(n5, n4 - n5);
    for (const QString &s :
        { QStringLiteral("17.05.2024"), QStringLiteral("KREDİ KARTI"), QStringLiteral("Karşıyaka"),
            QStringLiteral("HAZIRLANIYOR"), QStringLiteral("20:15"), QStringLiteral("1.234,50 TL") })
        QVERIFY2(newest.contains(s), qPrintable(s + QStringLiteral(" missing in\n") + newest));
    const QStringList lines = newest.split(QLatin1Char('\n'));
    const auto lineOf = [&](const QString &s) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(s))
                return i;
        }
        return -1;
    };
    QVERIFY(lineOf(QStringLiteral("2 x Lahmacun")) >= 0);
    // Each item from the stored line breaks lands on the next line of the PDF text.
    QCOMPARE(lineOf(QStringLiteral("1 x Ayran")), lineOf(QStringLiteral("2 x Lahmacun")) + 1);
    QCOMPARE(lineOf(QStringLiteral("Acısız olsun")), lineOf(QStringLiteral("2 x Lahmacun")) + 2);
    // The report closed nothing.
    QVERIFY(d.isOpen());
}

void TestReportPdf::receiptOfOneOrder()
{
    DB_EXEC(m_check,
        QStringLiteral("insert into siparisler (musterino, tarih, odemeturu, tutar, durum, aciklama) values "
                       "(1, '2024-1-1', 'NAKİT', 10, 'HAZIRLANIYOR', 'birinci'),"
                       "(1, '2024-1-2', 'NAKİT', 20, 'HAZIRLANIYOR', 'ikinci')"));
    // Same receipt template, but the query selects one order by id, so only "ikinci" is printed.
    Dataset &d = m_dm->siparisdetayquery;
    d.close();
    d.setSql({ QStringLiteral(" select * from siparisdetay where id is not null"),
        QStringLiteral(" and id= :id"), QStringLiteral(" order by id desc") });
    d.setParam(QStringLiteral("id"), 2);
    d.open();
    Report report;
    registerReportDatasets(report, *m_dm);
    loadShipped(report, QStringLiteral("siparismakbuzu.fr3"));
    const QString text = render(report, QStringLiteral("siparis_tek"));
    QCOMPARE(text.count(QStringLiteral("Sipariş No:")), 1);
    QVERIFY(text.contains(QStringLiteral("ikinci")));
    QVERIFY(!text.contains(QStringLiteral("birinci")));
}

void TestReportPdf::customerListFollowsTheReferenceLayout()
{
    // musteriquery is closed with its first text: the report opens it and lists everyone.
    QVERIFY(!m_dm->musteriquery.isOpen());
    Report report;
    registerReportDatasets(report, *m_dm);
    loadShipped(report, QStringLiteral("musteriler.fr3"));
    // The report opens the closed query itself and leaves it open afterwards.
    const QString text = render(report, QStringLiteral("musteriler"));
    QVERIFY(m_dm->musteriquery.isOpen()); // opened, and left open
    // Datasets that the template lists but nothing prints are not read.
    QVERIFY(!m_dm->siparisdetayquery.isOpen());
    QVERIFY(!m_dm->gelencagridetayquery.isOpen());
    QVERIFY(!m_dm->usertable.isOpen());
    QVERIFY(text.contains(QStringLiteral("Tavlora Müşteri Listesi")));
    const QStringList labels = { QStringLiteral("Id"), QStringLiteral("Adı Soyadı"),
        QStringLiteral("Telefon 1"), QStringLiteral("Telefon 2"), QStringLiteral("Adres 1"),
        QStringLiteral("Adres 2"), QStringLiteral("İlçe"), QStringLiteral("İl"),
        QStringLiteral("Vergi Dairesi"), QStringLiteral("Vergi No"), QStringLiteral("E-mail"),
        QStringLiteral("Özel Not"), QStringLiteral("Cinsiyet"), QStringLiteral("Doğum Tarihi"),
        QStringLiteral("Veresiye Limiti"), QStringLiteral("İndirim"), QStringLiteral("Kayıt Tarihi") };
    // Each customer block holds the labels in order, each beside its value.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // at is never reset, so each label must appear at or after the previous one: the labels are
    // checked in order. A line counts when it starts with the label and a space (label with its
    // value) or is the label alone.
    int at = 0;
    for (const QString &label : labels) {
        while (at < lines.size() && !lines.at(at).trimmed().startsWith(label + QLatin1Char(' '))
            && lines.at(at).trimmed() != label)
            ++at;
        QVERIFY2(at < lines.size(), qPrintable(label + QStringLiteral(" not found in order\n") + text));
    }
    // Dates come out as dd.MM.yyyy and numbers with comma decimals; the discount 10 is printed as
    // "10,00".
    for (const QString &v : { QStringLiteral("Şükrü Öztürk"), QStringLiteral("Ayşe Yılmaz"),
             QStringLiteral("Zili çalmayın"), QStringLiteral("03.02.1980"), QStringLiteral("05.01.2017"),
             QStringLiteral("Bornova VD"), QStringLiteral("1500,50"), QStringLiteral("10,00") })
        QVERIFY2(text.contains(v), qPrintable(v));
    QVERIFY(text.contains(QStringLiteral("Sayfa 1 / 1")));
    // No untranslated page text is left in the footer.
    QVERIFY(!text.contains(QStringLiteral("Page")));
    QVERIFY(text.contains(QStringLiteral("17.05.2024 19:42:03")));
    // Two customers of 90 mm each fit on one A4 page with the title.
    QCOMPARE(text.split(QLatin1Char('\f'), Qt::SkipEmptyParts).size(), 1);
}

void TestReportPdf::customerListOfOneLookedUpCustomer()
{
    Dataset &m = m_dm->musteriquery;
    // The caller opens the query with its own filter; the report prints the open dataset as it
    // stands and does not re-run the default SQL.
    m.setSql(
        { QStringLiteral("select * from musteriler where id is not null"), QStringLiteral(" and Id= :id") });
    m.setParam(QStringLiteral("id"), 2);
    m.open();
    Report report;
    registerReportDatasets(report, *m_dm);
    loadShipped(report, QStringLiteral("musteriler.fr3"));
    const QString text = render(report, QStringLiteral("musteri_tek"));
    QVERIFY(text.contains(QStringLiteral("Ayşe Yılmaz")));
    QVERIFY(!text.contains(QStringLiteral("Şükrü")));
}

void TestReportPdf::callListHoldsExactlyTheFilteredRows()
{
    // 70 calls: odd ones answered, even ones not; the list shows the unanswered ones only.
    DB_EXEC(m_check,
        QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat, sube) "
                       "select if(seq % 3 = 0, 1, null), concat('0555000', lpad(seq, 4, '0')), '2024-5-17', "
                       "'10:00:00', if(seq % 2 = 1, 'CEVAPLANDI', 'CEVAPSIZ'), 'L1', 2 from seq_1_to_70"));
    Dataset &g = m_dm->gelencagridetayquery;
    g.close();
    g.setSql({ QStringLiteral("select * from mustericagrilari where id is not null"),
        QStringLiteral(" and islemdurumu= :d"), QStringLiteral(" order by id desc") });
    g.setParam(QStringLiteral("d"), QStringLiteral("CEVAPSIZ"));
    g.open();
    QCOMPARE(g.recordCount(), 35);

    Report report;
    registerReportDatasets(report, *m_dm);
    loadShipped(report, QStringLiteral("gelencagrilar.fr3"));
    const QString text = render(report, QStringLiteral("gelencagrilar"));
    // Matches only the first batch's numbers; the later batch uses another prefix.
    static const QRegularExpression phone(QStringLiteral("0555000\\d{4}"));
    QStringList seen;
    auto it = phone.globalMatch(text);
    while (it.hasNext())
        seen.append(it.next().captured(0));
    QStringList expected;
    for (int i = 70; i >= 2; i -= 2)
        expected.append(QStringLiteral("0555000%1").arg(i, 4, 10, QLatin1Char('0')));
    QCOMPARE(seen, expected); // exactly the rows, in the list's order
    // The customer's name appears through unanswered calls whose seq is a multiple of 3 as well as
    // even (6, 12, ...). The branch name comes from sube 2.
    QVERIFY(text.contains(QStringLiteral("Şükrü Öztürk")));
    QVERIFY(text.contains(QStringLiteral("Karşıyaka")));

    // Enough rows for two pages: the header row is on both.
    DB_EXEC(m_check,
        QStringLiteral("insert into cagrilar (telefon, tarih, saat, islemdurumu, hat) "
                       "select concat('0666', seq), '2024-5-18', '11:00:00', 'CEVAPSIZ', 'L2' "
                       "from seq_1_to_40"));
    // 40 more unanswered rows give 75 in all; refresh re-runs the open query with the same
    // parameter, and the same report object renders again.
    g.refresh();
    const QString two = render(report, QStringLiteral("gelencagrilar_iki"));
    const QStringList pages = two.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    for (const QString &p : pages) {
        QVERIFY(p.contains(QStringLiteral("Adı Soyadı")));
        QVERIFY(p.contains(QStringLiteral("Telefon")));
    }
    QVERIFY(pages.at(1).contains(QStringLiteral("Sayfa 2 / 2")));
}

void TestReportPdf::userDatasetHasNoPassword()
{
    DB_EXEC(m_check,
        QStringLiteral("insert into kullanicilar (adsoyad, kulad, sifre, aktif, yetki) values "
                       "('Yönetici', 'admin', '$argon2id$v=19$m=65536,t=2,p=1$gizlihash', 1, 'A')"));
    Report report;
    registerReportDatasets(report, *m_dm);
    report.tpl().load(QByteArrayLiteral(
        "<TfrxReport><TfrxReportPage Name=\"P\"><TfrxReportTitle Name=\"T\" Height=\"40\">"
        "<TfrxMemoView Name=\"A\" Width=\"600\" Height=\"20\" Text=\"[frxkullanici.&#34;kulad&#34;] "
        "[frxkullanici.&#34;sifre&#34;]\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>"));
    const auto pages = report.preparePages();
    // Preparing the pages opened the user dataset the template refers to.
    QVERIFY(m_dm->usertable.isOpen());
    // The dataset lookup ignores the case of the name.
    ReportDataSource *ds = report.dataset(QStringLiteral("FRXKULLANICI"));
    QVERIFY(ds);
    // The password column is not exposed at all, so the expression for it stays unresolved and is
    // printed verbatim.
    QCOMPARE(ds->columnIndex(QStringLiteral("sifre")), -1);
    QVERIFY(ds->columnIndex(QStringLiteral("kulad")) >= 0);
    QCOMPARE(pages.first().items.first().text, QStringLiteral("admin [frxkullanici.\"sifre\"]"));
}

void TestReportPdf::showAndDesignGoThroughTheUiServices()
{
    Report report;
    registerReportDatasets(report, *m_dm);
    int shownPages = -1;
    // The hook prepares the pages when the UI is asked to show the report, so the page count is
    // taken as the viewer would see it.
    m_ui.onShowReport = [&](Report &r) { shownPages = int(r.preparePages().size()); };
    loadShipped(report, QStringLiteral("musteriler.fr3"));
    report.show();
    report.design();
    QCOMPARE(m_ui.count(QStringLiteral("report")), 1);
    QCOMPARE(m_ui.count(QStringLiteral("design")), 1);
    QCOMPARE(shownPages, 1);
    // Cleared because the lambda captures the local shownPages, which is gone once this test
    // returns.
    m_ui.onShowReport = nullptr;
}

void TestReportPdf::missingTemplateNamesThePath()
{
    QTemporaryDir dir;
    // The raporlar subfolder is never created, so the file cannot exist.
    const QString path = dir.filePath(QStringLiteral("raporlar/musteriler.fr3"));
    Report report;
    registerReportDatasets(report, *m_dm);
    // As a menu handler does it: inside the guard, the error box names the path; no designer.
    guarded([&] {
        report.load(path);
        report.design();
    });
    QCOMPARE(m_ui.count(QStringLiteral("design")), 0);
    QCOMPARE(m_ui.count(QStringLiteral("error")), 1);
    QVERIFY2(m_ui.last().text.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)),
        qPrintable(m_ui.last().text));
    // The failed load leaves the report without a template.
    QVERIFY(report.isEmpty());
}

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"

// The products of an order taken on the shared order dataset: lines added, a quantity edited
// in the text, a note, an amount typed by hand; the order stored, and its receipt read back.
#include "datamodule.h"
#include "report.h"
#include "reports_helper.h"
#include "scriptedui.h"
#include "siparisurunleri.h"
#include "testdb.h"
#include "urunozeti.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Each case runs against one database created once in initTestCase; init closes both order
// datasets and empties the tables before every case, so each case starts with one customer row and
// no orders.
class TestSiparisUrunleri : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void sumFollowsTheLines();
    void handTypedAmountIsKept();
    void storedOrderOnTheReceipt();
    void daysProductSummary();

private:
    void yeniSiparis();
    // Reads the amount back as text, so the cases see the stored formatting ("60.00" with a dot,
    // or "55,00" as typed) and an empty string when no amount is set.
    QString tutar() const { return m_dm->siparislerquery.asString(QStringLiteral("tutar")); }
    void metniYaz(const QString &metin) { m_dm->siparislerquery.setValue(QStringLiteral("aciklama"), metin); }

    std::unique_ptr<Tdm> m_dm;
    QSqlDatabase m_check;
    ScriptedUi m_ui;
    QTemporaryDir m_dir;
    // Prices are integer hundredths: 3000 appears as 30,00 on a line, and two of them make the
    // amount "60.00".
    const UrunKatalogu::Urun lahmacun { 1, QStringLiteral("Lahmacun"), QString(), 3000, QStringLiteral("LHM") };
    const UrunKatalogu::Urun ayran { 2, QStringLiteral("Ayran"), QString(), 1250, QString() };
};

void TestSiparisUrunleri::initTestCase()
{
    TestDb::recreate(QStringLiteral("t_siparisurunleri"));
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(QStringLiteral("t_siparisurunleri")));
    // m_check is a second connection used only to read what was really stored, apart from the data
    // module's datasets.
    m_check = TestDb::open(QStringLiteral("t_siparisurunleri"));
}

void TestSiparisUrunleri::init()
{
    // Both order datasets are closed before the tables are emptied, so no open result or pending
    // insert from the previous case carries over.
    m_dm->siparislerquery.close();
    m_dm->siparisdetayquery.close();
    TestDb::clearTables(m_check);
    DB_EXEC(m_check, QStringLiteral("insert into musteriler (adisoyadi, telefon1) values ('Ayşe Yılmaz', '05321234567')"));
}

// As the order sheet starts an order: the customer's orders, a new row.
void TestSiparisUrunleri::yeniSiparis()
{
    Dataset &s = m_dm->siparislerquery;
    s.close();
    s.setSql({ QStringLiteral(" select * from siparisler where id is not null"), QStringLiteral(" and musterino= 1"),
        QStringLiteral(" order by id desc") });
    s.open();
    // The new row stays in insert state; each case builds its SiparisUrunleri on it after this
    // call.
    s.insert();
    s.setValue(QStringLiteral("musterino"), 1);
}

void TestSiparisUrunleri::sumFollowsTheLines()
{
    yeniSiparis();
    SiparisUrunleri u(&m_dm->siparislerquery);
    QSignalSpy degisti(&u, &SiparisUrunleri::degisti);
    QVERIFY(!u.toplam());
    QVERIFY(tutar().isEmpty());

    u.urunEkle(lahmacun, 2);
    // Two lahmacun give 2 × 3000 = 6000, shown as "60.00"; adding one ayran gives 6000 + 1250 =
    // 7250, shown as "72.50".
    QCOMPARE(tutar(), QStringLiteral("60.00"));
    u.urunEkle(ayran, 1);
    QCOMPARE(tutar(), QStringLiteral("72.50"));
    QVERIFY(!degisti.isEmpty());

    // A note changes nothing; the quantity edited in the text changes the sum.
    metniYaz(m_dm->siparislerquery.asString(QStringLiteral("aciklama")) + QStringLiteral("\nacısız olsun"));
    QCOMPARE(tutar(), QStringLiteral("72.50"));
    // The sum comes from each line's quantity and unit price, not its written total: 3 × 3000 + 1
    // × 1250 = 10250, shown as "102.50", while the stale "= 60,00" is ignored.
    metniYaz(QStringLiteral("3 x Lahmacun (30,00) = 60,00\n1 x Ayran (12,50) = 12,50\nacısız olsun"));
    QCOMPARE(tutar(), QStringLiteral("102.50"));
    QCOMPARE(*u.toplam(), 10250);
    QVERIFY(!u.elleYazildi());

    // Before storing, the edited line shows its own total again.
    u.satirlariDuzelt();
    QCOMPARE(m_dm->siparislerquery.asString(QStringLiteral("aciklama")),
        QStringLiteral("3 x Lahmacun (30,00) = 90,00\n1 x Ayran (12,50) = 12,50\nacısız olsun"));

    // Every product line removed: the amount it wrote goes with them.
    metniYaz(QStringLiteral("acısız olsun"));
    QVERIFY(tutar().isEmpty());
    QVERIFY(!u.toplam());
}

void TestSiparisUrunleri::handTypedAmountIsKept()
{
    yeniSiparis();
    SiparisUrunleri u(&m_dm->siparislerquery);
    u.urunEkle(lahmacun, 2);
    // The operator gives a discount: typed as on the sheet, the Turkish way.
    m_dm->siparislerquery.setValue(QStringLiteral("tutar"), QStringLiteral("55,00"));
    QVERIFY(u.elleYazildi());
    u.urunEkle(ayran, 2);
    QCOMPARE(tutar(), QStringLiteral("55,00"));
    QCOMPARE(*u.toplam(), 8500);
    QVERIFY(u.elleYazildi());

    // Typed back to the sum, it follows the sum again.
    m_dm->siparislerquery.setValue(QStringLiteral("tutar"), QStringLiteral("85.00"));
    QVERIFY(!u.elleYazildi());
    u.urunEkle(ayran, 1);
    QCOMPARE(tutar(), QStringLiteral("97.50"));

    // An order opened again keeps its stored amount until its lines change.
    m_dm->siparislerquery.setValue(QStringLiteral("tutar"), QStringLiteral("90.00"));
    m_dm->siparislerquery.post();
    m_dm->siparislerquery.refresh();
    SiparisUrunleri tekrar(&m_dm->siparislerquery);
    QCOMPARE(*tekrar.toplam(), 9750);
    QVERIFY(tekrar.elleYazildi());
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select cast(tutar as char) from siparisler")).toString(), QStringLiteral("90.00"));
}

void TestSiparisUrunleri::storedOrderOnTheReceipt()
{
    yeniSiparis();
    SiparisUrunleri u(&m_dm->siparislerquery);
    u.urunEkle(lahmacun, 3);
    // The note follows the first product line, so products added later come after it; the receipt
    // checks expect this order.
    metniYaz(m_dm->siparislerquery.asString(QStringLiteral("aciklama")) + QStringLiteral("\nacısız olsun"));
    u.urunEkle(ayran, 2);
    // 3 × 3000 + 2 × 1250 + 125050 = 136550, stored as "1365.50"; on the receipt the big price
    // shows with a thousands dot as 1.250,50.
    u.urunEkle({ 3, QStringLiteral("Tepsi Börek"), QString(), 125050, QString() }, 1);
    m_dm->siparislerquery.setValue(QStringLiteral("durum"), QStringLiteral("HAZIRLANIYOR"));
    m_dm->siparislerquery.post();
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select cast(tutar as char) from siparisler")).toString(),
        QStringLiteral("1365.50"));

    // The receipt as the finished order loads it.
    Dataset &d = m_dm->siparisdetayquery;
    // The receipt template reads its lines from this dataset, filtered by the :mno parameter.
    d.setSql({ QStringLiteral(" select * from siparisdetay where id is not null"), QStringLiteral(" and musterino= :mno"),
        QStringLiteral(" order by id desc") });
    d.setParam(QStringLiteral("mno"), 1);
    d.open();
    Report report;
    registerReportDatasets(report, *m_dm);
    report.load(ReportsTest::shippedDir() + QStringLiteral("/siparismakbuzu.fr3"));
    const QString pdf = m_dir.filePath(QStringLiteral("makbuz.pdf"));
    report.exportPdf(pdf);
    const QStringList lines = ReportsTest::pdfText(pdf).split(QLatin1Char('\n'));
    // Gives the index of the first text line of the PDF that contains s, or -1; consecutive
    // indices prove the printed order.
    const auto satiri = [&](const QString &s) {
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).contains(s))
                return i;
        }
        return -1;
    };
    const int ilk = satiri(QStringLiteral("3 x Lahmacun (30,00) = 90,00"));
    // If the check fails, the whole extracted text is printed to show what the receipt held.
    QVERIFY2(ilk >= 0, qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(satiri(QStringLiteral("acısız olsun")), ilk + 1);
    QCOMPARE(satiri(QStringLiteral("2 x Ayran (12,50) = 25,00")), ilk + 2);
    QCOMPARE(satiri(QStringLiteral("1 x Tepsi Börek (1.250,50) = 1.250,50")), ilk + 3);
    QVERIFY(satiri(QStringLiteral("1.365,50 TL")) >= 0);
}

void TestSiparisUrunleri::daysProductSummary()
{
    // The day's orders count; a cancelled one and another day's do not.
    DB_EXEC(m_check,
        QStringLiteral("insert into siparisler (musterino, tarih, durum, tutar, aciklama) values "
                       "(1, '2026-12-12', 'TESLİM EDİLDİ', 90.00, '2 x Lahmacun (45,00) = 90,00'),"
                       "(1, '2026-12-12', null, 135.00, '3 x lahmacun (45,00) = 135,00\\nacısız'),"
                       "(1, '2026-12-12', 'İPTAL EDİLDİ', 25.00, '1 x Ayran (25,00) = 25,00'),"
                       "(1, '2026-12-11', 'TESLİM EDİLDİ', 25.00, '1 x Ayran (25,00) = 25,00'),"
                       "(1, '2026-12-12', 'GÖNDERİLDİ', 80.00, '2 Adana dürüm')"));
    // Expected result: only Lahmacun counts, with 2 + 3 = 5 pieces, the lower-case line included,
    // and a turnover of 9000 + 13500 = 22500. The cancelled order, the order from another day and
    // the "2 Adana dürüm" text (not in the "n x name (price) = total" form) add nothing.
    const QVector<UrunOzeti::Satir> ozet = UrunOzeti::gun(m_check, QDate(2026, 12, 12));
    QCOMPARE(ozet.size(), 1);
    QCOMPARE(ozet.first().urunadi, QStringLiteral("Lahmacun"));
    QCOMPARE(ozet.first().adet, 5);
    QCOMPARE(ozet.first().ciro, 22500);
    // A day with no orders gives an empty summary.
    QVERIFY(UrunOzeti::gun(m_check, QDate(2026, 12, 10)).isEmpty());
}

QTEST_MAIN(TestSiparisUrunleri)
#include "tst_siparisurunleri.moc"

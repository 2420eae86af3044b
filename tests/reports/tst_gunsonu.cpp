// The end-of-day report: the shipped template through the engine to PDF, over the day's rows.
#include "clock.h"
#include "datamodule.h"
#include "report.h"
#include "reports_helper.h"
#include "testdb.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Each test seeds rows through m_check, renders the shipped template with render(), and checks the
// flattened PDF text line by line.
class tst_gunsonu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void summaryOfTheDay();
    void quietDay();
    void productSummary();

private:
    QString render(const QString &name);

    // m_dm is the data module that the report datasets are registered against. m_check is a second
    // connection the tests use to write rows. m_dir keeps the PDFs for the whole run.
    std::unique_ptr<Tdm> m_dm;
    QSqlDatabase m_check;
    QTemporaryDir m_dir;
};

void tst_gunsonu::initTestCase()
{
    // The database is rebuilt before the data module gets its settings, so the data module
    // connects to an empty schema.
    TestDb::recreate(QStringLiteral("reports_gunsonu"));
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(QStringLiteral("reports_gunsonu")));
    m_check = TestDb::open(QStringLiteral("reports_gunsonu"));
    // Now is fixed at 23:30 on 11.12.2026. Rows dated the 10th therefore count as a previous day
    // and must stay out of every total.
    Clock::setNow(QDateTime(QDate(2026, 12, 11), QTime(23, 30, 0)));
}

void tst_gunsonu::cleanupTestCase()
{
    // Clears the fixed time so it does not outlast this suite.
    Clock::reset();
}

void tst_gunsonu::init()
{
    // Runs before every test. The expected per-branch lines rely on Merkez getting sube 1 and
    // Karşıyaka sube 2 from this insert order after the clear.
    TestDb::clearTables(m_check);
    DB_EXEC(m_check, QStringLiteral("insert into subeler (subeadi) values ('Merkez'), ('Karşıyaka')"));
    DB_EXEC(m_check, QStringLiteral("insert into musteriler (adisoyadi, telefon1) values ('Şükrü Öztürk', '05321112233')"));
}

QString tst_gunsonu::render(const QString &name)
{
    // A fresh Report on each call, so the datasets are registered anew against m_dm and no state
    // carries over from an earlier render.
    Report report;
    registerReportDatasets(report, *m_dm);
    report.load(ReportsTest::shippedDir() + QStringLiteral("/gunsonu.fr3"));
    const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
    report.exportPdf(pdf);
    // When the variable names a folder, the PDF is also copied there for inspection. QFile::copy
    // does not overwrite, so an older file of the same name stays.
    const QString keep = qEnvironmentVariable("TAVLORA_REPORT_OUT");
    if (!keep.isEmpty())
        QFile::copy(pdf, keep + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    // One blank between words, so that a check does not depend on column widths.
    return ReportsTest::pdfText(pdf).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

void tst_gunsonu::summaryOfTheDay()
{
    // Three calls fall on the 11th, giving a total of 3. The expected text counts the CEVAPLANDI
    // and İPTAL rows as answered (2) and the CEVAPSIZ row as unanswered (1). The row on the 10th
    // counts nowhere.
    DB_EXEC(m_check,
        QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) values "
                       "(1, '05321112233', '2026-12-11', '12:00:00', 'CEVAPLANDI', 'L1'),"
                       "(1, '05321112233', '2026-12-11', '12:10:00', 'İPTAL', 'L1'),"
                       "(null, '02161234567', '2026-12-11', '12:20:00', 'CEVAPSIZ', 'L2'),"
                       "(null, '02161234567', '2026-12-10', '12:20:00', 'CEVAPSIZ', 'L2')"));
    // Non-cancelled orders on the 11th: 1200.50 + 75.25 + 24.25 = 1300.00 over 3 orders. The one
    // cancelled order is 310.00. The 999.00 row is from the 10th.
    DB_EXEC(m_check,
        QStringLiteral("insert into siparisler (musterino, tarih, saat, odemeturu, sube, tutar, durum, aciklama) values "
                       "(1, '2026-12-11', '12:01:00', 'NAKİT', 1, 1200.50, 'TESLİM EDİLDİ', '3 lahmacun'),"
                       "(1, '2026-12-11', '12:30:00', 'KREDİ KARTI', 2, 75.25, 'HAZIRLANIYOR', '1 döner'),"
                       "(1, '2026-12-11', '13:00:00', 'NAKİT', 1, 24.25, 'GÖNDERİLDİ', '1 ayran'),"
                       "(1, '2026-12-11', '14:00:00', 'NAKİT', 2, 310.00, 'İPTAL EDİLDİ', 'Yanlış adres\\n2 pide'),"
                       "(1, '2026-12-10', '14:00:00', 'NAKİT', 2, 999.00, 'TESLİM EDİLDİ', 'dün')"));

    const QString text = render(QStringLiteral("gunsonu"));
    QVERIFY2(text.contains(QStringLiteral("Tavlora Gün Sonu Raporu")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Tarih: 11.12.2026")));
    // Merkez (sube 1) is 1200.50 + 24.25 = 1224.75, and both of those are NAKİT, so the NAKİT line
    // shows the same sum. The only Karşıyaka order is the 75.25 card order.
    const QStringList expected {
        QStringLiteral("Toplam çağrı 3"),
        QStringLiteral("Cevaplanan 2"),
        QStringLiteral("Cevapsız 1"),
        QStringLiteral("Sipariş (iptaller hariç) 3"),
        QStringLiteral("Ciro (TL) 1.300,00"),
        QStringLiteral("İptal edilen sipariş 1"),
        QStringLiteral("İptal tutarı (TL) 310,00"),
        // Per branch and per payment type, cancelled orders left out.
        QStringLiteral("Karşıyaka 1 75,25"),
        QStringLiteral("Merkez 2 1.224,75"),
        QStringLiteral("KREDİ KARTI 1 75,25"),
        QStringLiteral("NAKİT 2 1.224,75"),
        // The cancelled order with the first line of its content.
        QStringLiteral("4 14:00:00 Şükrü Öztürk Karşıyaka 310,00 Yanlış adres"),
    };
    // On failure the message shows the missing line, then the whole text.
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral("\n---\n") + text));
    // 999 appears only in the previous day's order, so its absence shows the date filter at work.
    QVERIFY(!text.contains(QStringLiteral("999")));
    // Only the first line of a cancelled order's content is printed.
    QVERIFY(!text.contains(QStringLiteral("2 pide")));
    // Free-text orders only: no product summary.
    QVERIFY(!text.contains(QStringLiteral("Ürünlere göre")));
}

void tst_gunsonu::quietDay()
{
    // Only init's rows exist, so the totals are zero and the cancelled-orders section is not
    // printed at all.
    const QString text = render(QStringLiteral("gunsonu-bos"));
    QVERIFY(text.contains(QStringLiteral("Toplam çağrı 0")));
    QVERIFY(text.contains(QStringLiteral("Ciro (TL) 0,00")));
    QVERIFY(!text.contains(QStringLiteral("İptal edilen siparişler")));
}

void tst_gunsonu::productSummary()
{
    // Lines in the "n x Name (price) = total" form are summed: Lahmacun 2 + 3 = 5 for 90 + 135 =
    // 225.00, Künefe 1 for 150.00, Ayran 1 for 25.00. The cancelled Lahmacun, the note line
    // "acısız olsun" and the free text "2 ayran" add nothing.
    DB_EXEC(m_check,
        QStringLiteral("insert into siparisler (musterino, tarih, saat, odemeturu, sube, tutar, durum, aciklama) values "
                       "(1, '2026-12-11', '12:01:00', 'NAKİT', 1, 115.00, 'TESLİM EDİLDİ', "
                       "'2 x Lahmacun (45,00) = 90,00\\nacısız olsun\\n1 x Ayran (25,00) = 25,00'),"
                       "(1, '2026-12-11', '12:30:00', 'NAKİT', 1, 285.00, 'HAZIRLANIYOR', "
                       "'3 x Lahmacun (45,00) = 135,00\\n1 x Künefe (150,00) = 150,00'),"
                       "(1, '2026-12-11', '13:00:00', 'NAKİT', 1, 45.00, 'İPTAL EDİLDİ', '1 x Lahmacun (45,00) = 45,00'),"
                       "(1, '2026-12-11', '13:30:00', 'NAKİT', 1, 30.00, 'GÖNDERİLDİ', '2 ayran')"));
    const QString text = render(QStringLiteral("gunsonu-urun"));
    // Largest turnover first; the cancelled order and the free text left out.
    const QStringList expected { QStringLiteral("Ürünlere göre"), QStringLiteral("Lahmacun 5 225,00"),
        QStringLiteral("Künefe 1 150,00"), QStringLiteral("Ayran 1 25,00") };
    // Each search starts after the previous match, so the four strings must appear in this order.
    // That checks the 225 > 150 > 25 sort.
    int at = 0;
    for (const QString &e : expected) {
        const int i = text.indexOf(e, at);
        QVERIFY2(i >= 0, qPrintable(e + QStringLiteral("\n---\n") + text));
        at = i + int(e.size());
    }
}

QTEST_MAIN(tst_gunsonu)
#include "tst_gunsonu.moc"

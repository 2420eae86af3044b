// The desk's new views on real widgets over the test server: the line board's tiles, the
// caller's story panel and the day's charts.
#include "clock.h"
#include "datamodule.h"
#include "errors.h"
#include "gecmispaneli.h"
#include "gungrafikleri.h"
#include "hatpanosuwidget.h"
#include "testdb.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QAbstractBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the line board, the caller history panel and the day charts against a freshly built test
// database, seeding rows through a second connection and pinning the clock so ages and "today" are
// repeatable.
class tst_masaparcalari : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void tilesShowEachState();
    void clickOnAMissedTileAsksForItsCall();
    void boardKeepsItsStateWhenTheServerIsAway();
    void storyOfAKnownCaller();
    void storyOfACustomerWithoutOrdersAndOfAStranger();
    void chartsShowTheDay();

private:
    // Keeps a picture of a view when asked to (TAVLORA_SHOT_OUT), to look at it as a person would.
    static void resim(QWidget *w, const QString &ad);

    // Built once in initTestCase; every data source call in the tests reads through its
    // connection.
    std::unique_ptr<Tdm> m_dm;
    // Separate direct connection used only to clear and seed tables with DB_EXEC.
    QSqlDatabase m_db;
    // The fixed test day: init pins the clock to 12:30:00 on it, and the history and chart reads
    // take it as "today".
    const QDate m_bugun { 2026, 12, 11 };
};

void tst_masaparcalari::resim(QWidget *w, const QString &ad)
{
    const QString klasor = qEnvironmentVariable("TAVLORA_SHOT_OUT");
    // An empty or unset variable means nothing is written, so ordinary runs leave no images
    // behind.
    if (!klasor.isEmpty())
        w->grab().save(klasor + QLatin1Char('/') + ad + QStringLiteral(".png"));
}

void tst_masaparcalari::initTestCase()
{
    // The same database name goes to recreate, settings and open, so the data module and the
    // seeding connection reach one fresh database.
    TestDb::recreate(QStringLiteral("t_masaparcalari"));
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(QStringLiteral("t_masaparcalari")));
    m_db = TestDb::open(QStringLiteral("t_masaparcalari"));
}

void tst_masaparcalari::cleanupTestCase()
{
    // Undoes the fixed time that init sets before each test.
    Clock::reset();
}

void tst_masaparcalari::init()
{
    // Clearing first keeps rows seeded by one test out of the next; the clock is then pinned so a
    // call at 12:29:48 is exactly 12 seconds old.
    TestDb::clearTables(m_db);
    Clock::setNow(QDateTime(m_bugun, QTime(12, 30, 0)));
    // Branch 1 is Merkez and branch 2 is Kadıköy, which later order rows rely on; customer 1 has a
    // note and customer 2 an empty one.
    DB_EXEC(m_db, QStringLiteral("insert into subeler (subeadi) values ('Merkez'), ('Kadıköy')"));
    DB_EXEC(m_db, QStringLiteral("insert into musteriler (adisoyadi, telefon1, ozelnot) values "
                                 "('Ayşe Işık', '05321112233', 'Zile basmayın, arayın'), ('Can Er', '05330000000', '')"));
}

void tst_masaparcalari::tilesShowEachState()
{
    // L1 is customer 1's call 12 s before now, L2 an unknown number missed at 11:05, L3 an
    // answered call; L4 has no row at all.
    DB_EXEC(m_db, QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) values "
                                 "(1, '05321112233', '2026-12-11', '12:29:48', 'CEVAPSIZ', 'L1'),"
                                 "(null, '02161234567', '2026-12-11', '11:05:00', 'CEVAPSIZ', 'L2'),"
                                 "(2, '05330000000', '2026-12-11', '12:29:00', 'CEVAPLANDI', 'L3')"));
    HatPanosuWidget pano;
    pano.setKaynak([this] { return HatPanosu::oku(m_dm->connection(), Clock::now(), 3); });
    pano.resize(900, 110);
    pano.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pano));

    // 12:30:00 minus 12:29:48 gives the 12 s shown: a call this recent reads as ringing even
    // though its row says missed.
    QCOMPARE(pano.kutu(0)->durumMetni(), QStringLiteral("Çalıyor · 12 sn"));
    QVERIFY(pano.kutu(0)->ayrintiMetni().startsWith(QStringLiteral("Ayşe Işık · 05321112233")));
    QCOMPARE(pano.kutu(1)->durumMetni(), QStringLiteral("Cevapsız · 11:05"));
    QVERIFY(pano.kutu(1)->ayrintiMetni().contains(QStringLiteral("02161234567")));
    QVERIFY(pano.kutu(1)->ayrintiMetni().contains(QStringLiteral("Bugün 1 cevapsız")));
    // The answered call reads as taken at this desk, and the line without any call as idle, with
    // the line name leading its accessible name.
    QCOMPARE(pano.kutu(2)->durumMetni(), QStringLiteral("Bu masada"));
    QCOMPARE(pano.kutu(3)->durumMetni(), QStringLiteral("Boşta"));
    QCOMPARE(pano.kutu(3)->accessibleName(), QStringLiteral("L4: Boşta"));
    resim(&pano, QStringLiteral("hatpanosu"));

    // Half a minute on, the ringing call on L1 has become a missed one, by itself.
    Clock::advance(30);
    // The rows are unchanged; only the clock moved to 12:30:30, and yenile reads again through the
    // source, so L1's 42-second-old call now shows as missed at its hour.
    pano.yenile();
    QCOMPARE(pano.kutu(0)->durumMetni(), QStringLiteral("Cevapsız · 12:29"));
    QVERIFY(pano.kutu(0)->ayrintiMetni().contains(QStringLiteral("Bugün 1 cevapsız")));
}

void tst_masaparcalari::clickOnAMissedTileAsksForItsCall()
{
    DB_EXEC(m_db, QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) values "
                                 "(null, '02161234567', '2026-12-11', '11:05:00', 'CEVAPSIZ', 'L2'),"
                                 "(1, '05321112233', '2026-12-11', '12:29:58', 'CEVAPSIZ', 'L1')"));
    HatPanosuWidget pano;
    pano.setKaynak([this] { return HatPanosu::oku(m_dm->connection(), Clock::now(), 0); });
    pano.resize(900, 110);
    pano.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pano));
    QSignalSpy spy(&pano, &HatPanosuWidget::cevapsizTiklandi);
    // This call is 2 s old at the pinned time, so it still reads as ringing and a click must not
    // emit.
    QTest::mouseClick(pano.kutu(0), Qt::LeftButton); // ringing: no take-up from the board
    QTest::mouseClick(pano.kutu(3), Qt::LeftButton); // idle
    QCOMPARE(spy.count(), 0);
    QTest::mouseClick(pano.kutu(1), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // The argument is 1, matching the first row inserted, the missed L2 call.
    QCOMPARE(spy.first().first().toInt(), 1);
}

void tst_masaparcalari::boardKeepsItsStateWhenTheServerIsAway()
{
    DB_EXEC(m_db, QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) values "
                                 "(null, '02161234567', '2026-12-11', '11:05:00', 'CEVAPSIZ', 'L2')"));
    HatPanosuWidget pano;
    bool kopuk = false;
    // The flag is captured by reference, so flipping it later makes the next read throw as a lost
    // connection would.
    pano.setKaynak([&] {
        if (kopuk)
            throw DbError(QStringLiteral("Lost connection to server during query"));
        return HatPanosu::oku(m_dm->connection(), Clock::now(), 0);
    });
    // Read with no show or yenile: setting the source already fills the tiles.
    QCOMPARE(pano.kutu(1)->durumMetni(), QStringLiteral("Cevapsız · 11:05"));
    kopuk = true;
    pano.yenile();
    // The thrown DbError must not reach the test, and the tile keeps the text from the last good
    // read instead of going blank.
    QCOMPARE(pano.kutu(1)->durumMetni(), QStringLiteral("Cevapsız · 11:05"));
}

void tst_masaparcalari::storyOfAKnownCaller()
{
    // The first arg fills both %1 with the zero-padded day, so amounts run 1000.01 to 1000.06; the
    // \n escape puts a second line in each description.
    for (int i = 1; i <= 6; ++i)
        DB_EXEC(m_db, QStringLiteral("insert into siparisler (musterino, tarih, sube, tutar, durum, odemeturu, aciklama) "
                                     "values (1, '2026-12-%1', 2, 1000.%1, 'TESLİM EDİLDİ', 'NAKİT', '%2 lahmacun\\nacılı')")
                          .arg(i, 2, 10, QLatin1Char('0'))
                          .arg(i));
    GecmisPaneli panel;
    panel.resize(520, 360);
    panel.gosterMusteri(musteriGecmisi(m_dm->connection(), 1, m_bugun));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    QVERIFY(panel.notYazisi()->isVisible());
    QCOMPARE(panel.notYazisi()->text(), QStringLiteral("Zile basmayın, arayın"));
    // 6000 plus 0.01 through 0.06 gives 6.000,21 in Turkish number format; the newest order is
    // five days before the test day.
    QCOMPARE(panel.ozetYazisi()->text(), QStringLiteral("6 sipariş, toplam 6.000,21 TL · son sipariş 5 gün önce"));
    QTableWidget *liste = panel.liste();
    // Only five of the six orders are listed, newest first: row 0 is order 6 at branch 2.
    QCOMPARE(liste->rowCount(), 5);
    resim(&panel, QStringLiteral("gecmis"));
    const QStringList ilkSatir { liste->item(0, 0)->text(), liste->item(0, 1)->text(), liste->item(0, 2)->text(),
        liste->item(0, 3)->text(), liste->item(0, 4)->text() };
    QCOMPARE(ilkSatir, (QStringList { u"06.12.2026"_s, u"Kadıköy"_s, u"1.000,06"_s, u"TESLİM EDİLDİ"_s, u"6 lahmacun"_s }));

    QSignalSpy spy(&panel, &GecmisPaneli::siparisSecildi);
    // Row 2 counts back to order 4; the single click must not emit, and the double click emits
    // once with that order.
    const QRect hucre = liste->visualItemRect(liste->item(2, 4));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, hucre.center());
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, Qt::NoModifier, hucre.center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), 4);
}

void tst_masaparcalari::storyOfACustomerWithoutOrdersAndOfAStranger()
{
    GecmisPaneli panel;
    panel.gosterMusteri(musteriGecmisi(m_dm->connection(), 2, m_bugun));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Customer 2's empty note hides the note label, and with no orders the list is hidden and the
    // summary says so.
    QVERIFY(!panel.notYazisi()->isVisible());
    QCOMPARE(panel.ozetYazisi()->text(), QStringLiteral("Henüz siparişi yok."));
    QVERIFY(!panel.liste()->isVisible());

    DB_EXEC(m_db, QStringLiteral("insert into cagrilar (telefon, tarih, saat, islemdurumu, hat) values "
                                 "('02161234567', '2026-12-09', '18:00:05', 'CEVAPSIZ', 'L2')"));
    // One earlier missed call from this number gives a count of 1 and its date and time; the
    // second number has no calls at all.
    panel.gosterNumara(numaraGecmisi(m_dm->connection(), QStringLiteral("02161234567")));
    QCOMPARE(panel.ozetYazisi()->text(), QStringLiteral("Bu numara daha önce 1 kez aradı (son: 09.12.2026 18:00:05)"));
    panel.gosterNumara(numaraGecmisi(m_dm->connection(), QStringLiteral("02160000000")));
    QCOMPARE(panel.ozetYazisi()->text(), QStringLiteral("Bu numara ilk kez arıyor."));
}

void tst_masaparcalari::chartsShowTheDay()
{
    // Three calls today (12:01 answered, 12:02 missed, 13:00 answered), two at 12:30 and 12:31
    // exactly one week back, and one five days back.
    DB_EXEC(m_db, QStringLiteral("insert into cagrilar (telefon, tarih, saat, islemdurumu, hat) values "
                                 "('1', '2026-12-11', '12:01:00', 'CEVAPLANDI', 'L1'),"
                                 "('2', '2026-12-11', '12:02:00', 'CEVAPSIZ', 'L1'),"
                                 "('3', '2026-12-11', '13:00:00', 'CEVAPLANDI', 'L1'),"
                                 "('4', '2026-12-04', '12:30:00', 'CEVAPLANDI', 'L1'),"
                                 "('5', '2026-12-04', '12:31:00', 'CEVAPLANDI', 'L1'),"
                                 "('6', '2026-12-06', '12:31:00', 'CEVAPLANDI', 'L1')"));
    DB_EXEC(m_db, QStringLiteral("insert into siparisler (musterino, tarih, sube, tutar, durum) values "
                                 "(1, '2026-12-11', 1, 100.00, 'HAZIRLANIYOR'), (1, '2026-12-11', 2, 40.50, 'HAZIRLANIYOR')"));
    GunGrafikleri g;
    g.resize(1000, 700);
    g.goster(GunGrafikleri::oku(m_dm->connection(), m_bugun));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));

    resim(&g, QStringLiteral("grafikler"));
    // Hours 08..22: the bars of 12:00 hold one answered and one missed call; last week's line 2.
    auto *saatlik = qobject_cast<QAbstractBarSeries *>(g.saatlik()->chart()->series().at(0));
    QVERIFY(saatlik);
    // Hour bars begin at 08, so hour h sits at index h-8; set 0 holds answered and set 1 missed
    // calls.
    QCOMPARE(saatlik->barSets().at(0)->at(12 - 8), 1.0);
    QCOMPARE(saatlik->barSets().at(1)->at(12 - 8), 1.0);
    QCOMPARE(saatlik->barSets().at(0)->at(13 - 8), 1.0);
    auto *gecen = qobject_cast<QLineSeries *>(g.saatlik()->chart()->series().at(1));
    // The two calls from the same weekday one week back both fall in the 12:00 hour.
    QCOMPARE(gecen->at(12 - 8).y(), 2.0);
    QCOMPARE(gecen->name(), QStringLiteral("Geçen hafta Cuma"));

    auto *subeler = qobject_cast<QAbstractBarSeries *>(g.subeler()->chart()->series().at(0));
    QCOMPARE(subeler->barSets().at(0)->count(), 2);
    QCOMPARE(subeler->barSets().at(0)->at(1), 40.5); // Kadıköy above Merkez

    auto *hafta = qobject_cast<QAbstractBarSeries *>(g.haftalik()->chart()->series().at(0));
    // Seven day bars end with today at index 6 (three calls); index 1 is five days back with its
    // single call, so the calls a week back fall outside.
    QCOMPARE(hafta->barSets().at(0)->count(), 7);
    QCOMPARE(hafta->barSets().at(0)->at(6), 3.0);
    QCOMPARE(hafta->barSets().at(0)->at(1), 1.0); // 6 December
    QCOMPARE(hafta->barSets().at(1)->at(6), 2.0);
}

QTEST_MAIN(tst_masaparcalari)
#include "tst_masaparcalari.moc"

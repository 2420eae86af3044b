// The desk beyond the sheet on the real main screen, driven through the pseudo-terminal: the
// line board through ring, take-up, miss, a click on a missed line and a restart; the caller's
// story at ring time; the repeat of an order with today's prices; the day's charts.
#include "anaekran.h"
#include "callid_helper.h"
#include "clock.h"
#include "datamodule.h"
#include "dblineedit.h"
#include "dbmemo.h"
#include "gecmispaneli.h"
#include "gungrafikleri.h"
#include "hatpanosuwidget.h"
#include "kontrol.h"
#include "report.h"
#include "scriptedui.h"
#include "testdb.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

// Each test runs on a fresh desk screen with two branches and two customers inserted by init.
// m_makbuz counts receipts instead of showing them.
class TestMasa : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void lineBoardFollowsTheCalls();
    void storyAtRingTime_data();
    void storyAtRingTime();
    void repeatOrderWithTodaysPrices();
    void chartsShowTheDay();

private:
    void yeniEkran();
    void zil(const QByteArray &numara, const QByteArray &hat) { QVERIFY(m_ortam->zil(*m_pty, numara, hat)); }
    QVariant deger(const QString &sql) { return m_ortam->deger(sql); }
    void exec(const QString &sql) { DB_EXEC(m_ortam->db(), sql); }
    // Line numbers count from 1 and board boxes from 0, so kutu(2) is box 1.
    HatKutusu *kutu(int hat) { return kontrol<HatPanosuWidget>(*f, "hatPanosu")->kutu(hat - 1); }
    // Sends the key to whichever widget has focus, as the operator would. It fails if nothing has
    // focus.
    void tus(int key)
    {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, Qt::Key(key));
    }

    std::unique_ptr<CallidOrtam> m_ortam;
    std::unique_ptr<Pty> m_pty;
    std::unique_ptr<Tanaekranform> f;
    int m_makbuz = 0;
};

void TestMasa::initTestCase()
{
    m_ortam = std::make_unique<CallidOrtam>(QStringLiteral("t_masa"));
    m_ortam->ui().onShowReport = [this](Report &) { ++m_makbuz; };
}

void TestMasa::cleanupTestCase()
{
    m_ortam.reset();
}

void TestMasa::yeniEkran()
{
    // The old screen is destroyed before the Pty it was built on is replaced. The function is also
    // called in the middle of a test to act as a restart.
    f.reset();
    m_pty = std::make_unique<Pty>();
    f = m_ortam->masa(*m_pty);
}

void TestMasa::init()
{
    yeniEkran();
    m_makbuz = 0;
    exec(QStringLiteral("insert into subeler (subeadi) values ('Merkez'), ('Kadıköy')"));
    exec(QStringLiteral("insert into musteriler (adisoyadi, telefon1, adres1, ozelnot) values "
                        "('Ayşe Öztürk', '05321234567', 'Moda Cad. 1', 'Zile basmayın, arayın'),"
                        "('Ali Veli', '05335556677', 'Bahariye 3', null)"));
}

void TestMasa::cleanup()
{
    // Every queued answer must have been used. A leftover means a question the test expected was
    // never asked.
    QCOMPARE(m_ortam->ui().answers.size(), 0);
    f.reset();
    m_pty.reset();
}

void TestMasa::lineBoardFollowsTheCalls()
{
    // An idle desk: every line idle.
    for (int h = 1; h <= 4; ++h)
        QCOMPARE(kutu(h)->durumMetni(), QStringLiteral("Boşta"));

    // A ring is taken up at once: its line is on this desk, with the caller.
    zil("05321234567", "2");
    // The ring is handled asynchronously, so the state is polled.
    QTRY_COMPARE(kutu(2)->durumMetni(), QStringLiteral("Bu masada"));
    QVERIFY(kutu(2)->ayrintiMetni().contains(QStringLiteral("Ayşe Öztürk · 05321234567")));

    // A ring while busy waits: ringing, then, after the ringing time, missed.
    zil("05550001122", "3");
    QTRY_VERIFY2(kutu(3)->durumMetni().startsWith(QStringLiteral("Çalıyor")), qPrintable(kutu(3)->durumMetni()));
    // The clock moves past the ringing time, and yenile makes the board read again at once.
    Clock::advance(31);
    kontrol<HatPanosuWidget>(*f, "hatPanosu")->yenile();
    QCOMPARE(kutu(3)->durumMetni(), QStringLiteral("Cevapsız · 14:22"));
    QVERIFY(kutu(3)->ayrintiMetni().contains(QStringLiteral("Bugün 1 cevapsız")));

    // A click on the missed line while busy says so; after the order is dropped it takes it up.
    QTest::mouseClick(kutu(3), Qt::LeftButton);
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Şu anda başka bir çağrı işleniyor. Önce onu bitiriniz."));
    QCOMPARE(f->desk().aktifNumara(), QStringLiteral("05321234567"));
    // This answers the unsaved-data question that Esc asks.
    m_ortam->ui().answers.enqueue(true);
    tus(Qt::Key_Escape);
    QTRY_VERIFY(!f->desk().islemde());
    QTest::mouseClick(kutu(3), Qt::LeftButton);
    QTRY_VERIFY(f->desk().islemde());
    QCOMPARE(f->desk().aktifNumara(), QStringLiteral("05550001122"));
    QTRY_COMPARE(kutu(3)->durumMetni(), QStringLiteral("Bu masada"));
    QCOMPARE(kontrol<DbLineEdit>(*f, "suiDBEdit2")->text(), QStringLiteral("05550001122"));

    // A restart reads the board from the stored calls alone: L3's call, given up, is cancelled.
    kontrol<QPushButton>(*f, "XiButton5")->click();
    QTRY_VERIFY(!f->desk().islemde());
    zil("05335556677", "4");
    QTRY_COMPARE(kutu(4)->durumMetni(), QStringLiteral("Bu masada"));
    // A restart rebuilds the board from stored calls alone: L2 and L3 show idle. For L4 either
    // ringing or idle is accepted.
    yeniEkran();
    QCOMPARE(kutu(2)->durumMetni(), QStringLiteral("Boşta"));
    QCOMPARE(kutu(3)->durumMetni(), QStringLiteral("Boşta"));
    QVERIFY(kutu(4)->durumMetni().startsWith(QStringLiteral("Çalıyor")) || kutu(4)->durumMetni() == QStringLiteral("Boşta"));
}

void TestMasa::storyAtRingTime_data()
{
    QTest::addColumn<QByteArray>("numara");
    QTest::addColumn<QString>("not_");
    QTest::addColumn<QString>("ozet");
    QTest::addColumn<int>("satir");
    // The two orders inserted for this customer add up as 120.50 + 180.00 = 300.50, shown as
    // "300,50".
    QTest::newRow("regular with a note") << QByteArray("05321234567") << QStringLiteral("Zile basmayın, arayın")
                                         << QStringLiteral("2 sipariş, toplam 300,50 TL · son sipariş 3 gün önce") << 2;
    QTest::newRow("customer without orders") << QByteArray("05335556677") << QString()
                                             << QStringLiteral("Henüz siparişi yok.") << 0;
    // The two calls stored for this number are its only history. The later one, 2024-03-04
    // 19:05:00, is named as the last.
    QTest::newRow("number that called before")
        << QByteArray("05009998877") << QString()
        << QStringLiteral("Bu numara daha önce 2 kez aradı (son: 04.03.2024 19:05:00)") << 0;
    QTest::newRow("first call") << QByteArray("05001112233") << QString()
                                << QStringLiteral("Bu numara ilk kez arıyor.") << 0;
}

void TestMasa::storyAtRingTime()
{
    QFETCH(QByteArray, numara);
    QFETCH(QString, not_);
    QFETCH(QString, ozet);
    QFETCH(int, satir);
    // The same fixture is inserted for every row, so only the number that rings decides what the
    // panel shows.
    exec(QStringLiteral("insert into siparisler (musterino, sube, tutar, durum, odemeturu, aciklama, tarih, saat, teslimtarihi) "
                        "select Id, 1, 120.50, 'TESLİM EDİLDİ', 'NAKİT', 'pide\\nayran', '2024-02-01', '12:00', '2024-02-01' "
                        "from musteriler where telefon1 = '05321234567'"));
    exec(QStringLiteral("insert into siparisler (musterino, sube, tutar, durum, odemeturu, aciklama, tarih, saat, teslimtarihi) "
                        "select Id, 2, 180.00, 'TESLİM EDİLDİ', 'KREDİ KARTI', 'kebap', '2024-03-02', '19:00', '2024-03-02' "
                        "from musteriler where telefon1 = '05321234567'"));
    exec(QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) values "
                        "(0, '05009998877', '2024-03-01', '10:00:00', 'CEVAPSIZ', 'L1'),"
                        "(0, '05009998877', '2024-03-04', '19:05:00', 'İPTAL', 'L1')"));
    zil(numara, "1");
    QTRY_VERIFY(f->desk().islemde());
    auto *panel = kontrol<GecmisPaneli>(*f, "gecmisPaneli");
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->ozetYazisi()->text(), ozet);
    QCOMPARE(panel->notYazisi()->isVisible(), !not_.isEmpty());
    QCOMPARE(panel->notYazisi()->text(), not_);
    QCOMPARE(panel->liste()->rowCount(), satir);
    if (satir > 0)
        QCOMPARE(panel->liste()->item(0, 4)->text(), QStringLiteral("kebap"));
}

void TestMasa::repeatOrderWithTodaysPrices()
{
    exec(QStringLiteral("insert into urunler (urunadi, kategori, fiyat, kisakod, aktif) values "
                        "('Lahmacun', 'Pide', 50.00, 'LHM', 1), ('Ayran', 'İçecek', 25.00, 'AYR', 1)"));
    // The stored order priced Lahmacun at 45,00, while today's product price is 50,00. The repeat
    // should come to 2 × 50 + 25 = 125.00 instead of the stored 115.00.
    exec(QStringLiteral("insert into siparisler (musterino, sube, tutar, durum, odemeturu, aciklama, tarih, saat, teslimtarihi, teslimsaati) "
                        "select Id, 2, 115.00, 'TESLİM EDİLDİ', 'KREDİ KARTI', "
                        "'2 x Lahmacun (45,00) = 90,00\\n1 x Ayran (25,00) = 25,00\\nacısız olsun', "
                        "'2024-03-02', '19:00', '2024-03-02', '19:30' from musteriler where telefon1 = '05321234567'"));
    zil("05321234567", "1");
    QTRY_VERIFY(kontrol<QWidget>(*f, "RzGroupBox3")->isVisible());
    QVERIFY(kontrol<QPushButton>(*f, "btnTekrarla")->isVisible());
    // F5 repeats the last order, and btnTekrarla was checked visible just above.
    tus(Qt::Key_F5);
    // The price change is pointed out; the lines carry today's price and the sum follows.
    QCOMPARE(m_ortam->ui().count(QStringLiteral("info")), 1);
    QVERIFY2(m_ortam->ui().last().text.contains(QStringLiteral("Lahmacun: 45,00 → 50,00")),
        qPrintable(m_ortam->ui().last().text));
    Dataset &s = dm().siparislerquery;
    QCOMPARE(s.value(QStringLiteral("aciklama")).toString(),
        QStringLiteral("2 x Lahmacun (50,00) = 100,00\n1 x Ayran (25,00) = 25,00\nacısız olsun"));
    // Payment type and branch are copied from the old order.
    QCOMPARE(s.value(QStringLiteral("odemeturu")).toString(), QStringLiteral("KREDİ KARTI"));
    QCOMPARE(s.value(QStringLiteral("sube")).toInt(), 2);
    QCOMPARE(s.asString(QStringLiteral("tutar")), QStringLiteral("125.00"));
    // Not the delivery time, not the state; and nothing is stored before the save.
    QCOMPARE(s.value(QStringLiteral("teslimtarihi")).toDate(), Clock::today());
    QVERIFY(s.value(QStringLiteral("teslimsaati")).toString().isEmpty());
    QCOMPARE(s.value(QStringLiteral("durum")).toString(), QStringLiteral("HAZIRLANIYOR"));
    // Still one row: the repeat only fills the sheet, and F2 stores it.
    QCOMPARE(deger(QStringLiteral("select count(*) from siparisler")).toInt(), 1);

    tus(Qt::Key_F2);
    QTRY_VERIFY(!f->desk().islemde());
    QCOMPARE(m_makbuz, 1);
    QCOMPARE(deger(QStringLiteral("select cast(tutar as char) from siparisler order by Id desc limit 1")).toString(),
        QStringLiteral("125.00"));
}

void TestMasa::chartsShowTheDay()
{
    // Two calls at hour 12 on the chart day, one answered and one missed, fill today's buckets.
    // The call a week earlier at 12:15 fills last week's bucket for hour 12.
    exec(QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) values "
                        "(0, '05001', '2024-03-05', '12:10:00', 'CEVAPLANDI', 'L1'),"
                        "(0, '05002', '2024-03-05', '12:40:00', 'CEVAPSIZ', 'L2'),"
                        "(0, '05003', '2024-02-27', '12:15:00', 'CEVAPLANDI', 'L1')"));
    // Orders on two branches give two branch entries.
    exec(QStringLiteral("insert into siparisler (musterino, sube, tutar, durum, aciklama, tarih, saat, teslimtarihi) values "
                        "(1, 1, 100.00, 'HAZIRLANIYOR', 'x', '2024-03-05', '12:11', '2024-03-05'),"
                        "(1, 2, 40.50, 'HAZIRLANIYOR', 'y', '2024-03-05', '12:12', '2024-03-05')"));
    // The page holding the info tabs is brought forward first, and then the charts tab.
    kontrol<QTabWidget>(*f, "AdvOfficePager1")->setCurrentWidget(kontrol<QWidget>(*f, "AdvOfficePage1"));
    auto *sekmeler = kontrol<QTabWidget>(*f, "bilgiSekmeleri");
    auto *grafikler = kontrol<GunGrafikleri>(*f, "gunGrafikleri");
    sekmeler->setCurrentWidget(grafikler);
    const GunGrafikleri::Veri &v = grafikler->veri();
    QCOMPARE(v.gun, QDate(2024, 3, 5));
    QCOMPARE(v.bugun.cevaplanan.at(12), 1);
    QCOMPARE(v.bugun.cevapsiz.at(12), 1);
    QCOMPARE(v.gecenHafta.toplam(12), 1);
    QCOMPARE(v.subeler.size(), 2);

    // A ring while the charts are in front: they follow, as the counters do.
    zil("05004", "1");
    // The ring lands in the hour-14 bucket of today's data.
    QTRY_COMPARE(grafikler->veri().bugun.toplam(14), 1);
}

QTEST_MAIN(TestMasa)
#include "tst_masa.moc"

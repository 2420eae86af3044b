// The desk's summaries against the real server: the caller's story, the line board's state from
// the stored calls, the day's figures and the total of a list.
#include "clock.h"
#include "datamodule.h"
#include "gunozeti.h"
#include "hatpanosu.h"
#include "listetoplami.h"
#include "musterigecmisi.h"
#include "ozetsorgu.h"
#include "testdb.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registers the line state enum with Qt's meta-type system so its values can travel inside a
// QVariant.
Q_DECLARE_METATYPE(HatDurumu::Durum)

class tst_ozet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void amountsTheTurkishWay_data();
    void amountsTheTurkishWay();
    void storyOfACustomer();
    void storyWithoutOrdersAndOfAStranger();
    void repeatReadsOneOrder();
    void boardFromStoredCalls_data();
    void boardFromStoredCalls();
    void figuresOfTheDay();
    void totalOfAFilteredList();

private:
    // Inserts one stored call through the test's own connection. Leaving musteri out binds a null
    // QVariant, so the call has no customer number.
    void call(const QString &tel, const QDate &d, const QString &saat, const QString &durum, const QString &hat,
        const QVariant &musteri = QVariant());
    // Inserts one order at 12:00:00 whose delivery date equals its order date. A branch of 0 is
    // stored as NULL, which the day's figures report as "(yok)".
    void order(int musteri, const QDate &d, const QString &tutar, const QString &durum, int sube,
        const QString &odeme, const QString &aciklama);

    // The data module under test, which opens its own connection to the same database that m_db
    // seeds.
    std::unique_ptr<Tdm> m_dm;
    QSqlDatabase m_db;
    // Together with the 13:00:00 set in init(), every "today", "yesterday" and "seconds ago" in
    // these tests is measured from this date.
    const QDate m_bugun { 2026, 12, 11 }; // a Friday
};

// Runs once per run: a fresh database, with the module and the seeding connection both pointed at
// it.
void tst_ozet::initTestCase()
{
    TestDb::recreate(QStringLiteral("t_ozet"));
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(QStringLiteral("t_ozet")));
    m_db = TestDb::open(QStringLiteral("t_ozet"));
}

// Runs before every test function and every data row, so each one starts from the same two
// branches and two customers.
void tst_ozet::init()
{
    TestDb::clearTables(m_db);
    // HatPanosu is given Clock::now(), so pinning the clock fixes how many seconds ago each stored
    // call rang.
    Clock::setNow(QDateTime(m_bugun, QTime(13, 0, 0)));
    // The tests rely on these rows getting ids in insert order: branch 2 is Kadıköy, and customer
    // 1 is Ayşe Işık with a blank-padded note.
    DB_EXEC(m_db, QStringLiteral("insert into subeler (subeadi) values ('Merkez'), ('Kadıköy')"));
    DB_EXEC(m_db, QStringLiteral("insert into musteriler (adisoyadi, telefon1, ozelnot) values "
                                 "('Ayşe Işık', '05321112233', '  Zile basmayın, arayın  '), "
                                 "('Çetin Öz', '05329998877', null)"));
}

void tst_ozet::call(const QString &tel, const QDate &d, const QString &saat, const QString &durum,
    const QString &hat, const QVariant &musteri)
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) "
                             "values (?, ?, ?, ?, ?, ?)"));
    // The bind order must match the column list, with musterino first.
    for (const QVariant &v : { musteri, QVariant(tel), QVariant(d), QVariant(saat), QVariant(durum), QVariant(hat) })
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

void tst_ozet::order(int musteri, const QDate &d, const QString &tutar, const QString &durum, int sube,
    const QString &odeme, const QString &aciklama)
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("insert into siparisler (musterino, tarih, saat, tutar, durum, sube, odemeturu, "
                             "aciklama, teslimtarihi) values (?, ?, '12:00:00', ?, ?, ?, ?, ?, ?)"));
    // The order date is bound twice: once as tarih and once as teslimtarihi.
    for (const QVariant &v : { QVariant(musteri), QVariant(d), QVariant(tutar), QVariant(durum),
             sube ? QVariant(sube) : QVariant(), QVariant(odeme), QVariant(aciklama), QVariant(d) })
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// Amounts are stored with a dot. Shown, they get dot thousands separators, a comma for decimals
// and at least two decimals; an empty amount reads as zero.
void tst_ozet::amountsTheTurkishWay_data()
{
    QTest::addColumn<QString>("exact");
    QTest::addColumn<QString>("shown");
    QTest::newRow("thousands") << u"1250.5"_s << u"1.250,50"_s;
    QTest::newRow("millions")  << u"1234567.25"_s << u"1.234.567,25"_s;
    QTest::newRow("small")     << u"0.75"_s << u"0,75"_s;
    QTest::newRow("negative")  << u"-999.10"_s << u"-999,10"_s;
    QTest::newRow("whole")     << u"125"_s << u"125,00"_s;
    QTest::newRow("empty")     << u""_s << u"0,00"_s;
    // A third decimal is kept as written, not rounded to two.
    QTest::newRow("more digits") << u"10.125"_s << u"10,125"_s;
}

void tst_ozet::amountsTheTurkishWay()
{
    QFETCH(QString, exact);
    QFETCH(QString, shown);
    QCOMPARE(turkceTutar(exact), shown);
}

// The newest five orders are listed, cancelled ones included. Here they are day -3 (cancelled),
// then -25, -26, -27 and -28. The count and sum leave out the cancelled order: 6 × 100.10 =
// 600.60. The days since the last order do count it: 3. Customer 2's order never appears.
void tst_ozet::storyOfACustomer()
{
    // Seven orders, one cancelled; the newest three days ago.
    for (int i = 0; i < 6; ++i)
        order(1, m_bugun.addDays(-30 + i), QStringLiteral("100.10"), QStringLiteral("TESLİM EDİLDİ"), 1,
            QStringLiteral("NAKİT"), QStringLiteral("\n  %1 lahmacun\n1 ayran").arg(i + 1));
    order(1, m_bugun.addDays(-3), QStringLiteral("40.00"), QStringLiteral("İPTAL EDİLDİ"), 2,
        QStringLiteral("KREDİ KARTI"), QStringLiteral("2 pide"));
    order(2, m_bugun, QStringLiteral("999.99"), QStringLiteral("HAZIRLANIYOR"), 1, QStringLiteral("NAKİT"),
        QStringLiteral("başkasının"));

    // The note is returned trimmed of the blanks stored around it.
    const MusteriGecmisi g = musteriGecmisi(m_dm->connection(), 1, m_bugun);
    QCOMPARE(g.ozelnot, QStringLiteral("Zile basmayın, arayın"));
    QCOMPARE(g.sonSiparisler.size(), 5);
    QCOMPARE(g.sonSiparisler.first().durum, QStringLiteral("İPTAL EDİLDİ"));
    QCOMPARE(g.sonSiparisler.first().subeadi, QStringLiteral("Kadıköy"));
    QCOMPARE(g.sonSiparisler.first().tutar, QStringLiteral("40.00"));
    // Entry 1 is the order of day -25 (i = 5). Its first line skips the leading empty line and the
    // blanks, giving "6 lahmacun".
    QCOMPARE(g.sonSiparisler.at(1).ilkSatir(), QStringLiteral("6 lahmacun"));
    QCOMPARE(g.sonSiparisler.last().ilkSatir(), QStringLiteral("3 lahmacun"));
    QCOMPARE(g.siparisSayisi, 6);
    QCOMPARE(g.siparisToplami, QStringLiteral("600.60"));
    QCOMPARE(g.sonSiparistenBeriGun, 3);
}

// Customer 2 has a null note and no orders, so the history is empty and the days since the last
// order are -1.
void tst_ozet::storyWithoutOrdersAndOfAStranger()
{
    const MusteriGecmisi g = musteriGecmisi(m_dm->connection(), 2, m_bugun);
    QVERIFY(g.ozelnot.isEmpty());
    QVERIFY(g.sonSiparisler.isEmpty());
    QCOMPARE(g.siparisSayisi, 0);
    QCOMPARE(turkceTutar(g.siparisToplami), QStringLiteral("0,00"));
    QCOMPARE(g.sonSiparistenBeriGun, -1);

    // A number that called twice before the call now ringing, and once on another number.
    call(QStringLiteral("02161234567"), m_bugun.addDays(-2), QStringLiteral("9:05:03"), QStringLiteral("CEVAPLANDI"), QStringLiteral("L1"));
    call(QStringLiteral("02161234567"), m_bugun.addDays(-1), QStringLiteral("19:45:00"), QStringLiteral("CEVAPSIZ"), QStringLiteral("L2"));
    call(QStringLiteral("02169999999"), m_bugun, QStringLiteral("12:00:00"), QStringLiteral("CEVAPSIZ"), QStringLiteral("L2"));
    call(QStringLiteral("02161234567"), m_bugun, QStringLiteral("13:00:00"), QStringLiteral("CEVAPSIZ"), QStringLiteral("L3"));
    // Passing 4, the id of the call inserted last (the one ringing now), leaves that call out. Two
    // calls count, and the newest remaining one is yesterday's 19:45:00, written as dd.MM.yyyy.
    // Without it, all three calls of the number count.
    const NumaraGecmisi n = numaraGecmisi(m_dm->connection(), QStringLiteral("02161234567"), 4);
    QCOMPARE(n.aramaSayisi, 2);
    QCOMPARE(n.metin(), QStringLiteral("Bu numara daha önce 2 kez aradı (son: 10.12.2026 19:45:00)"));
    QCOMPARE(numaraGecmisi(m_dm->connection(), QStringLiteral("02161234567")).aramaSayisi, 3);
    // An unknown number and an empty number both give no text.
    QVERIFY(numaraGecmisi(m_dm->connection(), QStringLiteral("05550000000")).metin().isEmpty());
    QVERIFY(numaraGecmisi(m_dm->connection(), QString()).metin().isEmpty());
}

void tst_ozet::repeatReadsOneOrder()
{
    order(1, m_bugun.addDays(-1), QStringLiteral("75.50"), QStringLiteral("TESLİM EDİLDİ"), 2,
        QStringLiteral("YEMEK FİŞİ"), QStringLiteral("1 tantuni\nacısız"));
    const GecmisSiparis s = siparisOku(m_dm->connection(), 1);
    QCOMPARE(s.id, 1);
    QCOMPARE(s.aciklama, QStringLiteral("1 tantuni\nacısız"));
    QCOMPARE(s.odemeturu, QStringLiteral("YEMEK FİŞİ"));
    QCOMPARE(s.sube.toInt(), 2);
    QCOMPARE(siparisOku(m_dm->connection(), 99).id, 0);

    // Into a new order of the other customer, as the desk starts one; the delivery stays empty.
    Dataset &yeni = m_dm->siparislerquery;
    yeni.close();
    yeni.setSql({ QStringLiteral(" select * from siparisler where id is not null"), QStringLiteral(" and musterino= :mno"),
        QStringLiteral(" order by id desc") });
    yeni.setParam(QStringLiteral("mno"), 2);
    yeni.open();
    QVERIFY(!siparisiTekrarla(yeni, s)); // browsing: nothing to fill
    yeni.insert();
    yeni.setValue(QStringLiteral("musterino"), 2);
    // An entry with id 0 fills nothing, even while inserting.
    QVERIFY(!siparisiTekrarla(yeni, GecmisSiparis()));
    // Copies the description, payment type and branch into the unsaved row. The customer already
    // set stays.
    QVERIFY(siparisiTekrarla(yeni, s));
    QCOMPARE(TestDb::scalar(m_db, QStringLiteral("select count(*) from siparisler")).toInt(), 1); // nothing stored yet
    yeni.setValue(QStringLiteral("tutar"), QStringLiteral("80.00")); // the operator edits before saving
    yeni.post();
    // After the post, the new row keeps the edited amount, not 75.50, and its delivery date and
    // time stay NULL (shown as '-').
    QCOMPARE(TestDb::scalar(m_db, QStringLiteral("select concat_ws('|', musterino, aciklama, odemeturu, sube, tutar, "
                                                 "coalesce(teslimtarihi, '-'), coalesce(teslimsaati, '-')) from siparisler where id = 2")).toString(),
        QStringLiteral("2|1 tantuni\nacısız|YEMEK FİŞİ|2|80.00|-|-"));
}

void tst_ozet::boardFromStoredCalls_data()
{
    // Calls of today (and one of yesterday) as stored, the call this desk handles, and what the
    // four tiles then show. The clock stands at 13:00:00.
    QTest::addColumn<QStringList>("calls"); // "hat saat durum [dün]"
    QTest::addColumn<int>("aktif");
    QTest::addColumn<QString>("states");    // one letter a line: B idle, C ringing, I handled, M missed
    QTest::addColumn<QString>("missed");    // today's unanswered per line

    QTest::newRow("no calls")        << QStringList {} << 0 << u"BBBB"_s << u"0000"_s;
    QTest::newRow("ringing")         << QStringList { u"L2 12:59:40 CEVAPSIZ"_s } << 0 << u"BCBB"_s << u"0100"_s;
    QTest::newRow("rang long ago")   << QStringList { u"L2 12:58:00 CEVAPSIZ"_s } << 0 << u"BMBB"_s << u"0100"_s;
    QTest::newRow("taken up here")   << QStringList { u"L3 12:59:58 CEVAPLANDI"_s } << 1 << u"BBIB"_s << u"0000"_s;
    QTest::newRow("answered, done")  << QStringList { u"L3 12:00:00 CEVAPLANDI"_s } << 0 << u"BBBB"_s << u"0000"_s;
    // Only the newest call decides the tile, so L1 goes back to idle. The earlier unanswered call
    // still adds to the missed count.
    QTest::newRow("newest counts")   << QStringList { u"L1 10:00:00 CEVAPSIZ"_s, u"L1 11:00:00 CEVAPLANDI"_s } << 0
                                     << u"BBBB"_s << u"1000"_s;
    QTest::newRow("yesterday gone")  << QStringList { u"L4 12:59:59 CEVAPSIZ dün"_s } << 0 << u"BBBB"_s << u"0000"_s;
    QTest::newRow("cancelled call")  << QStringList { u"L4 12:30:00 İPTAL"_s } << 0 << u"BBBB"_s << u"0000"_s;
    QTest::newRow("all four")        << QStringList { u"L1 9:00:00 CEVAPSIZ"_s, u"L1 9:10:00 CEVAPSIZ"_s,
                                            u"L2 12:59:50 CEVAPSIZ"_s, u"L3 12:59:55 CEVAPSIZ"_s,
                                            u"L4 12:00:00 CEVAPSIZ"_s } << 4 << u"MCIM"_s << u"2111"_s;
    // A line typed as "l2" is matched to the L2 tile.
    QTest::newRow("line as typed")   << QStringList { u"l2 12:59:40 CEVAPSIZ"_s, u"L3 12:00:00 CEVAPSIZ"_s } << 0
                                     << u"BCMB"_s << u"0110"_s;
    // Calls on L9 or on no line fall on no tile. There are still exactly four tiles.
    QTest::newRow("unknown line")    << QStringList { u"L9 12:59:59 CEVAPSIZ"_s, u" 12:59:59 CEVAPSIZ"_s } << 0
                                     << u"BBBB"_s << u"0000"_s;
}

void tst_ozet::boardFromStoredCalls()
{
    QFETCH(QStringList, calls);
    QFETCH(int, aktif);
    QFETCH(QString, states);
    QFETCH(QString, missed);
    for (const QString &c : calls) {
        const QStringList p = c.split(QLatin1Char(' '));
        // Only a fourth word of "dün" moves the call to yesterday; every other row is stored for
        // today.
        const QDate d = p.value(3) == QStringLiteral("dün") ? m_bugun.addDays(-1) : m_bugun;
        // The phone number ends in the line's last character, so each line gets its own number.
        // For " 12:59:59 CEVAPSIZ", split yields an empty first word, so both the line and that
        // last digit are empty. Every call belongs to customer 1.
        call(QStringLiteral("0532111223%1").arg(p.at(0).right(1)), d, p.at(1), p.at(2), p.at(0), 1);
    }
    const QVector<HatDurumu> hatlar = HatPanosu::oku(m_dm->connection(), Clock::now(), aktif);
    QCOMPARE(hatlar.size(), 4);
    QString gorulen, sayilar;
    for (const HatDurumu &h : hatlar) {
        // Indexes "BCIM" by the enum's integer value, so the letters follow the enum's declaration
        // order.
        gorulen += QLatin1Char("BCIM"[int(h.durum)]);
        sayilar += QString::number(h.cevapsizBugun);
    }
    QCOMPARE(gorulen, states);
    QCOMPARE(sayilar, missed);
    for (const HatDurumu &h : hatlar) {
        if (h.durum != HatDurumu::Durum::Bos) {
            QCOMPARE(h.adisoyadi, QStringLiteral("Ayşe Işık"));
            QVERIFY(h.telefon.startsWith(QStringLiteral("0532111223")));
            QVERIFY(h.zil.isValid());
        }
    }
}

// Today has four calls, one of them İPTAL. Last week's call and the one before it fall outside
// every "today" figure.
void tst_ozet::figuresOfTheDay()
{
    const QDate gecenHafta = m_bugun.addDays(-7);
    call(QStringLiteral("1"), m_bugun, QStringLiteral("9:15:00"), QStringLiteral("CEVAPLANDI"), QStringLiteral("L1"));
    call(QStringLiteral("2"), m_bugun, QStringLiteral("09:45:00"), QStringLiteral("CEVAPSIZ"), QStringLiteral("L1"));
    call(QStringLiteral("3"), m_bugun, QStringLiteral("12:01:00"), QStringLiteral("İPTAL"), QStringLiteral("L2"));
    call(QStringLiteral("4"), m_bugun, QStringLiteral("23:59:59"), QStringLiteral("CEVAPSIZ"), QStringLiteral("L2"));
    call(QStringLiteral("5"), gecenHafta, QStringLiteral("12:30:00"), QStringLiteral("CEVAPLANDI"), QStringLiteral("L1"));
    call(QStringLiteral("6"), m_bugun.addDays(-8), QStringLiteral("12:30:00"), QStringLiteral("CEVAPLANDI"), QStringLiteral("L1"));
    order(1, m_bugun, QStringLiteral("100.25"), QStringLiteral("HAZIRLANIYOR"), 1, QStringLiteral("NAKİT"), QStringLiteral("a"));
    order(2, m_bugun, QStringLiteral("50.00"), QStringLiteral("TESLİM EDİLDİ"), 2, QStringLiteral("NAKİT"), QStringLiteral("b"));
    order(2, m_bugun, QStringLiteral("20.00"), QStringLiteral("GÖNDERİLDİ"), 0, QStringLiteral("KREDİ KARTI"), QStringLiteral("c"));
    order(1, m_bugun, QStringLiteral("80.00"), QStringLiteral("İPTAL EDİLDİ"), 1, QStringLiteral("NAKİT"), QStringLiteral("iptal\nx"));
    order(1, m_bugun.addDays(-1), QStringLiteral("10.00"), QStringLiteral("TESLİM EDİLDİ"), 1, QStringLiteral("NAKİT"), QStringLiteral("d"));

    const GunOzeti::SaatlikCagri s = GunOzeti::saatlikCagrilar(m_dm->connection(), m_bugun);
    // 9:15:00 and 09:45:00 both land in hour 9, with or without the leading zero.
    QCOMPARE(s.cevaplanan.at(9), 1);
    QCOMPARE(s.cevapsiz.at(9), 1);
    // The only call in hour 12 is the İPTAL one, so it counts as answered. The same holds in the
    // totals, where cevaplanan is 2.
    QCOMPARE(s.cevaplanan.at(12), 1);
    QCOMPARE(s.cevapsiz.at(23), 1);
    int toplam = 0;
    for (int h = 0; h < 24; ++h)
        toplam += s.toplam(h);
    QCOMPARE(toplam, 4);
    QCOMPARE(GunOzeti::saatlikCagrilar(m_dm->connection(), gecenHafta).toplam(12), 1);

    const auto sube = GunOzeti::subeyeGore(m_dm->connection(), m_bugun);
    // Branches are listed as Kadıköy, Merkez, then the orders with no branch. Merkez's turnover is
    // only 100.25 because the cancelled 80.00 is left out.
    QCOMPARE(sube.size(), 3);
    QCOMPARE(sube.at(0).ad, QStringLiteral("Kadıköy"));
    QCOMPARE(sube.at(1).ad, QStringLiteral("Merkez"));
    QCOMPARE(sube.at(1).ciro, QStringLiteral("100.25"));
    QCOMPARE(sube.at(2).ad, QStringLiteral("(yok)"));
    const auto odeme = GunOzeti::odemeyeGore(m_dm->connection(), m_bugun);
    QCOMPARE(odeme.size(), 2);
    QCOMPARE(odeme.at(1).ad, QStringLiteral("NAKİT"));
    QCOMPARE(odeme.at(1).siparis, 2);
    // NAKİT counts 100.25 + 50.00 = 150.25 over two orders. The cancelled order and yesterday's
    // order are not counted.
    QCOMPARE(odeme.at(1).ciro, QStringLiteral("150.25"));

    const auto gunler = GunOzeti::yediGun(m_dm->connection(), m_bugun);
    QCOMPARE(gunler.size(), 7);
    QCOMPARE(gunler.first().gun, m_bugun.addDays(-6));
    // Unlike the other figures, the day's order count includes the cancelled order: four today.
    QCOMPARE(gunler.last().cagri, 4);
    QCOMPARE(gunler.last().siparis, 4);
    // Entry 5 is yesterday, with its one order.
    QCOMPARE(gunler.at(5).siparis, 1);
    int hafta = 0;
    for (const auto &g : gunler)
        hafta += g.cagri;
    QCOMPARE(hafta, 4); // last week's weekday and the day before lie outside the seven days

    const GunOzeti::Toplamlar t = GunOzeti::toplamlar(m_dm->connection(), m_bugun);
    QCOMPARE(t.cagri, 4);
    QCOMPARE(t.cevaplanan, 2);
    QCOMPARE(t.cevapsiz, 2);
    // The order count and the turnover (100.25 + 50.00 + 20.00 = 170.25) leave out the cancelled
    // order, which is reported separately with its 80.00.
    QCOMPARE(t.siparis, 3);
    QCOMPARE(t.ciro, QStringLiteral("170.25"));
    QCOMPARE(t.iptal, 1);
    QCOMPARE(t.iptalTutari, QStringLiteral("80.00"));
    const auto iptal = GunOzeti::iptaller(m_dm->connection(), m_bugun);
    QCOMPARE(iptal.size(), 1);
    // A cancelled order's description is shown by its first line only.
    QCOMPARE(iptal.first().aciklama, QStringLiteral("iptal"));
    QCOMPARE(iptal.first().adisoyadi, QStringLiteral("Ayşe Işık"));
}

void tst_ozet::totalOfAFilteredList()
{
    order(1, m_bugun, QStringLiteral("100.25"), QStringLiteral("HAZIRLANIYOR"), 1, QStringLiteral("NAKİT"), QStringLiteral("a"));
    order(2, m_bugun, QStringLiteral("50.50"), QStringLiteral("HAZIRLANIYOR"), 2, QStringLiteral("NAKİT"), QStringLiteral("b"));
    order(1, m_bugun, QStringLiteral("0.25"), QStringLiteral("TESLİM EDİLDİ"), 1, QStringLiteral("NAKİT"), QStringLiteral("c"));

    Dataset &q = m_dm->siparisdetayquery;
    // A dataset that is not open gives a count of 0.
    QCOMPARE(listeToplami(q, QStringLiteral("tutar")).adet, 0); // closed
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral(" select * from siparisdetay where id is not null "));
    q.addSql(QStringLiteral(" and adisoyadi like :ara"));
    // The pattern is in capitals yet matches "Ayşe Işık", so the match follows the server's
    // comparison. Customer 1's two orders, in any state, sum to 100.25 + 0.25 = 100.50.
    q.setParam(QStringLiteral("ara"), QStringLiteral("%AYŞE%"));
    q.addSql(QStringLiteral(" order by id desc"));
    q.open();
    const ListeToplami t = listeToplami(q, QStringLiteral("tutar"));
    // The count must agree with the rows the dataset actually holds.
    QCOMPARE(t.adet, q.recordCount());
    QCOMPARE(t.adet, 2);
    QCOMPARE(t.toplam, QStringLiteral("100.50"));
}

// Runs the test class under a non-GUI application object.
QTEST_GUILESS_MAIN(tst_ozet)
#include "tst_ozet.moc"

// Several desks on one server, each with its own data module and desk (as separate programs
// have): a pending call is taken up by one desk only, a new number registered on two desks at once
// becomes one customer, and an idle desk's pending list follows the others' work.
#include "calldesk.h"
#include "callid_helper.h"
#include "datamodule.h"
#include "clock.h"
#include "errors.h"
#include "hatpanosu.h"
#include "testdb.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <thread>

class TestMasalar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void aPendingCallIsTakenUpOnce_data();
    void aPendingCallIsTakenUpOnce();
    void sameNewNumberOnTwoDesks();
    void newCustomerIsSavedAfterTheServerDroppedTheLink();
    void linkLostWhileTheRecordIsStoredStoresItOnce();
    void idleDeskFollowsOthers();
    void claimsOfAStoppedDeskAreFreedAtItsStart();

private:
    QVariant deger(const QString &sql) { return m_ortam->deger(sql); }
    // The pending list's row of call `id` made current, as a click on it does.
    static bool sec(Tdm &d, int id);

    std::unique_ptr<CallidOrtam> m_ortam;
    std::unique_ptr<Tdm> m_dmB;
    std::unique_ptr<CallDesk> a, b;
};

void TestMasalar::initTestCase()
{
    m_ortam = std::make_unique<CallidOrtam>(QStringLiteral("t_masalar"));
}

void TestMasalar::cleanupTestCase()
{
    m_ortam.reset();
}

void TestMasalar::init()
{
    m_ortam->sifirla();
    a = std::make_unique<CallDesk>(m_ortam->dm());
    m_dmB = std::make_unique<Tdm>();
    m_dmB->setConnectionSettings(TestDb::settings(QStringLiteral("t_masalar")));
    b = std::make_unique<CallDesk>(*m_dmB);
    QVERIFY(a->masa() != b->masa());
    a->basla();
    b->basla();
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into musteriler (adisoyadi, telefon1, adres1) values "
                                          "('Ayşe Öztürk', '05321234567', 'Moda Cad. 1')"));
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into subeler (subeadi) values ('Merkez')"));
}

void TestMasalar::cleanup()
{
    b.reset();
    m_dmB.reset();
    a.reset();
}

bool TestMasalar::sec(Tdm &d, int id)
{
    Dataset &g = d.gelencagriquery;
    for (int i = 0; i < g.recordCount(); ++i) {
        if (g.valueAt(i, QStringLiteral("id")).toInt() == id) {
            g.setRecNo(i);
            return true;
        }
    }
    return false;
}

void TestMasalar::aPendingCallIsTakenUpOnce_data()
{
    QTest::addColumn<QString>("numara");
    QTest::newRow("known caller") << QStringLiteral("05321234567");
    QTest::newRow("new caller") << QStringLiteral("05559990000");
}

void TestMasalar::aPendingCallIsTakenUpOnce()
{
    QFETCH(QString, numara);
    // A call both desks see waiting (rung on a third desk's box).
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) "
                                          "values (0, '%1', '2024-03-05', '14:20:00', 'CEVAPSIZ', 'L2')").arg(numara));
    const int cagri = deger(QStringLiteral("select max(Id) from cagrilar")).toInt();
    a->gelencagrirefresh();
    b->gelencagrirefresh();
    QVERIFY(sec(m_ortam->dm(), cagri));
    QVERIFY(sec(*m_dmB, cagri));

    a->telkaydet(numara, 2);
    QVERIFY(a->islemde());
    QCOMPARE(a->aktifcagri(), cagri);
    // The second desk: the message, and nothing changed there.
    try {
        b->telkaydet(numara, 2);
        QFAIL("the second desk took the call up too");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("Bu çağrı başka bir masada işleniyor"));
    }
    QVERIFY(!b->islemde());
    QCOMPARE(b->faz(), CallDesk::Faz::Bos);
    QVERIFY(!m_dmB->musteriquery.isEditing());
    QCOMPARE(deger(QStringLiteral("select masa from cagrilar where Id = %1").arg(cagri)).toString(), a->masa());
    // Nor does it wait in the second desk's list any more; its line board shows it taken up there.
    QVERIFY(!sec(*m_dmB, cagri));
    if (numara == QStringLiteral("05559990000")) {
        QCOMPARE(HatPanosu::oku(m_ortam->db(), Clock::now(), 0, b->masa()).at(1).durum, HatDurumu::Durum::BaskaMasada);
        QCOMPARE(HatPanosu::oku(m_ortam->db(), Clock::now(), cagri, a->masa()).at(1).durum, HatDurumu::Durum::Islemde);
    }
    // The same through a click on the call (the calls screen, a missed line).
    QVERIFY_THROWS_EXCEPTION(AppError, b->cagriyiAc(cagri));
    QVERIFY(!b->islemde());

    // Given back unanswered, any desk may take it up.
    a->kayitIptal();
    QVERIFY(!a->islemde());
    QCOMPARE(deger(QStringLiteral("select islemdurumu from cagrilar where Id = %1").arg(cagri)).toString(),
        QStringLiteral("İPTAL"));
}

void TestMasalar::sameNewNumberOnTwoDesks()
{
    // The new number rang twice; each desk has one of the calls up as a new customer.
    a->telkaydet(QStringLiteral("05557770000"), 1);
    b->telkaydet(QStringLiteral("05557770000"), 1);
    QCOMPARE(a->faz(), CallDesk::Faz::YeniMusteri);
    QCOMPARE(b->faz(), CallDesk::Faz::YeniMusteri);
    m_ortam->dm().musteriquery.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Can Demir"));
    m_ortam->dm().musteriquery.setValue(QStringLiteral("adres1"), QStringLiteral("Bahariye 1"));
    m_dmB->musteriquery.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Can Demir (ikinci)"));
    m_dmB->musteriquery.setValue(QStringLiteral("adres1"), QStringLiteral("Bahariye 1"));
    QVERIFY(a->musteriyiKaydet());
    // The second finds the first's customer instead of storing a duplicate.
    QVERIFY(!b->musteriyiKaydet());
    QCOMPARE(deger(QStringLiteral("select count(*) from musteriler where telefon1 = '05557770000'")).toInt(), 1);
    QCOMPARE(m_dmB->musteriquery.value(QStringLiteral("adisoyadi")).toString(), QStringLiteral("Can Demir"));
    b->siparisbaslat();
    QCOMPARE(b->faz(), CallDesk::Faz::Siparis);
    QCOMPARE(m_dmB->siparislerquery.value(QStringLiteral("musterino")), m_dmB->musteriquery.value(QStringLiteral("id")));
}

void TestMasalar::newCustomerIsSavedAfterTheServerDroppedTheLink()
{
    // The desk's server ended its session (a node that died, a restart) while the operator typed
    // the new caller's record: saving it connects again and stores the customer once.
    b->telkaydet(QStringLiteral("05557771111"), 1);
    QCOMPARE(b->faz(), CallDesk::Faz::YeniMusteri);
    m_dmB->musteriquery.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Deniz Kaya"));
    m_dmB->musteriquery.setValue(QStringLiteral("adres1"), QStringLiteral("Moda 2"));
    QSqlQuery id(m_dmB->connection());
    QVERIFY(id.exec(QStringLiteral("select connection_id()")) && id.next());
    DB_EXEC(m_ortam->db(), QStringLiteral("kill %1").arg(id.value(0).toLongLong()));
    QVERIFY(b->musteriyiKaydet());
    QCOMPARE(deger(QStringLiteral("select count(*) from musteriler where telefon1 = '05557771111'")).toInt(), 1);
    b->siparisbaslat();
    QCOMPARE(b->faz(), CallDesk::Faz::Siparis);
}

void TestMasalar::linkLostWhileTheRecordIsStoredStoresItOnce()
{
    // The link drops while the desk's insert waits on the server (another session holds the
    // customers' counter): the desk connects again, stores the record once and goes on.
    b->telkaydet(QStringLiteral("05557772222"), 1);
    QCOMPARE(b->faz(), CallDesk::Faz::YeniMusteri);
    m_dmB->musteriquery.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Ela Şahin"));
    m_dmB->musteriquery.setValue(QStringLiteral("adres1"), QStringLiteral("Moda 3"));
    QSqlQuery id(m_dmB->connection());
    QVERIFY(id.exec(QStringLiteral("select connection_id()")) && id.next());
    const qlonglong masa = id.value(0).toLongLong();
    QSemaphore tutuldu;
    QString hata;
    std::thread kesen([&] {
        {
            QSqlDatabase kilit = TestDb::open(QStringLiteral("t_masalar"), QStringLiteral("kilit"));
            QSqlQuery q(kilit);
            if (!q.exec(QStringLiteral("begin"))
                || !q.exec(QStringLiteral("select deger from sayaclar where ad = 'musteriler' for update")))
                hata = q.lastError().text();
            tutuldu.release();
            QThread::msleep(300);
            if (!q.exec(QStringLiteral("kill connection %1").arg(masa)))
                hata = q.lastError().text();
            QThread::msleep(100);
            q.exec(QStringLiteral("rollback"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kilit"));
    });
    tutuldu.acquire();
    bool yeni = false;
    try {
        yeni = b->musteriyiKaydet();
    } catch (const AppError &e) {
        hata = e.message();
    }
    kesen.join();
    QVERIFY2(hata.isEmpty(), qPrintable(hata));
    QVERIFY(yeni);
    QCOMPARE(deger(QStringLiteral("select count(*) from musteriler where telefon1 = '05557772222'")).toInt(), 1);
    QCOMPARE(m_dmB->musteriquery.asString(QStringLiteral("adisoyadi")), QStringLiteral("Ela Şahin"));
    b->siparisbaslat();
    QCOMPARE(b->faz(), CallDesk::Faz::Siparis);
}

void TestMasalar::idleDeskFollowsOthers()
{
    QSignalSpy yenilendi(b.get(), &CallDesk::bekleyenlerYenilendi);
    QSignalSpy degisti(a.get(), &CallDesk::veriDegisti);
    b->izle(); // the marker as it stands
    // Nothing changed: no list is read again.
    b->izle();
    QCOMPARE(yenilendi.count(), 0);

    // Desk A takes a call; idle desk B sees it waiting within the poll, and A, busy, is only told.
    a->telkaydet(QStringLiteral("05321234567"), 1);
    QVERIFY(a->islemde());
    a->izle();
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) "
                                          "values (0, '05001112233', '2024-03-05', '14:21:00', 'CEVAPSIZ', 'L3')"));
    QTRY_COMPARE_WITH_TIMEOUT(yenilendi.count(), 1, 2500);
    QCOMPARE(m_dmB->gelencagriquery.recordCount(), 1);
    QCOMPARE(m_dmB->gelencagriquery.asString(QStringLiteral("telefon")), QStringLiteral("05001112233"));
    QTRY_VERIFY_WITH_TIMEOUT(degisti.count() >= 1, 2500);

    // An update elsewhere (the call answered on another desk) moves the marker too.
    DB_EXEC(m_ortam->db(), QStringLiteral("update cagrilar set islemdurumu = 'CEVAPLANDI' where telefon = '05001112233'"));
    QTRY_COMPARE_WITH_TIMEOUT(m_dmB->gelencagriquery.recordCount(), 0, 2500);
}

void TestMasalar::claimsOfAStoppedDeskAreFreedAtItsStart()
{
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) "
                                          "values (0, '05009998877', '2024-03-05', '14:00:00', 'CEVAPSIZ', 'L1')"));
    const int cagri = deger(QStringLiteral("select max(Id) from cagrilar")).toInt();
    QVERIFY(a->cagriyiAc(cagri));
    // Desk A stops without giving the call back (a crash); the same desk starting again frees it.
    const QString masaA = a->masa();
    DB_EXEC(m_ortam->db(), QStringLiteral("update cagrilar set masa = '%1' where Id = %2").arg(masaA).arg(cagri));
    QVERIFY_THROWS_EXCEPTION(AppError, b->cagriyiAc(cagri));
    a.reset();
    DB_EXEC(m_ortam->db(), QStringLiteral("update cagrilar set masa = '%1' where Id = %2").arg(masaA).arg(cagri));
    CallDesk yeniden(m_ortam->dm());
    DB_EXEC(m_ortam->db(), QStringLiteral("update cagrilar set masa = '%1' where Id = %2").arg(yeniden.masa()).arg(cagri));
    yeniden.basla();
    QVERIFY(deger(QStringLiteral("select masa from cagrilar where Id = %1").arg(cagri)).isNull());
    QVERIFY(b->cagriyiAc(cagri));
}

QTEST_MAIN(TestMasalar)
#include "tst_masalar.moc"

// The orders screen's find by the customer's name or phone, and the total row under the list.
#include "anaekran.h"
#include "datamodule.h"
#include "kayitekrani_helper.h"
#include "scriptedui.h"
#include "siparisler.h"
#include "testdb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Idler = QList<int>;

// Each test gets a database refilled by init and a freshly shown orders screen over its own main
// screen, so the rows can use fixed ids and expect no state left behind.
class tst_siparisbul : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void findByNameOrPhone_data();
    void findByNameOrPhone();
    void totalFollowsTheList();

private:
    Idler liste() const;

    // Lives for the whole run; m_ana and m_form are rebuilt in init and dropped in cleanup for
    // every test and every data row.
    std::unique_ptr<KayitEkraniOrtami> m_ortam;
    std::unique_ptr<Tanaekranform> m_ana;
    std::unique_ptr<Tsiparisform> m_form;
};

void tst_siparisbul::initTestCase()
{
    m_ortam = std::make_unique<KayitEkraniOrtami>(QStringLiteral("t_siparisbul"));
}

void tst_siparisbul::cleanupTestCase()
{
    m_ortam.reset();
}

void tst_siparisbul::init()
{
    // Emptied first, so the inserts below can give fixed ids without clashing with an earlier row.
    m_ortam->sifirla();
    QSqlDatabase db = m_ortam->db();
    DB_EXEC(db, QStringLiteral("insert into subeler (Id, subeadi) values (1,'Merkez')"));
    DB_EXEC(db,
        QStringLiteral("insert into musteriler (Id, adisoyadi, telefon1, telefon2) values "
                       "(1,'IŞIK ÇİÇEK','05321234567',null),"
                       "(2,'Mehmet Öztürk','05337654321','02163334455'),"
                       "(3,'100% Doğal','05550000000',null)"));
    // Order 4 has a null amount for the total test. The amounts give 1000.50 + 250.25 + 30.00 =
    // 1280.75 over four orders.
    DB_EXEC(db,
        QStringLiteral("insert into siparisler (id,musterino,tarih,odemeturu,sube,tutar,durum,aciklama) values "
                       "(1,1,'2024-03-01','NAKİT',1,1000.50,'HAZIRLANIYOR','a'),"
                       "(2,1,'2024-03-04','NAKİT',1,250.25,'TESLİM EDİLDİ','b'),"
                       "(3,2,'2024-03-05','NAKİT',1,30.00,'HAZIRLANIYOR','c'),"
                       "(4,3,'2024-03-05','NAKİT',1,null,'HAZIRLANIYOR','d')"));
    m_ana = m_ortam->anaekran();
    m_form = std::make_unique<Tsiparisform>(m_ana->desk(), m_ana->frxReport1(), m_ana.get());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void tst_siparisbul::cleanup()
{
    // The form goes before its parent. Qt takes a deleted child off its parent's list, so the main
    // screen does not delete the form a second time.
    m_form.reset();
    m_ana.reset();
}

// Reads ids in the dataset's row order, so each comparison checks the newest-first order as well
// as which orders are there.
Idler tst_siparisbul::liste() const
{
    Idler ids;
    const Dataset &q = m_ortam->dm().siparisdetayquery;
    for (int r = 0; r < q.recordCount(); ++r)
        ids << q.valueAt(r, QStringLiteral("id")).toInt();
    return ids;
}

void tst_siparisbul::findByNameOrPhone_data()
{
    QTest::addColumn<QString>("aranan");
    QTest::addColumn<QString>("durum");
    QTest::addColumn<Idler>("ids");
    const QString teslim = QStringLiteral("TESLİM EDİLENLER");
    const QString bekleyen = QStringLiteral("BEKLEYEN SİPARİŞLER");
    // Lower-case dotless ı and dotted i must match the stored upper-case İ/I forms of IŞIK ÇİÇEK.
    QTest::newRow("turkish folding")  << QStringLiteral("ışık çiçek") << bekleyen << Idler { 1 };
    QTest::newRow("part of a name")   << QStringLiteral("öztü") << bekleyen << Idler { 3 };
    QTest::newRow("first phone")      << QStringLiteral("0532123") << bekleyen << Idler { 1 };
    QTest::newRow("second phone")     << QStringLiteral("3334455") << bekleyen << Idler { 3 };
    // Customer 1 has orders 1 and 2. Under the delivered filter only order 2 remains, because
    // order 1 is HAZIRLANIYOR.
    QTest::newRow("with state filter") << QStringLiteral("IŞIK") << teslim << Idler { 2 };
    QTest::newRow("quote is text")    << QStringLiteral("x' or '1'='1") << bekleyen << Idler {};
    // Spaces alone apply no find. The pending orders are 4, 3 and 1, newest first, and order 2
    // stays out because it is delivered.
    QTest::newRow("blank finds all")  << QStringLiteral("   ") << bekleyen << Idler { 4, 3, 1 };
}

void tst_siparisbul::findByNameOrPhone()
{
    QFETCH(QString, aranan);
    QFETCH(QString, durum);
    QFETCH(Idler, ids);
    m_form->suiComboBox1->setCurrentText(durum);
    KayitEkraniOrtami::yaz(m_form->suiedit1, aranan);
    // Return in the find edit runs the search. The test then reads the list the dataset holds, not
    // the grid.
    QTest::keyClick(m_form->suiedit1, Qt::Key_Return);
    QCOMPARE(liste(), ids);
    QVERIFY(m_ortam->ui().shown.isEmpty());
}

void tst_siparisbul::totalFollowsTheList()
{
    // On opening: every order, an order without an amount counts but adds nothing.
    QCOMPARE(m_form->lblToplam->text(), QStringLiteral("4 sipariş    Toplam: 1.280,75 TL"));
    KayitEkraniOrtami::yaz(m_form->suiedit1, QStringLiteral("ışık"));
    // XiButton4 relists with the typed text under the default pending filter. Only order 1
    // (1000,50) is left, because order 2 of the same customer is delivered.
    QTest::mouseClick(m_form->XiButton4, Qt::LeftButton);
    QCOMPARE(m_form->lblToplam->text(), QStringLiteral("1 sipariş    Toplam: 1.000,50 TL"));
    // A picture to look at when asked to (TAVLORA_SHOT_OUT).
    if (const QString klasor = qEnvironmentVariable("TAVLORA_SHOT_OUT"); !klasor.isEmpty())
        m_form->grab().save(klasor + QStringLiteral("/siparisler.png"));
    KayitEkraniOrtami::yaz(m_form->suiedit1, QStringLiteral("yok böyle biri"));
    QTest::mouseClick(m_form->XiButton4, Qt::LeftButton);
    // With no match the row still shows, with a zero count and 0,00 rather than an empty label.
    QCOMPARE(m_form->lblToplam->text(), QStringLiteral("0 sipariş    Toplam: 0,00 TL"));
}

QTEST_MAIN(tst_siparisbul)
#include "tst_siparisbul.moc"

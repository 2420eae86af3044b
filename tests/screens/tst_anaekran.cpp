// The main screen against fixture rows: the start sequence, the six counters, the pending calls
// newest first with the number display following the selected row, the information page and its
// filters, the toolbar's report designer entries, "Programdan Çıkış" and an unreadable settings file.
#include "anaekran.h"
#include "kontrol.h"
#include "datamodule.h"
#include "dbgrid.h"
#include "kayitekrani_helper.h"
#include "leddisplay.h"
#include "programsonu.h"
#include "report.h"
#include "scriptedui.h"
#include "textutil.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

class TestAnaekran : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startFillsCountersListAndTitle();
    void dayWithoutCalls();
    void displayFollowsTheSelectedCall();
    void countersFollowDataChanges();
    void informationPage_data();
    void informationPage();
    void reportsMenuOpensTheDesigner_data();
    void reportsMenuOpensTheDesigner();
    void exitEndsTheProgram();
    void exitWithUnsavedWorkAsksFirst();
    void unreadableSettingsAreReported();

private:
    void fixture();
    static QList<int> idler(const Dataset &ds);

    std::unique_ptr<KayitEkraniOrtami> m_ortam;
    int m_bitti = 0;
};

void TestAnaekran::initTestCase()
{
    m_ortam = std::make_unique<KayitEkraniOrtami>(QStringLiteral("t_anaekran"));
    ProgramSonu::setBitirici([this] { ++m_bitti; });
}

void TestAnaekran::cleanupTestCase()
{
    ProgramSonu::setBitirici({});
    m_ortam.reset();
}

void TestAnaekran::init()
{
    m_ortam->sifirla();
    m_bitti = 0;
    QSqlDatabase db = m_ortam->db();
    DB_EXEC(db,
        QStringLiteral("insert into kullanicilar (id, adsoyad, kulad, sifre, aktif, online) "
                       "values (7, 'Ayşe Yılmaz', 'ayse', 'x', 1, 1)"));
    Dataset &user = m_ortam->dm().usertable;
    user.close();
    user.setSql({ QStringLiteral("Select *  from kullanicilar where id is not null") });
    user.open();
}

void TestAnaekran::cleanup()
{
    m_ortam->dm().usertable.close();
}

// Today is 5 March 2024 (the suite's clock).
void TestAnaekran::fixture()
{
    QSqlDatabase db = m_ortam->db();
    DB_EXEC(db,
        QStringLiteral("insert into cagrilar (Id, musterino, telefon, tarih, saat, islemdurumu, hat) values "
                       "(1, 1, '05320000001', '2024-3-5', '09:00:00', 'CEVAPSIZ', 'L1'),"
                       "(2, 0, '05320000002', '2024-3-5', '10:00:00', 'CEVAPSIZ', 'L2'),"
                       "(3, 2, '05320000003', '2024-3-5', '08:00:00', 'CEVAPLANDI', 'L1'),"
                       "(4, 2, '05320000004', '2024-3-4', '18:30:00', 'CEVAPSIZ', 'L1'),"
                       "(5, 3, '05320000005', '2024-1-5', '11:00:00', 'İPTAL', 'L3')"));
    DB_EXEC(db,
        QStringLiteral("insert into musteriler (Id, adisoyadi, telefon1, adres1, kayittarih) values "
                       "(1, 'Mehmet Demir', '05320000001', 'Atatürk Cad. 5', '2024-3-5'),"
                       "(2, 'Zeynep Kaya', '05320000003', 'İstiklal Sok. 12', '2024-1-1'),"
                       "(3, 'Ali Veli', '05320000005', 'Çarşı 1', null)"));
    DB_EXEC(db, QStringLiteral("insert into subeler (Id, subeadi) values (1, 'Merkez'), (2, 'Kadıköy')"));
    DB_EXEC(db,
        QStringLiteral(
            "insert into siparisler (id, musterino, cagrino, tarih, saat, odemeturu, sube, tutar, durum, "
            "teslimtarihi, teslimsaati, aciklama) values "
            "(1, 1, 1, '2024-3-5', '09:01:00', 'NAKİT', 1, 150.50, 'HAZIRLANIYOR', '2024-3-5', '12:00', 'a'),"
            "(2, 2, 3, '2024-3-5', '08:01:00', 'PEŞİN', 2, 80, 'TESLİM EDİLDİ', '2024-3-5', '09:00', 'b'),"
            "(3, 2, 4, '2024-3-4', '18:31:00', 'NAKİT', 1, 40, 'İPTAL EDİLDİ', '2024-3-4', '19:00', 'c'),"
            "(4, 3, 0, '2024-3-4', '10:00:00', 'NAKİT', 1, 10, null, null, null, 'd'),"
            "(5, 1, 0, '2024-3-5', '13:00:00', 'YEMEK FİŞİ', 2, 25, 'GÖNDERİLDİ', '2024-3-6', '10:00', "
            "'e')"));
}

QList<int> TestAnaekran::idler(const Dataset &ds)
{
    QList<int> out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.valueAt(i, QStringLiteral("id")).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

void TestAnaekran::startFillsCountersListAndTitle()
{
    fixture();
    auto ana = m_ortam->anaekran();

    QCOMPARE(kontrol<QLabel>(*ana, "Label6")->text(), QStringLiteral("BUGÜN GELEN ÇAĞRILAR (3)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label9")->text(), QStringLiteral("TÜM GELEN ÇAĞRILAR (5)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label10")->text(), QStringLiteral("BUGÜN MÜŞTERİ (1)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label12")->text(), QStringLiteral("TOPLAM MÜŞTERİ (3)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label21")->text(), QStringLiteral("BUGÜN TESLİM EDİLECEK (2)"));
    // Neither the null state nor "İPTAL EDİLDİ" nor "TESLİM EDİLDİ" is pending.
    QCOMPARE(kontrol<QLabel>(*ana, "Label22")->text(), QStringLiteral("BEKLEYEN SİPARİŞLER (2)"));

    // Today's unanswered calls, newest first; yesterday's unanswered call is not among them.
    const Dataset &g = m_ortam->dm().gelencagriquery;
    QCOMPARE(g.recordCount(), 2);
    QCOMPARE(g.valueAt(0, QStringLiteral("id")).toInt(), 2);
    QCOMPARE(g.valueAt(1, QStringLiteral("id")).toInt(), 1);
    QCOMPARE(kontrol<DbGrid>(*ana, "DBAdvGrid1")->model()->rowCount(), 2);
    QCOMPARE(kontrol<LedDisplay>(*ana, "RzLEDDisplay1")->text(), QStringLiteral("05320000002"));

    QCOMPARE(ana->windowTitle(), QStringLiteral("Velorin - Tavlora - Kullanıcı= Ayşe Yılmaz"));
    // Wider than the first design by the caller's story beside the sheet.
    QCOMPARE(ana->size(), QSize(1120, 725));
    QVERIFY(!ana->desk().islemde());
    QCOMPARE(kontrol<QTabWidget>(*ana, "AdvOfficePager1")->currentWidget(), kontrol<QWidget>(*ana, "AdvOfficePage2"));
    QCOMPARE(ana->ayarlar()->path(), programklasoru() + QStringLiteral("velorin.ini"));
    QCOMPARE(kontrol<QComboBox>(*ana, "cmbPort")->currentText(), QString());
    QCOMPARE(ana->findChild<QLabel *>(QStringLiteral("pnlTarih"))->text(), QStringLiteral("5.03.2024"));
    QCOMPARE(ana->findChild<QLabel *>(QStringLiteral("pnlSaat"))->text(), QStringLiteral("14:22:07"));
    QCOMPARE(m_ortam->ui().shown.size(), 0);
}

void TestAnaekran::dayWithoutCalls()
{
    auto ana = m_ortam->anaekran();
    QCOMPARE(kontrol<QLabel>(*ana, "Label6")->text(), QStringLiteral("BUGÜN GELEN ÇAĞRILAR (0)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label9")->text(), QStringLiteral("TÜM GELEN ÇAĞRILAR (0)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label22")->text(), QStringLiteral("BEKLEYEN SİPARİŞLER (0)"));
    QCOMPARE(kontrol<DbGrid>(*ana, "DBAdvGrid1")->model()->rowCount(), 0);
    QCOMPARE(kontrol<LedDisplay>(*ana, "RzLEDDisplay1")->text(), QString());
}

void TestAnaekran::displayFollowsTheSelectedCall()
{
    fixture();
    auto ana = m_ortam->anaekran();
    DbGrid *grid = kontrol<DbGrid>(*ana, "DBAdvGrid1");

    grid->setCurrentIndex(grid->model()->index(1, 1));
    QCOMPARE(m_ortam->dm().gelencagriquery.recNo(), 1);
    QCOMPARE(kontrol<LedDisplay>(*ana, "RzLEDDisplay1")->text(), QStringLiteral("05320000001"));

    grid->setCurrentIndex(grid->model()->index(0, 2));
    QCOMPARE(kontrol<LedDisplay>(*ana, "RzLEDDisplay1")->text(), QStringLiteral("05320000002"));

    // A reload goes back to the newest call; with an empty list the display keeps its number.
    m_ortam->dm().gelencagriquery.setRecNo(1);
    ana->desk().gelencagrirefresh();
    QCOMPARE(kontrol<LedDisplay>(*ana, "RzLEDDisplay1")->text(), QStringLiteral("05320000002"));
    DB_EXEC(m_ortam->db(), QStringLiteral("update cagrilar set islemdurumu='CEVAPLANDI'"));
    ana->desk().gelencagrirefresh();
    QCOMPARE(grid->model()->rowCount(), 0);
    QCOMPARE(kontrol<LedDisplay>(*ana, "RzLEDDisplay1")->text(), QStringLiteral("05320000002"));
}

// All six counters are counted again whenever one of the screen's data sources gets a new result
// (the sixth customer of the day shows as six). A record move only shows the selected call.
void TestAnaekran::countersFollowDataChanges()
{
    fixture();
    auto ana = m_ortam->anaekran();
    QSqlDatabase db = m_ortam->db();
    DB_EXEC(db,
        QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) "
                       "values (0, '05329999999', '2024-3-5', '14:00:00', 'İPTAL', 'L4')"));
    DB_EXEC(db, QStringLiteral("insert into musteriler (adisoyadi, kayittarih) values ('Yeni', '2024-3-5')"));
    DB_EXEC(db,
        QStringLiteral("insert into siparisler (musterino, durum, teslimtarihi) "
                       "values (1, 'HAZIRLANIYOR', '2024-3-5')"));

    ana->desk().gelencagrirefresh();
    QCOMPARE(kontrol<QLabel>(*ana, "Label6")->text(), QStringLiteral("BUGÜN GELEN ÇAĞRILAR (4)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label9")->text(), QStringLiteral("TÜM GELEN ÇAĞRILAR (6)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label10")->text(), QStringLiteral("BUGÜN MÜŞTERİ (2)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label12")->text(), QStringLiteral("TOPLAM MÜŞTERİ (4)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label21")->text(), QStringLiteral("BUGÜN TESLİM EDİLECEK (3)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label22")->text(), QStringLiteral("BEKLEYEN SİPARİŞLER (3)"));

    // Opening another of the five data sources counts too, once the action is done.
    DB_EXEC(db, QStringLiteral("delete from cagrilar where Id=5"));
    kontrol<QTabWidget>(*ana, "AdvOfficePager1")->setCurrentWidget(kontrol<QWidget>(*ana, "AdvOfficePage1"));
    QTRY_COMPARE(kontrol<QLabel>(*ana, "Label9")->text(), QStringLiteral("TÜM GELEN ÇAĞRILAR (5)"));

    // Without the calls table a record move still shows the selected call: a move asks the server
    // nothing. A new result then fails to count: the server's text comes up and the counters keep
    // what they showed.
    DB_EXEC(db, QStringLiteral("rename table cagrilar to cagrilar_gecici"));
    kontrol<DbGrid>(*ana, "DBAdvGrid1")->setCurrentIndex(kontrol<DbGrid>(*ana, "DBAdvGrid1")->model()->index(1, 1));
    QCOMPARE(kontrol<LedDisplay>(*ana, "RzLEDDisplay1")->text(), QStringLiteral("05320000001"));
    QCOMPARE(m_ortam->ui().shown.size(), 0);
    QTest::mouseClick(kontrol<QPushButton>(*ana, "XiButton4"), Qt::LeftButton);
    QTRY_COMPARE(m_ortam->ui().count(QStringLiteral("error")), 1);
    DB_EXEC(db, QStringLiteral("rename table cagrilar_gecici to cagrilar"));
    QVERIFY2(m_ortam->ui().last().details.contains(QLatin1String("cagrilar")),
        qPrintable(m_ortam->ui().last().details));
    QCOMPARE(kontrol<QLabel>(*ana, "Label6")->text(), QStringLiteral("BUGÜN GELEN ÇAĞRILAR (4)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label9")->text(), QStringLiteral("TÜM GELEN ÇAĞRILAR (5)"));

    // The next new result counts again.
    ana->desk().gelencagrirefresh();
    QCOMPARE(kontrol<QLabel>(*ana, "Label9")->text(), QStringLiteral("TÜM GELEN ÇAĞRILAR (5)"));
    QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 1);

    // A ring reloads several of the data sources; the counters show the new call when it is done.
    ana->desk().telkaydet(QStringLiteral("05329990000"), 1);
    QTRY_COMPARE(kontrol<QLabel>(*ana, "Label6")->text(), QStringLiteral("BUGÜN GELEN ÇAĞRILAR (5)"));
    QCOMPARE(kontrol<QLabel>(*ana, "Label9")->text(), QStringLiteral("TÜM GELEN ÇAĞRILAR (6)"));
}

void TestAnaekran::informationPage_data()
{
    QTest::addColumn<QString>("filtre");
    QTest::addColumn<QList<int>>("siparisler");
    // Order 3 is "İPTAL EDİLDİ": pending here, unlike counter 6. Order 4 has no state: it waits
    // with the pending ones, so that some list shows it.
    QTest::newRow("BEKLEYEN SİPARİŞLER") << QStringLiteral("BEKLEYEN SİPARİŞLER") << QList<int> { 1, 3, 4, 5 };
    QTest::newRow("TESLİM EDİLENLER") << QStringLiteral("TESLİM EDİLENLER") << QList<int> { 2 };
    QTest::newRow("İPTAL EDİLENLER") << QStringLiteral("İPTAL EDİLENLER") << QList<int> { 3 };
    QTest::newRow("BUGÜN TESLİM") << QStringLiteral("BUGÜN TESLİM") << QList<int> { 1, 2 };
}

void TestAnaekran::informationPage()
{
    QFETCH(QString, filtre);
    QFETCH(QList<int>, siparisler);
    fixture();
    auto ana = m_ortam->anaekran();
    const Dataset &q = m_ortam->dm().siparisdetayquery;

    // Showing the page lists every order, also after the list was narrowed elsewhere.
    Dataset &detay = m_ortam->dm().siparisdetayquery;
    detay.setSql({ QStringLiteral("select * from siparisdetay where musterino=2") });
    detay.open();
    kontrol<QTabWidget>(*ana, "AdvOfficePager1")->setCurrentWidget(kontrol<QWidget>(*ana, "AdvOfficePage1"));
    QCOMPARE(idler(q), (QList<int> { 1, 2, 3, 4, 5 }));
    QCOMPARE(kontrol<QComboBox>(*ana, "suiComboBox1")->currentText(), QStringLiteral("BEKLEYEN SİPARİŞLER"));

    kontrol<QComboBox>(*ana, "suiComboBox1")->setCurrentText(filtre);
    QTest::mouseClick(kontrol<QPushButton>(*ana, "XiButton4"), Qt::LeftButton);
    QCOMPARE(idler(q), siparisler);
    QCOMPARE(kontrol<DbGrid>(*ana, "DBAdvGrid3")->model()->rowCount(), siparisler.size());
    QCOMPARE(m_ortam->ui().shown.size(), 0);
}

void TestAnaekran::reportsMenuOpensTheDesigner_data()
{
    QTest::addColumn<QString>("oge");
    QTest::addColumn<QString>("sablon");
    QTest::newRow("Müşteri Listesi") << QStringLiteral("MteriListesi1") << QStringLiteral("musteriler.fr3");
    QTest::newRow("Çağrı Listesi") << QStringLiteral("arListesi1") << QStringLiteral("gelencagrilar.fr3");
    QTest::newRow("Sipariş Makbuzu") << QStringLiteral("SipariFormu1")
                                     << QStringLiteral("siparismakbuzu.fr3");
    QTest::newRow("Gün Sonu Raporu") << QStringLiteral("GunSonu1") << QStringLiteral("gunsonu.fr3");
}

void TestAnaekran::reportsMenuOpensTheDesigner()
{
    QFETCH(QString, oge);
    QFETCH(QString, sablon);
    auto ana = m_ortam->anaekran();
    QString acilan;
    m_ortam->ui().onDesignReport = [&](Report &r) { acilan = r.fileName(); };
    auto *action = kontrol<QMenu>(*ana, "PopupMenu2")->findChild<QAction *>(oge);
    QVERIFY(action);
    QVERIFY(kontrol<QMenu>(*ana, "PopupMenu2")->actions().contains(action));
    action->trigger();
    m_ortam->ui().onDesignReport = nullptr;
    QCOMPARE(m_ortam->ui().count(QStringLiteral("design")), 1);
    QCOMPARE(
        QDir::cleanPath(acilan), QDir::cleanPath(programklasoru() + QStringLiteral("raporlar/") + sablon));
}

void TestAnaekran::exitEndsTheProgram()
{
    auto ana = m_ortam->anaekran();
    QVERIFY(ana->isVisible());
    QTest::mouseClick(kontrol<QToolButton>(*ana, "AdvGlowButton8"), Qt::LeftButton);
    QCOMPARE(m_bitti, 1);
    QVERIFY(!ana->isVisible());
    QCOMPARE(m_ortam->ui().shown.size(), 0);
}

void TestAnaekran::exitWithUnsavedWorkAsksFirst()
{
    // A number typed in by hand brings up a blank customer record: work on the page.
    auto ana = m_ortam->anaekran();
    KayitEkraniOrtami::yaz(kontrol<QLineEdit>(*ana, "suiEdit1"), QStringLiteral("05321230099"));
    QTest::mouseClick(kontrol<QPushButton>(*ana, "XiButton3"), Qt::LeftButton);
    QVERIFY(dm().musteriquery.isEditing());
    const QString soru = QStringLiteral("Kaydedilmemiş bilgiler var. Çıkmak istiyor musunuz?");

    // "Programdan Çıkış" and the close box, each answered No: nothing ends, nothing is lost.
    m_ortam->ui().answers.enqueue(false);
    QTest::mouseClick(kontrol<QToolButton>(*ana, "AdvGlowButton8"), Qt::LeftButton);
    m_ortam->ui().answers.enqueue(false);
    ana->close();
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("yesNo")), (QStringList { soru, soru }));
    QCOMPARE(m_bitti, 0);
    QVERIFY(ana->isVisible());
    QVERIFY(dm().musteriquery.isEditing());
    QCOMPARE(dm().musteriquery.value(QStringLiteral("telefon1")).toString(), QStringLiteral("05321230099"));

    // Yes: the program ends, asked once.
    m_ortam->ui().answers.enqueue(true);
    QTest::mouseClick(kontrol<QToolButton>(*ana, "AdvGlowButton8"), Qt::LeftButton);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("yesNo")), 3);
    QCOMPARE(m_bitti, 1);
    QVERIFY(!ana->isVisible());
}

// A settings file that is there but cannot be read: the message, and the start goes on with the
// port box empty.
void TestAnaekran::unreadableSettingsAreReported()
{
    fixture();
    QTemporaryDir klasor;
    QVERIFY(QDir(klasor.path()).mkdir(QStringLiteral("velorin.ini")));
    setProgramKlasoru(klasor.path());
    auto ana = std::make_unique<Tanaekranform>();
    ana->show();
    setProgramKlasoru(m_ortam->klasor());

    QCOMPARE(m_ortam->ui().shown.size(), 1);
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Sistem ayarlarına erişilemedi"));
    QCOMPARE(m_ortam->ui().last().caption, QStringLiteral("Hata !"));
    QVERIFY(!ana->ayarlar());
    QCOMPARE(kontrol<QComboBox>(*ana, "cmbPort")->currentText(), QString());
    QCOMPARE(kontrol<QLabel>(*ana, "Label22")->text(), QStringLiteral("BEKLEYEN SİPARİŞLER (2)"));
    QCOMPARE(ana->windowTitle(), QStringLiteral("Velorin - Tavlora - Kullanıcı= Ayşe Yılmaz"));
}

QTEST_MAIN(TestAnaekran)
#include "tst_anaekran.moc"

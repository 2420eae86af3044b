// The desk by keyboard on the real main screen (with the product field, as the login builds it):
// where the cursor goes after each kind of ring, F2 and Ctrl+S, Esc on the order sheet, Enter in
// the manual box, a double click on a waiting call or on the calls screen, and the notice of a
// ring while another window is in front.
#include "anaekran.h"
#include "callid_helper.h"
#include "datamodule.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "dbmemo.h"
#include "kontrol.h"
#include "report.h"
#include "ringnotice.h"
#include "scriptedui.h"
#include "testdb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TestKlavye : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void focusAfterEachRing_data();
    void focusAfterEachRing();
    void saveKeys_data();
    void saveKeys();
    void sheetChecksRunWithTheProductField();
    void escOnTheSheetAsks();
    void ringToReceiptByKeyboard();
    void enterInTheManualBox();
    void doubleClickOnAWaitingCall();
    void doubleClickOnTheCallsScreen();
    void ringWhileAnotherWindowIsInFront();

private:
    void zil(const QByteArray &numara, const QByteArray &hat = "1") { QVERIFY(m_ortam->zil(*m_pty, numara, hat)); }
    QVariant deger(const QString &sql) { return m_ortam->deger(sql); }
    void musteri(const QString &ad, const QString &telefon);
    QWidget *odak() { return f->focusWidget(); }
    void tus(int key, Qt::KeyboardModifiers mod = Qt::NoModifier);
    void cagrilardaCiftTikla();

    std::unique_ptr<CallidOrtam> m_ortam;
    std::unique_ptr<Pty> m_pty;
    std::unique_ptr<Tanaekranform> f;
    int m_makbuz = 0;
};

void TestKlavye::initTestCase()
{
    m_ortam = std::make_unique<CallidOrtam>(QStringLiteral("t_klavye"));
    m_ortam->ui().onShowReport = [this](Report &) { ++m_makbuz; };
}

void TestKlavye::cleanupTestCase()
{
    m_ortam.reset();
}

void TestKlavye::init()
{
    m_pty = std::make_unique<Pty>();
    f = m_ortam->masa(*m_pty);
    m_makbuz = 0;
    // One branch: the sheet picks it by itself.
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into subeler (subeadi) values ('Merkez')"));
    musteri(QStringLiteral("Ayşe Öztürk"), QStringLiteral("05321234567"));
}

void TestKlavye::cleanup()
{
    QCOMPARE(m_ortam->ui().answers.size(), 0);
    f.reset();
    m_pty.reset();
}

void TestKlavye::musteri(const QString &ad, const QString &telefon)
{
    QSqlQuery q(m_ortam->db());
    q.prepare(QStringLiteral("insert into musteriler (adisoyadi, telefon1, adres1) values (?, ?, 'Moda Cad. 1')"));
    q.addBindValue(ad);
    q.addBindValue(telefon);
    QVERIFY(q.exec());
}

// A key where the cursor is, as the operator presses it.
void TestKlavye::tus(int key, Qt::KeyboardModifiers mod)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, Qt::Key(key), mod);
}

void TestKlavye::focusAfterEachRing_data()
{
    QTest::addColumn<QByteArray>("numara");
    QTest::addColumn<QString>("beklenen");
    QTest::newRow("new caller: the name") << QByteArray("05559998877") << QStringLiteral("suiDBEdit1");
    // The product field above the text writes the order text.
    QTest::newRow("known caller: the order") << QByteArray("05321234567") << QStringLiteral("urunara");
}

void TestKlavye::focusAfterEachRing()
{
    QFETCH(QByteArray, numara);
    QFETCH(QString, beklenen);
    zil(numara);
    QTRY_VERIFY(f->desk().islemde());
    QVERIFY(odak());
    QCOMPARE(odak()->objectName(), beklenen);
    // The page of each phase fits the window as designed (a 768-line screen), growing nothing.
    QVERIFY2(f->minimumSizeHint().height() <= 725, qPrintable(QString::number(f->minimumSizeHint().height())));
    QCOMPARE(f->size(), QSize(1120, 725));
}

void TestKlavye::saveKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mod");
    QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier);
}

void TestKlavye::saveKeys()
{
    QFETCH(int, key);
    QFETCH(int, mod);
    // A new caller: the key saves the customer, and the cursor goes to the order.
    zil("05559998877");
    QTRY_COMPARE(odak()->objectName(), QStringLiteral("suiDBEdit1"));
    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit1"), QStringLiteral("Çelik Usta"));
    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit4"), QStringLiteral("Bağdat Cad. 5"));
    tus(key, Qt::KeyboardModifiers(mod));
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Müşteri Başarı ile kaydedildi. Şimdi Sipariş Oluşturabilirsiniz"));
    QTRY_VERIFY(kontrol<QWidget>(*f, "RzGroupBox3")->isVisible());
    QCOMPARE(odak()->objectName(), QStringLiteral("urunara"));

    // The order: the key saves it, from wherever the cursor is.
    yaz(kontrol<DbMemo>(*f, "suiDBMemo1"), QStringLiteral("1 pide"));
    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit7"), QStringLiteral("120"));
    kontrol<DbLineEdit>(*f, "suiDBEdit7")->setFocus();
    tus(key, Qt::KeyboardModifiers(mod));
    QTRY_VERIFY(!f->desk().islemde());
    QCOMPARE(deger(QStringLiteral("select concat(aciklama, '|', cast(tutar as char)) from siparisler")).toString(),
        QStringLiteral("1 pide|120.00"));
    QCOMPARE(m_makbuz, 1);
}

void TestKlavye::sheetChecksRunWithTheProductField()
{
    // Two branches and none picked: KAYDET refuses and names the field, the sheet stays.
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into subeler (subeadi) values ('Kadıköy')"));
    zil("05321234567");
    QTRY_VERIFY(kontrol<QWidget>(*f, "RzGroupBox3")->isVisible());
    yaz(kontrol<DbMemo>(*f, "suiDBMemo1"), QStringLiteral("2 lahmacun"));
    tus(Qt::Key_F2);
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Şube seçilmedi. Siparişin gönderileceği şubeyi seçiniz."));
    QCOMPARE(odak()->objectName(), QStringLiteral("suiDBLookupComboBox1"));
    QVERIFY(f->desk().islemde());
    QCOMPARE(deger(QStringLiteral("select count(*) from siparisler")).toInt(), 0);
}

void TestKlavye::escOnTheSheetAsks()
{
    zil("05321234567");
    QTRY_VERIFY(kontrol<QWidget>(*f, "RzGroupBox3")->isVisible());
    yaz(kontrol<DbMemo>(*f, "suiDBMemo1"), QStringLiteral("vazgeçilecek"));
    m_ortam->ui().answers.enqueue(false);
    tus(Qt::Key_Escape);
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Kaydedilmemiş bilgiler var. Çıkmak istiyor musunuz?"));
    QVERIFY(f->desk().islemde());
    QCOMPARE(kontrol<DbMemo>(*f, "suiDBMemo1")->toPlainText(), QStringLiteral("vazgeçilecek"));
    m_ortam->ui().answers.enqueue(true);
    tus(Qt::Key_Escape);
    QTRY_VERIFY(!f->desk().islemde());
    QCOMPARE(deger(QStringLiteral("select count(*) from siparisler")).toInt(), 0);
    QCOMPARE(m_makbuz, 0);
}

// A known caller's order from ring to receipt, every step a key where the cursor is.
void TestKlavye::ringToReceiptByKeyboard()
{
    zil("05321234567");
    QTRY_COMPARE(odak()->objectName(), QStringLiteral("urunara"));
    // From the product field on to the text below it.
    QWidget *metin = kontrol<DbMemo>(*f, "suiDBMemo1");
    for (int i = 0; i < 6 && QApplication::focusWidget() != metin; ++i)
        tus(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), metin);
    yaz(metin, QStringLiteral("1 kuşbaşılı pide"));
    tus(Qt::Key_Return); // a new line in the text
    yaz(metin, QStringLiteral("acısız"));
    QCOMPARE(dm().siparislerquery.value(QStringLiteral("aciklama")).toString().count(QLatin1Char('\n')), 1);
    // Tab leaves the text for the sheet; walk to the amount and type it.
    tus(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != metin);
    QWidget *tutar = kontrol<DbLineEdit>(*f, "suiDBEdit7");
    for (int i = 0; i < 8 && QApplication::focusWidget() != tutar; ++i)
        tus(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tutar);
    QTest::keyClicks(tutar, QStringLiteral("95,50"));
    tus(Qt::Key_F2);
    QTRY_VERIFY(!f->desk().islemde());
    QCOMPARE(deger(QStringLiteral("select cast(tutar as char) from siparisler")).toString(), QStringLiteral("95.50"));
    QCOMPARE(m_makbuz, 1);
}

void TestKlavye::enterInTheManualBox()
{
    auto *kutu = kontrol<QLineEdit>(*f, "suiEdit1");
    kutu->setFocus();
    QTest::keyClicks(kutu, QStringLiteral("05321234567"));
    // Ctrl+A selects what was typed (the digits filter lets shortcuts pass).
    QTest::keyClick(kutu, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(kutu->selectedText(), QStringLiteral("05321234567"));
    QTest::keyClick(kutu, Qt::Key_Return);
    QTRY_VERIFY(f->desk().islemde());
    QCOMPARE(deger(QStringLiteral("select telefon from cagrilar")).toString(), QStringLiteral("05321234567"));
    QCOMPARE(f->desk().aktifNumara(), QStringLiteral("05321234567"));
}

void TestKlavye::doubleClickOnAWaitingCall()
{
    // Two calls wait while one is served; after it, the older is double-clicked.
    zil("05321234567");
    QTRY_VERIFY(f->desk().islemde());
    zil("05550000001");
    zil("05550000002");
    m_ortam->ui().answers.enqueue(true);
    tus(Qt::Key_Escape);
    QTRY_VERIFY(!f->desk().islemde());
    auto *liste = kontrol<DbGrid>(*f, "DBAdvGrid1");
    QTRY_COMPARE(liste->model()->rowCount(), 2);
    const QModelIndex eski = liste->model()->index(1, 1);
    QCOMPARE(eski.data().toString(), QStringLiteral("05550000001"));
    const QPoint yer = liste->visualRect(eski).center();
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, yer);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, yer);
    QTRY_VERIFY(f->desk().islemde());
    QCOMPARE(f->desk().aktifNumara(), QStringLiteral("05550000001"));
    QCOMPARE(odak()->objectName(), QStringLiteral("suiDBEdit1"));
}

// Opens the calls screen and double-clicks its first call; the screen closes by itself.
void TestKlavye::cagrilardaCiftTikla()
{
    bool tiklandi = false;
    QTimer bekle;
    bekle.setInterval(20);
    connect(&bekle, &QTimer::timeout, this, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String("Tgelencagriform") || !w->isVisible())
            return;
        auto *liste = kontrol<DbGrid>(*w, "DBAdvGrid1");
        if (liste->model()->rowCount() == 0)
            return;
        bekle.stop();
        const QPoint yer = liste->visualRect(liste->model()->index(0, 1)).center();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, yer);
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, yer);
        tiklandi = true;
        // A screen left open by a failed double click is closed here, so the test goes on.
        QTimer::singleShot(500, w, [w] { w->close(); });
    });
    bekle.start();
    QTest::mouseClick(kontrol<QToolButton>(*f, "AdvGlowButton3"), Qt::LeftButton);
    QVERIFY(tiklandi);
}

void TestKlavye::doubleClickOnTheCallsScreen()
{
    // Yesterday's missed call of a customer, called back from the calls screen.
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) "
                                          "select Id, telefon1, '2026-12-12', '12:00:00', 'CEVAPSIZ', 'L2' from musteriler"));
    const int cagri = deger(QStringLiteral("select Id from cagrilar")).toInt();
    cagrilardaCiftTikla();
    QTRY_VERIFY(f->desk().islemde());
    QCOMPARE(f->desk().aktifcagri(), cagri);
    QVERIFY(kontrol<QWidget>(*f, "RzGroupBox3")->isVisible());
    QCOMPARE(deger(QStringLiteral("select islemdurumu from cagrilar")).toString(), QStringLiteral("CEVAPLANDI"));

    // Busy: another double click says so and changes nothing.
    cagrilardaCiftTikla();
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Şu anda başka bir çağrı işleniyor. Önce onu bitiriniz."));
    QCOMPARE(f->desk().aktifcagri(), cagri);
    m_ortam->ui().answers.enqueue(true);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    tus(Qt::Key_Escape);
    QTRY_VERIFY(!f->desk().islemde());
}

void TestKlavye::ringWhileAnotherWindowIsInFront()
{
    QWidget baska;
    baska.resize(600, 400);
    baska.show();
    baska.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&baska));
    zil("05321234567", "3");
    RingNotice *not_ = RingNotice::of(&baska);
    QVERIFY(not_);
    QVERIFY(not_->isVisible());
    QCOMPARE(not_->lines().value(0), QStringLiteral("L3 · 05321234567 · Ayşe Öztürk"));
    // The focus stays where the operator is.
    QCOMPARE(QApplication::activeWindow(), &baska);
    // The readable last call on the main screen, above the device's own record.
    QVERIFY2(kontrol<QLabel>(*f, "lblSonCagri")->text().startsWith(QStringLiteral("Son çağrı: L3 · 05321234567 · ")),
        qPrintable(kontrol<QLabel>(*f, "lblSonCagri")->text()));
    QCOMPARE(kontrol<QLabel>(*f, "lblCihazKaydi")->text(), QStringLiteral("Cihaz kaydı"));
}

QTEST_MAIN(TestKlavye)
#include "tst_klavye.moc"

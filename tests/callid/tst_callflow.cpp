// The road of one call on the real main screen: a ring on the pseudo-terminal, the caller
// looked up, a new customer saved, the order saved, the receipt rendered to PDF, back to Idle.
#include "anaekran.h"
#include "kontrol.h"
#include "callid_helper.h"
#include "datamodule.h"
#include "dbcombobox.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "dblookupcombobox.h"
#include "dbmemo.h"
#include "dbnavigator.h"
#include "groupbox.h"
#include "leddisplay.h"
#include "report.h"
#include "scriptedui.h"
#include "testdb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

// The database environment and the receipt hook live for the whole run. init gives each test a new
// pty and a new main screen, and anaekran empties the tables first.
class TestCallFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void unknownCallerBecomesCustomerAndOrder();
    void newCallerRecordReadsNoOtherCustomer();
    void knownCallerByPhone2ReceiptOfTheNewOrder();
    void secondCallWhileBusyWaits();
    void islemYapTakesUpTheSelectedCall();
    void islemYapWithEmptyDisplay();
    void kayitIptalDropsTheNewCaller();
    void orderSheetCancelAsksAndPrintsNothing();
    void ringKeepsAnUnsavedEditOfTheWorkQuery();
    void failedOrderSaveKeepsTheSheet();
    void lostCustomerReturnsToIdle();
    void restoreEndsTheCallInProgress();
    void missingReceiptTemplateStillResets();
    void manualEntryKeyFilter_data();
    void manualEntryKeyFilter();
    void manualEntry();

private:
    // The desk's three phases: idle, a new caller's record open, and an order sheet in insert.
    enum class Faz { Bos, YeniMusteri, Siparis };
    void fazBekle(Faz faz);
    // Writes a frame and waits until the call is stored.
    void zil(const QByteArray &numara, const QByteArray &hat = "1");
    int cagriSayisi();
    QVariant deger(const QString &sql);
    int musteriEkle(const QString &ad, const QString &tel1, const QString &tel2 = QString());
    void siparisEkle(int musteri, const QString &aciklama);
    // The branch and the amount of the order on the sheet, as an operator picks and types them.
    void subeVeTutar(const QString &sube, const QString &tutar);
    // The text of the last receipt (pdftotext of the PDF rendered at its preview).
    QString makbuz();

    std::unique_ptr<CallidOrtam> m_ortam;
    std::unique_ptr<Pty> m_pty;
    // The main screen under test; cleanup destroys it before the pty.
    std::unique_ptr<Tanaekranform> f;
    // Every shown report is exported to this path, and each new report replaces the file.
    QString m_pdf;
    // Reports shown since init; tests set it back to 0 to count the receipt of one order alone.
    int m_makbuzSayisi = 0;
};

void TestCallFlow::initTestCase()
{
    m_ortam = std::make_unique<CallidOrtam>(QStringLiteral("t_callflow"));
    m_pdf = m_ortam->klasor() + QStringLiteral("makbuz.pdf");
    // Stands in for the preview. The old PDF is removed first, so makbuz never reads the receipt
    // of an earlier order.
    m_ortam->ui().onShowReport = [this](Report &r) {
        QFile::remove(m_pdf);
        r.exportPdf(m_pdf);
        ++m_makbuzSayisi;
    };
}

void TestCallFlow::cleanupTestCase()
{
    m_ortam.reset();
}

void TestCallFlow::init()
{
    m_pty = std::make_unique<Pty>();
    f = m_ortam->anaekran(*m_pty);
    // "ON" on pnlOn shows the port opened on the pty during the start sequence.
    QCOMPARE(kontrol<QLabel>(*f, "pnlOn")->text(), QStringLiteral("ON"));
    m_makbuzSayisi = 0;
    // Two branches in an emptied table; the order test expects Kadıköy to be stored as branch 2.
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into subeler (subeadi) values ('Merkez'), ('Kadıköy')"));
}

void TestCallFlow::cleanup()
{
    // The screen goes before the pty, and a new pair is made in the next init.
    f.reset();
    m_pty.reset();
}

void TestCallFlow::fazBekle(Faz faz)
{
    switch (faz) {
    case Faz::Bos:
        // QTRY_VERIFY runs events and polls until the desk has left its call; the checks after it
        // run only once.
        QTRY_VERIFY(!f->desk().islemde());
        // Idle: the customer box, the order box and RzGroupBox4 are hidden, the order box is
        // read-only, and RzGroupBox1 is open for input.
        QVERIFY(kontrol<GroupBox>(*f, "RzGroupBox2")->isHidden());
        QVERIFY(kontrol<GroupBox>(*f, "RzGroupBox3")->isHidden());
        QVERIFY(kontrol<GroupBox>(*f, "RzGroupBox4")->isHidden());
        QVERIFY(!kontrol<GroupBox>(*f, "RzGroupBox3")->isEditable());
        QVERIFY(kontrol<GroupBox>(*f, "RzGroupBox1")->isEditable());
        break;
    case Faz::YeniMusteri:
        // New caller: RzGroupBox2 is shown and editable, with its save button XiButton2 visible,
        // and the order boxes are still hidden.
        QTRY_VERIFY(f->desk().islemde());
        QVERIFY(!kontrol<GroupBox>(*f, "RzGroupBox2")->isHidden());
        QVERIFY(kontrol<GroupBox>(*f, "RzGroupBox2")->isEditable());
        QVERIFY(!kontrol<QPushButton>(*f, "XiButton2")->isHidden());
        QVERIFY(kontrol<GroupBox>(*f, "RzGroupBox3")->isHidden());
        QVERIFY(kontrol<GroupBox>(*f, "RzGroupBox4")->isHidden());
        QVERIFY(kontrol<GroupBox>(*f, "RzGroupBox1")->isEditable());
        break;
    case Faz::Siparis:
        // Order: all three boxes are shown, the order box is editable, RzGroupBox1 is locked, and
        // siparislerquery is in Insert.
        QTRY_VERIFY(f->desk().islemde());
        QVERIFY(!kontrol<GroupBox>(*f, "RzGroupBox2")->isHidden());
        QVERIFY(!kontrol<GroupBox>(*f, "RzGroupBox3")->isHidden());
        QVERIFY(!kontrol<GroupBox>(*f, "RzGroupBox4")->isHidden());
        QVERIFY(kontrol<GroupBox>(*f, "RzGroupBox3")->isEditable());
        QVERIFY(!kontrol<GroupBox>(*f, "RzGroupBox1")->isEditable());
        QCOMPARE(dm().siparislerquery.state(), Dataset::State::Insert);
        break;
    }
}

int TestCallFlow::cagriSayisi()
{
    return deger(QStringLiteral("select count(*) from cagrilar")).toInt();
}

QVariant TestCallFlow::deger(const QString &sql)
{
    return TestDb::scalar(m_ortam->db(), sql);
}

void TestCallFlow::zil(const QByteArray &numara, const QByteArray &hat)
{
    const int once = cagriSayisi();
    m_pty->write(cerceve(hat, numara));
    // QTRY_COMPARE keeps the event loop running, so the program reads the frame and stores the
    // call while the test waits.
    QTRY_COMPARE(cagriSayisi(), once + 1);
}

int TestCallFlow::musteriEkle(const QString &ad, const QString &tel1, const QString &tel2)
{
    QSqlQuery q(m_ortam->db());
    q.prepare(QStringLiteral(
        "insert into musteriler (adisoyadi, telefon1, telefon2, adres1) values (?, ?, ?, 'Moda Cad. 1')"));
    q.addBindValue(ad);
    // A null QString binds SQL NULL and an empty one binds ''; islemYapWithEmptyDisplay passes the
    // empty one.
    q.addBindValue(tel1.isNull() ? QVariant() : tel1);
    q.addBindValue(tel2.isNull() ? QVariant() : tel2);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    // The new customer's Id, used to tie orders to this customer and to build expected rows.
    return q.lastInsertId().toInt();
}

void TestCallFlow::siparisEkle(int musteri, const QString &aciklama)
{
    QSqlQuery q(m_ortam->db());
    q.prepare(
        QStringLiteral("insert into siparisler (musterino, cagrino, tarih, saat, aciklama, durum, tutar) "
                       "values (?, 0, '2024-3-1', '12:00:00', ?, 'TESLİM EDİLDİ', 10)"));
    q.addBindValue(musteri);
    q.addBindValue(aciklama);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
}

void TestCallFlow::subeVeTutar(const QString &sube, const QString &tutar)
{
    auto *c = kontrol<DbLookupComboBox>(*f, "suiDBLookupComboBox1");
    const int i = c->findText(sube);
    QVERIFY(i >= 0);
    c->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, the signal of a user's pick, so it is emitted by
    // hand to make the sheet take the branch as if an operator chose it.
    Q_EMIT c->activated(i);
    // Typed after any existing text; an empty tutar types nothing and leaves the amount blank.
    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit7"), tutar);
}

QString TestCallFlow::makbuz()
{
    QProcess p;
    // -layout keeps the receipt's columns in place, and "-" sends the text to standard output;
    // pdftotext must be on the PATH.
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), m_pdf, QStringLiteral("-") });
    // Waits at most 30 s; whatever output was produced by then is returned, possibly empty.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void TestCallFlow::newCallerRecordReadsNoOtherCustomer()
{
    // The first unknown caller after the start: the new record is not added to a list of every
    // customer (a million at a chain), which would be read whole before the page turned.
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into musteriler (adisoyadi, telefon1) select concat('M', seq), seq from seq_1_to_1200"));
    zil("05321234567", "1");
    fazBekle(Faz::YeniMusteri);
    // Only the new blank record is in the dataset; none of the 1200 were loaded.
    QCOMPARE(dm().musteriquery.recordCount(), 1);
    QCOMPARE(dm().musteriquery.state(), Dataset::State::Insert);
    // The new record's telefon1 is filled from the caller's number.
    QCOMPARE(dm().musteriquery.asString(QStringLiteral("telefon1")), QStringLiteral("05321234567"));
}

void TestCallFlow::unknownCallerBecomesCustomerAndOrder()
{
    // Line "2" is used so the stored line can be checked as "L2".
    zil("05321234567", "2");
    fazBekle(Faz::YeniMusteri);
    // The newest call is this ring's, since init began with an empty cagrilar.
    const int cagri = deger(QStringLiteral("select max(Id) from cagrilar")).toInt();
    // The call is stored unanswered with musterino 0, at the clock's date and time, with the line
    // as "L" + hat.
    QCOMPARE(deger(QStringLiteral(
                       "select concat(musterino,'|',telefon,'|',tarih,'|',saat,'|',islemdurumu,'|',hat) from "
                       "cagrilar"))
                 .toString(),
        QStringLiteral("0|05321234567|2024-03-05|14:22:07|CEVAPSIZ|L2"));
    // aktifcagri holds the Id of the call the desk is working on.
    QCOMPARE(f->desk().aktifcagri(), cagri);
    QCOMPARE(kontrol<DbLineEdit>(*f, "suiDBEdit2")->text(), QStringLiteral("05321234567"));
    QCOMPARE(kontrol<LedDisplay>(*f, "RzLEDDisplay1")->text(), QStringLiteral("05321234567"));

    // A missing address: the record stays open.
    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit1"), QStringLiteral("Ayşe Yılmaz"));
    kontrol<QPushButton>(*f, "XiButton2")->click();
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Lütfen Müşteri Bilgilerinizi Kaydediniz"));
    fazBekle(Faz::YeniMusteri);
    // No customer row is written while the address is missing.
    QCOMPARE(deger(QStringLiteral("select count(*) from musteriler")).toInt(), 0);

    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit4"), QStringLiteral("Bağdat Cad. 12/3"));
    kontrol<QPushButton>(*f, "XiButton2")->click();
    QCOMPARE(m_ortam->ui().last().text,
        QStringLiteral("Müşteri Başarı ile kaydedildi. Şimdi Sipariş Oluşturabilirsiniz"));
    // After the save the desk goes straight on to the order sheet.
    fazBekle(Faz::Siparis);
    const int musteri = deger(
        QStringLiteral("select Id from musteriler where adisoyadi='Ayşe Yılmaz' and telefon1='05321234567'"))
                            .toInt();
    QVERIFY(musteri > 0);
    // Once the customer is saved, the record is read-only and its save button stays visible but
    // disabled.
    QVERIFY(!kontrol<GroupBox>(*f, "RzGroupBox2")->isEditable());
    QVERIFY(!kontrol<QPushButton>(*f, "XiButton2")->isHidden());
    QVERIFY(!kontrol<QPushButton>(*f, "XiButton2")->isEnabled());
    // Saving the customer marks the call answered and ties it to the new customer.
    QCOMPARE(
        deger(QStringLiteral("select concat(islemdurumu,'|',musterino) from cagrilar where Id=%1").arg(cagri))
            .toString(),
        QStringLiteral("CEVAPLANDI|%1").arg(musteri));

    // The order sheet starts as most orders are: preparing, cash, delivered today. The state
    // is one of its four values, never typed.
    QCOMPARE(kontrol<DbComboBox>(*f, "suiDBComboBox2")->currentText(), QStringLiteral("HAZIRLANIYOR"));
    QVERIFY(!kontrol<DbComboBox>(*f, "suiDBComboBox2")->isEditable());
    QCOMPARE(kontrol<DbComboBox>(*f, "suiDBComboBox1")->currentText(), QStringLiteral("NAKİT"));
    // teslimtarihi starts at the clock's day.
    QCOMPARE(dm().siparislerquery.value(QStringLiteral("teslimtarihi")).toDate(), QDate(2024, 3, 5));

    // Saving with something missing names it, puts the cursor there and keeps what was typed.
    yaz(kontrol<DbMemo>(*f, "suiDBMemo1"), QStringLiteral("2 lahmacun, 1 ayran"));
    // Posted with neither branch nor amount: the branch is the first missing field named.
    kontrol<DbNavigator>(*f, "suiDBNavigator1")->button(DbNavigator::Action::Post)->click();
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Şube seçilmedi. Siparişin gönderileceği şubeyi seçiniz."));
    QCOMPARE(QApplication::focusWidget(), kontrol<QWidget>(*f, "suiDBLookupComboBox1"));
    fazBekle(Faz::Siparis);
    subeVeTutar(QStringLiteral("Kadıköy"), QString());
    kontrol<DbNavigator>(*f, "suiDBNavigator1")->button(DbNavigator::Action::Post)->click();
    // The amount is checked after the branch.
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Tutar yazılmadı. Siparişin tutarını yazınız."));
    QCOMPARE(QApplication::focusWidget(), kontrol<QWidget>(*f, "suiDBEdit7"));
    QCOMPARE(kontrol<DbMemo>(*f, "suiDBMemo1")->toPlainText(), QStringLiteral("2 lahmacun, 1 ayran"));
    // A refused save shows no receipt.
    QCOMPARE(m_makbuzSayisi, 0);

    // "85,50" with a decimal comma is stored as 85.50.
    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit7"), QStringLiteral("85,50"));
    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit8"), QStringLiteral("15:00"));
    // This post succeeds: one receipt is shown and the desk returns to idle.
    kontrol<DbNavigator>(*f, "suiDBNavigator1")->button(DbNavigator::Action::Post)->click();

    QCOMPARE(m_makbuzSayisi, 1);
    fazBekle(Faz::Bos);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 0);
    // sube is stored as the branch's Id (2 for Kadıköy), tarih and saat come from the fixed clock,
    // and cagrino is the call's Id.
    QCOMPARE(deger(QStringLiteral("select "
                                  "concat(musterino,'|',cagrino,'|',tarih,'|',saat,'|',odemeturu,'|',sube,'|'"
                                  ",tutar,'|',durum,'|',teslimsaati,'|',aciklama) from siparisler"))
                 .toString(),
        QStringLiteral("%1|%2|2024-03-05|14:22:07|NAKİT|2|85.50|HAZIRLANIYOR|15:00|2 lahmacun, 1 ayran")
            .arg(musteri)
            .arg(cagri));
    const QString metin = makbuz();
    QVERIFY2(metin.contains(QLatin1String("2 lahmacun, 1 ayran")), qPrintable(metin));
    QVERIFY2(metin.contains(QStringLiteral("Ayşe Yılmaz")), qPrintable(metin));
    // The call has left the pending list with the reload of the reset.
    QCOMPARE(dm().gelencagriquery.recordCount(), 0);
}

void TestCallFlow::knownCallerByPhone2ReceiptOfTheNewOrder()
{
    // A customer known only by telefon2, with two older orders; the ring comes from the second
    // number.
    const int musteri = musteriEkle(
        QStringLiteral("Mehmet Kaya"), QStringLiteral("02164445566"), QStringLiteral("05447654321"));
    siparisEkle(musteri, QStringLiteral("ilk siparis pide"));
    siparisEkle(musteri, QStringLiteral("ikinci siparis kebap"));

    // The receipt is the order just taken: a courier collects its amount and no other.
    zil("05447654321");
    // A known caller skips the customer record and lands on the order sheet.
    fazBekle(Faz::Siparis);
    yaz(kontrol<DbMemo>(*f, "suiDBMemo1"), QStringLiteral("tek siparis corba"));
    subeVeTutar(QStringLiteral("Merkez"), QStringLiteral("45"));
    kontrol<DbNavigator>(*f, "suiDBNavigator1")->button(DbNavigator::Action::Post)->click();
    QCOMPARE(m_makbuzSayisi, 1);
    fazBekle(Faz::Bos);
    QString metin = makbuz();
    QVERIFY2(metin.contains(QLatin1String("tek siparis corba")), qPrintable(metin));
    // Without fisgecmis the receipt carries the new order alone.
    QVERIFY2(!metin.contains(QLatin1String("kebap")) && !metin.contains(QLatin1String("pide")), qPrintable(metin));
    m_makbuzSayisi = 0;

    // "fisgecmis=1": the earlier orders follow it, newest first.
    f->desk().setFisGecmisi(true);

    zil("05447654321");
    fazBekle(Faz::Siparis);
    // For a known customer the save button is hidden, not just disabled.
    QVERIFY(kontrol<QPushButton>(*f, "XiButton2")->isHidden());
    QVERIFY(!kontrol<GroupBox>(*f, "RzGroupBox2")->isEditable());
    QCOMPARE(kontrol<DbLineEdit>(*f, "suiDBEdit1")->text(), QStringLiteral("Mehmet Kaya"));
    // The call is answered and tied to the known customer at once. The sheet's dataset then holds
    // the new order behind the three earlier ones (pide, kebap and this test's first corba), four
    // rows in all.
    QCOMPARE(deger(QStringLiteral("select concat(musterino,'|',islemdurumu) from cagrilar order by Id desc limit 1")).toString(),
        QStringLiteral("%1|CEVAPLANDI").arg(musteri));
    // The earlier orders are in the sheet's dataset behind the new one.
    QCOMPARE(dm().siparislerquery.recordCount(), 4);

    yaz(kontrol<DbMemo>(*f, "suiDBMemo1"), QStringLiteral("yeni siparis lahmacun"));
    subeVeTutar(QStringLiteral("Merkez"), QStringLiteral("60"));
    kontrol<DbNavigator>(*f, "suiDBNavigator1")->button(DbNavigator::Action::Post)->click();
    QCOMPARE(m_makbuzSayisi, 1);
    fazBekle(Faz::Bos);

    metin = makbuz();
    const qsizetype yeni = metin.indexOf(QLatin1String("yeni siparis lahmacun"));
    const qsizetype ikinci = metin.indexOf(QLatin1String("ikinci siparis kebap"));
    const qsizetype ilk = metin.indexOf(QLatin1String("ilk siparis pide"));
    // Newest first: the new order, then kebap, which was inserted after pide, then pide.
    QVERIFY2(yeni >= 0 && ikinci > yeni && ilk > ikinci, qPrintable(metin));
}

void TestCallFlow::secondCallWhileBusyWaits()
{
    zil("05321234567");
    fazBekle(Faz::YeniMusteri);
    // The first caller's call Id, kept to show that the second ring does not take its place.
    const int ilk = f->desk().aktifcagri();
    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit1"), QStringLiteral("Ali Veli"));

    // Zeynep is already a customer, so her waiting call is stored with her Id.
    const int musteri = musteriEkle(QStringLiteral("Zeynep"), QStringLiteral("05550000000"));
    zil("05550000000", "3");
    // Stored and waiting at the top of the pending list; the caller being entered is untouched.
    QCOMPARE(
        deger(QStringLiteral(
                  "select concat(musterino,'|',islemdurumu,'|',hat) from cagrilar order by Id desc limit 1"))
            .toString(),
        QStringLiteral("%1|CEVAPSIZ|L3").arg(musteri));
    // The pending list's current row is the new call, at the top.
    QCOMPARE(dm().gelencagriquery.asString(QStringLiteral("telefon")), QStringLiteral("05550000000"));
    QCOMPARE(f->desk().aktifcagri(), ilk);
    fazBekle(Faz::YeniMusteri);
    QCOMPARE(kontrol<DbLineEdit>(*f, "suiDBEdit1")->text(), QStringLiteral("Ali Veli"));
    QCOMPARE(kontrol<DbLineEdit>(*f, "suiDBEdit2")->text(), QStringLiteral("05321234567"));

    // Saving attaches everything to the first call.
    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit4"), QStringLiteral("Adres"));
    kontrol<QPushButton>(*f, "XiButton2")->click();
    fazBekle(Faz::Siparis);
    QCOMPARE(deger(QStringLiteral("select islemdurumu from cagrilar where Id=%1").arg(ilk)).toString(),
        QStringLiteral("CEVAPLANDI"));
    // The second call stays unanswered; the save went only to the first.
    QCOMPARE(deger(QStringLiteral("select islemdurumu from cagrilar where Id<>%1").arg(ilk)).toString(),
        QStringLiteral("CEVAPSIZ"));
    // cagrino is compared as text, so the dataset's value type does not matter.
    QCOMPARE(dm().siparislerquery.value(QStringLiteral("cagrino")).toString(), QString::number(ilk));
}

void TestCallFlow::islemYapTakesUpTheSelectedCall()
{
    // Two calls of today wait from before the start.
    const int musteri = musteriEkle(QStringLiteral("Fatma"), QStringLiteral("05001112233"));
    // These rows are inserted behind the program's back, so gelencagrirefresh reloads the pending
    // list; the newer 11:00 call comes first and its number shows.
    DB_EXEC(m_ortam->db(),
        QStringLiteral("insert into cagrilar (musterino,telefon,tarih,saat,islemdurumu,hat) values "
                       "(%1,'05001112233','2024-3-5','10:00:00','CEVAPSIZ','L1'),"
                       "(0,'05009998877','2024-3-5','11:00:00','CEVAPSIZ','L2')")
            .arg(musteri));
    f->desk().gelencagrirefresh();
    QCOMPARE(kontrol<LedDisplay>(*f, "RzLEDDisplay1")->text(), QStringLiteral("05009998877"));

    // The older row selected: its number on the display, then "İŞLEM YAP".
    kontrol<DbGrid>(*f, "DBAdvGrid1")->setCurrentIndex(kontrol<DbGrid>(*f, "DBAdvGrid1")->model()->index(1, 1));
    QCOMPARE(kontrol<LedDisplay>(*f, "RzLEDDisplay1")->text(), QStringLiteral("05001112233"));
    kontrol<QPushButton>(*f, "XiButton1")->click();
    fazBekle(Faz::Siparis);
    // İŞLEM YAP on a waiting call takes that call up instead of storing a new one. The count stays
    // 2, and the active call is Id 1, the first row inserted.
    QCOMPARE(cagriSayisi(), 2);
    QCOMPARE(f->desk().aktifcagri(), 1);
    QCOMPARE(deger(QStringLiteral("select islemdurumu from cagrilar where Id=1")).toString(),
        QStringLiteral("CEVAPLANDI"));

    // While busy it only looks the number up again.
    kontrol<QPushButton>(*f, "XiButton1")->click();
    // No new call row is stored, and the active call is unchanged.
    QCOMPARE(cagriSayisi(), 2);
    QCOMPARE(f->desk().aktifcagri(), 1);
    fazBekle(Faz::Siparis);
}

void TestCallFlow::islemYapWithEmptyDisplay()
{
    // An empty, not null, phone number, so nothing shows on the display.
    musteriEkle(QStringLiteral("Telefonsuz"), QLatin1String(""));
    QCOMPARE(kontrol<LedDisplay>(*f, "RzLEDDisplay1")->text(), QString());
    kontrol<QPushButton>(*f, "XiButton1")->click();
    // With an empty display only an info box appears: no call is stored and the desk stays idle.
    QCOMPARE(m_ortam->ui().last().kind, QStringLiteral("info"));
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Lütfen telefon numarası giriniz"));
    QVERIFY(!f->desk().islemde());
    QVERIFY(kontrol<GroupBox>(*f, "RzGroupBox2")->isHidden());
    QCOMPARE(cagriSayisi(), 0);
}

void TestCallFlow::kayitIptalDropsTheNewCaller()
{
    zil("05321234567");
    fazBekle(Faz::YeniMusteri);
    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit1"), QStringLiteral("Yarım Kayıt"));
    // XiButton5 drops the record being entered.
    kontrol<QPushButton>(*f, "XiButton5")->click();
    fazBekle(Faz::Bos);
    QCOMPARE(m_makbuzSayisi, 0);
    // The dropped call is marked İPTAL with a NULL musterino, which ifnull shows as 'null'.
    QCOMPARE(deger(QStringLiteral("select concat(islemdurumu,'|',ifnull(musterino,'null')) from cagrilar"))
                 .toString(),
        QStringLiteral("İPTAL|null"));
    // The customer dataset has left insert, so its blank record is gone.
    QCOMPARE(dm().musteriquery.state(), Dataset::State::Browse);

    // The dropped record is not stored by the next caller's blank record either.
    zil("05440001122");
    fazBekle(Faz::YeniMusteri);
    // The next caller's record starts blank, and the half-typed name was never stored.
    QCOMPARE(kontrol<DbLineEdit>(*f, "suiDBEdit1")->text(), QString());
    QCOMPARE(deger(QStringLiteral("select count(*) from musteriler")).toInt(), 0);
}

void TestCallFlow::orderSheetCancelAsksAndPrintsNothing()
{
    const int musteri = musteriEkle(QStringLiteral("Hasan"), QStringLiteral("05321112233"));
    siparisEkle(musteri, QStringLiteral("eski siparis manti"));
    zil("05321112233");
    fazBekle(Faz::Siparis);
    yaz(kontrol<DbMemo>(*f, "suiDBMemo1"), QStringLiteral("vazgecilen siparis"));
    auto *iptal = kontrol<DbNavigator>(*f, "suiDBNavigator1")->button(DbNavigator::Action::Cancel);

    // No: the sheet stays as typed.
    m_ortam->ui().answers.enqueue(false);
    iptal->click();
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Kaydedilmemiş bilgiler var. Çıkmak istiyor musunuz?"));
    fazBekle(Faz::Siparis);
    QCOMPARE(kontrol<DbMemo>(*f, "suiDBMemo1")->toPlainText(), QStringLiteral("vazgecilen siparis"));

    // Yes: the order goes, and a dropped order prints nothing.
    m_ortam->ui().answers.enqueue(true);
    iptal->click();
    fazBekle(Faz::Bos);
    QCOMPARE(m_makbuzSayisi, 0);
    // Only the older order from siparisEkle remains.
    QCOMPARE(deger(QStringLiteral("select count(*) from siparisler")).toInt(), 1);
    // Dropping the order leaves the call answered.
    QCOMPARE(
        deger(QStringLiteral("select islemdurumu from cagrilar")).toString(), QStringLiteral("CEVAPLANDI"));
}

void TestCallFlow::ringKeepsAnUnsavedEditOfTheWorkQuery()
{
    // A record screen has its list in the work query and a customer half edited.
    musteriEkle(QStringLiteral("Eski Ad"), QStringLiteral("05001230000"));
    musteriEkle(QStringLiteral("Arayan"), QStringLiteral("05009990000"));
    // islemquery is the shared work query that record screens list in. Here it is reopened over
    // all customers and left in Edit with a changed name.
    Dataset &islem = dm().islemquery;
    islem.close();
    islem.clearSql();
    islem.addSql(QStringLiteral("Select * from musteriler where id is not null"));
    islem.open();
    islem.edit();
    islem.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Yeni Ad"));

    zil("05009990000");
    fazBekle(Faz::Siparis);
    // After the ring the work query is still in Edit, with both rows and the typed name.
    QCOMPARE(islem.state(), Dataset::State::Edit);
    QCOMPARE(islem.recordCount(), 2);
    QCOMPARE(islem.asString(QStringLiteral("adisoyadi")), QStringLiteral("Yeni Ad"));
    // The post stores the name on the first customer's row, the row that was being edited.
    islem.post();
    QCOMPARE(
        deger(QStringLiteral("select adisoyadi from musteriler where telefon1='05001230000'")).toString(),
        QStringLiteral("Yeni Ad"));
    islem.close();
}

void TestCallFlow::failedOrderSaveKeepsTheSheet()
{
    musteriEkle(QStringLiteral("Kemal"), QStringLiteral("05321119999"));
    zil("05321119999");
    fazBekle(Faz::Siparis);
    yaz(kontrol<DbMemo>(*f, "suiDBMemo1"), QStringLiteral("iki pide"));
    // "yirmi" is not a number.
    subeVeTutar(QStringLiteral("Merkez"), QStringLiteral("yirmi"));
    kontrol<DbNavigator>(*f, "suiDBNavigator1")->button(DbNavigator::Action::Post)->click();

    // Not an amount: refused at the field, never sent; no receipt, the sheet as typed.
    QVERIFY2(m_ortam->ui().last().text.contains(QStringLiteral("Tutar")), qPrintable(m_ortam->ui().last().text));
    QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 0);
    QCOMPARE(m_makbuzSayisi, 0);
    fazBekle(Faz::Siparis);
    QCOMPARE(kontrol<DbMemo>(*f, "suiDBMemo1")->toPlainText(), QStringLiteral("iki pide"));
    QCOMPARE(deger(QStringLiteral("select count(*) from siparisler")).toInt(), 0);

    // The field is cleared first, since yaz types after the rejected text.
    kontrol<DbLineEdit>(*f, "suiDBEdit7")->clear();
    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit7"), QStringLiteral("20"));
    kontrol<DbNavigator>(*f, "suiDBNavigator1")->button(DbNavigator::Action::Post)->click();
    QCOMPARE(m_makbuzSayisi, 1);
    fazBekle(Faz::Bos);
    QCOMPARE(deger(QStringLiteral("select concat(aciklama,'|',tutar) from siparisler")).toString(),
        QStringLiteral("iki pide|20.00"));
}

void TestCallFlow::lostCustomerReturnsToIdle()
{
    // The customer disappears between the lookup and the load (deleted at another desk while
    // the call is stored).
    musteriEkle(QStringLiteral("Giden"), QStringLiteral("05321230000"));
    // The trigger deletes the customer in the same insert that stores the call.
    DB_EXEC(m_ortam->db(),
        QStringLiteral("create trigger cagri_musteri_sil after insert on cagrilar for each row "
                       "delete from musteriler where telefon1 = new.telefon"));
    zil("05321230000");
    // Dropped once the ring is stored, so only that one call loses its customer.
    DB_EXEC(m_ortam->db(), QStringLiteral("drop trigger cagri_musteri_sil"));
    fazBekle(Faz::Bos);
    // No box is shown: the desk returns to idle quietly, and the call stays unanswered in the
    // pending list.
    QCOMPARE(m_ortam->ui().shown.size(), 0);
    QCOMPARE(
        deger(QStringLiteral("select islemdurumu from cagrilar")).toString(), QStringLiteral("CEVAPSIZ"));
    QCOMPARE(dm().gelencagriquery.recordCount(), 1);

    // The next call is taken up as usual.
    zil("05440000000");
    fazBekle(Faz::YeniMusteri);
}

void TestCallFlow::restoreEndsTheCallInProgress()
{
    musteriEkle(QStringLiteral("Kemal"), QStringLiteral("05321119999"));
    zil("05321119999");
    fazBekle(Faz::Siparis);
    yaz(kontrol<DbMemo>(*f, "suiDBMemo1"), QStringLiteral("yarim kalan"));
    // The second call waits, and the boxes are cleared so that only what the restore shows is
    // counted.
    zil("05000000001"); // waits in the pending list
    m_ortam->ui().clear();

    // The backup screen restored a file: the order being typed has no place in it.
    dm().yedekYuklendi();
    // After the data module's restore notice the desk drops its active call and the customer edit,
    // prints nothing and shows no box, while the waiting call stays.
    fazBekle(Faz::Bos);
    QCOMPARE(f->desk().aktifcagri(), 0);
    QCOMPARE(dm().musteriquery.state(), Dataset::State::Browse);
    QCOMPARE(m_makbuzSayisi, 0);
    QVERIFY2(m_ortam->ui().shown.isEmpty(), qPrintable(m_ortam->ui().texts().join(QLatin1Char('\n'))));
    QCOMPARE(deger(QStringLiteral("select count(*) from siparisler")).toInt(), 0);
    QCOMPARE(dm().gelencagriquery.recordCount(), 1);
}

void TestCallFlow::missingReceiptTemplateStillResets()
{
    // The template is renamed away so no receipt can be made, and it is renamed back before any
    // check, so a failing check cannot leave it missing for the tests that follow.
    QVERIFY(QFile::rename(m_ortam->klasor() + QStringLiteral("raporlar/siparismakbuzu.fr3"),
        m_ortam->klasor() + QStringLiteral("raporlar/siparismakbuzu.yedek")));
    musteriEkle(QStringLiteral("Kemal"), QStringLiteral("05321119999"));
    zil("05321119999");
    fazBekle(Faz::Siparis);
    yaz(kontrol<DbMemo>(*f, "suiDBMemo1"), QStringLiteral("bir corba"));
    subeVeTutar(QStringLiteral("Merkez"), QStringLiteral("30"));
    kontrol<DbNavigator>(*f, "suiDBNavigator1")->button(DbNavigator::Action::Post)->click();
    QVERIFY(QFile::rename(m_ortam->klasor() + QStringLiteral("raporlar/siparismakbuzu.yedek"),
        m_ortam->klasor() + QStringLiteral("raporlar/siparismakbuzu.fr3")));

    fazBekle(Faz::Bos);
    // No report and no box, yet the order is stored and the desk resets.
    QCOMPARE(m_makbuzSayisi, 0);
    QCOMPARE(m_ortam->ui().shown.size(), 0);
    QCOMPARE(
        deger(QStringLiteral("select aciklama from siparisler")).toString(), QStringLiteral("bir corba"));
}

void TestCallFlow::manualEntryKeyFilter_data()
{
    QTest::addColumn<QString>("yazilan");
    QTest::addColumn<QString>("kalan");
    // Digits and full stops pass the filter.
    QTest::newRow("digits and full stop") << QStringLiteral("0532.123") << QStringLiteral("0532.123");
    // Letters, spaces, minus and plus are swallowed.
    QTest::newRow("letters and signs swallowed") << QStringLiteral("05a3-2 x+1") << QStringLiteral("05321");
    // A twelfth digit is refused: at most eleven characters.
    QTest::newRow("at most eleven") << QStringLiteral("053212345678") << QStringLiteral("05321234567");
}

void TestCallFlow::manualEntryKeyFilter()
{
    QFETCH(QString, yazilan);
    QFETCH(QString, kalan);
    yaz(kontrol<QLineEdit>(*f, "suiEdit1"), yazilan);
    QCOMPARE(kontrol<QLineEdit>(*f, "suiEdit1")->text(), kalan);
    // Backspace still works in the filtered field and removes the last kept character.
    QTest::keyClick(kontrol<QLineEdit>(*f, "suiEdit1"), Qt::Key_Backspace);
    QCOMPARE(kontrol<QLineEdit>(*f, "suiEdit1")->text(), kalan.chopped(1));
}

void TestCallFlow::manualEntry()
{
    // A manual call with an empty field asks for a number and stores nothing.
    kontrol<QPushButton>(*f, "XiButton3")->click();
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Lütfen telefon numarası giriniz"));
    QCOMPARE(cagriSayisi(), 0);

    // A manual call takes the line of the last frame.
    zil("05000000001", "3");
    // The rung call, Id 1, is dropped to get back to idle; its line L3 is the one the manual calls
    // take.
    kontrol<QPushButton>(*f, "XiButton5")->click();
    fazBekle(Faz::Bos);
    yaz(kontrol<QLineEdit>(*f, "suiEdit1"), QStringLiteral("0532.12"));
    kontrol<QPushButton>(*f, "XiButton3")->click();
    fazBekle(Faz::YeniMusteri);
    // Pressed again while busy, the button stores a second call with the same number. Both rows
    // carry L3 and CEVAPSIZ, and the active call stays Id 2, the first manual one.
    kontrol<QPushButton>(*f, "XiButton3")->click();
    QCOMPARE(deger(QStringLiteral("select group_concat(concat(telefon,'|',hat,'|',islemdurumu) order by Id) "
                                  "from cagrilar where Id>1"))
                 .toString(),
        QStringLiteral("0532.12|L3|CEVAPSIZ,0532.12|L3|CEVAPSIZ"));
    QCOMPARE(f->desk().aktifcagri(), 2);
    QCOMPARE(kontrol<QLineEdit>(*f, "suiEdit1")->text(), QStringLiteral("0532.12"));
}

// QTEST_MAIN creates the application the widgets need and runs each test slot with init before it
// and cleanup after it.
QTEST_MAIN(TestCallFlow)
#include "tst_callflow.moc"


// The orders screen on real widgets over the test server: the filters, the receipt of one
// order, the edit panel with its hooks on a real main screen, and calls that ring meanwhile.
#include "anaekran.h"
#include "datamodule.h"
#include "dateedit.h"
#include "dbcombobox.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "dblookupcombobox.h"
#include "dbmemo.h"
#include "dbnavigator.h"
#include "kayitekrani_helper.h"
#include "report.h"
#include "scriptedui.h"
#include "siparisler.h"
#include "testdb.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

using Idler = QList<int>;

// Each test opens the screen itself through ac(), so a test can change the database or the current
// user before the screen reads them.
class TestSiparisler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void windowAndList();
    void branchFilterFilledAfreshOnEveryOpening();
    void filters_data();
    void filters();
    void invalidDateShowsTheErrorAndLeavesTheListClosed();
    void printHoldsExactlyTheSelectedOrder();
    void printWithoutTemplateShowsTheFileError();
    void postStoresTheEditRunsTheHookAndListsEveryOrder_data();
    void postStoresTheEditRunsTheHookAndListsEveryOrder();
    void rejectedPostShowsTheServerTextAndStaysInEdit();
    void editOfAVanishedOrderSaysSo();
    void editOnAnEmptyListLoadsNothing();
    void callDuringTheEditWaitsAndLeavesTheEdit_data();
    void callDuringTheEditWaitsAndLeavesTheEdit();
    void callDuringTheReceiptWaitsForTheReset();
    void editIsRefusedWhileTheMainScreenHandlesACall();
    void closingDiscardsTheEditWithoutAReceipt();
    void escapeClosesTheScreen();
    void incompleteOrderIsNotStored_data();
    void incompleteOrderIsNotStored();
    void rightsOfTheScreen();

private:
    // A shown orders screen over a shown main screen.
    void ac();
    Idler liste() const;
    void sec(int id);
    void listele(const QString &durum, const QString &odeme = QStringLiteral("HEPSİ"),
        const QString &sube = QStringLiteral("HEPSİ"), const QString &tarihli = QStringLiteral("TARİHSİZ"),
        const QString &hangi = QStringLiteral("İŞLEM TARİHİ"), const QString &ilk = QString(),
        const QString &son = QString());
    void duzenle(int id);
    // The customer the main screen holds (its receipt is the one the order hooks show).
    void musteriSec(int id);
    void yaz(QLineEdit *edit, const QString &text);
    void tikla(DbNavigator::Action action);
    void durumSec(const QString &durum);
    QVariant sql(const QString &text) { return TestDb::scalar(m_ortam->db(), text); }

    // Kept for the whole run. m_ana is made on first need by ac() or rightsOfTheScreen, and both
    // m_ana and m_form are dropped in cleanup.
    std::unique_ptr<KayitEkraniOrtami> m_ortam;
    std::unique_ptr<Tanaekranform> m_ana;
    std::unique_ptr<Tsiparisform> m_form;
};

void TestSiparisler::initTestCase()
{
    m_ortam = std::make_unique<KayitEkraniOrtami>(QStringLiteral("t_siparisler"));
}

void TestSiparisler::cleanupTestCase()
{
    m_ortam.reset();
}

// Today is 5 March 2024. Branch 3 has a double quote in its name, branch 4 none at all; order 4
// has no state. Orders are listed newest (highest id) first.
void TestSiparisler::init()
{
    m_ortam->sifirla();
    QSqlDatabase db = m_ortam->db();
    DB_EXEC(db,
        QStringLiteral("insert into subeler (Id, subeadi) values (1,'Merkez'),(2,'Kadıköy'),"
                       "(3,'Ali\"nin Yeri'),(4,null)"));
    DB_EXEC(db,
        QStringLiteral("insert into musteriler (Id, adisoyadi, telefon1, telefon2, adres1) values "
                       "(1,'Ayşe Yılmaz','05321234567',null,'Moda Cad. 12'),"
                       "(2,'Mehmet Öztürk','05337654321','02163334455','Barbaros Bulvarı 45')"));
    // With today 5 March, the delivery dates make orders 6, 4, 3 and 2 due today. The states make
    // 6, 5, 4 and 1 the pending ones, with null-state order 4 among them.
    DB_EXEC(db,
        QStringLiteral(
            "insert into siparisler (id,musterino,cagrino,tarih,saat,odemeturu,sube,tutar,durum,teslimtarihi,"
            "teslimsaati,aciklama) values "
            "(1,1,0,'2024-03-01','10:00:00','NAKİT',1,10.50,'HAZIRLANIYOR','2024-03-01','11:00','bir "
            "lahmacun'),"
            "(2,1,0,'2024-03-04','10:00:00','KREDİ KARTI',2,20.00,'TESLİM EDİLDİ','2024-03-05','12:00','iki "
            "pide'),"
            "(3,2,0,'2024-03-05','10:00:00','YEMEK FİŞİ',3,30.00,'İPTAL EDİLDİ','2024-03-05','13:00','üç "
            "döner'),"
            "(4,2,0,'2024-03-05','10:00:00','NAKİT',1,40.00,null,'2024-03-05','14:00','dört ayran'),"
            "(5,1,0,'2024-03-05','10:00:00','PEŞİN',2,50.00,'GÖNDERİLDİ','2024-03-06','15:00','beş künefe'),"
            "(6,2,0,'2024-02-29','10:00:00','BANKA HAVALESİ',3,60.00,'HAZIRLANIYOR','2024-03-05','16:00',"
            "'altı börek')"));
}

void TestSiparisler::cleanup()
{
    // The form is reset first because its parent is the main screen, so the main screen does not
    // delete it again.
    m_form.reset();
    m_ana.reset();
}

void TestSiparisler::ac()
{
    // A second ac() in the same test reuses the main screen, so a reopened orders screen sits over
    // the same desk and report.
    if (!m_ana)
        m_ana = m_ortam->anaekran();
    m_form = std::make_unique<Tsiparisform>(m_ana->desk(), m_ana->frxReport1(), m_ana.get());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The window is made active and the grid given focus, so the key clicks the tests send
    // (Ctrl+D, Ctrl+P, Escape) go to this screen.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->DBAdvGrid3->setFocus();
}

Idler TestSiparisler::liste() const
{
    Idler ids;
    const Dataset &q = m_ortam->dm().siparisdetayquery;
    for (int r = 0; r < q.recordCount(); ++r)
        ids << q.valueAt(r, QStringLiteral("id")).toInt();
    return ids;
}

// locate moves the dataset cursor to the order and fails the test if the id is not listed. The
// grid's current row must then equal the dataset's record number, so the next Ctrl+D or Ctrl+P
// acts on that order.
void TestSiparisler::sec(int id)
{
    m_form->DBAdvGrid3->setFocus();
    QVERIFY(m_ortam->dm().siparisdetayquery.locate(QStringLiteral("id"), id));
    QCOMPARE(m_form->DBAdvGrid3->currentDatasetRow(), m_ortam->dm().siparisdetayquery.recNo());
}

// Sets all seven filter widgets and then clicks XiButton4. Empty ilk/son leave the date edits
// blank; those edits are only read under "TARİHLİ".
void TestSiparisler::listele(const QString &durum, const QString &odeme, const QString &sube,
    const QString &tarihli, const QString &hangi, const QString &ilk, const QString &son)
{
    m_form->suiComboBox1->setCurrentText(durum);
    m_form->suiComboBox2->setCurrentText(odeme);
    m_form->suiComboBox3->setCurrentText(sube);
    m_form->RzComboBox1->setCurrentText(tarihli);
    m_form->RzComboBox2->setCurrentText(hangi);
    m_form->RzDateTimeEdit1->setText(ilk);
    m_form->RzDateTimeEdit2->setText(son);
    QTest::mouseClick(m_form->XiButton4, Qt::LeftButton);
    m_form->DBAdvGrid3->setFocus();
}

// Reopens musteriquery with only that customer. The id is an int, so it goes into the statement as
// a plain number.
void TestSiparisler::musteriSec(int id)
{
    Dataset &musteri = m_ortam->dm().musteriquery;
    musteri.close();
    musteri.setSql({ QStringLiteral("select * from musteriler where id=%1").arg(id) });
    musteri.open();
}

// Ctrl+D on the grid opens the edit panel for the order sec() just selected.
void TestSiparisler::duzenle(int id)
{
    sec(id);
    QTest::keyClick(m_form->DBAdvGrid3, Qt::Key_D, Qt::ControlModifier);
}

void TestSiparisler::yaz(QLineEdit *edit, const QString &text)
{
    // Key by key, Turkish letters too, as typed.
    edit->setFocus();
    edit->selectAll();
    // Each character goes as a press and a release carrying its text with Key_unknown, so Turkish
    // letters arrive as typed text. The earlier selectAll makes the typing replace the old value.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void TestSiparisler::durumSec(const QString &durum)
{
    // The state is picked from its list with the keyboard, as an operator does.
    QComboBox *c = m_form->durum;
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Home);
    // The loop is bounded by the item count, so a state missing from the list ends it and the
    // QCOMPARE below fails instead of looping forever.
    for (int i = 0; c->currentText() != durum && i < c->count(); ++i)
        QTest::keyClick(c, Qt::Key_Down);
    QCOMPARE(c->currentText(), durum);
}

void TestSiparisler::tikla(DbNavigator::Action action)
{
    QToolButton *b = m_form->suiDBNavigator1->button(action);
    // Checked first because a click on a disabled button does nothing, and a test of Post or
    // Cancel would then pass without the action running.
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

void TestSiparisler::windowAndList()
{
    ac();
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Siparişler Ekranı"));
    QCOMPARE(m_form->size(), QSize(1120, 560));
    QVERIFY(!(m_form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(m_form->AdvSmoothPanel1->isHidden());
    // The edit panel is laid out at this place but stays hidden until an edit starts.
    QCOMPARE(m_form->AdvSmoothPanel1->geometry(), QRect(192, 80, 545, 369));

    const QStringList basliklar { QString(), QStringLiteral("Adı Soyad"), QStringLiteral("Telefon"),
        QStringLiteral("Adres"), QStringLiteral("Açıklama"), QStringLiteral("Ödeme Türü"),
        QStringLiteral("İşlem Tarihi"), QStringLiteral("Teslim tarihi"), QStringLiteral("Saati"),
        QStringLiteral("Şube Adı"), QStringLiteral("Durum") };
    const QList<int> genislikler { 20, 98, 78, 81, 126, 84, 64, 82, 102, 97, 81 };
    DbGrid *grid = m_form->DBAdvGrid3;
    QCOMPARE(grid->model()->columnCount(), basliklar.size());
    for (int c = 0; c < basliklar.size(); ++c) {
        QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), basliklar.at(c));
        // Only a lower bound is checked, since a column may widen to fit its header text.
        QVERIFY2(grid->columnWidth(c) >= genislikler.at(c), qPrintable(basliklar.at(c))); // wider for its text
    }
    // Order 6 (customer 2) is newest, so its customer heads the grid.
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("Mehmet Öztürk"));

    // Every order, newest first, whatever the state filter shows.
    QCOMPARE(m_form->suiComboBox1->currentText(), QStringLiteral("BEKLEYEN SİPARİŞLER"));
    // On opening the list holds every order, though the combo reads pending. After a relist the
    // same combo gives 6, 5, 4, 1, as the "defaults" row of filters shows.
    QCOMPARE(liste(), (Idler { 6, 5, 4, 3, 2, 1 }));
    QCOMPARE(m_ortam->ui().shown.size(), 0);
}

void TestSiparisler::branchFilterFilledAfreshOnEveryOpening()
{
    const auto ogeler = [this] {
        QStringList s;
        for (int i = 0; i < m_form->suiComboBox3->count(); ++i)
            s << m_form->suiComboBox3->itemText(i);
        return s;
    };
    // Branches come in id order after "HEPSİ". Branch 4's null name shows as an empty item, and
    // the double quote shows as typed.
    const QStringList ilk { QStringLiteral("HEPSİ"), QStringLiteral("Merkez"), QStringLiteral("Kadıköy"),
        QStringLiteral("Ali\"nin Yeri"), QString() };
    ac();
    QCOMPARE(ogeler(), ilk);
    QCOMPARE(m_form->suiComboBox3->currentIndex(), 0);
    // Closed and reopened with a new branch in between, to show the combo is refilled from the
    // table rather than kept from the last opening.
    m_form->close();

    // No Id is given, so the server assigns one after 4 and the new branch comes last.
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into subeler (subeadi) values ('Üsküdar')"));
    ac();
    QCOMPARE(ogeler(), ilk + QStringList { QStringLiteral("Üsküdar") });
}

void TestSiparisler::filters_data()
{
    QTest::addColumn<QString>("durum");
    QTest::addColumn<QString>("odeme");
    QTest::addColumn<QString>("sube");
    QTest::addColumn<QString>("hangi"); // empty: "TARİHSİZ"
    QTest::addColumn<QString>("ilk");
    QTest::addColumn<QString>("son");
    QTest::addColumn<Idler>("beklenen");

    const QString hepsi = QStringLiteral("HEPSİ");
    const QString bekleyen = QStringLiteral("BEKLEYEN SİPARİŞLER");
    const QString bugun = QStringLiteral("BUGÜN TESLİM");
    const QString islem = QStringLiteral("İŞLEM TARİHİ");
    const QString teslim = QStringLiteral("TESLİM TARİHİ");
    const QString yok;

    // Order 4 has no state: it waits with the pending ones rather than stay out of every list.
    QTest::newRow("defaults: pending, null state with them")
        << bekleyen << hepsi << hepsi << yok << yok << yok << Idler { 6, 5, 4, 1 };
    QTest::newRow("delivered") << QStringLiteral("TESLİM EDİLENLER") << hepsi << hepsi << yok << yok << yok
                               << Idler { 2 };
    QTest::newRow("cancelled") << QStringLiteral("İPTAL EDİLENLER") << hepsi << hepsi << yok << yok << yok
                               << Idler { 3 };
    // BUGÜN TESLİM ignores the state: cancelled 3 and delivered 2 are listed with 6 and 4.
    QTest::newRow("due today, any state")
        << bugun << hepsi << hepsi << yok << yok << yok << Idler { 6, 4, 3, 2 };
    // Both conditions fall on the delivery date.
    QTest::newRow("due today and a delivery range without today")
        << bugun << hepsi << hepsi << teslim << QStringLiteral("06.03.2024") << QStringLiteral("10.03.2024")
        << Idler {};
    QTest::newRow("due today and a delivery range with today")
        << bugun << hepsi << hepsi << teslim << QStringLiteral("01.03.2024") << QStringLiteral("05.03.2024")
        << Idler { 6, 4, 3, 2 };
    // Equal ends include that day. Orders 3, 4 and 5 were entered on 5 March; 3 is cancelled,
    // which leaves 5 and 4.
    QTest::newRow("one entry day for both ends")
        << bekleyen << hepsi << hepsi << islem << QStringLiteral("05.03.2024") << QStringLiteral("05.03.2024")
        << Idler { 5, 4 };
    // Single-digit "1.3.2024" is accepted. The range 29 Feb–1 Mar covers order 6 (29 Feb) and
    // order 1 (1 Mar), while order 2 (4 Mar) falls outside.
    QTest::newRow("entry range over the month's end")
        << bekleyen << hepsi << hepsi << islem << QStringLiteral("29.02.2024") << QStringLiteral("1.3.2024")
        << Idler { 6, 1 };
    // A reversed range lists nothing and shows no message, as the empty texts() check in filters
    // requires.
    QTest::newRow("range that starts after it ends")
        << bekleyen << hepsi << hepsi << islem << QStringLiteral("05.03.2024") << QStringLiteral("01.03.2024")
        << Idler {};
    QTest::newRow("delivered on one delivery day")
        << QStringLiteral("TESLİM EDİLENLER") << hepsi << hepsi << teslim << QStringLiteral("05.03.2024")
        << QStringLiteral("05.03.2024") << Idler { 2 };
    // NAKİT orders are 1 and 4, and both are pending.
    QTest::newRow("payment") << bekleyen << QStringLiteral("NAKİT") << hepsi << yok << yok << yok
                             << Idler { 4, 1 };
    // Branch 3 holds orders 3 and 6, both due today, so the double quote in the branch name is
    // matched as text.
    QTest::newRow("branch with a double quote in its name")
        << bugun << hepsi << QStringLiteral("Ali\"nin Yeri") << yok << yok << yok << Idler { 6, 3 };
    // NAKİT at Merkez gives orders 1 and 4, but only 4 is due today (1 is due 1 March).
    QTest::newRow("payment and branch")
        << bugun << QStringLiteral("NAKİT") << QStringLiteral("Merkez") << yok << yok << yok << Idler { 4 };
    // Only order 6 meets all four: pending, BANKA HAVALESİ, branch 3, delivery 5 March.
    QTest::newRow("all four") << bekleyen << QStringLiteral("BANKA HAVALESİ")
                              << QStringLiteral("Ali\"nin Yeri") << teslim << QStringLiteral("05.03.2024")
                              << QStringLiteral("05.03.2024") << Idler { 6 };
}

void TestSiparisler::filters()
{
    QFETCH(QString, durum);
    QFETCH(QString, odeme);
    QFETCH(QString, sube);
    QFETCH(QString, hangi);
    QFETCH(QString, ilk);
    QFETCH(QString, son);
    QFETCH(Idler, beklenen);

    ac();
    // An empty hangi means an undated row. RzComboBox2 still gets a valid choice, which is not
    // read under "TARİHSİZ".
    listele(durum, odeme, sube, hangi.isEmpty() ? QStringLiteral("TARİHSİZ") : QStringLiteral("TARİHLİ"),
        hangi.isEmpty() ? QStringLiteral("İŞLEM TARİHİ") : hangi, ilk, son);
    // No row, including the reversed range, may bring up any message.
    QCOMPARE(m_ortam->ui().texts(), QStringList());
    QCOMPARE(liste(), beklenen);
    // The grid must show as many rows as the dataset holds, not a stale count.
    QCOMPARE(m_form->DBAdvGrid3->model()->rowCount(), beklenen.size());
}

void TestSiparisler::invalidDateShowsTheErrorAndLeavesTheListClosed()
{
    ac();
    listele(QStringLiteral("BEKLEYEN SİPARİŞLER"), QStringLiteral("HEPSİ"), QStringLiteral("HEPSİ"),
        QStringLiteral("TARİHLİ"), QStringLiteral("İŞLEM TARİHİ"), QStringLiteral("31.02.2024"),
        QStringLiteral("05.03.2024"));
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("error")),
        QStringList { QStringLiteral("“31.02.2024” geçerli bir tarih değil. Tarihi gün.ay.yıl biçiminde yazın (14.12.2026).") });
    // A rejected date leaves the dataset closed and the grid empty rather than showing the
    // previous list.
    QVERIFY(!m_ortam->dm().siparisdetayquery.isOpen());
    QCOMPARE(m_form->DBAdvGrid3->model()->rowCount(), 0);

    // An empty edit is no date either; without "TARİHLİ" the edits are not read.
    m_ortam->ui().clear();
    listele(QStringLiteral("BEKLEYEN SİPARİŞLER"), QStringLiteral("HEPSİ"), QStringLiteral("HEPSİ"),
        QStringLiteral("TARİHLİ"), QStringLiteral("TESLİM TARİHİ"), QStringLiteral("01.03.2024"), QString());
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("error")),
        QStringList { QStringLiteral("Tarih yazılmamış. Tarihi gün.ay.yıl biçiminde yazın (14.12.2026).") });
    // Under "TARİHSİZ" the "abc" in the edit is never parsed, so the pending list comes back: 6,
    // 5, 4, 1.
    listele(QStringLiteral("BEKLEYEN SİPARİŞLER"), QStringLiteral("HEPSİ"), QStringLiteral("HEPSİ"),
        QStringLiteral("TARİHSİZ"), QStringLiteral("TESLİM TARİHİ"), QStringLiteral("abc"), QString());
    QCOMPARE(liste(), (Idler { 6, 5, 4, 1 }));
}

void TestSiparisler::printHoldsExactlyTheSelectedOrder()
{
    ac();
    listele(QStringLiteral("BUGÜN TESLİM"));
    QString metin;
    // Captures the PDF text of whatever report the screen shows, so the test can read which orders
    // and customers it holds.
    m_ortam->ui().onShowReport = [&](Report &r) { metin = m_ortam->pdfMetni(r); };
    // Order 3 is in the due-today list, and it is the only order with "üç döner".
    sec(3);
    QTest::keyClick(m_form->DBAdvGrid3, Qt::Key_P, Qt::ControlModifier);

    // The report is recorded as one entry with empty text. Any extra message would add a second
    // entry.
    QCOMPARE(m_ortam->ui().texts(), QStringList { QString() }); // one report, nothing else
    QVERIFY2(metin.contains(QStringLiteral("üç döner")), qPrintable(metin));
    QVERIFY(metin.contains(QStringLiteral("Mehmet Öztürk")));
    for (const char *baska : { "altı börek", "dört ayran", "iki pide", "bir lahmacun", "beş künefe" })
        QVERIFY2(!metin.contains(QString::fromUtf8(baska)), baska);
    // The list shows that order alone until the next reload.
    QCOMPARE(liste(), Idler { 3 });
}

void TestSiparisler::printWithoutTemplateShowsTheFileError()
{
    ac();
    // The template is renamed away so the report cannot open, and it is renamed back straight
    // after the key click, before any check, so a failed check does not leave it missing for later
    // tests.
    const QString sablon = m_ortam->klasor() + QStringLiteral("raporlar/siparismakbuzu.fr3");
    const QString yedek = sablon + QStringLiteral(".yedek");
    QVERIFY(QFile::rename(sablon, yedek));
    sec(5);
    QTest::keyClick(m_form->DBAdvGrid3, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(QFile::rename(yedek, sablon));

    const QStringList hatalar = m_ortam->ui().texts(QStringLiteral("error"));
    QCOMPARE(hatalar.size(), 1);
    QVERIFY2(hatalar.first().startsWith(QStringLiteral("Cannot open file \"") + sablon + QLatin1Char('"')),
        qPrintable(hatalar.first()));
    QCOMPARE(m_ortam->ui().count(QStringLiteral("report")), 0);
    // The list is still narrowed to order 5, although the print failed.
    QCOMPARE(liste(), Idler { 5 });

    // An empty list prints nothing.
    m_ortam->ui().clear();
    // YEMEK FİŞİ belongs only to order 3, which is cancelled, so the pending list is empty.
    listele(QStringLiteral("BEKLEYEN SİPARİŞLER"), QStringLiteral("YEMEK FİŞİ"));
    QCOMPARE(liste(), Idler {});
    QTest::keyClick(m_form->DBAdvGrid3, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_ortam->ui().shown.size(), 0);
}

void TestSiparisler::postStoresTheEditRunsTheHookAndListsEveryOrder_data()
{
    QTest::addColumn<bool>("kaydet");
    QTest::newRow("Post") << true;
    QTest::newRow("Cancel") << false;
}

void TestSiparisler::postStoresTheEditRunsTheHookAndListsEveryOrder()
{
    QFETCH(bool, kaydet);
    ac();
    // The main screen holds customer 1: its receipt is what the hook shows.
    musteriSec(1);
    // The main screen ends up on customer 2, while order 2 belongs to customer 1. A receipt naming
    // Mehmet would therefore show the main screen's customer was printed.
    musteriSec(2);
    int makbuz = 0;
    Idler makbuzdakiler;
    QString metin;
    // Counts receipts and records the listed ids at print time, to show the list is narrowed to
    // the edited order while printing.
    m_ortam->ui().onShowReport = [&](Report &r) {
        ++makbuz;
        makbuzdakiler = liste();
        metin = m_ortam->pdfMetni(r);
    };

    // Kadıköy holds orders 2 and 5. Only 2 is due today (5 is due 6 March).
    listele(QStringLiteral("BUGÜN TESLİM"), QStringLiteral("HEPSİ"), QStringLiteral("Kadıköy"));
    QCOMPARE(liste(), Idler { 2 });
    duzenle(2);
    QVERIFY(m_form->AdvSmoothPanel1->isVisible());
    QVERIFY(m_form->duzenlemede());
    Dataset &siparis = m_ortam->dm().siparislerquery;
    QCOMPARE(siparis.state(), Dataset::State::Edit);
    QCOMPARE(siparis.value(QStringLiteral("id")).toInt(), 2);
    // The stored 20.00 is shown with a Turkish decimal comma.
    QCOMPARE(m_form->tutar->text(), QStringLiteral("20,00"));
    QCOMPARE(m_form->sube->currentText(), QStringLiteral("Kadıköy"));

    // Typed with a Turkish thousands dot and decimal comma, and checked below as stored 1022.75.
    yaz(m_form->tutar, QStringLiteral("1.022,75"));
    durumSec(QStringLiteral("GÖNDERİLDİ"));
    m_form->sube->setFocus();
    // Kadıköy is branch 2 and Merkez branch 1, so a stored edit has sube 1.
    QTest::keyClick(m_form->sube, Qt::Key_Up); // Kadıköy -> Merkez
    m_form->aciklama->setFocus();
    m_form->aciklama->selectAll();
    for (const QChar c : QStringLiteral("iki pide, acısız"))
        QTest::sendKeyEvent(QTest::Click, m_form->aciklama, Qt::Key_unknown, QString(c), Qt::NoModifier);
    if (!kaydet)
        m_ortam->ui().answers.enqueue(true); // drop what was typed
    tikla(kaydet ? DbNavigator::Action::Post : DbNavigator::Action::Cancel);

    const QString durum = sql(QStringLiteral("select durum from siparisler where id=2")).toString();
    const QString tutar
        = sql(QStringLiteral("select cast(tutar as char) from siparisler where id=2")).toString();
    const int sube = sql(QStringLiteral("select sube from siparisler where id=2")).toInt();
    QCOMPARE(durum, kaydet ? QStringLiteral("GÖNDERİLDİ") : QStringLiteral("TESLİM EDİLDİ"));
    QCOMPARE(tutar, kaydet ? QStringLiteral("1022.75") : QStringLiteral("20.00"));
    QCOMPARE(sube, kaydet ? 1 : 2);
    QCOMPARE(sql(QStringLiteral("select aciklama from siparisler where id=2")).toString(),
        kaydet ? QStringLiteral("iki pide, acısız") : QStringLiteral("iki pide"));
    // Still six rows: the edit updates order 2 and never inserts.
    QCOMPARE(sql(QStringLiteral("select count(*) from siparisler")).toInt(), 6);

    // A stored edit prints that order's receipt, never the main screen's customer; a dropped
    // edit (asked first) prints nothing.
    QCOMPARE(makbuz, kaydet ? 1 : 0);
    if (kaydet) {
        QCOMPARE(makbuzdakiler, (Idler { 2 }));
        QVERIFY2(metin.contains(QStringLiteral("1.022,75 TL")), qPrintable(metin));
        QVERIFY2(metin.contains(QStringLiteral("Ayşe Yılmaz")) && !metin.contains(QStringLiteral("Mehmet")),
            qPrintable(metin));
    }
    QVERIFY(!m_ana->desk().islemde());
    // Then the panel hides and the list shows every order, the filters untouched.
    QVERIFY(m_form->AdvSmoothPanel1->isHidden());
    QVERIFY(!m_form->duzenlemede());
    // The list reloads with all six orders, though the branch combo still reads Kadıköy and would
    // filter to order 2 on the next relist.
    QCOMPARE(liste(), (Idler { 6, 5, 4, 3, 2, 1 }));
    QCOMPARE(m_form->suiComboBox3->currentText(), QStringLiteral("Kadıköy"));
    QVERIFY(!m_form->suiDBNavigator1->button(DbNavigator::Action::Post)->isEnabled());
    // After Post the only entry is the receipt's empty text; after Cancel it is the unsaved-data
    // question.
    QCOMPARE(m_ortam->ui().texts(),
        kaydet ? QStringList { QString() } : QStringList { QStringLiteral("Kaydedilmemiş bilgiler var. Çıkmak istiyor musunuz?") });
    // The main screen's own hooks are back after the edit.
    QVERIFY(m_ortam->dm().siparislerquery.afterPostHook());
}

void TestSiparisler::rejectedPostShowsTheServerTextAndStaysInEdit()
{
    ac();
    duzenle(1);
    // A delivery time this long is refused by the server for the teslimsaati column.
    yaz(m_form->teslimsaati, QStringLiteral("ÖĞLEDEN SONRA İKİ İLE ÜÇ ARASI"));
    tikla(DbNavigator::Action::Post);

    QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 1);
    // The error is the last entry shown. Its details carry the server's message, which names the
    // column.
    const QString sunucu = m_ortam->ui().last().details; // the server's text, behind the details button
    QVERIFY2(sunucu.contains(QStringLiteral("teslimsaati")), qPrintable(sunucu));
    QCOMPARE(m_ortam->ui().count(QStringLiteral("report")), 0);
    QVERIFY(m_form->AdvSmoothPanel1->isVisible());
    QCOMPARE(m_ortam->dm().siparislerquery.state(), Dataset::State::Edit);
    // The refused text stays in the field so the operator can correct it rather than retype the
    // order.
    QCOMPARE(m_form->teslimsaati->text(), QStringLiteral("ÖĞLEDEN SONRA İKİ İLE ÜÇ ARASI"));

    // Corrected, it stores.
    yaz(m_form->teslimsaati, QStringLiteral("14:30"));
    durumSec(QStringLiteral("GÖNDERİLDİ"));
    tikla(DbNavigator::Action::Post);
    QCOMPARE(sql(QStringLiteral("select durum from siparisler where id=1")).toString(),
        QStringLiteral("GÖNDERİLDİ"));
    QVERIFY(m_form->AdvSmoothPanel1->isHidden());
}

void TestSiparisler::editOfAVanishedOrderSaysSo()
{
    ac();
    // The row is deleted after the list was loaded, so the grid still offers order 4 to select.
    DB_EXEC(m_ortam->db(), QStringLiteral("delete from siparisler where id=4"));
    duzenle(4);
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("info")),
        QStringList { QStringLiteral("Hatalı bir seçim yaptınız") });
    // The panel opens, but no edit starts and Post stays disabled.
    QVERIFY(m_form->AdvSmoothPanel1->isVisible());
    QVERIFY(!m_form->duzenlemede());
    QVERIFY(!m_form->suiDBNavigator1->button(DbNavigator::Action::Post)->isEnabled());
}

void TestSiparisler::editOnAnEmptyListLoadsNothing()
{
    ac();
    // The only cancelled order is paid with YEMEK FİŞİ, so the list is empty.
    listele(QStringLiteral("İPTAL EDİLENLER"), QStringLiteral("NAKİT"));
    QCOMPARE(liste(), Idler {});
    // Ctrl+D with no row to select must not start an edit or show a message.
    QTest::keyClick(m_form->DBAdvGrid3, Qt::Key_D, Qt::ControlModifier);
    QVERIFY(m_form->AdvSmoothPanel1->isVisible());
    QCOMPARE(m_ortam->ui().shown.size(), 0);
    QVERIFY(!m_ortam->dm().siparislerquery.isEditing());
    QVERIFY(!m_form->suiDBNavigator1->button(DbNavigator::Action::Post)->isEnabled());
    QVERIFY(!m_form->suiDBNavigator1->button(DbNavigator::Action::Cancel)->isEnabled());
}

void TestSiparisler::callDuringTheEditWaitsAndLeavesTheEdit_data()
{
    QTest::addColumn<QString>("numara");
    // This number is customer 2's second phone, so the call matches through telefon2.
    QTest::newRow("known caller, by phone 2") << QStringLiteral("02163334455");
    QTest::newRow("unknown caller") << QStringLiteral("05559998877");
}

void TestSiparisler::callDuringTheEditWaitsAndLeavesTheEdit()
{
    QFETCH(QString, numara);
    ac();
    duzenle(6);
    yaz(m_form->tutar, QStringLiteral("66.60"));

    // The call rings while order 6 is in edit with the typed amount still unsaved.
    m_ana->desk().telkaydet(numara, 1);

    // Stored and listed on the main screen ...
    QCOMPARE(sql(QStringLiteral("select count(*) from cagrilar where islemdurumu='CEVAPSIZ' and telefon='%1'")
                     .arg(numara))
                 .toInt(),
        1);
    QCOMPARE(m_ortam->dm().gelencagriquery.recordCount(), 1);
    QCOMPARE(m_ortam->dm().gelencagriquery.value(QStringLiteral("telefon")).toString(), numara);
    // ... but not taken up: the edit, the list and the panel stay as they were.
    QVERIFY(!m_ana->desk().islemde());
    Dataset &siparis = m_ortam->dm().siparislerquery;
    QCOMPARE(siparis.state(), Dataset::State::Edit);
    QCOMPARE(siparis.value(QStringLiteral("id")).toInt(), 6);
    QCOMPARE(m_form->tutar->text(), QStringLiteral("66.60"));
    QCOMPARE(liste(), (Idler { 6, 5, 4, 3, 2, 1 }));
    QCOMPARE(m_ortam->ui().shown.size(), 0);

    tikla(DbNavigator::Action::Post);
    QCOMPARE(sql(QStringLiteral("select cast(tutar as char) from siparisler where id=6")).toString(),
        QStringLiteral("66.60"));
    QCOMPARE(sql(QStringLiteral("select count(*) from siparisler")).toInt(), 6);
    // The call still waits for "İŞLEM YAP".
    QCOMPARE(m_ortam->dm().gelencagriquery.recordCount(), 1);
    QVERIFY(!m_ana->desk().islemde());
}

void TestSiparisler::callDuringTheReceiptWaitsForTheReset()
{
    ac();
    musteriSec(2);
    duzenle(1);
    yaz(m_form->tutar, QStringLiteral("11.00"));
    // The receipt of the finished edit is up when the known caller rings.
    m_ortam->ui().onShowReport = [this](Report &) { m_ana->desk().telkaydet(QStringLiteral("05337654321"), 1); };
    tikla(DbNavigator::Action::Post);

    // The edit is stored and printed before the call comes: the main screen, idle, takes the call
    // up with a new order of its own, which nothing of the panel touches afterwards.
    QCOMPARE(m_ortam->ui().count(QStringLiteral("report")), 1);
    QCOMPARE(sql(QStringLiteral("select cast(tutar as char) from siparisler where id=1")).toString(),
        QStringLiteral("11.00"));
    // The only call row is marked answered, because the main screen was idle by the time it rang.
    QCOMPARE(sql(QStringLiteral("select islemdurumu from cagrilar")).toString(), QStringLiteral("CEVAPLANDI"));
    QVERIFY(m_ana->desk().islemde());
    QCOMPARE(m_ortam->dm().siparislerquery.state(), Dataset::State::Insert);
    // The new order is for customer 2, whose first phone is the caller's number.
    QCOMPARE(m_ortam->dm().siparislerquery.value(QStringLiteral("musterino")).toInt(), 2);
    QVERIFY(m_form->AdvSmoothPanel1->isHidden());
}

void TestSiparisler::editIsRefusedWhileTheMainScreenHandlesACall()
{
    ac();
    // A known caller rings while the screen is open: the main screen takes the call up and
    // starts a new order; the screen's list stays.
    m_ana->desk().telkaydet(QStringLiteral("05321234567"), 1);
    QVERIFY(m_ana->desk().islemde());
    Dataset &siparis = m_ortam->dm().siparislerquery;
    QCOMPARE(siparis.state(), Dataset::State::Insert);
    QCOMPARE(liste(), (Idler { 6, 5, 4, 3, 2, 1 }));

    duzenle(3);
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("info")),
        QStringList {
            QStringLiteral("Ana ekranda süren bir sipariş işlemi var. Siparişi düzenlemek için önce o "
                           "işlemi tamamlayınız.") });
    // The main screen's new order is untouched and out of the panel's reach.
    QCOMPARE(siparis.state(), Dataset::State::Insert);
    QCOMPARE(siparis.value(QStringLiteral("musterino")).toInt(), 1);
    QVERIFY(!m_form->duzenlemede());
    QVERIFY(!m_form->suiDBNavigator1->button(DbNavigator::Action::Post)->isEnabled());
    QVERIFY(m_form->tutar->text().isEmpty());
    // trigger reports that no Post ran, so the main screen's insert cannot be stored from this
    // screen.
    QVERIFY(!m_form->suiDBNavigator1->trigger(DbNavigator::Action::Post));
    QCOMPARE(sql(QStringLiteral("select count(*) from siparisler")).toInt(), 6);
}

void TestSiparisler::closingDiscardsTheEditWithoutAReceipt()
{
    ac();
    duzenle(5);
    yaz(m_form->tutar, QStringLiteral("99.00"));
    // Esc with an unsaved edit asks; No keeps the screen and everything typed.
    m_ortam->ui().answers.enqueue(false);
    QTest::keyClick(m_form->tutar, Qt::Key_Escape);
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_ortam->ui().texts(), QStringList { QStringLiteral("Kaydedilmemiş bilgiler var. Çıkmak istiyor musunuz?") });
    QCOMPARE(m_form->tutar->text(), QStringLiteral("99.00"));
    QCOMPARE(m_ortam->dm().siparislerquery.state(), Dataset::State::Edit);
    // Cancel asks the same; No keeps the edit.
    m_ortam->ui().answers.enqueue(false);
    tikla(DbNavigator::Action::Cancel);
    QCOMPARE(m_ortam->dm().siparislerquery.state(), Dataset::State::Edit);
    QVERIFY(m_form->AdvSmoothPanel1->isVisible());
    m_ortam->ui().clear();
    // Yes closes.
    m_ortam->ui().answers.enqueue(true);
    m_form->close();
    QVERIFY(m_form->isHidden());
    // Closing asks exactly once, and the queued Yes discards the edit.
    QCOMPARE(m_ortam->ui().count(QStringLiteral("yesNo")), 1);
    m_ortam->ui().clear();

    // The discarded 99.00 never reached the server; order 5 keeps 50.00.
    QCOMPARE(sql(QStringLiteral("select cast(tutar as char) from siparisler where id=5")).toString(),
        QStringLiteral("50.00"));
    QVERIFY(!m_ortam->dm().siparislerquery.isEditing());
    // Closing leaves the dataset neither editing nor open, so the main screen is free for the next
    // call.
    QVERIFY(!m_ortam->dm().islemquery.isOpen());
    QCOMPARE(m_ortam->ui().shown.size(), 0);
    // The next call is taken up as usual.
    m_ana->desk().telkaydet(QStringLiteral("05321234567"), 1);
    QVERIFY(m_ana->desk().islemde());
    QCOMPARE(m_ortam->dm().siparislerquery.state(), Dataset::State::Insert);
}

void TestSiparisler::escapeClosesTheScreen()
{
    ac();
    // Escape with no edit in progress closes at once without a question and rejects the dialog.
    QTest::keyClick(m_form->suiComboBox2, Qt::Key_Escape);
    QVERIFY(m_form->isHidden());
    QCOMPARE(m_form->result(), int(QDialog::Rejected));
    QVERIFY(!m_ortam->dm().islemquery.isOpen());
}

void TestSiparisler::incompleteOrderIsNotStored_data()
{
    QTest::addColumn<QString>("hazirlik"); // statement run on order 1 before the edit
    QTest::addColumn<QString>("tutar");    // typed into Tutar; empty: left as stored
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<QString>("alan");

    // Each row breaks one field of order 1 in the database before the edit, so the post fails on
    // that field alone.
    QTest::newRow("no branch") << "update siparisler set sube=null where id=1" << ""
                               << "Şube seçilmedi. Siparişin gönderileceği şubeyi seçiniz." << "sube";
    QTest::newRow("no amount") << "update siparisler set tutar=null where id=1" << ""
                               << "Tutar yazılmadı. Siparişin tutarını yazınız." << "tutar";
    // "1.25.0" has two dots in the wrong places for a Turkish amount, so it is refused as text
    // rather than stored.
    QTest::newRow("not an amount") << "" << "1.25.0"
                                   << "Tutar alanındaki \"1.25.0\" bir tutar değil. Tutarı 1.250,50 biçiminde yazın."
                                   << "tutar";
    QTest::newRow("no order text") << "update siparisler set aciklama='  ' where id=1" << ""
                                   << "Sipariş detayı yazılmadı. Siparişte neler olduğunu yazınız." << "aciklama";
    QTest::newRow("unknown state") << "update siparisler set durum='haz' where id=1" << ""
                                   << "İşlem Durumu \"haz\" olamaz. HAZIRLANIYOR, GÖNDERİLDİ, TESLİM EDİLDİ veya "
                                      "İPTAL EDİLDİ seçiniz."
                                   << "durum";
}

void TestSiparisler::incompleteOrderIsNotStored()
{
    QFETCH(QString, hazirlik);
    QFETCH(QString, tutar);
    QFETCH(QString, mesaj);
    QFETCH(QString, alan);
    if (!hazirlik.isEmpty())
        DB_EXEC(m_ortam->db(), hazirlik);
    ac();
    duzenle(1);
    // A changed delivery time that must stay on screen and not reach the server, where it remains
    // 11:00.
    yaz(m_form->teslimsaati, QStringLiteral("12:15"));
    if (!tutar.isEmpty())
        yaz(m_form->tutar, tutar);
    tikla(DbNavigator::Action::Post);

    // Said which field, the cursor there, nothing stored, everything typed kept.
    QCOMPARE(m_ortam->ui().texts(), QStringList { mesaj });
    // The cursor must land on the widget whose object name is the field the message names.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), alan);
    QCOMPARE(m_ortam->dm().siparislerquery.state(), Dataset::State::Edit);
    QCOMPARE(m_form->teslimsaati->text(), QStringLiteral("12:15"));
    QCOMPARE(sql(QStringLiteral("select teslimsaati from siparisler where id=1")).toString(), QStringLiteral("11:00"));
    QCOMPARE(m_ortam->ui().count(QStringLiteral("report")), 0);
}

// A user without the orders' read right does not get the screen; with read alone the list opens
// but no order can be edited.
void TestSiparisler::rightsOfTheScreen()
{
    QSqlDatabase db = m_ortam->db();
    // User 2 ("kasa") has the orders right with neither read nor write, and user 1 holds only the
    // administrator right.
    DB_EXEC(db, QStringLiteral("insert into kullanicilar (id, adsoyad, kulad, aktif) values (1,'Yönetici','yonetici',1),"
                               "(2,'Kasa','kasa',1)"));
    DB_EXEC(db, QStringLiteral("insert into kullaniciyetkiler (kulid, yetkiadi, okuma, yazma) values "
                               "(1,'Yönetici İşlemleri',1,1), (2,'Sipariş İşlemleri',0,0)"));
    Dataset &u = m_ortam->dm().usertable;
    u.close();
    u.clearSql();
    // usertable is reopened on "kasa" only, making it the user the screen checks rights for.
    u.addSql(QStringLiteral("select * from kullanicilar where kulad='kasa'"));
    u.open();
    if (!m_ana)
        m_ana = m_ortam->anaekran();
    {
        // Built in its own scope so this refused screen is destroyed before ac() opens the next
        // one. exec returns Rejected after the no-right message.
        Tsiparisform f(m_ana->desk(), m_ana->frxReport1(), m_ana.get());
        QCOMPARE(f.exec(), int(QDialog::Rejected));
        QCOMPARE(m_ortam->ui().texts(), QStringList { QStringLiteral("Bu işlem için yetkiniz yok") });
    }
    // With read alone the screen opens and lists, but Ctrl+D is refused with the same message.
    DB_EXEC(db, QStringLiteral("update kullaniciyetkiler set okuma=1 where kulid=2"));
    m_ortam->ui().clear();
    ac();
    duzenle(1);
    QCOMPARE(m_ortam->ui().texts(), QStringList { QStringLiteral("Bu işlem için yetkiniz yok") });
    QVERIFY(!m_form->duzenlemede());
    // usertable is closed again once the test is done with the "kasa" user.
    u.close();
}

QTEST_MAIN(TestSiparisler)
#include "tst_siparisler.moc"

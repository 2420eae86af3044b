// The calls screen: the filter combinations against calls chosen to catch mistakes, the print of
// the filtered list, the delete, a call ringing while the screen is open, and the toolbar entry.
#include "anaekran.h"
#include "kontrol.h"
#include "datamodule.h"
#include "dataset.h"
#include "dateedit.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "gelencagri.h"
#include "kayitekrani_helper.h"
#include "radiogroup.h"
#include "report.h"
#include "scriptedui.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QSqlQuery>
#include <QTest>

using Idler = QList<int>;

// Test fixture for the calls screen: one environment for the whole run, and a fresh main screen
// and calls form built in init and destroyed in cleanup for each test function.
class TestGelencagri : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void opensWithEveryCallNewestFirst();
    void filters_data();
    void filters();
    void invalidDateLeavesTheListClosed();
    void printHoldsTheRowsOnScreen();
    void deleteAsks_data();
    void deleteAsks();
    void deleteOnAnEmptyListDoesNothing();
    void ringWhileOpenIsStoredAndLeavesTheList();
    void toolbarOpensTheScreenModally();

private:
    Idler listedekiler();
    void listele(int tur, int durum, const QString &ilk = QString(), const QString &son = QString());

    // Made once in initTestCase; init calls sifirla on it before each test, and the fixture rows
    // are inserted after that.
    std::unique_ptr<KayitEkraniOrtami> m_ortam;
    std::unique_ptr<Tanaekranform> m_ana;
    // Built with the main screen's report and a pointer to the main screen, so cleanup resets it
    // before m_ana to make sure it is gone before the object it was handed.
    std::unique_ptr<Tgelencagriform> m_form;
};

void TestGelencagri::initTestCase()
{
    m_ortam = std::make_unique<KayitEkraniOrtami>(QStringLiteral("t_gelencagri"));
}

void TestGelencagri::cleanupTestCase()
{
    m_ortam.reset();
}

void TestGelencagri::init()
{
    // Customers 1 and 2 exist. Calls with musterino 0 are the unknown numbers: 2, 5 and 6. The
    // unanswered calls are 2, 3 and 5; call 8 has no state, so it is not counted. The answered
    // calls are 1 and 7, and the cancelled calls are 4 and 6.
    m_ortam->sifirla();
    // Today is 5 March 2024. Customer 9 has been deleted; branch 99 does not exist; call 8 has no
    // state; 29 February and 1 March test the month's edge.
    QSqlDatabase db = m_ortam->db();
    DB_EXEC(db,
        QStringLiteral("insert into musteriler (Id,adisoyadi,telefon1) values (1,'Ali Veli','05320000001'),"
                       "(2,'Ayşe Kaya','05320000002')"));
    DB_EXEC(db, QStringLiteral("insert into subeler (Id,subeadi) values (1,'Merkez')"));
    DB_EXEC(db,
        QStringLiteral("insert into cagrilar (Id,musterino,telefon,tarih,saat,islemdurumu,hat,sube) values "
                       "(1,1,'05320000001','2024-03-01','10:00:00','CEVAPLANDI','L1',1),"
                       "(2,0,'05550000002','2024-03-01','11:00:00','CEVAPSIZ','L2',null),"
                       "(3,9,'05550000003','2024-03-04','12:00:00','CEVAPSIZ','L1',1),"
                       "(4,2,'05320000002','2024-03-05','09:00:00','İPTAL','L3',null),"
                       "(5,0,'05550000005','2024-03-05','09:30:00','CEVAPSIZ','L1',null),"
                       "(6,0,'05550000006','2024-02-29','18:00:00','İPTAL','L4',null),"
                       "(7,1,'05320000001','2024-03-05','13:45:10','CEVAPLANDI','L2',99),"
                       "(8,1,'05320000001','2024-03-03','08:00:00',null,'L1',null)"));
    m_ana = m_ortam->anaekran();
    // The form gets the main screen's report, so a print from this screen goes through that report
    // object.
    m_form = std::make_unique<Tgelencagriform>(m_ana->frxReport1(), m_ana.get());
    m_form->show();
    // Waiting for exposure makes sure the work done on show has run, such as filling the dates
    // with today and loading the first list, before any test reads the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestGelencagri::cleanup()
{
    m_form.reset();
    m_ana.reset();
}

Idler TestGelencagri::listedekiler()
{
    Idler r;
    // Column 1 of the grid holds the call Id. The result keeps the grid's row order, so each
    // comparison also checks the sort order.
    const QAbstractItemModel *m = m_form->DBAdvGrid1->model();
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, 1).data().toInt();
    return r;
}

// Chooses the filters as the operator does and presses "Listele"; a range only when given.
void TestGelencagri::listele(int tur, int durum, const QString &ilk, const QString &son)
{
    // tur is the RadioGroup1 index (0 all, 1 customers, 2 unknown numbers). durum is the
    // RadioGroup2 index (0 all, 1 answered, 2 unanswered, 3 cancelled). The order matches the
    // enums in filters_data.
    m_form->RadioGroup1->setItemIndex(tur);
    m_form->RadioGroup2->setItemIndex(durum);
    // Only a null ilk selects TARİHSİZ. A QString() given by the caller means "no range", and the
    // date edits are then left as they were set on show.
    m_form->RzComboBox1->setCurrentText(
        ilk.isNull() ? QStringLiteral("TARİHSİZ") : QStringLiteral("TARİHLİ"));
    if (!ilk.isNull()) {
        // Each edit is cleared before typing, so the typed date replaces the one filled in on show
        // instead of being added to it.
        m_form->RzDateTimeEdit1->clear();
        KayitEkraniOrtami::yaz(m_form->RzDateTimeEdit1, ilk);
        m_form->RzDateTimeEdit2->clear();
        KayitEkraniOrtami::yaz(m_form->RzDateTimeEdit2, son);
    }
    // XiButton1 is the "Listele" button, and the list is reloaded only on this click.
    QTest::mouseClick(m_form->XiButton1, Qt::LeftButton);
}

void TestGelencagri::opensWithEveryCallNewestFirst()
{
    // The order is by Id, highest first, not by date. Call 8 of 3 March comes before call 7 of 5
    // March.
    QCOMPARE(listedekiler(), (Idler { 8, 7, 6, 5, 4, 3, 2, 1 }));
    // Both range edits show today, but the combo starts at TARİHSİZ, so they do not narrow the
    // first list.
    QCOMPARE(m_form->RzDateTimeEdit1->text(), QStringLiteral("05.03.2024"));
    QCOMPARE(m_form->RzDateTimeEdit2->text(), QStringLiteral("05.03.2024"));
    QCOMPARE(m_form->RadioGroup1->selected(), QStringLiteral("Tüm Çağrılar"));
    QCOMPARE(m_form->RadioGroup2->selected(), QStringLiteral("TÜMÜ"));
    QCOMPARE(m_form->RzComboBox1->currentText(), QStringLiteral("TARİHSİZ"));

    // A call of a deleted customer, and one of a missing branch, are listed with empty names;
    // the first list (the view) and "Listele" (the join) show the same.
    for (int pass = 0; pass < 2; ++pass) {
        // Row 5 is call 3: its customer 9 is deleted, so the name is empty, but branch 1 still
        // shows "Merkez". Row 1 is call 7: branch 99 is missing, so column 8 is empty. Column 5
        // keeps the seconds of the time.
        const QAbstractItemModel *m = m_form->DBAdvGrid1->model();
        QCOMPARE(m->index(5, 1).data().toInt(), 3);
        QCOMPARE(m->index(5, 2).data().toString(), QString());
        QCOMPARE(m->index(5, 8).data().toString(), QStringLiteral("Merkez"));
        QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("Ali Veli"));
        QCOMPARE(m->index(1, 8).data().toString(), QString());
        QCOMPARE(m->index(1, 5).data().toString(), QStringLiteral("13:45:10"));
        // DBEdit1 follows the current record, which is the first row, call 8, after each load.
        QCOMPARE(m_form->DBEdit1->text(), QStringLiteral("8"));
        // The second pass repeats the same checks on the list that "Listele" builds, not the one
        // loaded on show.
        listele(0, 0);
        QCOMPARE(listedekiler(), (Idler { 8, 7, 6, 5, 4, 3, 2, 1 }));
    }
}

void TestGelencagri::filters_data()
{
    // Each value equals its radio item index, so int(Musteriler) selects the second item.
    enum { Tum, Musteriler, Tanimsizlar };
    enum { Tumu, Cevaplandi, Cevapsiz, Iptal };
    QTest::addColumn<int>("tur");
    QTest::addColumn<int>("durum");
    QTest::addColumn<QString>("ilk"); // null: TARİHSİZ
    QTest::addColumn<QString>("son");
    QTest::addColumn<Idler>("beklenen");
    // A null string, so listele chooses TARİHSİZ for these rows.
    const QString yok;
    // clang-format off
    QTest::newRow("defaults")                      << int(Tum)          << int(Tumu)        << yok                          << yok                          << Idler{8, 7, 6, 5, 4, 3, 2, 1};
    // Call 3 belongs to the deleted customer 9 and is still listed, because only musterino 0
    // counts as an unknown number.
    QTest::newRow("customers: deleted one kept")   << int(Musteriler)   << int(Tumu)        << yok                          << yok                          << Idler{8, 7, 4, 3, 1};
    QTest::newRow("unknown numbers")               << int(Tanimsizlar)  << int(Tumu)        << yok                          << yok                          << Idler{6, 5, 2};
    QTest::newRow("unknown and unanswered")        << int(Tanimsizlar)  << int(Cevapsiz)    << yok                          << yok                          << Idler{5, 2};
    // Call 8 has a null state and is absent, so "unanswered" matches the CEVAPSIZ text only.
    QTest::newRow("unanswered, no state left out") << int(Tum)          << int(Cevapsiz)    << yok                          << yok                          << Idler{5, 3, 2};
    QTest::newRow("answered")                      << int(Tum)          << int(Cevaplandi)  << yok                          << yok                          << Idler{7, 1};
    QTest::newRow("cancelled")                     << int(Tum)          << int(Iptal)       << yok                          << yok                          << Idler{6, 4};
    QTest::newRow("customers cancelled")           << int(Musteriler)   << int(Iptal)       << yok                          << yok                          << Idler{4};
    QTest::newRow("today as set on show")          << int(Tum)          << int(Tumu)        << QStringLiteral("05.03.2024") << QStringLiteral("05.03.2024") << Idler{7, 5, 4};
    // The range 1 to 4 March keeps calls on both end days: 1 and 2 on the 1st, 3 on the 4th, and 8
    // on the 3rd.
    QTest::newRow("both ends included")            << int(Tum)          << int(Tumu)        << QStringLiteral("01.03.2024") << QStringLiteral("04.03.2024") << Idler{8, 3, 2, 1};
    // 2024 is a leap year, so 29 February is a real day next to 1 March.
    QTest::newRow("across the month's end")        << int(Tum)          << int(Tumu)        << QStringLiteral("29.02.2024") << QStringLiteral("01.03.2024") << Idler{6, 2, 1};
    QTest::newRow("one-digit day and month")       << int(Tum)          << int(Tumu)        << QStringLiteral("4.3.2024")   << QStringLiteral("4.3.2024")   << Idler{3};
    // A start date after the end date gives an empty list with no error box, which filters checks.
    QTest::newRow("start after end: none")         << int(Tum)          << int(Tumu)        << QStringLiteral("05.03.2024") << QStringLiteral("01.03.2024") << Idler{};
    QTest::newRow("day without calls")             << int(Tum)          << int(Tumu)        << QStringLiteral("02.03.2024") << QStringLiteral("02.03.2024") << Idler{};
    // Call 7 is a customer's answered call, but it falls on 5 March, outside the range, so only
    // call 1 remains.
    QTest::newRow("all three filters")             << int(Musteriler)   << int(Cevaplandi)  << QStringLiteral("01.03.2024") << QStringLiteral("04.03.2024") << Idler{1};
    QTest::newRow("unknown unanswered today")      << int(Tanimsizlar)  << int(Cevapsiz)    << QStringLiteral("05.03.2024") << QStringLiteral("05.03.2024") << Idler{5};
    // clang-format on
}

void TestGelencagri::filters()
{
    QFETCH(int, tur);
    QFETCH(int, durum);
    QFETCH(QString, ilk);
    QFETCH(QString, son);
    QFETCH(Idler, beklenen);
    listele(tur, durum, ilk, son);
    // No error box may appear. On failure, the message prints the text of every box that was
    // shown.
    QVERIFY2(m_ortam->ui().texts(QStringLiteral("error")).isEmpty(),
        qPrintable(m_ortam->ui().texts().join(u'\n')));
    QCOMPARE(listedekiler(), beklenen);
}

void TestGelencagri::invalidDateLeavesTheListClosed()
{
    // 31 February cannot be parsed. The error box names the bad text and shows the expected
    // format. The previous rows are not kept: the query is closed and the grid is empty.
    listele(0, 0, QStringLiteral("31.02.2024"), QStringLiteral("05.03.2024"));
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("error")),
        QStringList { QStringLiteral("“31.02.2024” geçerli bir tarih değil. Tarihi gün.ay.yıl biçiminde yazın (14.12.2026).") });
    QVERIFY(!m_ortam->dm().gelencagridetayquery.isOpen());
    QCOMPARE(m_form->DBAdvGrid1->model()->rowCount(), 0);
    // The next good "Listele" brings it back.
    listele(0, 0);
    // A later valid press opens the list again with all eight calls.
    QCOMPARE(listedekiler().size(), 8);
}

void TestGelencagri::printHoldsTheRowsOnScreen()
{
    QString metin;
    // Instead of a preview, the report's PDF text is captured. metin stays empty if no report is
    // shown.
    m_ortam->ui().onShowReport = [&](Report &r) { metin = m_ortam->pdfMetni(r); };
    QVERIFY(m_form->PopupMenu1->actions().contains(m_form->Yazdr1));
    // Ctrl+P reaches printing through the Yazdr1 action in the grid's popup menu.
    QCOMPARE(m_form->Yazdr1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    listele(2, 2); // unknown numbers, unanswered: calls 5 and 2
    m_form->DBAdvGrid1->setFocus();
    QTest::keyClick(m_form->DBAdvGrid1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("report")), 1);
    // Only the rows currently on screen are printed. Both unknown unanswered numbers appear, and
    // the phone numbers of the four other numbered calls do not.
    QVERIFY2(metin.contains(QStringLiteral("05550000005")) && metin.contains(QStringLiteral("05550000002")),
        qPrintable(metin));
    for (const char *tel : { "05320000001", "05550000003", "05320000002", "05550000006" })
        QVERIFY2(!metin.contains(QLatin1String(tel)), tel);
    // The print keeps the screen order: call 5 comes before call 2.
    QVERIFY(metin.indexOf(QStringLiteral("05550000005")) < metin.indexOf(QStringLiteral("05550000002")));

    // A missing template: the file error, no preview.
    QFile::remove(m_ortam->klasor() + QStringLiteral("raporlar/gelencagrilar.fr3"));
    // The record of shown boxes is cleared so that last() is the box from this print.
    m_ortam->ui().clear();
    QTest::keyClick(m_form->DBAdvGrid1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("report")), 0);
    QVERIFY(m_ortam->ui().last().text.startsWith(QStringLiteral("Cannot open file \"")));
    // The template is copied back from the source tree named by TAVLORA_SOURCE_DIR, so later tests
    // can print again.
    QFile::copy(qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/raporlar/gelencagrilar.fr3"),
        m_ortam->klasor() + QStringLiteral("raporlar/gelencagrilar.fr3"));
}

void TestGelencagri::deleteAsks_data()
{
    QTest::addColumn<bool>("evet");
    QTest::addColumn<Idler>("kalan");
    // Call 20 was stored after the list was loaded. It appears first with either answer, because
    // the delete reloads the list under the same filter.
    QTest::newRow("Yes deletes") << true << Idler { 20, 5, 2 };
    QTest::newRow("No keeps") << false << Idler { 20, 6, 5, 2 };
}

void TestGelencagri::deleteAsks()
{
    QFETCH(bool, evet);
    QFETCH(Idler, kalan);
    listele(2, 0); // unknown numbers: 6, 5, 2
    // Row 0 of the unknown-numbers list is call 6, the call that is deleted.
    m_form->DBAdvGrid1->selectRow(0);
    QCOMPARE(m_form->DBEdit1->text(), QStringLiteral("6"));
    // A call stored meanwhile shows up with the refresh, under the same filter.
    DB_EXEC(m_ortam->db(),
        QStringLiteral("insert into cagrilar (Id,musterino,telefon,tarih,islemdurumu) "
                       "values (20,0,'05550000020','2024-03-05','CEVAPSIZ')"));
    // This answer is queued for the next yes/no box the screen asks.
    m_ortam->ui().answers.enqueue(evet);
    m_form->DBAdvGrid1->setFocus();
    // Ctrl+D asks before deleting the current row.
    QTest::keyClick(m_form->DBAdvGrid1, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("yesNo")), 1);
    // The question text ends with a space and is compared exactly.
    QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Bu çağrıyı silmek istediğinize emin misiniz? "));
    QCOMPARE(m_ortam->ui().last().caption, QStringLiteral("Çağrı Silme"));
    QCOMPARE(listedekiler(), kalan);
    QCOMPARE(
        TestDb::scalar(m_ortam->db(), QStringLiteral("select count(*) from cagrilar where Id=6")).toInt(),
        evet ? 0 : 1);
    // The count is the 8 fixture calls plus call 20, minus one when the answer is yes.
    QCOMPARE(
        TestDb::scalar(m_ortam->db(), QStringLiteral("select count(*) from cagrilar")).toInt(), evet ? 8 : 9);
}

void TestGelencagri::deleteOnAnEmptyListDoesNothing()
{
    // 2 March has no calls, so there is no current row to delete.
    listele(0, 0, QStringLiteral("02.03.2024"), QStringLiteral("02.03.2024"));
    QCOMPARE(listedekiler(), Idler {});
    m_form->DBAdvGrid1->setFocus();
    QTest::keyClick(m_form->DBAdvGrid1, Qt::Key_D, Qt::ControlModifier);
    // With no row, Ctrl+D shows no box at all and the table keeps all 8 calls.
    QVERIFY2(m_ortam->ui().shown.isEmpty(), qPrintable(m_ortam->ui().texts().join(u'\n')));
    QCOMPARE(TestDb::scalar(m_ortam->db(), QStringLiteral("select count(*) from cagrilar")).toInt(), 8);
}

void TestGelencagri::ringWhileOpenIsStoredAndLeavesTheList()
{
    listele(2, 0);
    // Row 1 of the unknown-numbers list (6, 5, 2) is call 5.
    m_form->DBAdvGrid1->selectRow(1);
    // Stores an incoming call from a number no customer has, while this screen is open.
    m_ana->desk().telkaydet(QStringLiteral("05551234567"), 1);

    // Stored, and first in the main screen's pending list of today's unanswered calls.
    QCOMPARE(TestDb::scalar(m_ortam->db(),
                 QStringLiteral("select count(*) from cagrilar where telefon='05551234567' "
                                "and musterino=0 and islemdurumu='CEVAPSIZ'"))
                 .toInt(),
        1);
    QCOMPARE(m_ortam->dm().gelencagriquery.value(QStringLiteral("telefon")).toString(),
        QStringLiteral("05551234567"));
    // This list changes only when it is reloaded; its current row stays.
    QCOMPARE(listedekiler(), (Idler { 6, 5, 2 }));
    QCOMPARE(m_form->DBEdit1->text(), QStringLiteral("5"));
    listele(2, 0);
    // After the reload, the new call shows with Id 9, the next after 8, at the top.
    QCOMPARE(listedekiler(), (Idler { 9, 6, 5, 2 }));
}

void TestGelencagri::toolbarOpensTheScreenModally()
{
    // The form made by init is destroyed, so the one checked later can only be the one the toolbar
    // opens.
    m_form.reset();
    QString baslik;
    Idler liste;
    // The callback runs once the form becomes modal. It reads the title and the row count, then
    // Escape closes the form so the click below returns.
    KayitEkraniOrtami::modalGelince("Tgelencagriform", [&](QWidget *w) {
        auto *f = static_cast<Tgelencagriform *>(w);
        baslik = f->windowTitle();
        liste << f->DBAdvGrid1->model()->rowCount();
        QTest::keyClick(f->RzComboBox1, Qt::Key_Escape);
    });
    // AdvGlowButton3 is the main screen's toolbar button for this screen.
    QTest::mouseClick(kontrol<QToolButton>(*m_ana, "AdvGlowButton3"), Qt::LeftButton);
    QCOMPARE(baslik, QStringLiteral("GELEN ÇAĞRI İŞLEMLERİ"));
    QCOMPARE(liste, Idler { 8 });
    // The modal form is gone once it closes and is not left as a child of the main screen.
    QVERIFY(!m_ana->findChild<Tgelencagriform *>());
    // The list stays open with what it last held.
    QVERIFY(m_ortam->dm().gelencagridetayquery.isOpen());
}

QTEST_MAIN(TestGelencagri)
#include "tst_gelencagri.moc"

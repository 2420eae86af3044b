// The branches screen over the shared work query: list, navigator, errors of the server, a call
// ringing during an edit, closing with an unsaved edit, and the toolbar entry.
#include "anaekran.h"
#include "kontrol.h"
#include "datamodule.h"
#include "dataset.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "dbnavigator.h"
#include "kayitekrani_helper.h"
#include "scriptedui.h"
#include "siparisler.h"
#include "subeler.h"

#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

// Each test slot below runs between init and cleanup, so every test starts from the same three
// branches and a freshly built screen.
class TestSubeler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void listsEveryBranch();
    void navigatorInsertEditCancel();
    void deleteAsks_data();
    void deleteAsks();
    void serverErrorsKeepTheRecord();
    void ringDuringAnEditKeepsIt();
    void closingDiscardsTheEdit();
    void branchInUseIsNotDeleted();
    void newBranchOfferedByTheOrdersScreen();
    void toolbarOpensTheScreenModally();

private:
    // Reads the table itself, not the grid. A null name shows as "<null>", so three seeded rows
    // read "Merkez|Kadıköy|<null>".
    QString subeler(); // names in key order, joined by "|"
    void tikla(DbNavigator::Action a);

    // Built once for the whole run in initTestCase and released in cleanupTestCase; each test
    // reaches the database, the data module and the scripted dialogs through it.
    std::unique_ptr<KayitEkraniOrtami> m_ortam;
    std::unique_ptr<Tanaekranform> m_ana;
    // Parented to m_ana, so cleanup must release it before m_ana.
    std::unique_ptr<Tsubeform> m_form;
};

void TestSubeler::initTestCase()
{
    m_ortam = std::make_unique<KayitEkraniOrtami>(QStringLiteral("t_subeler"));
}

void TestSubeler::cleanupTestCase()
{
    m_ortam.reset();
}

void TestSubeler::init()
{
    // Seeds three branches, one of them without a name. The other tests rely on their keys being
    // 1, 2 and 3: the next insert gets key 4, and orders naming branch 2 point at Kadıköy.
    m_ortam->sifirla();
    DB_EXEC(
        m_ortam->db(), QStringLiteral("insert into subeler (subeadi) values ('Merkez'),('Kadıköy'),(null)"));
    m_ana = m_ortam->anaekran();
    // The form is parented to the main screen, as it is when the program opens it.
    m_form = std::make_unique<Tsubeform>(m_ana.get());
    m_form->show();
    // Waits until the window is on screen, so that clicks and key presses land on real widgets.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestSubeler::cleanup()
{
    // The form goes first. Resetting m_ana first would delete the form as its child and leave
    // m_form to delete it a second time.
    m_form.reset();
    m_ana.reset();
    // serverErrorsKeepTheRecord creates this trigger; dropping it lets later tests delete branches
    // again.
    DB_EXEC(m_ortam->db(), QStringLiteral("drop trigger if exists subeler_silinmez"));
}

QString TestSubeler::subeler()
{
    QStringList r;
    QSqlQuery q(m_ortam->db());
    q.exec(QStringLiteral("select coalesce(subeadi, '<null>') from subeler order by Id"));
    while (q.next())
        r << q.value(0).toString();
    return r.join(u'|');
}

// Presses a navigator button with the mouse, as an operator would. It first checks that the button
// exists and is enabled, and the failure message names the action.
void TestSubeler::tikla(DbNavigator::Action a)
{
    // Each navigator button is found by the object name that DbNavigator::actionName gives its
    // action.
    QToolButton *b = m_form->suiDBNavigator1->findChild<QToolButton *>(DbNavigator::actionName(a));
    QVERIFY(b);
    QVERIFY2(b->isEnabled(), qPrintable(DbNavigator::actionName(a)));
    QTest::mouseClick(b, Qt::LeftButton);
}

void TestSubeler::listsEveryBranch()
{
    // Once the screen is open, the shared work query stands on the first branch, and the edit box
    // shows the same field.
    const Dataset &q = m_ortam->dm().islemquery;
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Şubeler Ekranı"));
    QCOMPARE(m_form->DBAdvGrid1->model()->rowCount(), 3);
    QCOMPARE(q.value(QStringLiteral("subeadi")).toString(), QStringLiteral("Merkez"));
    QCOMPARE(m_form->suiDBEdit1->text(), QStringLiteral("Merkez"));
    // Grid column 2 holds the branch name; row 1 is the second branch in key order.
    QCOMPARE(m_form->DBAdvGrid1->model()->index(1, 2).data().toString(), QStringLiteral("Kadıköy"));
}

void TestSubeler::navigatorInsertEditCancel()
{
    // Insert and post: stored with the name alone, the server's key shown; the new row is put
    // before the current one.
    tikla(DbNavigator::Action::Insert);
    KayitEkraniOrtami::yaz(m_form->suiDBEdit1, QStringLiteral("Beşiktaş"));
    tikla(DbNavigator::Action::Post);
    QCOMPARE(subeler(), QStringLiteral("Merkez|Kadıköy|<null>|Beşiktaş"));
    // The key given by the server is read back into the dataset after the post, so the new row's
    // key is 4.
    QCOMPARE(m_ortam->dm().islemquery.value(QStringLiteral("id")).toInt(), 4);

    QCOMPARE(m_form->DBAdvGrid1->model()->index(0, 2).data().toString(), QStringLiteral("Beşiktaş"));

    // Edit and post: the row is updated by its key.
    m_form->DBAdvGrid1->selectRow(2);
    QCOMPARE(m_form->suiDBEdit1->text(), QStringLiteral("Kadıköy"));
    tikla(DbNavigator::Action::Edit);
    // Clearing first makes the typed text replace the old name instead of being added to it.
    m_form->suiDBEdit1->clear();
    KayitEkraniOrtami::yaz(m_form->suiDBEdit1, QStringLiteral("Üsküdar"));
    tikla(DbNavigator::Action::Post);
    QCOMPARE(subeler(), QStringLiteral("Merkez|Üsküdar|<null>|Beşiktaş"));

    // Typing starts an edit; Cancel drops it, and a cancelled insert stores nothing.
    KayitEkraniOrtami::yaz(m_form->suiDBEdit1, QStringLiteral("x"));
    QCOMPARE(m_ortam->dm().islemquery.state(), Dataset::State::Edit);
    tikla(DbNavigator::Action::Cancel);
    QCOMPARE(m_form->suiDBEdit1->text(), QStringLiteral("Üsküdar"));
    tikla(DbNavigator::Action::Insert);
    KayitEkraniOrtami::yaz(m_form->suiDBEdit1, QStringLiteral("Çankaya"));
    tikla(DbNavigator::Action::Cancel);
    QCOMPARE(subeler(), QStringLiteral("Merkez|Üsküdar|<null>|Beşiktaş"));
    // None of these steps shows an error dialog.
    QVERIFY(m_ortam->ui().texts(QStringLiteral("error")).isEmpty());
}

void TestSubeler::deleteAsks_data()
{
    // "tamam" is the answer given to the delete question. "kalan" is what subeler() should read
    // afterwards.
    QTest::addColumn<bool>("tamam");
    QTest::addColumn<QString>("kalan");
    QTest::newRow("OK deletes") << true << QStringLiteral("Merkez|<null>");
    QTest::newRow("Cancel keeps") << false << QStringLiteral("Merkez|Kadıköy|<null>");
}

void TestSubeler::deleteAsks()
{
    QFETCH(bool, tamam);
    QFETCH(QString, kalan);
    m_form->DBAdvGrid1->selectRow(1);
    // The scripted dialog takes its answer from this queue, so it must be filled before the click
    // that asks.
    m_ortam->ui().answers.enqueue(tamam);
    tikla(DbNavigator::Action::Delete);
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("yesNo")).join(u'|'), QStringLiteral("Kaydı silmek istiyor musunuz?"));
    QCOMPARE(subeler(), kalan);
    // The grid keeps one row per remaining name. For example, "Merkez|<null>" has one "|", so 2
    // rows.
    QCOMPARE(m_form->DBAdvGrid1->model()->rowCount(), int(kalan.count(u'|')) + 1);
}

void TestSubeler::serverErrorsKeepTheRecord()
{
    // A name longer than the column: the server refuses it, the insert stays with what was typed.
    const QString uzun(101, QLatin1Char('a'));
    tikla(DbNavigator::Action::Insert);
    KayitEkraniOrtami::yaz(m_form->suiDBEdit1, uzun);
    tikla(DbNavigator::Action::Post);
    // Exactly one error is shown for the refused insert.
    QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 1);
    QVERIFY2(m_ortam->ui().last().text.contains(QStringLiteral("sığmayacak kadar uzun")),
        qPrintable(m_ortam->ui().last().text));
    // The details carry the server's own error text, and the main text carries the screen's own
    // wording.
    QVERIFY2(m_ortam->ui().last().details.contains(QStringLiteral("Data too long")),
        qPrintable(m_ortam->ui().last().details));
    QCOMPARE(m_ortam->dm().islemquery.state(), Dataset::State::Insert);
    QCOMPARE(m_form->suiDBEdit1->text(), uzun);
    tikla(DbNavigator::Action::Cancel);

    // A delete the server refuses leaves the row in place, in the list and in the table.
    DB_EXEC(m_ortam->db(),
        QStringLiteral("create trigger subeler_silinmez before delete on subeler for each row "
                       "signal sqlstate '45000' set message_text = 'Bu sube silinemez'"));
    // Clearing the dialog record leaves only this delete's messages to be checked.
    m_ortam->ui().clear();
    m_ortam->ui().answers.enqueue(true); // "Kaydı silmek istiyor musunuz?"
    tikla(DbNavigator::Action::Delete);
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("error")).size(), 1);
    QVERIFY2(m_ortam->ui().last().text.contains(QStringLiteral("Bu sube silinemez")),
        qPrintable(m_ortam->ui().last().text));
    QCOMPARE(subeler(), QStringLiteral("Merkez|Kadıköy|<null>"));
    // The refused delete leaves the grid's row count unchanged.
    QCOMPARE(m_form->DBAdvGrid1->model()->rowCount(), 3);
}

void TestSubeler::ringDuringAnEditKeepsIt()
{
    tikla(DbNavigator::Action::Insert);
    KayitEkraniOrtami::yaz(m_form->suiDBEdit1, QStringLiteral("Yeni Şube"));

    // A call is recorded while the insert is still open, as the main screen does when a phone
    // rings.
    m_ana->desk().telkaydet(QStringLiteral("05559876543"), 1);

    // Stored and waiting in the main screen's pending list.
    QCOMPARE(TestDb::scalar(
                 m_ortam->db(), QStringLiteral("select count(*) from cagrilar where telefon='05559876543'"))
                 .toInt(),
        1);
    QCOMPARE(m_ortam->dm().gelencagriquery.value(QStringLiteral("telefon")).toString(),
        QStringLiteral("05559876543"));
    // The branch being typed is untouched and still posts.
    const Dataset &q = m_ortam->dm().islemquery;
    QCOMPARE(q.state(), Dataset::State::Insert);
    QCOMPARE(q.value(QStringLiteral("subeadi")).toString(), QStringLiteral("Yeni Şube"));
    // The row being inserted is already one of the grid's four rows.
    QCOMPARE(m_form->DBAdvGrid1->model()->rowCount(), 4);
    tikla(DbNavigator::Action::Post);
    QCOMPARE(subeler(), QStringLiteral("Merkez|Kadıköy|<null>|Yeni Şube"));
}

void TestSubeler::closingDiscardsTheEdit()
{
    tikla(DbNavigator::Action::Edit);
    m_form->suiDBEdit1->clear();
    KayitEkraniOrtami::yaz(m_form->suiDBEdit1, QStringLiteral("Kaydedilmeyen"));
    // Esc with an unsaved edit asks first; No keeps the screen and what was typed.
    m_ortam->ui().answers.enqueue(false);
    // The key press goes to the edit box; the test expects the form to be the one that handles
    // Esc.
    QTest::keyClick(m_form->suiDBEdit1, Qt::Key_Escape);
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("yesNo")),
        QStringList { QStringLiteral("Kaydedilmemiş bilgiler var. Çıkmak istiyor musunuz?") });
    QCOMPARE(m_form->suiDBEdit1->text(), QStringLiteral("Kaydedilmeyen"));
    QCOMPARE(m_ortam->dm().islemquery.state(), Dataset::State::Edit);
    // Yes closes without storing.
    m_ortam->ui().answers.enqueue(true);
    QTest::keyClick(m_form->suiDBEdit1, Qt::Key_Escape);
    QVERIFY(!m_form->isVisible());
    // Closing also closes the shared work query.
    QVERIFY(!m_ortam->dm().islemquery.isOpen());
    QCOMPARE(subeler(), QStringLiteral("Merkez|Kadıköy|<null>"));
}

void TestSubeler::branchInUseIsNotDeleted()
{
    // Two orders on branch 2 (Kadıköy) and one on branch 1.
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into siparisler (sube, aciklama) values (2,'a'),(2,'b'),(1,'c')"));
    m_form->DBAdvGrid1->selectRow(1); // Kadıköy, two orders
    // trigger returns false when the delete is refused. No yes/no question is asked first: the
    // only message is the count of orders.
    QVERIFY(!m_form->suiDBNavigator1->trigger(DbNavigator::Action::Delete));
    QCOMPARE(m_ortam->ui().texts(), QStringList { QStringLiteral("Bu şubeye bağlı 2 sipariş var; şube silinemez.") });
    QCOMPARE(subeler(), QStringLiteral("Merkez|Kadıköy|<null>"));
    // A branch no order uses still goes, after the usual question.
    m_ortam->ui().clear();
    // Row 2 is the branch without a name, which no order names.
    m_form->DBAdvGrid1->selectRow(2);
    m_ortam->ui().answers.enqueue(true);
    tikla(DbNavigator::Action::Delete);
    QCOMPARE(m_ortam->ui().texts(), QStringList { QStringLiteral("Kaydı silmek istiyor musunuz?") });
    QCOMPARE(subeler(), QStringLiteral("Merkez|Kadıköy"));
}

void TestSubeler::newBranchOfferedByTheOrdersScreen()
{
    tikla(DbNavigator::Action::Insert);
    KayitEkraniOrtami::yaz(m_form->suiDBEdit1, QStringLiteral("Beşiktaş"));
    tikla(DbNavigator::Action::Post);
    // The form is closed before the orders screen is opened, so the new branch has already been
    // stored when that screen loads its list.
    m_form->close();

    // The next opening of the orders screen offers it in its branch filter.
    Tsiparisform siparisler(m_ana->desk(), m_ana->frxReport1(), m_ana.get());
    siparisler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&siparisler));
    // suiComboBox3 is the orders screen's branch filter. It holds the new branch next to the
    // seeded ones.
    QVERIFY(siparisler.suiComboBox3->findText(QStringLiteral("Beşiktaş")) >= 0);
    QVERIFY(siparisler.suiComboBox3->findText(QStringLiteral("Kadıköy")) >= 0);
    siparisler.close();
}

void TestSubeler::toolbarOpensTheScreenModally()
{
    // Drops the form built by init, so the only Tsubeform is the one the toolbar opens.
    m_form.reset();
    QString baslik;
    int satir = -1;
    bool modal = false;
    // The callback runs once the modal Tsubeform appears. It records what it sees, then closes the
    // window with Esc; the values are checked after the click returns.
    KayitEkraniOrtami::modalGelince("Tsubeform", [&](QWidget *w) {
        auto *f = static_cast<Tsubeform *>(w);
        baslik = f->windowTitle();
        satir = f->DBAdvGrid1->model()->rowCount();
        modal = f->isModal();
        QTest::keyClick(f->DBAdvGrid1, Qt::Key_Escape);
    });
    // Clicks the main screen's toolbar button named AdvGlowButton4.
    QTest::mouseClick(kontrol<QToolButton>(*m_ana, "AdvGlowButton4"), Qt::LeftButton);
    QCOMPARE(baslik, QStringLiteral("Şubeler Ekranı"));
    QCOMPARE(satir, 3);
    QVERIFY(modal);
    // Destroyed when it closed, with the work query closed.
    QVERIFY(!m_ana->findChild<Tsubeform *>());
    QVERIFY(!m_ortam->dm().islemquery.isOpen());
}

QTEST_MAIN(TestSubeler)
#include "tst_subeler.moc"

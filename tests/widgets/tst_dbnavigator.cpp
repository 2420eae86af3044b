// The record navigator against the real server: button states, actions, confirmation, failures.
#include "datamodule.h"
#include "dblineedit.h"
#include "dbnavigator.h"
#include "errors.h"
#include "scriptedui.h"
#include "testdb.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using Action = DbNavigator::Action;

class TestDbNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Each test starts from three branches, Merkez, Kadikoy and Uskudar, with keys 1 to 3.
    void init();

    void buttonsFollowTheDatasetState_data();
    void buttonsFollowTheDatasetState();
    void insertEditPostAndCancelThroughTheButtons();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void failedPostKeepsTheRowBeingEdited();
    void beforeHookCanVetoAnAction();
    void showsOnlyTheChosenButtons();

private:
    void openBranches();
    // Joins the names of the enabled buttons with spaces, in the order of nav.actions(), so the
    // result can be compared with the strings in the data table.
    QString enabledButtons(const DbNavigator &nav) const;
    // Finds the button by object name, which is the action's name; QVERIFY failing here returns
    // from this helper only, but the test is still marked failed.
    void click(DbNavigator &nav, Action a);

    std::unique_ptr<Tdm> m_dm;
    QSqlDatabase m_check;
    ScriptedUi m_ui;
};

void TestDbNavigator::initTestCase()
{
    TestDb::recreate(QStringLiteral("widgets_navigator"));
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(QStringLiteral("widgets_navigator")));
    m_check = TestDb::open(QStringLiteral("widgets_navigator"));
}

void TestDbNavigator::init()
{
    m_dm->islemquery.close();
    TestDb::clearTables(m_check);
    DB_EXEC(m_check,
        QStringLiteral(
            "insert into subeler (Id, subeadi) values (1, 'Merkez'), (2, 'Kadikoy'), (3, 'Uskudar')"));
    m_ui.clear();
}

void TestDbNavigator::openBranches()
{
    m_dm->islemquery.setSql({ QStringLiteral("select * from subeler where id is not null order by Id") });
    m_dm->islemquery.open();
}

QString TestDbNavigator::enabledButtons(const DbNavigator &nav) const
{
    QStringList names;
    for (Action a : nav.actions()) {
        if (nav.button(a)->isEnabled())
            names << DbNavigator::actionName(a);
    }
    return names.join(QLatin1Char(' '));
}

void TestDbNavigator::click(DbNavigator &nav, Action a)
{
    QToolButton *b = nav.findChild<QToolButton *>(DbNavigator::actionName(a));
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

void TestDbNavigator::buttonsFollowTheDatasetState_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("closed") << QStringLiteral("closed") << QString();
    QTest::newRow("empty") << QStringLiteral("empty") << QStringLiteral("Insert");
    // On the first row First and Prior are off; Post and Cancel are off whenever the dataset is
    // browsing.
    QTest::newRow("first") << QStringLiteral("first") << QStringLiteral("Next Last Insert Delete Edit");
    QTest::newRow("middle") << QStringLiteral("middle") << QStringLiteral("First Prior Next Last Insert Delete Edit");
    QTest::newRow("last") << QStringLiteral("last") << QStringLiteral("First Prior Insert Delete Edit");
    // While editing or inserting only Post and Cancel are on.
    QTest::newRow("editing") << QStringLiteral("editing") << QStringLiteral("Post Cancel");
    QTest::newRow("inserting") << QStringLiteral("inserting") << QStringLiteral("Post Cancel");
}

void TestDbNavigator::buttonsFollowTheDatasetState()
{
    QFETCH(QString, situation);
    QFETCH(QString, enabled);
    Dataset &q = m_dm->islemquery;
    DbNavigator nav;
    nav.setDataset(&q);
    // Emptied before opening, so the dataset opens with no rows and only Insert is enabled.
    if (situation == QLatin1String("empty"))
        DB_EXEC(m_check, QStringLiteral("delete from subeler"));
    // The "closed" case never opens the dataset, so every button is off.
    if (situation != QLatin1String("closed"))
        openBranches();
    if (situation == QLatin1String("middle"))
        q.next();
    else if (situation == QLatin1String("last"))
        q.last();
    else if (situation == QLatin1String("editing"))
        q.edit();
    else if (situation == QLatin1String("inserting"))
        q.insert();
    QCOMPARE(enabledButtons(nav), enabled);
}

void TestDbNavigator::insertEditPostAndCancelThroughTheButtons()
{
    Dataset &q = m_dm->islemquery;
    QWidget w;
    auto *nav = new DbNavigator(&w);
    auto *name = new DbLineEdit(&q, QStringLiteral("subeadi"), &w);
    name->move(0, 40);
    nav->setDataset(&q);
    openBranches();
    // Counts every actionDone the navigator emits; the total is checked at the end.
    QSignalSpy done(nav, &DbNavigator::actionDone);

    click(*nav, Action::Next);
    QCOMPARE(name->text(), QStringLiteral("Kadikoy"));
    click(*nav, Action::Prior);
    QCOMPARE(name->text(), QStringLiteral("Merkez"));

    // Insert, type, post: a new branch with the server's key.
    click(*nav, Action::Insert);
    QCOMPARE(q.state(), Dataset::State::Insert);
    QVERIFY(name->text().isEmpty());
    QTest::keyClicks(name, QStringLiteral("Besiktas"));
    click(*nav, Action::Post);
    QCOMPARE(q.state(), Dataset::State::Browse);
    // Read after the post, so it is the key the server gave the new branch.
    const int id = q.value(QStringLiteral("Id")).toInt();
    QCOMPARE(
        TestDb::scalar(m_check, QStringLiteral("select subeadi from subeler where Id=%1").arg(id)).toString(),
        QStringLiteral("Besiktas"));

    // Edit, type, cancel: nothing changes in the database and the edit shows the stored name.
    click(*nav, Action::Edit);
    QCOMPARE(q.state(), Dataset::State::Edit);
    QTest::keyClicks(name, QStringLiteral(" 2"));
    click(*nav, Action::Cancel);
    QCOMPARE(name->text(), QStringLiteral("Besiktas"));
    QCOMPARE(
        TestDb::scalar(m_check, QStringLiteral("select subeadi from subeler where Id=%1").arg(id)).toString(),
        QStringLiteral("Besiktas"));

    // Inserting and cancelling leaves no row behind.
    click(*nav, Action::Insert);
    click(*nav, Action::Cancel);
    // Three branches plus Besiktas; the cancelled insert left nothing behind.
    QCOMPARE(q.recordCount(), 4);
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select count(*) from subeler")).toInt(), 4);

    // Eight actions in all: Next, Prior, Insert, Post, Edit, Cancel, Insert, Cancel, so entry 2 is
    // the first Insert.
    QCOMPARE(done.count(), 8);
    QCOMPARE(done.at(2).at(0).value<Action>(), Action::Insert);
    // None of these actions raised a message or question.
    QCOMPARE(m_ui.shown.size(), 0);
}

void TestDbNavigator::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("remaining");
    QTest::newRow("Evet deletes") << true << 2;
    QTest::newRow("Hayır keeps") << false << 3;
}

void TestDbNavigator::deleteAsksFirst()
{
    QFETCH(bool, answer);
    QFETCH(int, remaining);
    Dataset &q = m_dm->islemquery;
    DbNavigator nav;
    nav.setDataset(&q);
    openBranches();
    // Moves to Kadikoy (Id 2), the row the delete is aimed at.
    q.next();
    QSignalSpy done(&nav, &DbNavigator::actionDone);
    // The queued answer is taken by the yes/no question the delete asks.
    m_ui.answers.enqueue(answer);

    click(nav, Action::Delete);
    QCOMPARE(m_ui.count(QStringLiteral("yesNo")), 1);
    QCOMPARE(m_ui.last().text, QStringLiteral("Kaydı silmek istiyor musunuz?"));
    QCOMPARE(m_ui.last().caption, UiServices::applicationTitle());
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select count(*) from subeler")).toInt(), remaining);
    QCOMPARE(q.recordCount(), remaining);
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select count(*) from subeler where Id=2")).toInt(),
        answer ? 0 : 1);
    // actionDone is emitted only when the delete went ahead.
    QCOMPARE(done.count(), answer ? 1 : 0);
}

void TestDbNavigator::failedPostKeepsTheRowBeingEdited()
{
    Dataset &q = m_dm->islemquery;
    q.setSql({ QStringLiteral("select * from musteriler where id is not null") });
    DB_EXEC(m_check, QStringLiteral("insert into musteriler (adisoyadi) values ('Ali')"));
    DbNavigator nav;
    DbLineEdit name(&q, QStringLiteral("adisoyadi"));
    nav.setDataset(&q);
    q.open();
    QSignalSpy done(&nav, &DbNavigator::actionDone);

    click(nav, Action::Edit);
    QTest::keyClicks(&name, QStringLiteral(" Veli"));
    // Written straight into the row, past the controls, so the post has a value the server
    // refuses.
    q.setValue(QStringLiteral("dogumtarihi"), QStringLiteral("not a date")); // the server refuses it
    click(nav, Action::Post);

    QCOMPARE(m_ui.count(QStringLiteral("error")), 1);
    // The server's words, naming the column, are behind the box's details button.
    QVERIFY2(m_ui.last().details.contains(QLatin1String("dogumtarihi"), Qt::CaseInsensitive),
        qPrintable(m_ui.last().details));
    // The refused post leaves the row in Edit with the typed text kept, and only Post and Cancel
    // enabled.
    QCOMPARE(q.state(), Dataset::State::Edit);
    QCOMPARE(name.text(), QStringLiteral("Ali Veli"));
    QCOMPARE(enabledButtons(nav), QStringLiteral("Post Cancel"));
    QCOMPARE(done.count(), 1); // the Edit only
    // The database still holds the name as it was before the edit.
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select adisoyadi from musteriler")).toString(),
        QStringLiteral("Ali"));
    click(nav, Action::Cancel);
}

void TestDbNavigator::beforeHookCanVetoAnAction()
{
    Dataset &q = m_dm->islemquery;
    DbNavigator nav;
    nav.setDataset(&q);
    openBranches();
    QList<Action> asked;
    // Records each action it is asked about and lets through all but Delete and Insert.
    nav.setBeforeAction([&](Action a) {
        asked << a;
        return a != Action::Delete && a != Action::Insert;
    });

    click(nav, Action::Insert);
    click(nav, Action::Delete);
    QCOMPARE(q.state(), Dataset::State::Browse);
    QCOMPARE(q.recordCount(), 3);
    // The vetoed Delete asks no yes/no question, so the hook runs before any question.
    QCOMPARE(m_ui.count(QStringLiteral("yesNo")), 0); // vetoed before the question
    click(nav, Action::Edit);
    QCOMPARE(q.state(), Dataset::State::Edit);
    QCOMPARE(asked, (QList<Action> { Action::Insert, Action::Delete, Action::Edit }));

    // A hook that fails shows the error and drops the action.
    nav.setBeforeAction([](Action) -> bool { throw DbError(QStringLiteral("yetki okunamadı")); });
    click(nav, Action::Cancel);
    QCOMPARE(q.state(), Dataset::State::Edit);
    QCOMPARE(m_ui.count(QStringLiteral("error")), 1);
    QCOMPARE(m_ui.last().details, QStringLiteral("yetki okunamadı"));
    q.cancel();
}

void TestDbNavigator::showsOnlyTheChosenButtons()
{
    DbNavigator nav;
    // Only the chosen actions get visible buttons, Post and Cancel here.
    nav.setActions({ Action::Post, Action::Cancel });
    nav.setHint(Action::Post, QStringLiteral("KAYDET"));
    nav.show();
    QStringList visible;
    // Collects the visible buttons in the order findChildren returns them, which the comparison
    // below depends on.
    for (QToolButton *b : nav.findChildren<QToolButton *>()) {
        if (b->isVisible())
            visible << b->objectName();
    }
    QCOMPARE(visible, (QStringList { QStringLiteral("Post"), QStringLiteral("Cancel") }));
    // The hint sets the tooltip only; the accessible name stays the action's name.
    QCOMPARE(nav.button(Action::Post)->toolTip(), QStringLiteral("KAYDET"));
    QCOMPARE(nav.button(Action::Post)->accessibleName(), QStringLiteral("Post"));
}

QTEST_MAIN(TestDbNavigator)
#include "tst_dbnavigator.moc"

// The data-aware controls against the real server: typing goes into the row and is stored.
#include "datamodule.h"
#include "dbcombobox.h"
#include "dbdateedit.h"
#include "dblineedit.h"
#include "dblookupcombobox.h"
#include "dbmemo.h"
#include "groupbox.h"
#include "scriptedui.h"
#include "testdb.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

namespace
{

// QTest::keyClicks knows Latin-1 only: Turkish letters are sent as key events carrying their text.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestDbControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Runs before each test: closes the three datasets the tests use, empties the tables, inserts
    // two customers and clears m_ui, so no test sees rows or messages left by another.
    void init();

    void lineEditShowsTheRowAndTypingIsStored();
    void typingIntoAnEmptyOrClosedDataset();
    void dateEditStoresDatesAndNull_data();
    void dateEditStoresDatesAndNull();
    void dateEditStepsAndPicksFromTheCalendar();
    void lookupShowsTheNameAndStoresTheKey();
    void comboTakesItemsAndFreeText();
    void memoStoresLines();
    void groupBoxTurnsItsControlsReadOnly();

private:
    // Opens islemquery on every customer ordered by id, so row 0 is Ayşe Yılmaz and row 1 Ali
    // Demir, in the order init inserted them.
    void openCustomers();

    // Built in initTestCase, after the test database exists, so the data module is pointed at a
    // schema that is already there.
    std::unique_ptr<Tdm> m_dm;
    // A separate connection to the same database, used to read back what the controls stored
    // rather than trusting the dataset's own copy.
    QSqlDatabase m_check;
    // Records what was shown during a test (shown, count, texts, last) and hands out queued
    // answers to questions.
    ScriptedUi m_ui;
};

void TestDbControls::initTestCase()
{
    // Order matters: the database is made before the data module is given settings for it, and
    // before the checking connection opens it.
    TestDb::recreate(QStringLiteral("widgets_controls"));
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(QStringLiteral("widgets_controls")));
    m_check = TestDb::open(QStringLiteral("widgets_controls"));
}

void TestDbControls::init()
{
    // The datasets are closed before the tables are emptied underneath them, so none still holds
    // rows from the previous test.
    for (Dataset *d : { &m_dm->islemquery, &m_dm->siparislerquery, &m_dm->subelerquery })
        d->close();
    TestDb::clearTables(m_check);
    // Ayşe has a birth date and a gender while Ali has nulls in both; the date and combo tests
    // rely on this. The phone numbers never change, so checks find each row by them.
    DB_EXEC(m_check,
        QStringLiteral(
            "insert into musteriler (adisoyadi, telefon1, dogumtarihi, cinsiyet) values "
            "('Ayşe Yılmaz', '5321112233', '1990-1-2', 'KADIN'), ('Ali Demir', '5334445566', null, null)"));
    m_ui.clear();
}

void TestDbControls::openCustomers()
{
    m_dm->islemquery.setSql({ QStringLiteral("select * from musteriler where id is not null order by id") });
    m_dm->islemquery.open();
}

void TestDbControls::lineEditShowsTheRowAndTypingIsStored()
{
    Dataset &q = m_dm->islemquery;
    QWidget w;
    auto *name = new DbLineEdit(&q, QStringLiteral("adisoyadi"), &w);
    // The same field named in upper case; the mirror following the first control shows that field
    // names are matched whatever their case.
    auto *mirror = new DbLineEdit(&q, QStringLiteral("ADISOYADI"), &w);
    mirror->setObjectName(QStringLiteral("mirror"));
    // The control names itself after its field, both as object name and as accessible name.
    QCOMPARE(name->objectName(), QStringLiteral("adisoyadi"));
    QCOMPARE(name->accessibleName(), QStringLiteral("adisoyadi"));
    // Before the dataset opens there is no row, so the control shows nothing.
    QVERIFY(name->text().isEmpty());

    openCustomers();
    QCOMPARE(name->text(), QStringLiteral("Ayşe Yılmaz"));
    q.next();
    QCOMPARE(name->text(), QStringLiteral("Ali Demir"));

    // Typing into a browsing row starts an edit; a second control on the field follows.
    typeText(name, QStringLiteral(" Öz"));
    // The first typed character turns the browsing row into an edit; the dataset's value and the
    // mirror control both change before any post.
    QCOMPARE(q.state(), Dataset::State::Edit);
    QCOMPARE(q.value(QStringLiteral("adisoyadi")).toString(), QStringLiteral("Ali Demir Öz"));
    QCOMPARE(mirror->text(), QStringLiteral("Ali Demir Öz"));
    // Post writes the row; the read-back goes through m_check by phone number, which the edit left
    // unchanged.
    q.post();
    QCOMPARE(TestDb::scalar(
                 m_check, QStringLiteral("select adisoyadi from musteriler where telefon1='5334445566'"))
                 .toString(),
        QStringLiteral("Ali Demir Öz"));

    // A cancelled edit shows the stored text again; a refresh shows the server's row.
    QTest::keyClick(name, Qt::Key_Backspace);
    // A single Backspace is enough to start a new edit on the posted row.
    QCOMPARE(q.state(), Dataset::State::Edit);
    q.cancel();
    QCOMPARE(name->text(), QStringLiteral("Ali Demir Öz"));
    DB_EXEC(m_check, QStringLiteral("update musteriler set adisoyadi='Başkası' where telefon1='5334445566'"));
    // refresh rereads the row from the server, so the update made through the other connection
    // shows in the control.
    q.refresh();
    QCOMPARE(name->text(), QStringLiteral("Başkası"));
    q.close();
    // Closing the dataset empties the control again.
    QVERIFY(name->text().isEmpty());
}

void TestDbControls::typingIntoAnEmptyOrClosedDataset()
{
    Dataset &q = m_dm->islemquery;
    // keyClicks is enough for "abc" as it is plain Latin-1; the Turkish text further down needs
    // typeText.
    DbLineEdit name(&q, QStringLiteral("adisoyadi"));

    // Closed: nothing to write into, the control stays empty.
    QTest::keyClicks(&name, QStringLiteral("abc"));
    QVERIFY(name.text().isEmpty());
    // Typing into a closed dataset is dropped silently: the text stays empty and no message is
    // raised.
    QCOMPARE(m_ui.shown.size(), 0);

    // Open but empty: typing starts a new row, which post stores.
    q.setSql({ QStringLiteral("select * from musteriler where id is not null and adisoyadi = :ad") });
    // The parameter matches no customer, so the dataset opens with zero rows.
    q.setParam(QStringLiteral("ad"), QStringLiteral("yok"));
    q.open();
    QCOMPARE(q.recordCount(), 0);
    typeText(&name, QStringLiteral("Yeni Müşteri"));
    // With no row to edit, the first typed character appends one, so the state is Insert rather
    // than Edit.
    QCOMPARE(q.state(), Dataset::State::Insert);
    q.post();
    // After post the new row carries the key the server gave it.
    QVERIFY(q.value(QStringLiteral("id")).toInt() > 0);
    QCOMPARE(TestDb::scalar(
                 m_check, QStringLiteral("select count(*) from musteriler where adisoyadi='Yeni Müşteri'"))
                 .toInt(),
        1);
}

// Each row types one text into the birth date of Ayşe (stored 1990-01-02) and names the value
// expected in the database, the text shown afterwards and the refusal message, empty when the text
// is accepted.
void TestDbControls::dateEditStoresDatesAndNull_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message"); // the refusal, when the text is no date
    // A null QVariant of type QDate: the "emptied" row expects the column to be null.
    const QVariant null = QVariant(QMetaType(QMetaType::QDate));
    // The date already stored; each refused row expects it to stay, both in the database and on
    // screen.
    const QVariant before = QVariant(QDate(1990, 1, 2));
    const QString form = QStringLiteral(" Tarihi gün.ay.yıl biçiminde yazın (14.12.2026).");
    QTest::newRow("emptied")        << QString()                    << null                       << QString()                    << QString();
    QTest::newRow("full date")      << QStringLiteral("05.01.2017") << QVariant(QDate(2017, 1, 5)) << QStringLiteral("05.01.2017") << QString();
    // Unpadded, two-digit-year, digits-only and slash forms are all read as day, month, year and
    // shown padded as dd.MM.yyyy; for example "7.3.21" becomes 07.03.2021.
    QTest::newRow("unpadded")       << QStringLiteral("5.1.2017")   << QVariant(QDate(2017, 1, 5)) << QStringLiteral("05.01.2017") << QString();
    QTest::newRow("two-digit year") << QStringLiteral("7.3.21")     << QVariant(QDate(2021, 3, 7)) << QStringLiteral("07.03.2021") << QString();
    QTest::newRow("digits alone")   << QStringLiteral("14122026")   << QVariant(QDate(2026, 12, 14)) << QStringLiteral("14.12.2026") << QString();
    QTest::newRow("slashes")        << QStringLiteral("14/12/26")   << QVariant(QDate(2026, 12, 14)) << QStringLiteral("14.12.2026") << QString();
    // 31 February is not a date, and "12.0" is incomplete: both are refused with one message that
    // quotes the typed text and adds the form hint.
    QTest::newRow("no such day")    << QStringLiteral("31.02.2017") << before << QStringLiteral("02.01.1990")
                                    << QStringLiteral("“31.02.2017” geçerli bir tarih değil.") + form;
    QTest::newRow("half typed")     << QStringLiteral("12.0")       << before << QStringLiteral("02.01.1990")
                                    << QStringLiteral("“12.0” geçerli bir tarih değil.") + form;
}

void TestDbControls::dateEditStoresDatesAndNull()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    Dataset &q = m_dm->islemquery;
    openCustomers();
    DbDateEdit date(&q, QStringLiteral("dogumtarihi"));
    // The stored 1990-01-02 shows as 02.01.1990, day first.
    QCOMPARE(date.text(), QStringLiteral("02.01.1990"));
    QCOMPARE(date.date(), QDate(1990, 1, 2));

    // The edit is started by hand before typing, so every row, including the refused ones, has an
    // open edit to post.
    q.edit();
    date.selectAll();
    // An empty entry is made by one Backspace on the selected text; the other entries are typed
    // over the selection.
    if (typed.isEmpty())
        QTest::keyClick(&date, Qt::Key_Backspace);
    else
        QTest::keyClicks(&date, typed); // replaces the selection
    // Return leaves the edit, which is when the text is read, written to the row, or refused.
    QTest::keyClick(&date, Qt::Key_Return); // leaving the edit
    QCOMPARE(date.text(), shown);
    // A refused text raises exactly one message carrying that text; an accepted one raises none.
    QCOMPARE(m_ui.texts(QStringLiteral("message")), message.isEmpty() ? QStringList() : QStringList { message });
    q.post();
    const QVariant inDb = TestDb::scalar(
        m_check, QStringLiteral("select dogumtarihi from musteriler where telefon1='5321112233'"));
    // Nullness is compared first, since toDate on a null value would give an invalid date and hide
    // the difference.
    QCOMPARE(inDb.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(inDb.toDate(), stored.toDate());
    // After post the control still shows the same text, so posting does not reformat or reload it.
    QCOMPARE(date.text(), shown);
}

void TestDbControls::dateEditStepsAndPicksFromTheCalendar()
{
    Dataset &q = m_dm->islemquery;
    openCustomers();
    DbDateEdit date(&q, QStringLiteral("dogumtarihi"));
    // Shown because the calendar popup and the screen-geometry check need a widget that is on a
    // screen.
    date.show();

    // Up and Down step a day and write it.
    QTest::keyClick(&date, Qt::Key_Up);
    QCOMPARE(q.state(), Dataset::State::Edit);
    QCOMPARE(q.value(QStringLiteral("dogumtarihi")).toDate(), QDate(1990, 1, 3));
    QTest::keyClick(&date, Qt::Key_Down);
    QTest::keyClick(&date, Qt::Key_Down);
    // Two Downs from 03.01.1990 go back past the stored day to 01.01.1990.
    QCOMPARE(date.text(), QStringLiteral("01.01.1990"));

    // The calendar opens on the shown date; a day picked there is written and closes it.
    QTest::keyClick(&date, Qt::Key_F4);
    auto *calendar = date.findChild<QCalendarWidget *>(QStringLiteral("calendarPopup"));
    QVERIFY(calendar);
    QCOMPARE(calendar->selectedDate(), QDate(1990, 1, 1));
    // In Turkish, and inside the screen even from an edit in its bottom right corner.
    auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(month);
    QCOMPARE(month->text(), QStringLiteral("Ocak"));
    calendar->close();
    const QRect room = date.screen()->availableGeometry();
    // Puts the edit's centre at the bottom right corner of the usable screen area, so a popup
    // opened below and to the right of it would leave the screen; the check then requires the
    // whole popup inside that area.
    date.move(room.right() - date.width() / 2, room.bottom() - date.height() / 2);
    QTest::keyClick(&date, Qt::Key_F4);
    calendar = date.findChild<QCalendarWidget *>(QStringLiteral("calendarPopup"));
    QVERIFY(calendar);
    QVERIFY2(room.contains(calendar->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
        .arg(calendar->x()).arg(calendar->y()).arg(calendar->width()).arg(calendar->height())));
    // Emitting clicked picks the day without having to find its cell on screen.
    Q_EMIT calendar->clicked(QDate(2001, 9, 30));
    QCOMPARE(date.text(), QStringLiteral("30.09.2001"));
    q.post();
    QCOMPARE(TestDb::scalar(
                 m_check, QStringLiteral("select dogumtarihi from musteriler where telefon1='5321112233'"))
                 .toDate(),
        QDate(2001, 9, 30));
}

void TestDbControls::lookupShowsTheNameAndStoresTheKey()
{
    DB_EXEC(
        m_check, QStringLiteral("insert into subeler (Id, subeadi) values (1, 'Merkez'), (2, 'Kadıköy')"));
    // Order 10 points at branch 2; order 11 points at branch 99, which no branch has.
    DB_EXEC(m_check,
        QStringLiteral(
            "insert into siparisler (id, sube, durum) values (10, 2, 'HAZIRLANIYOR'), (11, 99, null)"));
    Dataset &branches = m_dm->subelerquery;
    Dataset &orders = m_dm->siparislerquery;
    branches.setSql({ QStringLiteral("select * from subeler order by Id") });
    branches.open();
    orders.setSql({ QStringLiteral("select * from siparisler order by id") });
    orders.open();

    DbLookupComboBox sube;
    // bind names the field holding the key on the orders; setLookup names the list dataset, its
    // key field and the field whose text is shown.
    sube.bind(&orders, QStringLiteral("sube"));
    sube.setLookup(&branches, QStringLiteral("Id"), QStringLiteral("subeadi"));
    // One item per branch row; the first order's key 2 selects Kadıköy.
    QCOMPARE(sube.count(), 2);
    QCOMPARE(sube.currentText(), QStringLiteral("Kadıköy"));
    QCOMPARE(sube.currentKey().toInt(), 2);

    // A key that no branch has shows nothing.
    orders.next();
    // A key with no matching branch leaves no item selected, so nothing is shown.
    QCOMPARE(sube.currentIndex(), -1);
    orders.first();

    // Picking a name writes its key.
    QTest::keyClick(&sube, Qt::Key_Up);
    QCOMPARE(orders.state(), Dataset::State::Edit);
    QCOMPARE(orders.value(QStringLiteral("sube")).toInt(), 1);
    orders.post();
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select sube from siparisler where id=10")).toInt(), 1);

    // A branch added to the list dataset appears in the drop-down.
    branches.append();
    branches.setValue(QStringLiteral("subeadi"), QStringLiteral("Üsküdar"));
    branches.post();
    QCOMPARE(sube.count(), 3);
    QCOMPARE(sube.itemText(2), QStringLiteral("Üsküdar"));
    QCOMPARE(sube.currentText(), QStringLiteral("Merkez"));
}

void TestDbControls::comboTakesItemsAndFreeText()
{
    Dataset &q = m_dm->islemquery;
    DbComboBox cinsiyet(&q, QStringLiteral("cinsiyet"));
    // The items are set before the dataset opens, so KADIN is already item 1 when Ayşe's row is
    // shown.
    cinsiyet.addItems({ QStringLiteral("ERKEK"), QStringLiteral("KADIN") });
    openCustomers();
    QCOMPARE(cinsiyet.currentText(), QStringLiteral("KADIN"));
    QCOMPARE(cinsiyet.currentIndex(), 1);
    // Picking the item already shown starts no edit.
    Q_EMIT cinsiyet.activated(1);
    QCOMPARE(q.state(), Dataset::State::Browse);

    // Free text.
    cinsiyet.lineEdit()->selectAll();
    typeText(cinsiyet.lineEdit(), QStringLiteral("DİĞER"));
    QCOMPARE(q.value(QStringLiteral("cinsiyet")).toString(), QStringLiteral("DİĞER"));
    q.post();
    QCOMPARE(
        TestDb::scalar(m_check, QStringLiteral("select cinsiyet from musteriler where telefon1='5321112233'"))
            .toString(),
        QStringLiteral("DİĞER"));

    // An item picked from the list; a null value shows an empty text.
    q.next();
    QCOMPARE(cinsiyet.currentText(), QString());
    // Down with no matching item picks the first one, ERKEK, and writes it into the row.
    QTest::keyClick(&cinsiyet, Qt::Key_Down);
    QCOMPARE(q.value(QStringLiteral("cinsiyet")).toString(), QStringLiteral("ERKEK"));
    q.post();
    QCOMPARE(
        TestDb::scalar(m_check, QStringLiteral("select cinsiyet from musteriler where telefon1='5334445566'"))
            .toString(),
        QStringLiteral("ERKEK"));
}

void TestDbControls::memoStoresLines()
{
    // One order whose note is "eski".
    DB_EXEC(m_check, QStringLiteral("insert into siparisler (id, aciklama) values (1, 'eski')"));
    Dataset &orders = m_dm->siparislerquery;
    orders.setSql({ QStringLiteral("select * from siparisler") });
    orders.open();
    DbMemo memo(&orders, QStringLiteral("aciklama"));
    QCOMPARE(memo.toPlainText(), QStringLiteral("eski"));
    memo.selectAll();
    QTest::keyClicks(&memo, QStringLiteral("2 lahmacun"));
    // Return inside the memo starts a new line rather than leaving it, so the stored text holds
    // "\n" between the two lines.
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, QStringLiteral("1 ayran"));
    // Posting without leaving the memo still stores both lines, so the typed text is already in
    // the row.
    orders.post();
    QCOMPARE(TestDb::scalar(m_check, QStringLiteral("select aciklama from siparisler where id=1")).toString(),
        QStringLiteral("2 lahmacun\n1 ayran"));
}

void TestDbControls::groupBoxTurnsItsControlsReadOnly()
{
    GroupBox box(QStringLiteral("Müşteri Bilgileri"));
    auto *layout = new QVBoxLayout(&box);
    auto *label = new QLabel(QStringLiteral("Adı Soyadı"), &box);
    // A data line edit with no dataset, made to check that the box disables it like any other
    // child.
    auto *edit = new DbLineEdit(&box);
    auto *button = new QPushButton(QStringLiteral("Müşteriyi Kaydet"), &box);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(button);
    box.show();

    // Read-only disables every child, the label and the button included, not only the data
    // controls, while the box itself stays enabled.
    box.setEditable(false);
    QVERIFY(!box.isEditable());
    for (QWidget *w :
        { static_cast<QWidget *>(label), static_cast<QWidget *>(edit), static_cast<QWidget *>(button) })
        QVERIFY2(!w->isEnabled(), w->metaObject()->className());
    QVERIFY(box.isEnabled()); // the title stays readable

    // A control added while the box is read-only is read-only too.
    auto *late = new QLineEdit(&box);
    layout->addWidget(late);
    late->show();
    // Lets the queued events for the new child reach the box before the check.
    QCoreApplication::processEvents();
    QVERIFY(!late->isEnabled());

    // Editable again enables every child, the one added late included.
    box.setEditable(true);
    for (QWidget *w : { static_cast<QWidget *>(label), static_cast<QWidget *>(edit),
             static_cast<QWidget *>(button), static_cast<QWidget *>(late) })
        QVERIFY(w->isEnabled());
}

// Builds the application and runs each private slot in order, with init before each test.
QTEST_MAIN(TestDbControls)
#include "tst_dbcontrols.moc"

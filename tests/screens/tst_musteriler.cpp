// The customers screen over the shared work query: the search, the name display, the navigator,
// errors of the server, the customer list print, a call ringing during an edit, closing with an
// unsaved edit, and the toolbar entry.
#include "anaekran.h"
#include "kontrol.h"
#include "datamodule.h"
#include "dataset.h"
#include "dbcombobox.h"
#include "dbdateedit.h"
#include "dbgrid.h"
#include "dblineedit.h"
#include "dbnavigator.h"
#include "kayitekrani_helper.h"
#include "leddisplay.h"
#include "musteriler.h"
#include "report.h"
#include "scriptedui.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

using Idler = QList<int>;

// Drives the customers form through its widgets, with a scripted UI that answers questions and
// records messages, and checks the results against the database directly.
class TestMusteriler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void search_data();
    void search();
    void displayKeepsTheLastName();
    void navigatorInsertEditCancel();
    void deleteAsks_data();
    void deleteAsks();
    void serverErrorsKeepTheRecord();
    void printListsTheRowsOnScreen();
    void ringDuringAnEditKeepsIt();
    void closingDiscardsTheEdit();
    void phoneOfAnotherCustomerAsks_data();
    void phoneOfAnotherCustomerAsks();
    void customerWithOrdersAsksBeforeDelete_data();
    void customerWithOrdersAsksBeforeDelete();
    void toolbarOpensTheScreenModally();

private:
    Idler listedekiler(); // keys of the list on screen, in its order
    void tikla(DbNavigator::Action a);
    void sec(int id); // makes the customer with this key the current row
    QVariant alan(int id, const char *kolon);

    // Created once for the whole run; it holds the database, the scripted UI and the working
    // folder shared by every test.
    std::unique_ptr<KayitEkraniOrtami> m_ortam;
    std::unique_ptr<Tanaekranform> m_ana;
    std::unique_ptr<Tmusteriform> m_form;
};

void TestMusteriler::initTestCase()
{
    m_ortam = std::make_unique<KayitEkraniOrtami>(QStringLiteral("t_musteriler"));
}

void TestMusteriler::cleanupTestCase()
{
    m_ortam.reset();
}

void TestMusteriler::init()
{
    // Reset before the seed so each test starts from exactly these six rows, with keys 1 to 6.
    m_ortam->sifirla();
    // 1 and 2 hold "532" in phone 1 and phone 2; 3 and 4 hold quotes; 5 has a dotless I, which
    // Turkish rules keep apart from "i"; 6 has neither name nor phones.
    DB_EXEC(m_ortam->db(),
        QStringLiteral("insert into musteriler (Id,adisoyadi,telefon1,telefon2,adres1,il) values "
                       "(1,'ALİ VELİ','05321234567',null,'Bağdat Cad.','İstanbul'),"
                       "(2,'Ayşe Kaya','02161112233','05449532111','Moda','İstanbul'),"
                       "(3,'Kahve \"Dünyası\"','02124445566',null,null,null),"
                       "(4,'Bar O''Neil','02127778899',null,null,null),"
                       "(5,'KALIP USTASI','03124440000',null,null,'Ankara'),"
                       "(6,null,null,null,'Adres yalnız',null)"));
    m_ana = m_ortam->anaekran();
    m_form = std::make_unique<Tmusteriform>(m_ana->frxReport1(), m_ana.get());
    m_form->show();
    // Waits until the window is exposed so the clicks and key presses in the tests reach it.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestMusteriler::cleanup()
{
    // The form is reset before m_ana, which it was constructed with; the other order would leave
    // m_form pointing at a form the main screen may already have taken down.
    m_form.reset();
    m_ana.reset();
    // The trigger from serverErrorsKeepTheRecord blocks every delete; dropping it here also covers
    // a run where that test stopped before its end.
    DB_EXEC(m_ortam->db(), QStringLiteral("drop trigger if exists musteriler_silinmez"));
}

// Column 1 of the grid's model holds the key, the same column that sec compares.
Idler TestMusteriler::listedekiler()
{
    Idler r;
    const QAbstractItemModel *m = m_form->DBAdvGrid1->model();
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, 1).data().toInt();
    return r;
}

// Looks the button up by the name DbNavigator::actionName gives the action, and fails when the
// button is missing or disabled, so a click that would be ignored never passes as one that worked.
void TestMusteriler::tikla(DbNavigator::Action a)
{
    QToolButton *b = m_form->suiDBNavigator1->findChild<QToolButton *>(DbNavigator::actionName(a));
    QVERIFY(b);
    QVERIFY2(b->isEnabled(), qPrintable(DbNavigator::actionName(a)));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Moves islemquery with locate, then checks that the grid's current row followed the dataset.
void TestMusteriler::sec(int id)
{
    QVERIFY(m_ortam->dm().islemquery.locate(QStringLiteral("id"), id));
    QCOMPARE(m_form->DBAdvGrid1->currentIndex().siblingAtColumn(1).data().toInt(), id);
}

// Reads straight from the table rather than from the form's dataset, so it shows what was stored;
// the value is null when no row has that key.
QVariant TestMusteriler::alan(int id, const char *kolon)
{
    return TestDb::scalar(m_ortam->db(),
        QStringLiteral("select %1 from musteriler where Id=%2").arg(QLatin1String(kolon)).arg(id));
}

void TestMusteriler::search_data()
{
    QTest::addColumn<QString>("aranan");
    QTest::addColumn<Idler>("beklenen");
    // Customer 6 has no name and no phone, so an empty search leaves it out even though the list
    // shown on opening holds all six.
    QTest::newRow("empty text: all but the customer without name and phones")
        << QString() << Idler { 1, 2, 3, 4, 5 };
    // Customer 1 holds 532 at the start of 05321234567 in phone 1; customer 2 holds it inside
    // 05449532111 in phone 2.
    QTest::newRow("532 in phone 1 and in phone 2") << QStringLiteral("532") << Idler { 1, 2 };
    // Under Turkish rules KALIP lowers to kalıp, which holds no "ali", while ALİ lowers to ali.
    QTest::newRow("ali matches ALİ, not the dotless KALIP") << QStringLiteral("ali") << Idler { 1 };
    QTest::newRow("double quote as typed") << QStringLiteral("e \"Dün") << Idler { 3 };
    QTest::newRow("single quote as typed") << QStringLiteral("O'N") << Idler { 4 };
    QTest::newRow("quote that would end a literal") << QStringLiteral("\" or \"\"=\"") << Idler {};
    // The _ matches the 4 in 02124445566, so 0212_4 finds customer 3; customer 4's 02127778899 has
    // a 7 in that place.
    QTest::newRow("underscore is a wildcard") << QStringLiteral("0212_4") << Idler { 3 };
    // "Ayşe Kaya" has nothing after Kaya, so a search that keeps the trailing blank finds no one.
    QTest::newRow("trailing blank not trimmed") << QStringLiteral("Kaya ") << Idler {};
}

void TestMusteriler::search()
{
    QFETCH(QString, aranan);
    QFETCH(Idler, beklenen);
    // Before any search the list holds all six customers, customer 6 included.
    QCOMPARE(listedekiler(), (Idler { 1, 2, 3, 4, 5, 6 }));
    KayitEkraniOrtami::yaz(m_form->suiedit1, aranan);
    // Typing alone does not search.
    QCOMPARE(listedekiler(), (Idler { 1, 2, 3, 4, 5, 6 }));
    QTest::mouseClick(m_form->XiButton1, Qt::LeftButton);
    QCOMPARE(listedekiler(), beklenen);
    // No search text, quotes included, may raise an error message.
    QVERIFY(m_ortam->ui().texts(QStringLiteral("error")).isEmpty());
}

void TestMusteriler::displayKeepsTheLastName()
{
    // On opening the current row is customer 1, so the display shows that name.
    QCOMPARE(m_form->RzLEDDisplay1->text(), QStringLiteral("ALİ VELİ"));
    sec(5);
    QCOMPARE(m_form->RzLEDDisplay1->text(), QStringLiteral("KALIP USTASI"));
    // The nameless customer leaves the previous name on the display.
    sec(6);
    QCOMPARE(m_form->telefon1->text(), QString());
    QCOMPARE(m_form->adres1->text(), QStringLiteral("Adres yalnız"));
    QCOMPARE(m_form->RzLEDDisplay1->text(), QStringLiteral("KALIP USTASI"));
    // A name being typed shows as it is typed.
    KayitEkraniOrtami::yaz(m_form->adisoyadi, QStringLiteral("Zeynep"));
    QCOMPARE(m_form->RzLEDDisplay1->text(), QStringLiteral("Zeynep"));
}

void TestMusteriler::navigatorInsertEditCancel()
{
    tikla(DbNavigator::Action::Insert);
    KayitEkraniOrtami::yaz(m_form->adisoyadi, QStringLiteral("Fatma Şahin"));
    KayitEkraniOrtami::yaz(m_form->telefon1, QStringLiteral("05051112233"));
    KayitEkraniOrtami::yaz(m_form->vergino, QStringLiteral("1234567890"));
    // Clears the selected item so the editable combo holds only the text typed next.
    m_form->cinsiyet->setCurrentIndex(-1);
    KayitEkraniOrtami::yaz(m_form->cinsiyet->lineEdit(), QStringLiteral("KADIN"));
    KayitEkraniOrtami::yaz(m_form->dogumtarihi, QStringLiteral("01.02.1990"));
    KayitEkraniOrtami::yaz(m_form->ozelnot, QStringLiteral("Kapı zili bozuk"));
    tikla(DbNavigator::Action::Post);
    QVERIFY2(m_ortam->ui().texts(QStringLiteral("error")).isEmpty(),
        qPrintable(m_ortam->ui().texts().join(u'\n')));
    // The seed uses keys 1 to 6, so the first customer stored gets 7.
    const int id = m_ortam->dm().islemquery.value(QStringLiteral("id")).toInt();
    QCOMPARE(id, 7);
    QCOMPARE(alan(id, "adisoyadi").toString(), QStringLiteral("Fatma Şahin"));
    QCOMPARE(alan(id, "telefon1").toString(), QStringLiteral("05051112233"));
    QCOMPARE(alan(id, "vergino").toString(), QStringLiteral("1234567890"));
    QCOMPARE(alan(id, "cinsiyet").toString(), QStringLiteral("KADIN"));
    // The date is typed day first, so 01.02.1990 is stored as 1 February 1990.
    QCOMPARE(alan(id, "dogumtarihi").toDate(), QDate(1990, 2, 1));
    QCOMPARE(alan(id, "ozelnot").toString(), QStringLiteral("Kapı zili bozuk"));

    // Edit: only the row being edited changes.
    sec(2);
    tikla(DbNavigator::Action::Edit);
    m_form->telefon2->clear();
    KayitEkraniOrtami::yaz(m_form->telefon2, QStringLiteral("05330000000"));
    tikla(DbNavigator::Action::Post);
    QCOMPARE(alan(2, "telefon2").toString(), QStringLiteral("05330000000"));
    QCOMPARE(alan(2, "adisoyadi").toString(), QStringLiteral("Ayşe Kaya"));

    // Cancel drops an edit and an insert.
    KayitEkraniOrtami::yaz(m_form->il, QStringLiteral("x"));
    tikla(DbNavigator::Action::Cancel);
    QCOMPARE(m_form->il->text(), QStringLiteral("İstanbul"));
    tikla(DbNavigator::Action::Insert);
    KayitEkraniOrtami::yaz(m_form->adisoyadi, QStringLiteral("Vazgeçilen"));
    tikla(DbNavigator::Action::Cancel);
    // Six seeded rows plus Fatma; the cancelled insert added nothing.
    QCOMPARE(TestDb::scalar(m_ortam->db(), QStringLiteral("select count(*) from musteriler")).toInt(), 7);
    QCOMPARE(alan(2, "il").toString(), QStringLiteral("İstanbul"));
}

void TestMusteriler::deleteAsks_data()
{
    QTest::addColumn<bool>("tamam");
    QTest::addColumn<int>("kalan");
    QTest::newRow("OK deletes") << true << 5;
    QTest::newRow("Cancel keeps") << false << 6;
}

void TestMusteriler::deleteAsks()
{
    QFETCH(bool, tamam);
    QFETCH(int, kalan);
    sec(3);
    // The answer is queued before the click, because the confirmation is asked while the Delete
    // click is handled.
    m_ortam->ui().answers.enqueue(tamam);
    tikla(DbNavigator::Action::Delete);
    QCOMPARE(
        m_ortam->ui().texts(QStringLiteral("yesNo")), QStringList { QStringLiteral("Kaydı silmek istiyor musunuz?") });
    QCOMPARE(TestDb::scalar(m_ortam->db(), QStringLiteral("select count(*) from musteriler")).toInt(), kalan);
    // Customer 3's row is gone exactly when OK was answered.
    QCOMPARE(alan(3, "Id").isNull(), tamam);
    // The grid shrinks with the table: 5 rows after OK, 6 after Cancel.
    QCOMPARE(m_form->DBAdvGrid1->model()->rowCount(), kalan);
}

void TestMusteriler::serverErrorsKeepTheRecord()
{
    // A tax number longer than the column: refused, and the edit stays with what was typed.
    const QString uzun(31, QLatin1Char('9'));
    // The edit is made on customer 1, the current row on opening.
    tikla(DbNavigator::Action::Edit);
    KayitEkraniOrtami::yaz(m_form->vergino, uzun);
    tikla(DbNavigator::Action::Post);
    // The refusal is shown once, with wording for an overlong value in the text and the server's
    // message in the details.
    QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 1);
    QVERIFY2(m_ortam->ui().last().text.contains(QStringLiteral("sığmayacak kadar uzun")),
        qPrintable(m_ortam->ui().last().text));
    QVERIFY2(m_ortam->ui().last().details.contains(QStringLiteral("Data too long")),
        qPrintable(m_ortam->ui().last().details));
    // The failed post leaves the dataset in Edit with the 31 nines still in the field, and nothing
    // reaches the column.
    QCOMPARE(m_ortam->dm().islemquery.state(), Dataset::State::Edit);
    QCOMPARE(m_form->vergino->text(), uzun);
    QVERIFY(alan(1, "vergino").isNull());
    tikla(DbNavigator::Action::Cancel);

    // The trigger signals SQLSTATE 45000 for every row being deleted, so any delete on musteriler
    // fails with this message.
    DB_EXEC(m_ortam->db(),
        QStringLiteral("create trigger musteriler_silinmez before delete on musteriler for each "
                       "row signal sqlstate '45000' set message_text = 'Bu musteri silinemez'"));
    // Drops earlier messages so the counts below see only those of the delete.
    m_ortam->ui().clear();
    m_ortam->ui().answers.enqueue(true); // "Kaydı silmek istiyor musunuz?"
    tikla(DbNavigator::Action::Delete);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 1);
    // The server's own message text reaches the operator.
    QVERIFY(m_ortam->ui().last().text.contains(QStringLiteral("Bu musteri silinemez")));
    QCOMPARE(alan(1, "adisoyadi").toString(), QStringLiteral("ALİ VELİ"));
    // The row stays in the grid as well as in the table.
    QCOMPARE(m_form->DBAdvGrid1->model()->rowCount(), 6);
}

void TestMusteriler::printListsTheRowsOnScreen()
{
    QString metin;
    // The hook receives each report shown and keeps its PDF text, so the test reads what would be
    // printed.
    m_ortam->ui().onShowReport = [&](Report &r) { metin = m_ortam->pdfMetni(r); };

    // The item sits on the list's popup menu, and Ctrl+P on the list runs it.
    QCOMPARE(m_form->DBAdvGrid1->contextMenu(), m_form->PopupMenu1);
    QVERIFY(m_form->PopupMenu1->actions().contains(m_form->MterileriYazdr1));
    QCOMPARE(m_form->MterileriYazdr1->text(), QStringLiteral("Müşterileri Yazdır"));

    // The print holds exactly the rows this screen lists.
    KayitEkraniOrtami::yaz(m_form->suiedit1, QStringLiteral("KALIP"));
    QTest::mouseClick(m_form->XiButton1, Qt::LeftButton);
    m_form->DBAdvGrid1->setFocus();
    QTest::keyClick(m_form->DBAdvGrid1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("report")), 1);
    QVERIFY(metin.contains(QStringLiteral("KALIP USTASI")));
    for (const char *ad : { "ALİ VELİ", "Ayşe Kaya", "Bar O'Neil" })
        QVERIFY2(!metin.contains(QString::fromUtf8(ad)), ad);

    // A known caller's lookup on the main screen changes neither this list nor its print,
    // and the main screen's customer is printed from there as before.
    m_ana->desk().telkaydet(QStringLiteral("02161112233"), 1);
    metin.clear();
    // The search box still holds KALIP, so searching again must list only customer 5.
    QTest::mouseClick(m_form->XiButton1, Qt::LeftButton);
    m_form->DBAdvGrid1->setFocus();
    QTest::keyClick(m_form->DBAdvGrid1, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(metin.contains(QStringLiteral("KALIP USTASI")));
    QVERIFY(!metin.contains(QStringLiteral("Ayşe Kaya")));
    QCOMPARE(m_ortam->dm().musteriquery.value(QStringLiteral("adisoyadi")).toString(), QStringLiteral("Ayşe Kaya"));

    // A missing template: the file error, no preview.
    QFile::remove(m_ortam->klasor() + QStringLiteral("raporlar/musteriler.fr3"));
    m_ortam->ui().clear();
    QTest::keyClick(m_form->DBAdvGrid1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("report")), 0);
    // Only the file error is shown; no report is opened.
    QVERIFY(m_ortam->ui().last().text.startsWith(QStringLiteral("Cannot open file \"")));
    QFile::copy(qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/raporlar/musteriler.fr3"),
        m_ortam->klasor() + QStringLiteral("raporlar/musteriler.fr3"));
}

void TestMusteriler::ringDuringAnEditKeepsIt()
{
    sec(2);
    tikla(DbNavigator::Action::Edit);
    m_form->adres2->clear();
    KayitEkraniOrtami::yaz(m_form->adres2, QStringLiteral("Kat 3"));

    // A known caller: the main screen looks the customer up and opens an order for them.
    m_ana->desk().telkaydet(QStringLiteral("05321234567"), 1);

    // The call is stored with customer 1 as its musterino, and the incoming call list holds just
    // that call.
    QCOMPARE(TestDb::scalar(
                 m_ortam->db(), QStringLiteral("select musterino from cagrilar where telefon='05321234567'"))
                 .toInt(),
        1);
    QCOMPARE(m_ortam->dm().gelencagriquery.recordCount(), 1);
    QCOMPARE(
        m_ortam->dm().musteriquery.value(QStringLiteral("adisoyadi")).toString(), QStringLiteral("ALİ VELİ"));
    // This screen's list and unsaved edit are untouched, and the edit still posts.
    const Dataset &q = m_ortam->dm().islemquery;
    QCOMPARE(q.state(), Dataset::State::Edit);
    QCOMPARE(q.value(QStringLiteral("adres2")).toString(), QStringLiteral("Kat 3"));
    QCOMPARE(listedekiler(), (Idler { 1, 2, 3, 4, 5, 6 }));
    // The edit begun before the ring still posts to customer 2.
    tikla(DbNavigator::Action::Post);
    QCOMPARE(alan(2, "adres2").toString(), QStringLiteral("Kat 3"));
}

void TestMusteriler::closingDiscardsTheEdit()
{
    // An insert with a typed name is the unsaved edit that Escape has to deal with.
    tikla(DbNavigator::Action::Insert);
    KayitEkraniOrtami::yaz(m_form->adisoyadi, QStringLiteral("Kaydedilmeyen"));
    // Asked first: No keeps the screen and the new customer as typed, Yes closes.
    m_ortam->ui().answers.enqueue(false);
    // Escape in the name field asks before closing; with No queued the form stays open and keeps
    // the text.
    QTest::keyClick(m_form->adisoyadi, Qt::Key_Escape);
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("yesNo")),
        QStringList { QStringLiteral("Kaydedilmemiş bilgiler var. Çıkmak istiyor musunuz?") });
    QCOMPARE(m_form->adisoyadi->text(), QStringLiteral("Kaydedilmeyen"));
    m_ortam->ui().answers.enqueue(true);
    QTest::keyClick(m_form->adisoyadi, Qt::Key_Escape);
    // Yes closes the form and islemquery; a count of six shows the insert was dropped, not posted.
    QVERIFY(!m_form->isVisible());
    QVERIFY(!m_ortam->dm().islemquery.isOpen());
    QCOMPARE(TestDb::scalar(m_ortam->db(), QStringLiteral("select count(*) from musteriler")).toInt(), 6);
}

void TestMusteriler::phoneOfAnotherCustomerAsks_data()
{
    QTest::addColumn<bool>("evet");
    QTest::newRow("Yes stores") << true;
    QTest::newRow("No keeps the insert") << false;
}

// Callers are found by phone: a number that another customer has is stored only when the
// operator says so, and the question names that customer.
void TestMusteriler::phoneOfAnotherCustomerAsks()
{
    QFETCH(bool, evet);
    tikla(DbNavigator::Action::Insert);
    KayitEkraniOrtami::yaz(m_form->adisoyadi, QStringLiteral("Yeni Müşteri"));
    // 05449532111 is customer 2's phone 2, so the question must name Ayşe Kaya and key 2.
    KayitEkraniOrtami::yaz(m_form->telefon2, QStringLiteral("05449532111"));
    m_ortam->ui().answers.enqueue(evet);
    // trigger runs the Post action directly, and the question is answered from the queued value.
    m_form->suiDBNavigator1->trigger(DbNavigator::Action::Post);
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("yesNo")),
        QStringList { QStringLiteral(
            "05449532111 numarası başka bir müşteriye ait: Ayşe Kaya (M.No 2). Yine de kaydedilsin mi?") });
    QCOMPARE(TestDb::scalar(m_ortam->db(), QStringLiteral("select count(*) from musteriler")).toInt(), evet ? 7 : 6);
    // Yes stores the customer and returns to Browse with seven rows; No leaves the insert open
    // with the typed name.
    QCOMPARE(m_ortam->dm().islemquery.state(), evet ? Dataset::State::Browse : Dataset::State::Insert);
    if (!evet)
        QCOMPARE(m_form->adisoyadi->text(), QStringLiteral("Yeni Müşteri"));

    // Editing a customer's own number asks nothing.
    if (evet) {
        m_ortam->ui().clear();
        // Customer 1's phone belongs to no other customer, so its edit posts with no message at
        // all.
        sec(1);
        tikla(DbNavigator::Action::Edit);
        KayitEkraniOrtami::yaz(m_form->il, QStringLiteral("Bursa"));
        tikla(DbNavigator::Action::Post);
        QVERIFY(m_ortam->ui().shown.isEmpty());
    }
}

void TestMusteriler::customerWithOrdersAsksBeforeDelete_data()
{
    QTest::addColumn<bool>("evet");
    QTest::newRow("Yes deletes") << true;
    QTest::newRow("No keeps") << false;
}

void TestMusteriler::customerWithOrdersAsksBeforeDelete()
{
    QFETCH(bool, evet);
    // Three orders for customer 1 make the count in the question 3.
    DB_EXEC(m_ortam->db(), QStringLiteral("insert into siparisler (musterino, aciklama) values (1,'a'),(1,'b'),(1,'c')"));
    sec(1);
    // Answers are used in the order asked: the question about orders first, then, only after Yes,
    // the navigator's usual confirmation.
    m_ortam->ui().answers.enqueue(evet);
    if (evet)
        m_ortam->ui().answers.enqueue(true); // the navigator's own question
    m_form->suiDBNavigator1->trigger(DbNavigator::Action::Delete);
    // Yes goes on to the usual confirmation.
    QStringList sorular { QStringLiteral("Bu müşterinin 3 siparişi var. Müşteri yine de silinsin mi?") };
    if (evet)
        sorular << QStringLiteral("Kaydı silmek istiyor musunuz?");
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("yesNo")), sorular);
    // The customer is deleted only after Yes to both questions.
    QCOMPARE(alan(1, "Id").isNull(), evet);
}

void TestMusteriler::toolbarOpensTheScreenModally()
{
    // Drops the form made in init, so the only Tmusteriform is the one the toolbar opens.
    m_form.reset();
    QString baslik;
    Idler liste;
    // The callback runs once the modal form appears, records its title and row count, then presses
    // Escape so the modal loop ends and the click below returns.
    KayitEkraniOrtami::modalGelince("Tmusteriform", [&](QWidget *w) {
        auto *f = static_cast<Tmusteriform *>(w);
        baslik = f->windowTitle();
        liste << f->DBAdvGrid1->model()->rowCount();
        QTest::keyClick(f->suiedit1, Qt::Key_Escape);
    });
    QTest::mouseClick(kontrol<QToolButton>(*m_ana, "AdvGlowButton1"), Qt::LeftButton);
    QCOMPARE(baslik, QStringLiteral("Müşteri İşlemleri"));
    // The toolbar opens the list unfiltered, with all six customers.
    QCOMPARE(liste, Idler { 6 });
    // After closing, no form remains under the main screen and its dataset is closed.
    QVERIFY(!m_ana->findChild<Tmusteriform *>());
    QVERIFY(!m_ortam->dm().islemquery.isOpen());
}

QTEST_MAIN(TestMusteriler)
#include "tst_musteriler.moc"

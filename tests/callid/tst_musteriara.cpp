// The customer search picker: live search over name and phones in the shared work query, and
// the hand-back of phone 1 to the main screen's manual number box on every way out.
#include "anaekran.h"
#include "kontrol.h"
#include "callid_helper.h"
#include "datamodule.h"
#include "dbgrid.h"
#include "musteriara.h"
#include "scriptedui.h"
#include "testdb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

class TestMusteriAra : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void search_data();
    void search();
    void closingAtOnceHandsBackTheFirstRow();
    void handBack_data();
    void handBack();
    void everyKeystrokeSearches();
    void commonTextListsTheFirstThousand();
    void secOpensThePickerModally();
    void ringLeavesThePickersList();

private:
    QStringList liste();

    std::unique_ptr<CallidOrtam> m_ortam;
    std::unique_ptr<Pty> m_pty;
    std::unique_ptr<Tanaekranform> f;
};

void TestMusteriAra::initTestCase()
{
    m_ortam = std::make_unique<CallidOrtam>(QStringLiteral("t_musteriara"));
}

void TestMusteriAra::cleanupTestCase()
{
    m_ortam.reset();
}

// Builds the pty before the main screen that is given it, then adds six customers whose names and
// numbers each exercise one search case: Turkish dotted and dotless I, a match only in phone 2,
// quote characters (the doubled backslash reaches SQL as an escaped quote), a customer with no
// phone, a phone longer than the box, and a percent sign.
void TestMusteriAra::init()
{
    m_pty = std::make_unique<Pty>();
    f = m_ortam->anaekran(*m_pty);
    DB_EXEC(m_ortam->db(),
        QStringLiteral("insert into musteriler (adisoyadi, telefon1, telefon2) values "
                       "('ALİ KARA', '05321110000', null),"
                       "('Işık Şahin', '02161112233', '05447770000'),"
                       "('O\\'Brien \"Bob\"', '05550001100', null),"
                       "('Telefonsuz', null, null),"
                       "('Uzun Numara', '0090532123456789', null),"
                       "('%100 Lezzet', '05001002000', null)"));
}

// The screen goes first because it was built over this pty by reference.
void TestMusteriAra::cleanup()
{
    f.reset();
    m_pty.reset();
}

// Names of the shared work query's rows in row order, so a test can compare what the picker lists.
QStringList TestMusteriAra::liste()
{
    QStringList r;
    Dataset &q = dm().islemquery;
    for (int i = 0; i < q.recordCount(); ++i)
        r << q.valueAt(i, QStringLiteral("adisoyadi")).toString();
    return r;
}

// Worked case for the percent row: "1%2000" matches 05001002000 because % spans the "00" between
// its "1" and "2000", and no other number or name fits.
void TestMusteriAra::search_data()
{
    QTest::addColumn<QString>("aranan");
    QTest::addColumn<QStringList>("bulunan");
    QTest::newRow("turkish case") << QStringLiteral("ali") << QStringList { QStringLiteral("ALİ KARA") };
    QTest::newRow("dotless i") << QStringLiteral("IŞIK") << QStringList { QStringLiteral("Işık Şahin") };
    QTest::newRow("phone 1 piece") << QStringLiteral("1110") << QStringList { QStringLiteral("ALİ KARA") };
    QTest::newRow("phone 2 piece") << QStringLiteral("4777") << QStringList { QStringLiteral("Işık Şahin") };
    QTest::newRow("quotes are text") << QStringLiteral("O'Brien \"B")
                                     << QStringList { QStringLiteral("O'Brien \"Bob\"") };
    QTest::newRow("percent is a wildcard")
        << QStringLiteral("1%2000") << QStringList { QStringLiteral("%100 Lezzet") };
    QTest::newRow("nobody") << QStringLiteral("zzz") << QStringList {};
}

// Setting the text runs the search; the error count shows that no query built from quotes or a
// percent sign failed on the server.
void TestMusteriAra::search()
{
    QFETCH(QString, aranan);
    QFETCH(QStringList, bulunan);
    Tmusteriaraform ara(kontrol<QLineEdit>(*f, "suiEdit1"), f.get());
    ara.show();
    // Before any text is typed, every one of the six is listed.
    QCOMPARE(liste().size(), 6);
    ara.suiedit1->setText(aranan);
    QCOMPARE(liste(), bulunan);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 0);
}

// The box is set to 999 first so that the hand-back is seen to overwrite it. Escape with no search
// typed gives phone 1 of the first row, which is ALİ KARA's.
void TestMusteriAra::closingAtOnceHandsBackTheFirstRow()
{
    kontrol<QLineEdit>(*f, "suiEdit1")->setText(QStringLiteral("999"));
    Tmusteriaraform ara(kontrol<QLineEdit>(*f, "suiEdit1"), f.get());
    ara.show();
    QTest::keyClick(&ara, Qt::Key_Escape);
    QVERIFY(!ara.isVisible());
    QCOMPARE(kontrol<QLineEdit>(*f, "suiEdit1")->text(), QStringLiteral("05321110000"));
    // The work query stays open with the last list.
    QVERIFY(dm().islemquery.isOpen());
}

void TestMusteriAra::handBack_data()
{
    // Columns: the text typed, the way the picker is left, and the expected content of the manual
    // number box afterwards.
    QTest::addColumn<QString>("aranan");
    // "cift" double click on the first row, "kapat" the close box, "enter" Enter in the search
    // text, "asagi" Down there and then Enter in the list.
    QTest::addColumn<QString>("nasil");
    QTest::addColumn<QString>("beklenen");
    QTest::newRow("double click") << QStringLiteral("Işık") << QStringLiteral("cift")
                                  << QStringLiteral("02161112233");
    // An empty expected value means the box is cleared and its old number is not kept.
    QTest::newRow("null phone") << QStringLiteral("Telefonsuz") << QStringLiteral("cift") << QString();
    QTest::newRow("longer than the box")
        << QStringLiteral("Uzun") << QStringLiteral("kapat") << QStringLiteral("0090532123456789");
    QTest::newRow("nobody found") << QStringLiteral("zzz") << QStringLiteral("kapat") << QString();
    QTest::newRow("Enter") << QStringLiteral("al") << QStringLiteral("enter") << QStringLiteral("05321110000");
    // Trace: "a" lists ALİ KARA, Işık Şahin and Uzun Numara; Down moves to the second row, so Işık
    // Şahin's 02161112233 comes back.
    QTest::newRow("Down, Enter") << QStringLiteral("a") << QStringLiteral("asagi") << QStringLiteral("02161112233");
}

void TestMusteriAra::handBack()
{
    QFETCH(QString, aranan);
    QFETCH(QString, nasil);
    QFETCH(QString, beklenen);
    // The preset number tells a cleared box apart from one that was left untouched.
    kontrol<QLineEdit>(*f, "suiEdit1")->setText(QStringLiteral("05000000000"));
    Tmusteriaraform ara(kontrol<QLineEdit>(*f, "suiEdit1"), f.get());
    ara.show();
    yaz(ara.suiedit1, aranan);
    if (nasil == QLatin1String("cift")) {
        // Row 0, column 1: a click first, then the double click on the same spot, as a user's own
        // presses would arrive.
        const QModelIndex hucre = ara.DBAdvGrid1->model()->index(0, 1);
        const QPoint yer = ara.DBAdvGrid1->visualRect(hucre).center();
        QTest::mouseClick(ara.DBAdvGrid1->viewport(), Qt::LeftButton, {}, yer);
        QTest::mouseDClick(ara.DBAdvGrid1->viewport(), Qt::LeftButton, {}, yer);
    } else if (nasil == QLatin1String("enter")) {
        QTest::keyClick(ara.suiedit1, Qt::Key_Return);
    } else if (nasil == QLatin1String("asagi")) {
        QTest::keyClick(ara.suiedit1, Qt::Key_Down);
        QTest::keyClick(ara.DBAdvGrid1, Qt::Key_Return);
    } else {
        ara.close();
    }
    QVERIFY(!ara.isVisible());
    QCOMPARE(kontrol<QLineEdit>(*f, "suiEdit1")->text(), beklenen);
}

// Trace: "al" matches only ALİ KARA; one Backspace leaves "a", which matches the three names
// containing a; a second Backspace leaves an empty text.
void TestMusteriAra::everyKeystrokeSearches()
{
    Tmusteriaraform ara(kontrol<QLineEdit>(*f, "suiEdit1"), f.get());
    ara.show();
    yaz(ara.suiedit1, QStringLiteral("al"));
    QCOMPARE(liste(), QStringList { QStringLiteral("ALİ KARA") });
    QTest::keyClick(ara.suiedit1, Qt::Key_Backspace);
    QCOMPARE(liste(),
        (QStringList {
            QStringLiteral("ALİ KARA"), QStringLiteral("Işık Şahin"), QStringLiteral("Uzun Numara") }));
    QTest::keyClick(ara.suiedit1, Qt::Key_Backspace);
    // An empty text lists everyone with a name or a number.
    QCOMPARE(liste().size(), 6);
}

// The rows come from MariaDB's sequence table, so customer n gets phone 0532 followed by n padded
// to seven digits; Yılmaz 1234 has 05320001234.
void TestMusteriAra::commonTextListsTheFirstThousand()
{
    // 1,500 "Yılmaz" customers: a text too short for the index lists the first thousand and says
    // so; "Tümünü Göster" lists every one. A longer text is narrowed by the index and listed whole.
    DB_EXEC(m_ortam->db(),
        QStringLiteral("insert into musteriler (adisoyadi, telefon1) select concat('Yılmaz ', seq), concat('0532', lpad(seq, 7, '0')) "
                       "from seq_1_to_1500"));
    Tmusteriaraform ara(kontrol<QLineEdit>(*f, "suiEdit1"), f.get());
    ara.show();
    yaz(ara.suiedit1, QStringLiteral("YIL"));
    // Sinir is the cap; the label shows it as 1.000, and the capped list still starts with Yılmaz
    // 1.
    QCOMPARE(dm().islemquery.recordCount(), Tmusteriaraform::Sinir);
    QVERIFY(ara.lblSinir->isVisible());
    QCOMPARE(ara.lblSinir->text(), QStringLiteral("İlk 1.000 müşteri gösteriliyor."));
    QCOMPARE(liste().first(), QStringLiteral("Yılmaz 1"));
    QTest::mouseClick(ara.btnTumu, Qt::LeftButton);
    QCOMPARE(dm().islemquery.recordCount(), 1500);
    QVERIFY(!ara.lblSinir->isVisible() && !ara.btnTumu->isVisible());

    ara.suiedit1->clear();
    // None of the six base customers contains "ılmaz", so all 1500 rows are listed and the cap
    // label stays hidden.
    yaz(ara.suiedit1, QStringLiteral("ılmaz"));
    QCOMPARE(dm().islemquery.recordCount(), 1500);
    QVERIFY(!ara.lblSinir->isVisible());
    ara.suiedit1->clear();
    // Only 05320001234 contains this run of digits, so exactly one row is listed.
    yaz(ara.suiedit1, QStringLiteral("0001234"));
    QCOMPARE(liste(), QStringList { QStringLiteral("Yılmaz 1234") });
    QVERIFY(!ara.lblSinir->isVisible());
}

void TestMusteriAra::secOpensThePickerModally()
{
    // The click opens a modal picker and does not return until the picker closes. The zero-delay
    // timer is queued first, so it fires inside the picker's event loop, fills in the picker and
    // closes it.
    QTimer::singleShot(0, this, [] {
        auto *ara = qobject_cast<Tmusteriaraform *>(QApplication::activeModalWidget());
        QVERIFY(ara);
        QCOMPARE(ara->windowTitle(), QStringLiteral("Müşteri Arama Formu"));
        yaz(ara->suiedit1, QStringLiteral("Işık"));
        ara->close();
    });
    // XiButton6 is the main screen's button that opens the picker.
    kontrol<QPushButton>(*f, "XiButton6")->click();
    QCOMPARE(kontrol<QLineEdit>(*f, "suiEdit1")->text(), QStringLiteral("02161112233"));
    // The picker registers nothing.
    QCOMPARE(TestDb::scalar(m_ortam->db(), QStringLiteral("select count(*) from cagrilar")).toInt(), 0);
    QVERIFY(!f->desk().islemde());
}

void TestMusteriAra::ringLeavesThePickersList()
{
    Tmusteriaraform ara(kontrol<QLineEdit>(*f, "suiEdit1"), f.get());
    ara.show();
    yaz(ara.suiedit1, QStringLiteral("Işık"));
    m_pty->write(cerceve("1", "05321110000"));
    QTRY_VERIFY(f->desk().islemde());
    // The ring leaves the picker's rows as they were, and closing hands back the picked customer's
    // phone, not the caller's number.
    QCOMPARE(liste(), QStringList { QStringLiteral("Işık Şahin") });
    ara.close();
    QCOMPARE(kontrol<QLineEdit>(*f, "suiEdit1")->text(), QStringLiteral("02161112233"));
}

QTEST_MAIN(TestMusteriAra)
#include "tst_musteriara.moc"

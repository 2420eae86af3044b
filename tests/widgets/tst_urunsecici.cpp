// The order sheet's product field driven from the keyboard: type-ahead, Up/Down, Enter, the
// quantity box and a quantity typed in front of the name, Esc, and the catalogue read from the
// database with only the active products.
#include "testdb.h"
#include "urunsecici.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

// The test functions share one selector, built once in initTestCase; init runs before each data
// row and resets its search text and focus so that one row's typing cannot leak into the next.
class TestUrunSecici : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void keyboardOnly_data();
    void keyboardOnly();
    void escClosesTheList();

private:
    static void yaz(QWidget *w, const QString &text);

    // Shown on screen and passed as the selector's parent, so that the list's visibility and
    // keyboard focus can be checked.
    QWidget m_pencere;
    UrunSecici *m_secici = nullptr;
};

void TestUrunSecici::initTestCase()
{
    // The database is rebuilt under this test's own name before the rows below go in; the last row
    // is inactive and has no short code.
    TestDb::recreate(QStringLiteral("t_urunsecici"));
    QSqlDatabase db = TestDb::open(QStringLiteral("t_urunsecici"));
    DB_EXEC(db, QStringLiteral("insert into urunler (urunadi, fiyat, kisakod, aktif) values "
                               "('Lahmacun', 45.00, 'LHM', 1), ('Acılı Lahmacun', 50.00, 'ALH', 1),"
                               "('Ayran', 25.00, 'AYR', 1), ('İskender Kebap', 310.00, 'ISK', 1),"
                               "('Eski Lahmacun', 20.00, null, 0)"));
    m_secici = new UrunSecici(&m_pencere);
    m_pencere.resize(500, 300);
    m_pencere.show();
    // The window must be active, or setFocus in init gives the line edit no focus and QTest key
    // clicks have nowhere to go.
    QVERIFY(QTest::qWaitForWindowActive(&m_pencere));
    m_secici->yenile(db);
    QCOMPARE(m_secici->katalog().count(), 4); // the inactive one is not offered
}

void TestUrunSecici::init()
{
    m_secici->urunara->clear();
    // The search handler is called directly with empty text, so the list left from the previous
    // row is reset before typing starts.
    m_secici->aramaDegisti(QString());
    m_secici->urunara->setFocus();
}

void TestUrunSecici::yaz(QWidget *w, const QString &text)
{
    // Each character goes as a key press that carries only its text under Qt::Key_unknown, so that
    // 'ı', 'İ' or '*', which have no key code of their own, reach the line edit like any other
    // letter; no release events are sent.
    for (const QChar ch : text) {
        QKeyEvent basma(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &basma);
    }
}

void TestUrunSecici::keyboardOnly_data()
{
    QTest::addColumn<QString>("yazilan");
    QTest::addColumn<int>("asagi");  // Down presses before Enter
    QTest::addColumn<int>("adetKutusu");
    QTest::addColumn<QString>("secilen"); // empty: Enter adds nothing
    QTest::addColumn<int>("adet");
    QTest::newRow("short code")          << QStringLiteral("lhm")    << 0 << 1 << QStringLiteral("Lahmacun")       << 1;
    // 'lahm' matches Lahmacun and Acılı Lahmacun, and the first is highlighted, so one Down
    // selects the second; the inactive Eski Lahmacun must not be a third match.
    QTest::newRow("name, second match")  << QStringLiteral("lahm")   << 1 << 1 << QStringLiteral("Acılı Lahmacun") << 1;
    // Lower-case 'iskender' must match the dotted capital İ.
    QTest::newRow("folded İ")            << QStringLiteral("iskender") << 0 << 1 << QStringLiteral("İskender Kebap") << 1;
    QTest::newRow("quantity box")        << QStringLiteral("ayr")    << 0 << 3 << QStringLiteral("Ayran")          << 3;
    // The leading number, followed by a space or '*', becomes the quantity and overrides the box,
    // which stays at 1.
    QTest::newRow("quantity in front")   << QStringLiteral("2 acılı") << 0 << 1 << QStringLiteral("Acılı Lahmacun") << 2;
    QTest::newRow("quantity with *")     << QStringLiteral("4*ayr")  << 0 << 1 << QStringLiteral("Ayran")          << 4;
    // Five Downs over a two-item list must leave the highlight on the last item rather than wrap
    // or go past it.
    QTest::newRow("down stops at the end") << QStringLiteral("lahm") << 5 << 1 << QStringLiteral("Acılı Lahmacun") << 1;
    QTest::newRow("nothing matches")     << QStringLiteral("sushi")  << 0 << 1 << QString()                        << 0;
}

void TestUrunSecici::keyboardOnly()
{
    QFETCH(QString, yazilan);
    QFETCH(int, asagi);
    QFETCH(int, adetKutusu);
    QFETCH(QString, secilen);
    QFETCH(int, adet);
    // A new spy is made for each row, so its count starts at zero.
    QSignalSpy secildi(m_secici, &UrunSecici::urunSecildi);
    m_secici->urunadet->setValue(adetKutusu);
    yaz(m_secici->urunara, yazilan);
    // The list opens as soon as the typed text has a match, and stays hidden when nothing matches.
    QCOMPARE(m_secici->urunlistesi->isVisible(), !secilen.isEmpty());
    for (int i = 0; i < asagi; ++i)
        QTest::keyClick(m_secici->urunara, Qt::Key_Down);
    QTest::keyClick(m_secici->urunara, Qt::Key_Return);
    if (secilen.isEmpty()) {
        QCOMPARE(secildi.count(), 0);
        QCOMPARE(m_secici->urunara->text(), yazilan); // kept, to be mended
        return;
    }
    QCOMPARE(secildi.count(), 1);
    // The signal's first argument is the product and its second the quantity.
    const auto urun = secildi.at(0).at(0).value<UrunKatalogu::Urun>();
    QCOMPARE(urun.urunadi, secilen);
    QCOMPARE(secildi.at(0).at(1).toInt(), adet);
    // Ready for the next product.
    QVERIFY(m_secici->urunara->text().isEmpty());
    // The box goes back to 1 after each selection, also in the row that set it to 3.
    QCOMPARE(m_secici->urunadet->value(), 1);
    QVERIFY(!m_secici->urunlistesi->isVisible());
}

void TestUrunSecici::escClosesTheList()
{
    // Every active name contains 'a' (Kebap too), so all four active products are listed.
    yaz(m_secici->urunara, QStringLiteral("a"));
    QVERIFY(m_secici->urunlistesi->isVisible());
    QCOMPARE(m_secici->urunlistesi->count(), 4);
    QTest::keyClick(m_secici->urunara, Qt::Key_Escape);
    QVERIFY(!m_secici->urunlistesi->isVisible());
    // Esc only hides the list; the typed text stays for further editing.
    QCOMPARE(m_secici->urunara->text(), QStringLiteral("a"));
}

QTEST_MAIN(TestUrunSecici)
#include "tst_urunsecici.moc"

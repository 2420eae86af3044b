// An order taken with products on the real main screen, its product field put there as the
// login does: a ring from a known customer, three
// products added from the keyboard, the sum in Tutar, an amount typed by hand kept with the sum
// shown beside it, the order saved and its receipt read back.
#include "anaekran.h"
#include "callid_helper.h"
#include "datamodule.h"
#include "dbcombobox.h"
#include "dblineedit.h"
#include "dbmemo.h"
#include "dbnavigator.h"
#include "report.h"
#include "scriptedui.h"
#include "testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QAbstractItemView>
#include <QApplication>

namespace
{
// Looks a child up by object name and stops the whole run with that name if it is absent, so a
// renamed control is reported directly.
template<typename T> T *kontrol(const QObject &pencere, const char *ad)
{
    T *c = pencere.findChild<T *>(QLatin1String(ad));
    if (!c)
        qFatal("no control %s", ad);
    return c;
}
} // namespace

class TestUrunSiparis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void threeProductsFromTheKeyboard();
    void handTypedAmountAndAnEditedQuantity();
    void productCardsButtonOpensTheScreen();

private:
    void siparisBekle();
    void ekle(const QString &yazilan);
    QVariant deger(const QString &sql) { return TestDb::scalar(m_ortam->db(), sql); }
    QString makbuz();

    std::unique_ptr<CallidOrtam> m_ortam;
    std::unique_ptr<Pty> m_pty;
    std::unique_ptr<Tanaekranform> f;
    QString m_pdf;
};

// Each report the screen would show is exported to makbuz.pdf instead. The old file is removed
// first, so makbuz() never reads an earlier test's receipt.
void TestUrunSiparis::initTestCase()
{
    m_ortam = std::make_unique<CallidOrtam>(QStringLiteral("t_urunsiparis"));
    m_pdf = m_ortam->klasor() + QStringLiteral("makbuz.pdf");
    m_ortam->ui().onShowReport = [this](Report &r) {
        QFile::remove(m_pdf);
        r.exportPdf(m_pdf);
    };
}

void TestUrunSiparis::cleanupTestCase()
{
    m_ortam.reset();
}

// Each test starts with one branch and one known customer. The first three products have short
// codes for ekle; Kabak Tatlısı is inactive and has no code.
void TestUrunSiparis::init()
{
    m_pty = std::make_unique<Pty>();
    f = m_ortam->masa(*m_pty);
    QSqlDatabase db = m_ortam->db();
    DB_EXEC(db, QStringLiteral("insert into subeler (subeadi) values ('Merkez')"));
    DB_EXEC(db, QStringLiteral("insert into musteriler (adisoyadi, telefon1, adres1) values "
                               "('Ayşe Yılmaz', '05321234567', 'Moda Cad. No 12')"));
    DB_EXEC(db, QStringLiteral("insert into urunler (urunadi, kategori, fiyat, kisakod, aktif) values "
                               "('Lahmacun', 'Pide ve Lahmacun', 45.00, 'LHM', 1), ('Ayran', 'İçecek', 25.00, 'AYR', 1),"
                               "('Künefe', 'Tatlı', 150.00, 'KNF', 1), ('Kabak Tatlısı', 'Tatlı', 95.00, null, 0)"));
}

void TestUrunSiparis::cleanup()
{
    f.reset();
    m_pty.reset();
}

void TestUrunSiparis::siparisBekle()
{
    m_pty->write(cerceve("1", "05321234567"));
    QTRY_VERIFY(kontrol<QWidget>(*f, "RzGroupBox4")->isVisible());
    QTRY_COMPARE(dm().siparislerquery.state(), Dataset::State::Insert);
}

// Types into the product field and presses Enter, as the operator does.
void TestUrunSiparis::ekle(const QString &yazilan)
{
    auto *urunara = kontrol<QLineEdit>(*f, "urunara");
    yaz(urunara, yazilan);
    // The match list is shown while text is typed. After Enter the field empties, ready for the
    // next product.
    QVERIFY(kontrol<QListWidget>(*f, "urunlistesi")->isVisible());
    QTest::keyClick(urunara, Qt::Key_Return);
    QVERIFY(urunara->text().isEmpty());
}

// Layout mode keeps each receipt line's columns together, so whole lines can be searched for.
// Output goes to stdout through "-", and the wait is at most 30 seconds.
QString TestUrunSiparis::makbuz()
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), m_pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void TestUrunSiparis::threeProductsFromTheKeyboard()
{
    siparisBekle();
    auto *memo = kontrol<DbMemo>(*f, "suiDBMemo1");
    auto *tutar = kontrol<DbLineEdit>(*f, "suiDBEdit7");

    // "2 lhm" gives the quantity 2 and the short code; "ayr" has no number and comes out as
    // quantity 1; "künefe" matches by name and takes the spin box's 3.
    ekle(QStringLiteral("2 lhm"));
    ekle(QStringLiteral("ayr"));
    auto *adet = kontrol<QSpinBox>(*f, "urunadet");
    adet->setValue(3);
    ekle(QStringLiteral("künefe"));
    // The inactive product is not offered.
    yaz(kontrol<QLineEdit>(*f, "urunara"), QStringLiteral("kabak"));
    QVERIFY(!kontrol<QListWidget>(*f, "urunlistesi")->isVisible());
    kontrol<QLineEdit>(*f, "urunara")->clear();

    // Trace: 2×45 + 1×25 + 3×150 = 565. Memo lines use a decimal comma, while the stored amount
    // uses a dot.
    QCOMPARE(memo->toPlainText(),
        QStringLiteral("2 x Lahmacun (45,00) = 90,00\n1 x Ayran (25,00) = 25,00\n3 x Künefe (150,00) = 450,00"));
    QCOMPARE(dm().siparislerquery.asString(QStringLiteral("tutar")), QStringLiteral("565.00"));
    QVERIFY(!tutar->text().isEmpty());

    // Posting saves the order and hides RzGroupBox3; the receipt is then exported through
    // onShowReport.
    QTest::mouseClick(kontrol<DbNavigator>(*f, "suiDBNavigator1")->button(DbNavigator::Action::Post), Qt::LeftButton);
    QTRY_VERIFY(!kontrol<QWidget>(*f, "RzGroupBox3")->isVisible());
    QCOMPARE(deger(QStringLiteral("select cast(tutar as char) from siparisler")).toString(), QStringLiteral("565.00"));
    const QString metin = makbuz();
    for (const QString &s : { QStringLiteral("2 x Lahmacun (45,00) = 90,00"), QStringLiteral("1 x Ayran (25,00) = 25,00"),
             QStringLiteral("3 x Künefe (150,00) = 450,00"), QStringLiteral("565,00 TL") })
        QVERIFY2(metin.contains(s), qPrintable(s + QStringLiteral(" missing in\n") + metin));
}

void TestUrunSiparis::handTypedAmountAndAnEditedQuantity()
{
    siparisBekle();
    ekle(QStringLiteral("lahmacun"));
    ekle(QStringLiteral("ayr"));
    auto *toplam = kontrol<QLabel>(*f, "urunToplami");

    // A quantity edited in the text: the sum follows.
    auto *memo = kontrol<DbMemo>(*f, "suiDBMemo1");
    // The sum is recomputed from quantity × price, not from the written line total. 4×45 + 25 =
    // 205, and the free-text line adds nothing.
    memo->setPlainText(QStringLiteral("4 x Lahmacun (45,00) = 45,00\n1 x Ayran (25,00) = 25,00\nacısız olsun"));
    QCOMPARE(dm().siparislerquery.asString(QStringLiteral("tutar")), QStringLiteral("205.00"));

    // The operator's own amount stays; the sum is shown beside it.
    auto *tutar = kontrol<DbLineEdit>(*f, "suiDBEdit7");
    tutar->selectAll();
    yaz(tutar, QStringLiteral("200"));
    // The typed 200 stays as the amount. The label shows the product sum, 180 + 25 + 25 = 230.
    ekle(QStringLiteral("ayr"));
    QCOMPARE(dm().siparislerquery.asString(QStringLiteral("tutar")), QStringLiteral("200"));
    QVERIFY2(toplam->text().contains(QStringLiteral("230,00")), qPrintable(toplam->text()));

    QTest::mouseClick(kontrol<DbNavigator>(*f, "suiDBNavigator1")->button(DbNavigator::Action::Post), Qt::LeftButton);
    QTRY_VERIFY(!kontrol<QWidget>(*f, "RzGroupBox3")->isVisible());
    QCOMPARE(deger(QStringLiteral("select cast(tutar as char) from siparisler")).toString(), QStringLiteral("200.00"));
    // The edited line was written again with its own total before it was stored.
    QCOMPARE(deger(QStringLiteral("select aciklama from siparisler")).toString(),
        QStringLiteral("4 x Lahmacun (45,00) = 180,00\n1 x Ayran (25,00) = 25,00\nacısız olsun\n1 x Ayran (25,00) = 25,00"));
    QVERIFY(makbuz().contains(QStringLiteral("200,00 TL")));
}

// The product cards button opens a modal screen, and mouseClick blocks until it closes. A 20 ms
// timer polls for that screen from inside its loop, reads its title and grid rows, then closes it
// with Escape.
void TestUrunSiparis::productCardsButtonOpensTheScreen()
{
    QString baslik;
    int satir = -1;
    QTimer bekle;
    bekle.setInterval(20);
    connect(&bekle, &QTimer::timeout, this, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String("Turunform"))
            return;
        bekle.stop();
        baslik = w->windowTitle();
        satir = kontrol<QAbstractItemView>(*w, "DBAdvGrid1")->model()->rowCount();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    bekle.start();
    QTest::mouseClick(kontrol<QToolButton>(*f, "AdvGlowButton6"), Qt::LeftButton);
    QCOMPARE(baslik, QStringLiteral("Ürün Kartları"));
    // All four products appear here, including the inactive one. A screen that never opened would
    // leave satir at -1 and fail this check.
    QCOMPARE(satir, 4);
}

QTEST_MAIN(TestUrunSiparis)
#include "tst_urunsiparis.moc"

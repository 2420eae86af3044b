// The login screen: sign-in against real user rows (hashes, a plain-text row from before, a
// passive user, quotes, twins), the three-tries rule, the countdown, the exits, a lost server,
// and the way from the login window to the main screen and out of the program.
#include "anaekran.h"
#include "kontrol.h"
#include "countdownbadge.h"
#include "datamodule.h"
#include "girisekrani.h"
#include "kayitekrani_helper.h"
#include "marquee.h"
#include "password.h"
#include "programsonu.h"
#include "scriptedui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using Deneme = QPair<QString, QString>; // user name, password

// Test fixture for the login window. The program-ending hook is replaced by a counter, and user
// rows are rebuilt before each test.
class TestGirisekrani : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signIn_data();
    void signIn();
    void legacyPasswordIsHashedOnSignIn();
    void countdownEndsTheProgramOnThe31stTick();
    void exitsEndTheProgram_data();
    void exitsEndTheProgram();
    void lostServerIsNoFailedAttempt();
    void signInOpensTheMainScreenAndClosingItEnds();

private:
    QVariant kolon(int id, const char *column);
    void dene(Tkulgiris &giris, const QString &kulad, const QString &sifre);

    std::unique_ptr<KayitEkraniOrtami> m_ortam;
    // Counts how many times the program would have ended. It is zeroed in init, and each test
    // compares it to the number it expects.
    int m_bitti = 0;
    QStringList m_hashler; // made once: hashing is slow on purpose
};

void TestGirisekrani::initTestCase()
{
    m_ortam = std::make_unique<KayitEkraniOrtami>(QStringLiteral("t_girisekrani"));
    // The program does not quit; each ending only increments m_bitti.
    ProgramSonu::setBitirici([this] { ++m_bitti; });
    for (const char *sifre : { "1234", "x'\"y", "pp", "aa", "aa" })
        m_hashler << Password::hash(QString::fromUtf8(sifre));
}

void TestGirisekrani::cleanupTestCase()
{
    // An empty function removes the counter hook before the fixture is destroyed.
    ProgramSonu::setBitirici({});
    m_ortam.reset();
}

void TestGirisekrani::init()
{
    m_ortam->sifirla();
    // Closed so no user record from an earlier test is the current one when a sign-in starts.
    m_ortam->dm().usertable.close();
    m_bitti = 0;
    QSqlQuery q(m_ortam->db());
    // Prepared once, with its positional values bound for each row in column order. Every row
    // starts offline with yetki '1'.
    q.prepare(QStringLiteral("insert into kullanicilar (id, adsoyad, kulad, sifre, aktif, online, yetki) "
                             "values (?, ?, ?, ?, ?, 0, '1')"));
    const struct {
        int id;
        const char *adsoyad, *kulad;
        QString sifre;
        int aktif;
    } rows[] = {
        { 1, "Ayşe Yılmaz", "ayse", Password::hash(QStringLiteral("1234")), 1 },
        { 2, "Tırnaklı Kullanıcı", "o'ne\"il", Password::hash(QStringLiteral("x'\"y")), 1 },
        { 3, "Pasif Kullanıcı", "pasif", Password::hash(QStringLiteral("pp")), 0 },
        { 4, "Eski Kayıt", "eski", QStringLiteral("1234"), 1 },
        { 5, "İkiz Bir", "ikiz", Password::hash(QStringLiteral("aa")), 1 },
        { 6, "İkiz İki", "ikiz", Password::hash(QStringLiteral("aa")), 1 },
    };
    for (const auto &r : rows) {
        q.addBindValue(r.id);
        q.addBindValue(QString::fromUtf8(r.adsoyad));
        q.addBindValue(QString::fromUtf8(r.kulad));
        q.addBindValue(r.sifre);
        q.addBindValue(r.aktif);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
}

void TestGirisekrani::cleanup()
{
    m_ortam->ui().clear();
}

QVariant TestGirisekrani::kolon(int id, const char *column)
{
    // Reads one column of one user row straight from the table, so the checks do not depend on the
    // screen's datasets.
    return TestDb::scalar(m_ortam->db(),
        QStringLiteral("select %1 from kullanicilar where id=%2").arg(QLatin1String(column)).arg(id));
}

// Fills the name and password fields and clicks XiButton1 to sign in.
void TestGirisekrani::dene(Tkulgiris &giris, const QString &kulad, const QString &sifre)
{
    giris.suiEdit1->setText(kulad);
    giris.suiMaskEdit1->setText(sifre);
    QTest::mouseClick(giris.XiButton1, Qt::LeftButton);
}

void TestGirisekrani::signIn_data()
{
    QTest::addColumn<QList<Deneme>>("denemeler");
    QTest::addColumn<int>("girenId"); // 0: nobody signed in
    QTest::addColumn<QStringList>("kutular"); // caption|text of every box, in order
    // hatali is the failed-attempt count the window reports afterwards. bitti is how many times
    // the program ended.
    QTest::addColumn<int>("hatali");
    QTest::addColumn<int>("bitti");

    // Each entry is the caption and text joined by "|", the same way signIn builds gosterilen.
    const QString hata = QStringLiteral("Hata|Kullanıcı adı ve Şifre Hatası");
    const QString ucKere = QStringLiteral(
        "Giriş Hatası|Kullanıcı adı ve Şifrenizi 3 kere yanlış girdiniz. Program Kapatılacaktır.");
    const QString pasif = QStringLiteral("Giriş Hatası|Kullanıcı hesabı pasif");
    const Deneme dogru { QStringLiteral("ayse"), QStringLiteral("1234") };
    const Deneme yanlis { QStringLiteral("ayse"), QStringLiteral("123") };

    // Even a successful sign-in ends the program once, after the replaced main-screen opener
    // returns.
    QTest::newRow("right at the 1st try") << QList<Deneme> { dogru } << 1 << QStringList {} << 0 << 1;
    QTest::newRow("right at the 2nd try")
        << QList<Deneme> { yanlis, dogru } << 1 << QStringList { hata } << 1 << 1;
    QTest::newRow("right at the 3rd try")
        << QList<Deneme> { yanlis, { QStringLiteral("AYSEX"), QStringLiteral("1234") }, dogru } << 1
        << QStringList { hata, hata } << 2 << 1;
    // Three wrong tries show three error boxes and then the closing box. The right fourth try
    // opens nothing, the count stays at 3, and the program ends once.
    QTest::newRow("three wrong, then right: the program ends")
        << QList<Deneme> { yanlis, yanlis, yanlis, dogru } << 0 << QStringList { hata, hata, hata, ucKere }
        << 3 << 1;
    QTest::newRow("quotes in the user name and password")
        << QList<Deneme> { { QStringLiteral("o'ne\"il"), QStringLiteral("x'\"y") } } << 2 << QStringList {}
        << 0 << 1;
    // Text shaped to widen the query matches no row. It counts as one failed try, and nobody signs
    // in.
    QTest::newRow("a quote cannot widen the lookup")
        << QList<Deneme> { { QStringLiteral("x' or '1'='1"), QStringLiteral("1234") } } << 0
        << QStringList { hata } << 1 << 0;
    // A passive user gets its own box. It is not counted as a failure and does not end the
    // program.
    QTest::newRow("passive user") << QList<Deneme> { { QStringLiteral("pasif"), QStringLiteral("pp") } } << 0
                                  << QStringList { pasif } << 0 << 0;
    // The passive try does not raise the count from 2, so a right fourth try is still allowed.
    QTest::newRow("passive user is no failed attempt")
        << QList<Deneme> { yanlis, yanlis, { QStringLiteral("pasif"), QStringLiteral("pp") }, dogru } << 1
        << QStringList { hata, hata, pasif } << 2 << 1;
    QTest::newRow("empty name and password")
        << QList<Deneme> { { QString(), QString() } } << 0 << QStringList { hata } << 1 << 0;
    QTest::newRow("plain-text row from before, wrong password")
        << QList<Deneme> { { QStringLiteral("eski"), QStringLiteral("12345") } } << 0 << QStringList { hata }
        << 1 << 0;
    // Both rows 5 and 6 match, and only the first, id 5, is signed in and marked online.
    QTest::newRow("two rows with the same name and password: the first")
        << QList<Deneme> { { QStringLiteral("ikiz"), QStringLiteral("aa") } } << 5 << QStringList {} << 0
        << 1;
}

void TestGirisekrani::signIn()
{
    QFETCH(QList<Deneme>, denemeler);
    QFETCH(int, girenId);
    QFETCH(QStringList, kutular);
    QFETCH(int, hatali);
    QFETCH(int, bitti);

    Tkulgiris giris;
    giris.show();
    QVERIFY(QTest::qWaitForWindowExposed(&giris));
    // What the main screen would find when it opens.
    QVERIFY(giris.AdvSmoothWin8Marquee1->isAnimating());
    int acilan = 0;
    bool sayacDurdu = false;
    bool gizli = false;
    // Replaces opening the main screen. At that moment it records the current user's id, whether
    // Timer1 has stopped, and whether the window is hidden with its marquee stopped.
    giris.setAnaEkranAcici([&] {
        acilan = m_ortam->dm().usertable.value(QStringLiteral("id")).toInt();
        sayacDurdu = !giris.Timer1->isActive();
        // Hidden behind the main screen, the login window draws nothing.
        gizli = !giris.isVisible() && !giris.AdvSmoothWin8Marquee1->isAnimating();
    });

    for (const Deneme &d : denemeler)
        dene(giris, d.first, d.second);

    QStringList gosterilen;
    for (const auto &s : m_ortam->ui().shown)
        gosterilen << s.caption + QLatin1Char('|') + s.text;
    QCOMPARE(gosterilen, kutular);
    QCOMPARE(acilan, girenId);
    QCOMPARE(giris.hataliGiris(), hatali);
    QCOMPARE(m_bitti, bitti);

    // Only the signed-in row gets songiris and online=1. Every other row keeps a null songiris and
    // online 0.
    for (int id = 1; id <= 6; ++id) {
        if (id == girenId) {
            QVERIFY(sayacDurdu);
            QVERIFY(gizli);
            QCOMPARE(kolon(id, "songiris").toString(), QStringLiteral("05.03.2024 14:22:07"));
            QCOMPARE(kolon(id, "online").toInt(), 1);
        } else {
            QVERIFY2(kolon(id, "songiris").isNull(), qPrintable(QString::number(id)));
            QCOMPARE(kolon(id, "online").toInt(), 0);
        }
    }
    // When nobody signs in, the countdown keeps running.
    if (!girenId)
        QVERIFY(giris.Timer1->isActive());
}

void TestGirisekrani::legacyPasswordIsHashedOnSignIn()
{
    Tkulgiris giris;
    int acilan = 0;
    giris.setAnaEkranAcici([&] { acilan = m_ortam->dm().usertable.value(QStringLiteral("id")).toInt(); });
    dene(giris, QStringLiteral("eski"), QStringLiteral("1234"));
    QCOMPARE(acilan, 4);

    // The plain-text password of row 4 is rewritten as a hash that still verifies against "1234".
    const QString sifre = kolon(4, "sifre").toString();
    QVERIFY2(Password::isHash(sifre), qPrintable(sifre));
    QVERIFY(Password::verify(QStringLiteral("1234"), sifre));
    QCOMPARE(kolon(4, "songiris").toString(), QStringLiteral("05.03.2024 14:22:07"));
    // Other rows keep what they had.
    QCOMPARE(kolon(1, "adsoyad").toString(), QStringLiteral("Ayşe Yılmaz"));

    // The hashed row signs in again with the same password.
    Tkulgiris ikinci;
    acilan = 0;
    ikinci.setAnaEkranAcici([&] { acilan = m_ortam->dm().usertable.value(QStringLiteral("id")).toInt(); });
    dene(ikinci, QStringLiteral("eski"), QStringLiteral("1234"));
    QCOMPARE(acilan, 4);
    // A second sign-in with the hash leaves the stored value unchanged.
    QCOMPARE(kolon(4, "sifre").toString(), sifre);
}

void TestGirisekrani::countdownEndsTheProgramOnThe31stTick()
{
    Tkulgiris giris;
    // The countdown runs from construction at one tick per second and starts the label at 30.
    QVERIFY(giris.Timer1->isActive());
    QCOMPARE(giris.Timer1->interval(), 1000);
    giris.show();
    QCOMPARE(giris.AdvSmoothStatusIndicator1->text(), QStringLiteral("30"));

    // A failed attempt does not reset the countdown.
    giris.Timer1Timer();
    dene(giris, QStringLiteral("ayse"), QStringLiteral("yanlis"));
    m_ortam->ui().clear();
    for (int tik = 2; tik <= 30; ++tik) {
        giris.Timer1Timer();
        // After tick k the label shows 30 − k, so tick 30 leaves "0" without any box or program
        // end.
        QCOMPARE(giris.AdvSmoothStatusIndicator1->text(), QString::number(30 - tik));
    }
    QCOMPARE(m_ortam->ui().shown.size(), 0);
    QCOMPARE(m_bitti, 0);

    // The 31st tick shows the info box, ends the program once, stops the timer, and leaves the
    // label at "0".
    giris.Timer1Timer();
    QCOMPARE(m_ortam->ui().texts(QStringLiteral("info")),
        QStringList { QStringLiteral("30 saniye içinde giriş yapmadınız. Program kapatılacaktır.") });
    QCOMPARE(m_bitti, 1);
    QVERIFY(!giris.Timer1->isActive());
    QCOMPARE(giris.AdvSmoothStatusIndicator1->text(), QStringLiteral("0"));
}

void TestGirisekrani::exitsEndTheProgram_data()
{
    QTest::addColumn<QString>("kontrol");
    QTest::newRow("Çıkış") << QStringLiteral("XiButton2");
    QTest::newRow("close mark") << QStringLiteral("Image2");
}

void TestGirisekrani::exitsEndTheProgram()
{
    QFETCH(QString, kontrol);
    Tkulgiris giris;
    giris.show();
    QVERIFY(QTest::qWaitForWindowExposed(&giris));
    // Both exits are looked up by object name as buttons. Either one ends the program without a
    // box and leaves no user online.
    auto *w = giris.findChild<QAbstractButton *>(kontrol);
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton);
    QCOMPARE(m_bitti, 1);
    QCOMPARE(m_ortam->ui().shown.size(), 0);
    QVERIFY(TestDb::scalar(m_ortam->db(), QStringLiteral("select count(*) from kullanicilar where online=1"))
                .toInt()
        == 0);
}

// The lookup fails with the server's own text in the error box; the attempt is not counted,
// and once the server can be reached the next press signs in.
void TestGirisekrani::lostServerIsNoFailedAttempt()
{
    Tdm &d = m_ortam->dm();
    const Tdm::ConnectionSettings dogru = d.connectionSettings();
    Tdm::ConnectionSettings yanlis = dogru;
    // Port 1 makes the connection fail. The connection is dropped first, so the next lookup uses
    // these settings.
    yanlis.port = 1;
    d.dropConnection();
    d.setConnectionSettings(yanlis);

    Tkulgiris giris;
    int acilan = 0;
    giris.setAnaEkranAcici([&] { acilan = d.usertable.value(QStringLiteral("id")).toInt(); });
    dene(giris, QStringLiteral("ayse"), QStringLiteral("1234"));
    // The settings are restored right after the failed press, so the second press can reach the
    // server.
    d.setConnectionSettings(dogru);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 1);
    QVERIFY(!m_ortam->ui().last().text.isEmpty());
    QCOMPARE(giris.hataliGiris(), 0);
    QCOMPARE(acilan, 0);

    dene(giris, QStringLiteral("ayse"), QStringLiteral("1234"));
    QCOMPARE(acilan, 1);
}

// The real windows: type into the login window, press Enter, find the main screen modal with the
// user's name in its title, close it; the login window does not come back and the program ends.
void TestGirisekrani::signInOpensTheMainScreenAndClosingItEnds()
{
    Tkulgiris giris;
    giris.show();
    QVERIFY(QTest::qWaitForWindowExposed(&giris));
    QTest::keyClicks(giris.suiEdit1, QStringLiteral("ayse"));
    QTest::keyClicks(giris.suiMaskEdit1, QStringLiteral("1234"));
    // The password field masks each typed character, showing four asterisks for "1234".
    QCOMPARE(giris.suiMaskEdit1->displayText(), QStringLiteral("****"));

    QString baslik;
    QString sayac;
    bool modal = false;
    // The callback reads the main screen's title and customer count, checks that it is modal while
    // the login window is hidden, and then closes it.
    KayitEkraniOrtami::modalGelince("Tanaekranform", [&](QWidget *w) {
        auto *ana = qobject_cast<Tanaekranform *>(w);
        baslik = ana->windowTitle();
        sayac = kontrol<QLabel>(*ana, "Label12")->text();
        modal = ana->isModal() && !giris.isVisible();
        ana->close();
    });
    // Return in the password field signs in, the same as the button.
    QTest::keyClick(giris.suiMaskEdit1, Qt::Key_Return);

    QCOMPARE(baslik, QStringLiteral("Velorin - Tavlora - Kullanıcı= Ayşe Yılmaz"));
    // The fixture inserts no customers, so the count reads 0.
    QCOMPARE(sayac, QStringLiteral("TOPLAM MÜŞTERİ (0)"));
    QVERIFY(modal);
    QVERIFY(!giris.isVisible());
    // Closing the main screen ends the program once, and user 1 stays marked online.
    QCOMPARE(m_bitti, 1);
    QCOMPARE(kolon(1, "online").toInt(), 1);
    QVERIFY(!m_ortam->ui().count(QStringLiteral("error")));
}

QTEST_MAIN(TestGirisekrani)
#include "tst_girisekrani.moc"

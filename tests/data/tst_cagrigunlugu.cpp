// The call journal on its own: what was written is there after the program ends, however it
// ended; a folder is one program's; stored rings leave after a week.
#include "cagrigunlugu.h"
#include "errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const QDateTime T0(QDate(2026, 12, 1), QTime(12, 0, 5, 250));
}

class TestCagriGunlugu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ringsSurviveReopenInOrder();
    void killedProgramLeavesItsRingsAndItsFolder();
    void secondProgramOnTheFolderIsRefused();
    void tornLastLineIsLeftOutAndWritingGoesOn();
    void storedRingsLeaveAfterAWeek();
};

void TestCagriGunlugu::ringsSurviveReopenInOrder()
{
    QTemporaryDir dir;
    QString ikinci;
    {
        CagriGunlugu g(dir.path(), T0);
        g.ekle(QStringLiteral("L1"), QStringLiteral("05321112233"), T0);
        ikinci = g.ekle(QStringLiteral("L2"), QStringLiteral("02125556677"), T0.addSecs(30)).kimlik;
        g.ekle(QStringLiteral("L1"), QStringLiteral("05447778899"), T0.addSecs(61));
        g.kaydedildi(ikinci, 42);
        QCOMPARE(g.bekleyenSayisi(), 2);
    }
    CagriGunlugu g(dir.path(), T0);
    const QList<CagriGunlugu::Kayit> hepsi = g.kayitlar();
    QCOMPARE(hepsi.size(), 3);
    QCOMPARE(hepsi.at(1).kimlik, ikinci);
    QCOMPARE(hepsi.at(1).id, 42);
    QCOMPARE(hepsi.at(1).hat, QStringLiteral("L2"));
    const QList<CagriGunlugu::Kayit> bekleyen = g.bekleyenler();
    QCOMPARE(bekleyen.size(), 2);
    QCOMPARE(bekleyen.at(0).numara, QStringLiteral("05321112233"));
    QCOMPARE(bekleyen.at(0).zaman, T0); // to the millisecond
    QCOMPARE(bekleyen.at(1).numara, QStringLiteral("05447778899"));
    QVERIFY(bekleyen.at(0).kimlik != bekleyen.at(1).kimlik);
}

void TestCagriGunlugu::killedProgramLeavesItsRingsAndItsFolder()
{
    // A real process writes a ring and is killed before it can store it or close anything.
    QTemporaryDir dir;
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        CagriGunlugu g(dir.path(), T0);
        g.ekle(QStringLiteral("L3"), QStringLiteral("05320000009"), T0);
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // Its lock is a dead program's: the next start takes the folder and finds the ring.
    CagriGunlugu g(dir.path(), T0);
    QCOMPARE(g.bekleyenSayisi(), 1);
    QCOMPARE(g.bekleyenler().at(0).numara, QStringLiteral("05320000009"));
    QCOMPARE(g.bekleyenler().at(0).hat, QStringLiteral("L3"));
}

void TestCagriGunlugu::secondProgramOnTheFolderIsRefused()
{
    QTemporaryDir dir;
    auto ilk = std::make_unique<CagriGunlugu>(dir.path(), T0);
    try {
        CagriGunlugu ikinci(dir.path(), T0);
        QFAIL("a second journal on the same folder was opened");
    } catch (const FileError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("başka bir Tavlora")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QString::number(QCoreApplication::applicationPid())), qPrintable(e.message()));
    }
    ilk.reset();
    CagriGunlugu sonra(dir.path(), T0); // free again once the first has gone
}

void TestCagriGunlugu::tornLastLineIsLeftOutAndWritingGoesOn()
{
    QTemporaryDir dir;
    QString dosya;
    {
        CagriGunlugu g(dir.path(), T0);
        g.ekle(QStringLiteral("L1"), QStringLiteral("05321112233"), T0);
        dosya = g.dosya();
    }
    {
        QFile f(dosya);
        QVERIFY(f.open(QIODevice::Append));
        f.write("Z\t1b4e28ba-2fa1-11d2-883f-0016d3cca427\t2026-12-01T12:0"); // killed mid-line
    }
    {
        CagriGunlugu g(dir.path(), T0);
        QCOMPARE(g.kayitlar().size(), 1);
        g.ekle(QStringLiteral("L2"), QStringLiteral("05447778899"), T0.addSecs(5));
    }
    CagriGunlugu g(dir.path(), T0);
    QCOMPARE(g.bekleyenSayisi(), 2);
    QCOMPARE(g.bekleyenler().at(1).numara, QStringLiteral("05447778899"));
}

void TestCagriGunlugu::storedRingsLeaveAfterAWeek()
{
    QTemporaryDir dir;
    const QDateTime simdi = T0.addDays(10);
    {
        CagriGunlugu g(dir.path(), T0);
        g.kaydedildi(g.ekle(QStringLiteral("L1"), QStringLiteral("eski-kayitli"), T0).kimlik, 1);
        g.ekle(QStringLiteral("L1"), QStringLiteral("eski-bekleyen"), T0);
        g.kaydedildi(g.ekle(QStringLiteral("L1"), QStringLiteral("yeni-kayitli"), simdi.addDays(-6)).kimlik, 2);
    }
    CagriGunlugu g(dir.path(), simdi);
    QStringList kalan;
    for (const CagriGunlugu::Kayit &k : g.kayitlar())
        kalan << k.numara;
    // A ring never stored stays however old it is: it is still owed to the database.
    QCOMPARE(kalan, (QStringList { QStringLiteral("eski-bekleyen"), QStringLiteral("yeni-kayitli") }));
    g.dondur(simdi.addDays(8));
    QCOMPARE(g.kayitlar().size(), 1);
}

QTEST_GUILESS_MAIN(TestCagriGunlugu)
#include "tst_cagrigunlugu.moc"

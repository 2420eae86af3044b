// A desk that rides out a database outage: the main screen on a private server of this suite's
// own, which the tests kill (SIGKILL) and start again while rings arrive on the pseudo-terminal.
#include "anaekran.h"
#include "cagrigunlugu.h"
#include "callid_helper.h"
#include "clock.h"
#include "datamodule.h"
#include "dblineedit.h"
#include "dblookupcombobox.h"
#include "dbmemo.h"
#include "dbnavigator.h"
#include "errors.h"
#include "kontrol.h"
#include "kullaniciislemleri.h"
#include "musteriler.h"
#include "leddisplay.h"
#include "scriptedui.h"
#include "testdb.h"
#include "textutil.h"

#include <QLabel>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
QString dbScript()
{
    return qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/tools/db/tavlora-db.sh");
}

// Runs the database script with the given arguments and waits up to two minutes. A timeout, a
// failed start or a non-zero exit throws DbError carrying the command words and the script's
// stderr. Otherwise it returns trimmed stdout, so a one-value answer such as a port parses
// directly with toInt.
QString run(const QStringList &args)
{
    QProcess p;
    p.start(dbScript(), args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        throw DbError(args.join(QLatin1Char(' ')) + QLatin1Char('\n') + QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}
} // namespace

// Each test starts with the private server running, the five tables emptied, and a fresh main
// screen reading a new Pty. sunucuyuOldur and sunucuyuBaslat kill and restart that same server in
// the middle of a test.
class TestKesinti : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void ringsDuringAnOutageAreStoredOnceInOrder();
    void orderTypedWhenTheServerDiesIsSavedAfterItReturns();
    void ringOfAKilledProgramIsStoredAtTheNextStart();
    void recordScreensKeepWhatWasTypedThroughAnOutage();

private:
    void sunucuyuOldur();
    void sunucuyuBaslat();
    QVariant deger(const QString &sql);
    QStringList satirlar(const QString &sql);
    QLabel *bant() { return kontrol<QLabel>(*f, "kesintiBandi"); }

    // Holds the server's directory for the whole run. The port is read once in initTestCase and
    // reused by every restart, so the connection settings given to the data module stay valid.
    QTemporaryDir m_dir;
    QString m_server;
    int m_port = 0;
    std::unique_ptr<CallidOrtam> m_ortam;
    std::unique_ptr<Pty> m_pty;
    std::unique_ptr<Tanaekranform> f;
};

void TestKesinti::initTestCase()
{
    m_server = m_dir.filePath(QStringLiteral("sunucu"));
    // Started with "0", the script's printed output is taken as the port, and it must be positive.
    m_port = run({ QStringLiteral("start"), m_server, QStringLiteral("0") }).toInt();
    QVERIFY(m_port > 0);
    // The database, user and password created here are the ones the connection settings below
    // point at.
    run({ QStringLiteral("setup"), m_server, QStringLiteral("kesinti"), QStringLiteral("masa1"),
        QStringLiteral("gizli") });
    m_ortam = std::make_unique<CallidOrtam>(QStringLiteral("t_kesinti"));
    Tdm::ConnectionSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = m_port;
    s.database = QStringLiteral("kesinti");
    s.user = QStringLiteral("masa1");
    s.password = QStringLiteral("gizli");
    m_ortam->dm().setConnectionSettings(s);
    m_ortam->dm().dropConnection();
}

void TestKesinti::cleanupTestCase()
{
    // The screen goes before the environment it was built from. QProcess::execute ignores the exit
    // code, so stopping the server cannot throw the way run does.
    f.reset();
    m_ortam.reset();
    QProcess::execute(dbScript(), { QStringLiteral("stop"), m_server });
}

void TestKesinti::init()
{
    // This is called even when the previous test left the server up. The comparison in
    // sunucuyuBaslat then requires the script to print the same port either way.
    sunucuyuBaslat();
    // Rows are deleted through the script, not the desk's connection, so every test begins with
    // empty tables before its screen is built.
    for (const char *t : { "cagrilar", "musteriler", "siparisler", "subeler", "kullanicilar" })
        run({ QStringLiteral("sql"), m_server, QStringLiteral("kesinti"), QStringLiteral("-e"),
            QStringLiteral("delete from %1").arg(QLatin1String(t)) });
    m_pty = std::make_unique<Pty>();
    f = m_ortam->anaekran(*m_pty);
    // Clears what was shown while the screen was being built, so counts and "shown" checks in a
    // test see only that test's messages.
    m_ortam->ui().clear();
}

void TestKesinti::cleanup()
{
    // The screen is destroyed before the Pty it reads from.
    f.reset();
    m_pty.reset();
}

void TestKesinti::sunucuyuOldur()
{
    // Reads the server's pid from its directory and sends SIGKILL. It then polls kill(pid, 0) for
    // up to 10 s until the call fails, so the test goes on only once that pid can no longer be
    // signalled.
    QFile pidFile(m_server + QStringLiteral("/pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pidFile.readAll().trimmed().toInt();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 10000);
}

void TestKesinti::sunucuyuBaslat()
{
    // Restarts on the same port. The check that the printed port equals m_port keeps the desk's
    // stored settings pointing at the live server.
    QCOMPARE(run({ QStringLiteral("start"), m_server, QString::number(m_port) }).toInt(), m_port);
}

QStringList TestKesinti::satirlar(const QString &sql)
{
    const QString out = run({ QStringLiteral("sql"), m_server, QStringLiteral("kesinti"), QStringLiteral("-N"),
        QStringLiteral("-e"), sql });
    // Each output line is one row. Empty output gives an empty list, because splitting an empty
    // QString would give one empty row.
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

QVariant TestKesinti::deger(const QString &sql)
{
    // Returns the first row as text. With no rows it returns an empty string, which toInt reads as
    // 0.
    return satirlar(sql).value(0);
}

void TestKesinti::ringsDuringAnOutageAreStoredOnceInOrder()
{
    QVERIFY(bant()->isHidden());
    // The ring times are taken from the test clock. saat(n) is the expected "date|time" of the nth
    // ring: saat(2) is bas plus 120 s, because the clock moves 60 s after each ring.
    const QDateTime bas = Clock::now();
    const auto saat = [&](int dakika) { return bas.addSecs(60 * dakika).toString(QStringLiteral("yyyy-MM-dd|HH:mm:ss")); };
    sunucuyuOldur();

    // Three rings a minute apart while the server is gone: each on the display at once, each in
    // the journal, and nothing to answer.
    const QByteArray numaralar[] = { "05321110001", "05321110002", "05321110003" };
    for (const QByteArray &n : numaralar) {
        // The frame for line "1" arrives as line L1 in the stored rows checked below.
        m_pty->write(cerceve("1", n));
        QTRY_COMPARE(kontrol<LedDisplay>(*f, "RzLEDDisplay1")->text(), QString::fromLatin1(n));
        Clock::advance(60);
    }
    QTRY_COMPARE(f->desk().bekleyenSayisi(), 3);
    QVERIFY(f->desk().kesik());
    QVERIFY(bant()->isVisible());
    QVERIFY2(bant()->text().startsWith(QStringLiteral("Veritabanına ulaşılamıyor — 3 çağrı kaydedilmeyi bekliyor")),
        qPrintable(bant()->text()));
    QVERIFY2(bant()->text().contains(QStringLiteral("son deneme")), qPrintable(bant()->text()));
    // During the outage no dialog may appear. If one did, its texts are printed on failure.
    QVERIFY2(m_ortam->ui().shown.isEmpty(), qPrintable(m_ortam->ui().texts().join(QLatin1Char('\n'))));
    QVERIFY(f->isEnabled());

    // The server returns: the calls are stored in order with their own ring times, once each,
    // and the newest comes up on the idle desk as a ring would.
    sunucuyuBaslat();
    // Nothing in the test asks the desk to reconnect, so it must notice the returning server by
    // itself within 15 s.
    QTRY_VERIFY_WITH_TIMEOUT(!f->desk().kesik(), 15000);
    QVERIFY(bant()->isHidden());
    // The rows are stored after the clock has reached bas plus 3 minutes, yet they must carry plus
    // 0, 1 and 2 minutes. This shows each row keeps its ring time, and ordering by Id shows they
    // were stored in ring order.
    QCOMPARE(satirlar(QStringLiteral("select concat(telefon,'|',tarih,'|',saat,'|',hat,'|',islemdurumu) from cagrilar "
                                     "order by Id")),
        (QStringList { QStringLiteral("05321110001|%1|L1|CEVAPSIZ").arg(saat(0)),
            QStringLiteral("05321110002|%1|L1|CEVAPSIZ").arg(saat(1)),
            QStringLiteral("05321110003|%1|L1|CEVAPSIZ").arg(saat(2)) }));
    // Three rows with three distinct kimlik values means no ring was stored twice.
    QCOMPARE(deger(QStringLiteral("select count(distinct kimlik) from cagrilar")).toInt(), 3);
    QCOMPARE(f->desk().bekleyenSayisi(), 0);
    // The tables were emptied in init, so the newest number has no customer and comes up in the
    // YeniMusteri phase.
    QCOMPARE(f->desk().faz(), CallDesk::Faz::YeniMusteri);
    QCOMPARE(f->desk().aktifcagri(), deger(QStringLiteral("select max(Id) from cagrilar")).toInt());
    QCOMPARE(kontrol<DbLineEdit>(*f, "suiDBEdit2")->text(), QStringLiteral("05321110003"));
    QCOMPARE(dm().gelencagriquery.recordCount(), 3);
    QVERIFY2(m_ortam->ui().shown.isEmpty(), qPrintable(m_ortam->ui().texts().join(QLatin1Char('\n'))));

    // Storing a journalled ring again (a write whose answer was lost) finds its row.
    const CagriGunlugu::Kayit ilk = f->desk().gunluk().kayitlar().first();
    f.reset();
    {
        // The journal object is built here only to learn its file path. The scope closes both it
        // and the file before the screen opens again.
        CagriGunlugu g(veriklasoru(), Clock::now());
        QFile dosya(g.dosya());
        QVERIFY(dosya.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dosya.write(QStringLiteral("Z\t%1\t%2\tL1\t05321110001\n")
                        .arg(ilk.kimlik, ilk.zaman.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")))
                        .toUtf8());
    }
    // The new screen reads the journal at start. Nothing left pending, still three rows, and the
    // same id show the replayed ring was matched to its existing row.
    f = m_ortam->anaekran(*m_pty);
    QCOMPARE(f->desk().bekleyenSayisi(), 0);
    QCOMPARE(deger(QStringLiteral("select count(*) from cagrilar")).toInt(), 3);
    QCOMPARE(f->desk().gunluk().kayitlar().first().id, ilk.id);
}

void TestKesinti::orderTypedWhenTheServerDiesIsSavedAfterItReturns()
{
    run({ QStringLiteral("sql"), m_server, QStringLiteral("kesinti"), QStringLiteral("-e"),
        QStringLiteral("insert into subeler (subeadi) values ('Merkez');"
                       "insert into musteriler (adisoyadi, telefon1, adres1) values ('Ayşe Yılmaz', '05329998877', 'Moda')") });
    m_pty->write(cerceve("1", "05329998877"));
    QTRY_COMPARE(f->desk().faz(), CallDesk::Faz::Siparis);
    yaz(kontrol<DbMemo>(*f, "suiDBMemo1"), QStringLiteral("2 lahmacun, 1 ayran"));
    yaz(kontrol<DbLineEdit>(*f, "suiDBEdit7"), QStringLiteral("60"));
    auto *sube = kontrol<DbLookupComboBox>(*f, "suiDBLookupComboBox1");
    sube->setCurrentIndex(sube->findText(QStringLiteral("Merkez")));
    // setCurrentIndex does not emit activated, so the test emits it to stand in for the operator's
    // pick.
    Q_EMIT sube->activated(sube->currentIndex());

    sunucuyuOldur();
    auto *kaydet = kontrol<DbNavigator>(*f, "suiDBNavigator1")->button(DbNavigator::Action::Post);
    kaydet->click();
    // The save failed and said so; everything typed is still on the sheet.
    QVERIFY2(m_ortam->ui().count(QStringLiteral("error")) == 1, qPrintable(m_ortam->ui().texts().join(QLatin1Char('\n'))));
    QVERIFY(!m_ortam->ui().last().text.contains(QLatin1String("QMYSQL")));
    // The dataset stays in Insert, so the same button can post the same row once the server is
    // back.
    QCOMPARE(dm().siparislerquery.state(), Dataset::State::Insert);
    QCOMPARE(kontrol<DbMemo>(*f, "suiDBMemo1")->toPlainText(), QStringLiteral("2 lahmacun, 1 ayran"));
    QCOMPARE(f->desk().faz(), CallDesk::Faz::Siparis);

    sunucuyuBaslat();
    kaydet->click();
    QTRY_COMPARE(f->desk().faz(), CallDesk::Faz::Bos);
    QCOMPARE(deger(QStringLiteral("select concat(aciklama,'|',tutar) from siparisler")).toString(),
        QStringLiteral("2 lahmacun, 1 ayran|60.00"));
}

void TestKesinti::ringOfAKilledProgramIsStoredAtTheNextStart()
{
    // The program writes the ring to its journal and is killed before the database hears of it.
    f.reset();
    // The ring is dated an hour back, so the stored date and time can only have come from the
    // journal, not from the moment of storing.
    const QDateTime zaman = Clock::now().addSecs(-3600);
    const pid_t pid = fork();
    QVERIFY(pid >= 0);
    // The child appends one ring to the journal and kills itself with SIGKILL, so nothing after
    // the append runs. _exit only matters if raise were to return.
    if (pid == 0) {
        CagriGunlugu g(veriklasoru(), zaman);
        g.ekle(QStringLiteral("L2"), QStringLiteral("05324440000"), zaman);
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    // WIFSIGNALED confirms the child died by a signal, and the zero count confirms the database
    // never heard of the ring.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(deger(QStringLiteral("select count(*) from cagrilar")).toInt(), 0);

    // Building the screen is enough to store the journalled ring, on its own line L2.
    f = m_ortam->anaekran(*m_pty);
    QCOMPARE(satirlar(QStringLiteral("select concat(telefon,'|',tarih,'|',saat,'|',hat) from cagrilar")),
        QStringList { QStringLiteral("05324440000|%1|L2").arg(zaman.toString(QStringLiteral("yyyy-MM-dd|HH:mm:ss"))) });
    QCOMPARE(f->desk().bekleyenSayisi(), 0);
}

void TestKesinti::recordScreensKeepWhatWasTypedThroughAnOutage()
{
    // The customers screen: a new customer typed in, saved while the server is away.
    {
        // The customer form is built with the main screen's report and the main screen as its
        // parent.
        Tmusteriform m(f->frxReport1(), f.get());
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        auto *gezgin = m.suiDBNavigator1;
        gezgin->trigger(DbNavigator::Action::Insert);
        yaz(m.adisoyadi, QStringLiteral("Zeynep Ak"));
        sunucuyuOldur();
        m_ortam->ui().clear();
        // trigger returns false when the post fails. The record is cleared just before, so the one
        // error counted belongs to this post.
        QVERIFY(!gezgin->trigger(DbNavigator::Action::Post));
        QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 1);
        QVERIFY2(m_ortam->ui().last().text.startsWith(QStringLiteral("Veritabanı")), qPrintable(m_ortam->ui().last().text));
        QCOMPARE(m.adisoyadi->text(), QStringLiteral("Zeynep Ak"));
        sunucuyuBaslat();
        // The second post after the restart must succeed. A count of one row shows the failed
        // attempt left no copy behind.
        const bool kaydedildi = gezgin->trigger(DbNavigator::Action::Post);
        QVERIFY2(kaydedildi, qPrintable(m_ortam->ui().texts().join(QLatin1Char('\n'))));
        QCOMPARE(deger(QStringLiteral("select count(*) from musteriler where adisoyadi = 'Zeynep Ak'")).toInt(), 1);
        m.close();
    }
    // The users screen: a new user, saved twice across the outage.
    {
        Tkullaniciform k;
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        // The test comment calls this a new user. Three fields are typed, then the third group
        // item is clicked, which is the one whose success message is checked below.
        QTest::mouseClick(k.RzGroup1Items0, Qt::LeftButton);
        yaz(k.suiEdit1, QStringLiteral("Kasa Bir"));
        yaz(k.suiEdit2, QStringLiteral("kasa1"));
        yaz(k.suiEdit3, QStringLiteral("gizli12"));
        sunucuyuOldur();
        m_ortam->ui().clear();
        QTest::mouseClick(k.RzGroup1Items2, Qt::LeftButton);
        QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 1);
        QCOMPARE(k.suiEdit2->text(), QStringLiteral("kasa1"));
        // After the failed save the item stays enabled, so it can be clicked again once the server
        // returns.
        QVERIFY(k.RzGroup1Items2->isEnabled());
        sunucuyuBaslat();
        QTest::mouseClick(k.RzGroup1Items2, Qt::LeftButton);
        QCOMPARE(m_ortam->ui().last().text, QStringLiteral("Kullanıcı Bilgileri Kaydedildi"));
        QCOMPARE(deger(QStringLiteral("select count(*) from kullanicilar where kulad = 'kasa1'")).toInt(), 1);
        k.close();
    }
}

QTEST_MAIN(TestKesinti)
#include "tst_kesinti.moc"

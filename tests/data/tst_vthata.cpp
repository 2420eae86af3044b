// Database errors as the user reads them: a Turkish headline for each kind of failure with the
// server's text behind the details button, real failures from a closed port and from the test
// server shown through the general guard, and the error log with its rotation.
#include "clock.h"
#include "datamodule.h"
#include "errors.h"
#include "guard.h"
#include "hatakaydi.h"
#include "scriptedui.h"
#include "testdb.h"
#include "textutil.h"
#include "vthata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Gives an empty string when the file cannot be opened, so a missing log reads as empty.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What no headline may show: the driver's or the client library's English.
void verifyNoDriverWords(const QString &headline)
{
    for (const char *w : { "QMYSQL", "Can't", "Unable", "connect to", "Lost connection", "Duplicate" })
        QVERIFY2(!headline.contains(QLatin1String(w), Qt::CaseInsensitive), qPrintable(headline));
}
} // namespace

// init and cleanup run around every test function. m_veri lives as long as the test object, so all
// tests share one temporary data folder, and the error log is found through that folder.
class TestVtHata : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void headlines_data();
    void headlines();
    void closedPortShownInTurkish();
    void duplicateKeyFromServer();
    void logEntry();
    void logRotatesKeepingThreeOldFiles();

private:
    QTemporaryDir m_veri;
};

void TestVtHata::init()
{
    setVeriKlasoru(m_veri.path());
    // Removing the log lets each test start without entries left by another.
    QFile::remove(hataKaydiDosyasi());
}

void TestVtHata::cleanup()
{
    // Each setting a test may change is put back: log limit, data folder and clock. The named
    // connection a Tdm opened is also dropped.
    setHataKaydiSiniri(0);
    setVeriKlasoru(QString());
    Clock::reset();
    QSqlDatabase::removeDatabase(QLatin1String(Tdm::ConnectionName));
}

// Rows give the code, the server text, and whether it was raised while opening the link. They also
// give the expected headline or part of it, and whether baglantiHatasi counts it as a lost link.
void TestVtHata::headlines_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("atConnect"); // thrown by ServerLink while opening the link
    QTest::addColumn<QString>("expected"); // the whole headline, or a part of it
    QTest::addColumn<bool>("outage");

    // The settings name two servers, the second with a port of its own.
    const QString unreachable
        = QStringLiteral("Veritabanı sunucusuna bağlanılamadı (10.0.0.5:3306, 10.0.0.6:3307). "
                         "Sunucunun çalıştığından ve ağ bağlantısından emin olun.");
    const QString cantConnect
        = QStringLiteral("Can't connect to server on '10.0.0.6' (111) QMYSQL: Unable to connect");
    QTest::newRow("2002 no server") << 2002 << cantConnect << true << unreachable << true;
    QTest::newRow("2003 no answer") << 2003
                                    << QStringLiteral("Can't connect to MySQL server on '10.0.0.6' (110)")
                                    << true << unreachable << true;
    QTest::newRow("2005 unknown host")
        << 2005 << QStringLiteral("Unknown server host 'db.invalid' (-2)") << true << unreachable << true;
    QTest::newRow("2013 at handshake")
        << 2013
        << QStringLiteral("Lost connection to server at 'handshake: reading initial communication packet'")
        << true << unreachable << true;
    // Without a code, both a failed open and client text saying it cannot connect, even outside a
    // connect, read as an unreachable server.
    QTest::newRow("no code, open failed")
        << 0 << QStringLiteral("QMYSQL: Unable to connect") << true << unreachable << true;
    QTest::newRow("no code, client's words") << 0 << cantConnect << false << unreachable << true;
    // Access denied and an unknown database point at the settings and are not a lost link.
    QTest::newRow("1045 access denied")
        << 1045 << QStringLiteral("Access denied for user 'tavlora'@'10.0.0.9' (using password: YES)") << true
        << QStringLiteral("kullanici ve sifre ayarlarını") << false;
    QTest::newRow("1049 unknown database") << 1049 << QStringLiteral("Unknown database 'tavlora2'") << true
                                           << QStringLiteral("veritabani ayarını") << false;
    // A TLS failure while connecting gets its own headline with the same address list and is not a
    // lost link.
    QTest::newRow("2026 TLS refused")
        << 2026 << QStringLiteral("TLS: SSL connection error: certificate verify failed") << true
        << QStringLiteral("Veritabanı sunucusuyla bağlantı kurulamadı (10.0.0.5:3306, 10.0.0.6:3307).")
        << false;
    // Mid-statement, 2006 says the data was not saved, while 2013 and 2055 say it may not have
    // been. So 2013 gets a different headline depending on whether it came while connecting.
    QTest::newRow("2006 gone away")
        << 2006 << QStringLiteral("Server has gone away QMYSQL: Unable to execute query") << false
        << QStringLiteral("Bilgileriniz kaydedilmedi; sunucu geri geldiğinde tekrar kaydedin.") << true;
    QTest::newRow("2013 during a statement")
        << 2013 << QStringLiteral("Lost connection to server during query") << false
        << QStringLiteral("Bilgileriniz kaydedilmemiş olabilir") << true;
    QTest::newRow("2055 lost") << 2055
                               << QStringLiteral("Lost connection to server at 'reading', system error: 104")
                               << false << QStringLiteral("Bilgileriniz kaydedilmemiş olabilir") << true;
    QTest::newRow("1062 duplicate") << 1062
                                    << QStringLiteral("Duplicate entry 'ali' for key 'kullanicilar_kulad'")
                                    << false << QStringLiteral("zaten var") << false;
    QTest::newRow("1451 row in use")
        << 1451 << QStringLiteral("Cannot delete or update a parent row: a foreign key constraint fails")
        << false << QStringLiteral("silinemez ya da değiştirilemez") << false;
    QTest::newRow("1452 parent gone")
        << 1452 << QStringLiteral("Cannot add or update a child row: a foreign key constraint fails") << false
        << QStringLiteral("bulunamadı") << false;
    QTest::newRow("1213 deadlock")
        << 1213 << QStringLiteral("Deadlock found when trying to get lock; try restarting transaction")
        << false << QStringLiteral("tekrar deneyin") << false;
    QTest::newRow("1205 lock wait") << 1205
                                    << QStringLiteral(
                                           "Lock wait timeout exceeded; try restarting transaction")
                                    << false << QStringLiteral("tekrar deneyin") << false;
    QTest::newRow("1406 too long") << 1406 << QStringLiteral("Data too long for column 'adsoyad' at row 1")
                                   << false << QStringLiteral("kısaltıp") << false;
    // For a trigger's refusal the server's own sentence goes into the headline, without the
    // driver's trailing text.
    QTest::newRow("1644 a trigger's refusal")
        << 1644 << QStringLiteral("Bu şube silinemez QMYSQL: Unable to execute query") << false
        << QStringLiteral("Veritabanı bu işlemi kabul etmedi: Bu şube silinemez") << false;
    // Any other code falls back to a general headline.
    QTest::newRow("anything else") << 1146 << QStringLiteral("Table 'tavlora.yok' doesn't exist") << false
                                   << QStringLiteral("Veritabanı işlemi yapılamadı.") << false;
}

void TestVtHata::headlines()
{
    QFETCH(int, code);
    QFETCH(QString, server);
    QFETCH(bool, atConnect);
    QFETCH(QString, expected);
    QFETCH(bool, outage);
    Tdm dm;
    Tdm::ConnectionSettings s;
    // The headline's address list is built from these settings; the error is given only text and
    // code.
    s.host = QStringLiteral("10.0.0.5, 10.0.0.6:3307");
    s.port = 3306;
    dm.setConnectionSettings(s);

    const DbError e = atConnect ? DbError::connectFailure(server, code) : DbError(server, code);
    const VtHataMetni m = vtHataMetni(e);
    QVERIFY2(m.baslik.contains(expected), qPrintable(m.baslik));
    QVERIFY(!m.baslik.contains(server));
    verifyNoDriverWords(m.baslik);
    // The details start with the server text as the first line. They carry Hata kodu with the
    // number only when the code is not zero.
    QCOMPARE(m.ayrinti.section(QLatin1Char('\n'), 0, 0), server);
    QCOMPARE(m.ayrinti.contains(QStringLiteral("Hata kodu: %1").arg(code)), code != 0);
    QCOMPARE(baglantiHatasi(e), outage);
    // The overload taking only a code cannot see the text, so for code 0 it gives false even where
    // the whole error is an outage.
    QCOMPARE(baglantiHatasi(code), outage && code != 0);
}

void TestVtHata::closedPortShownInTurkish()
{
    // The first attempt is made bare to capture the thrown message and check that it counts as a
    // lost link.
    const int port = TestDb::closedPort();
    Tdm dm;
    Tdm::ConnectionSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.connectTimeout = 3;
    dm.setConnectionSettings(s);

    QString thrown;
    try {
        dm.connection();
        QFAIL("connected to a closed port");
    } catch (const DbError &e) {
        QVERIFY2(baglantiHatasi(e), qPrintable(QStringLiteral("%1 %2").arg(e.nativeCode()).arg(e.message())));
        thrown = e.message();
    }

    ScriptedUi ui;
    // guarded runs the call, shows the error and returns false; ScriptedUi records each box shown.
    QVERIFY(!guarded([&] { dm.connection(); }));
    QCOMPARE(ui.shown.size(), 1);
    const ScriptedUi::Shown box = ui.last();
    QCOMPARE(box.kind, QStringLiteral("error"));
    QCOMPARE(box.caption, UiServices::applicationTitle());
    QCOMPARE(box.text,
        QStringLiteral("Veritabanı sunucusuna bağlanılamadı (127.0.0.1:%1). Sunucunun çalıştığından ve "
                       "ağ bağlantısından emin olun.")
            .arg(port));
    // The details begin with the message of the bare attempt, so both attempts produce the same
    // text.
    QVERIFY2(box.details.startsWith(thrown), qPrintable(box.details));

    // The log holds what the user read and the whole text behind it.
    const QString log = readAll(hataKaydiDosyasi());
    QVERIFY2(log.contains(box.text) && log.contains(thrown), qPrintable(log));
}

void TestVtHata::duplicateKeyFromServer()
{
    const QString db = QStringLiteral("tavlora_vthata");
    TestDb::recreate(db);
    Tdm dm;
    dm.setConnectionSettings(TestDb::settings(db));
    Dataset &t = dm.kullanicitable;
    // One user is added, so adding the same kulad again is refused by the server with code 1062.
    t.open();
    const auto ekle = [&t] {
        t.append();
        t.setValue(QStringLiteral("kulad"), QStringLiteral("ayşe"));
        t.post();
    };
    ekle();

    ScriptedUi ui;
    QVERIFY(!guarded(ekle));
    // The failed post leaves the row pending; cancel discards it.
    t.cancel();
    QCOMPARE(ui.count(QStringLiteral("error")), 1);
    QVERIFY2(ui.last().text.contains(QStringLiteral("zaten var")), qPrintable(ui.last().text));
    verifyNoDriverWords(ui.last().text);
    // The server's own text, its Turkish letters read right, with its number.
    QVERIFY2(ui.last().details.contains(QStringLiteral("'ayşe'")), qPrintable(ui.last().details));
    QVERIFY(ui.last().details.contains(QStringLiteral("Hata kodu: 1062")));
}

void TestVtHata::logEntry()
{
    // Each entry is the timestamp, two spaces, and the headline with line breaks turned into " /
    // ". Each details line follows, indented four spaces, and empty details add no lines.
    Clock::setNow(QDateTime(QDate(2024, 3, 5), QTime(14, 22, 7)));
    hataKaydet(QStringLiteral("Yedekleme yapılamadı\nVeritabanı bağlantısı koptu."),
        QStringLiteral("Lost connection to server during query\nHata kodu: 2013"));
    hataKaydet(QStringLiteral("Şube silinemedi"), QString());
    QCOMPARE(readAll(hataKaydiDosyasi()),
        QStringLiteral("2024-03-05 14:22:07  Yedekleme yapılamadı / Veritabanı bağlantısı koptu.\n"
                       "    Lost connection to server during query\n"
                       "    Hata kodu: 2013\n"
                       "2024-03-05 14:22:07  Şube silinemedi\n"));

    // A folder that cannot be made: the entry is lost, nothing is thrown.
    const QString file = m_veri.filePath(QStringLiteral("dosya"));
    // A plain file stands where the data folder's parent should be, so the folder cannot be
    // created.
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    setVeriKlasoru(file + QStringLiteral("/alt"));
    hataKaydet(QStringLiteral("kaybolur"), QStringLiteral("kaybolur"));
    // The log path follows the new data folder, and no file appears there.
    QVERIFY(!QFile::exists(hataKaydiDosyasi()));
}

void TestVtHata::logRotatesKeepingThreeOldFiles()
{
    // Entries of 43 bytes under a limit of 100: two to a file.
    setHataKaydiSiniri(100);
    Clock::setNow(QDateTime(QDate(2024, 3, 5), QTime(14, 22, 7)));
    // Each entry is a 29-byte headline line plus a 14-byte details line, since each ı takes two
    // bytes in UTF-8. Two make 86 and a third would make 129. So the log is rotated before writing
    // it, and no file passes 100 bytes.
    const QString yol = hataKaydiDosyasi();
    // Padding to two digits gives every headline the same length, Hata 01 to Hata 11.
    for (int i = 1; i <= 11; ++i)
        hataKaydet(QStringLiteral("Hata %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("ayrıntı"));

    // The newest entries, oldest file first; the four oldest are gone with the file that held them.
    QString hepsi;
    // Eleven entries at two a file leave Hata 11 alone in the log, 09 and 10 in .1, 07 and 08 in
    // .2, and 05 and 06 in .3. 01 to 04 are dropped.
    for (const QString &ad :
        { yol + QStringLiteral(".3"), yol + QStringLiteral(".2"), yol + QStringLiteral(".1"), yol }) {
        QVERIFY2(QFileInfo(ad).size() <= 100, qPrintable(ad));
        hepsi += readAll(ad);
    }
    QVERIFY(!QFile::exists(yol + QStringLiteral(".4")));
    QStringList basliklar;
    for (const QString &satir : hepsi.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Details lines start with blanks. On a headline line the text after the first double
        // space is the headline, since the timestamp holds only single spaces.
        if (!satir.startsWith(QLatin1Char(' ')))
            basliklar << satir.section(QStringLiteral("  "), 1);
    }
    QCOMPARE(basliklar,
        (QStringList { QStringLiteral("Hata 05"), QStringLiteral("Hata 06"), QStringLiteral("Hata 07"),
            QStringLiteral("Hata 08"), QStringLiteral("Hata 09"), QStringLiteral("Hata 10"),
            QStringLiteral("Hata 11") }));
}

QTEST_GUILESS_MAIN(TestVtHata)
#include "tst_vthata.moc"

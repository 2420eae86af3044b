// Start-up of the data module: settings, the connection, its messages, and reconnection.
// Runs its own server, since it stops and starts it.
#include "datamodule.h"
#include "errors.h"
#include "inifile.h"
#include "scriptedui.h"
#include "testdb.h"
#include "textutil.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The database server lives in m_serverDir for the whole run, and each test starts from a program
// folder without velorin.ini and with no recorded messages.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void connectsWithTheSettings();
    void failuresGiveOneMessageEach_data();
    void failuresGiveOneMessageEach();
    void unreadableSettings();
    void reconnectsOnceTheServerIsBack();

private:
    void fixture(const QString &command);
    void writeIni(const QString &host, int port);
    int countMessages(const QString &text) const;

    QTemporaryDir m_serverDir;
    QTemporaryDir m_programDir;
    int m_port = 0;
    ScriptedUi m_ui;
};

// Restarts the server on the same m_port, so velorin.ini files written with that port stay valid
// across stop and start. A failed QVERIFY here returns only from this helper.
void TestStartup::fixture(const QString &command)
{
    QProcess p;
    p.start(qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/tools/db/tavlora-db.sh"),
            {command, m_serverDir.path(), QString::number(m_port)});
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
}

// dbfixture.sh picks the port and leaves it in a "port" file in the server folder.
// setProgramKlasoru makes the data module read velorin.ini from the temporary program folder.
void TestStartup::initTestCase()
{
    QProcess p;
    p.start(qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/tests/support/dbfixture.sh"),
            {QStringLiteral("start"), m_serverDir.path()});
    QVERIFY(p.waitForFinished(120000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QFile portFile(m_serverDir.filePath(QStringLiteral("port")));
    QVERIFY(portFile.open(QIODevice::ReadOnly));
    m_port = portFile.readAll().trimmed().toInt();
    QVERIFY(m_port > 0);
    setProgramKlasoru(m_programDir.path());
}

void TestStartup::cleanupTestCase()
{
    fixture(QStringLiteral("stop"));
    setProgramKlasoru(QString());
}

// unreadableSettings leaves a folder named velorin.ini, so both a file and a folder of that name
// are removed.
void TestStartup::init()
{
    QFile::remove(m_programDir.filePath(QStringLiteral("velorin.ini")));
    QDir(m_programDir.filePath(QStringLiteral("velorin.ini"))).removeRecursively();
    m_ui.clear();
}

// Runs after each test's Tdm is gone, freeing its connection name for the next test's data module.
void TestStartup::cleanup()
{
    QSqlDatabase::removeDatabase(QLatin1String(Tdm::ConnectionName));
}

void TestStartup::writeIni(const QString &host, int port)
{
    // programklasoru() is joined to the file name with no separator, so the file lands where
    // init's filePath removes it only if that path ends in one.
    IniFile ini(programklasoru() + QStringLiteral("velorin.ini"));
    ini.writeString(QStringLiteral("Baglanti"), QStringLiteral("ip"), host);
    ini.writeInteger(QStringLiteral("Baglanti"), QStringLiteral("port"), port);
    ini.writeString(QStringLiteral("Baglanti"), QStringLiteral("veritabani"), QStringLiteral("mysql"));
    ini.writeString(QStringLiteral("Baglanti"), QStringLiteral("kullanici"), QStringLiteral("tavlora_test"));
    ini.writeString(QStringLiteral("Baglanti"), QStringLiteral("sifre"), QStringLiteral("tavlora_test"));
}

// Counts exact matches among the texts shown as kind "message".
int TestStartup::countMessages(const QString &text) const
{
    return m_ui.texts(QStringLiteral("message")).count(text);
}

// Success must show nothing at all; the assertion message lists whatever was shown.
void TestStartup::connectsWithTheSettings()
{
    writeIni(QStringLiteral("127.0.0.1"), m_port);
    Tdm dm;
    dm.DataModuleCreate();
    QVERIFY2(m_ui.shown.isEmpty(), qPrintable(m_ui.texts().join(QLatin1Char('|'))));
    QVERIFY(dm.isConnected());
    QCOMPARE(dm.connectionSettings().user, QStringLiteral("tavlora_test"));
}

void TestStartup::failuresGiveOneMessageEach_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("writeSettings");
    QTest::newRow("no velorin.ini") << QString() << false;
    QTest::newRow("nothing listens") << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("name does not resolve") << QStringLiteral("no-such-host.invalid") << true;
}

void TestStartup::failuresGiveOneMessageEach()
{
    QFETCH(QString, host);
    QFETCH(bool, writeSettings);
    if (writeSettings) {
        // A port where nothing listens: the test server's, while it is stopped.
        fixture(QStringLiteral("stop"));
        writeIni(host, m_port);
    }
    Tdm dm;
    dm.DataModuleCreate();
    if (writeSettings)
        fixture(QStringLiteral("start"));
    if (!writeSettings && dm.isConnected())
        QSKIP("a server answers on this machine's standard port");
    QCOMPARE(m_ui.shown.size(), 1);
    QCOMPARE(m_ui.last().text, QStringLiteral("Veritabanı hatası Hatalı"));
    QCOMPARE(m_ui.last().caption, QStringLiteral("Hata !"));
    // Behind the details button: what failed, in Turkish, with the server the settings name.
    const QString adres
        = host.isEmpty() ? QStringLiteral("127.0.0.1:3306") : QStringLiteral("%1:%2").arg(host).arg(m_port);
    QVERIFY2(m_ui.last().details.startsWith(QStringLiteral("Veritabanı sunucusuna bağlanılamadı (%1).").arg(adres)),
        qPrintable(m_ui.last().details));
    QVERIFY(!dm.isConnected());
}

// Both messages are expected in this order: the settings error, then the database error.
void TestStartup::unreadableSettings()
{
    // A folder where the file should be cannot be read, even by root.
    QVERIFY(QDir().mkpath(m_programDir.filePath(QStringLiteral("velorin.ini"))));
    Tdm dm;
    dm.DataModuleCreate();
    QCOMPARE(m_ui.texts(QStringLiteral("message")),
             (QStringList{QStringLiteral("Sistem ayarlarına erişilemedi"), QStringLiteral("Veritabanı hatası Hatalı")}));
}

// A failed start shows its single message once. The next query open throws DbError instead, and
// once the server is back the same module connects without a new DataModuleCreate.
void TestStartup::reconnectsOnceTheServerIsBack()
{
    writeIni(QStringLiteral("127.0.0.1"), m_port);
    fixture(QStringLiteral("stop"));
    Tdm dm;
    dm.DataModuleCreate();
    QCOMPARE(countMessages(QStringLiteral("Veritabanı hatası Hatalı")), 1);

    // The next operation tries again and fails with the data layer's own text.
    dm.islemquery.setSql({QStringLiteral("select 1 as id")});
    try {
        dm.islemquery.open();
        QFAIL("opened without a server");
    } catch (const DbError &e) {
        QVERIFY(!e.message().isEmpty());
    }

    fixture(QStringLiteral("start"));
    dm.islemquery.open();
    QCOMPARE(dm.islemquery.recordCount(), 1);

    // A link lost while connected: the operation after the loss connects again.
    fixture(QStringLiteral("stop"));
    fixture(QStringLiteral("start"));
    // Closing and opening again sends the statement anew over the link that the restart broke.
    dm.islemquery.close();
    dm.islemquery.open();
    QCOMPARE(dm.islemquery.value(QStringLiteral("id")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"

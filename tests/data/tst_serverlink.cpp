// How a desk reaches its server: TLS that is verified, a list of servers where the first that
// answers is used, and statements that lose a lock wait sent again only where that is safe.
// The TLS cases run against a private server of their own that requires TLS.
#include "dataset.h"
#include "errors.h"
#include "scriptedui.h"
#include "serverlink.h"
#include "testdb.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace
{
QString dbScript()
{
    return qEnvironmentVariable("TAVLORA_SOURCE_DIR") + QStringLiteral("/tools/db/tavlora-db.sh");
}

QString run(const QString &program, const QStringList &args, const QStringList &env = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString &kv : env)
        e.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(e);
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        throw DbError(program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QLatin1Char('\n')
            + QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

int freePort()
{
    // A port nobody listens on: the private server's own port plus one is taken by nothing we
    // start, and the connect test below only needs a refusal.
    return TestDb::port() == 65535 ? 1 : TestDb::port() + 1;
}
} // namespace

class TestServerLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void addressesOfTheSettings_data();
    void addressesOfTheSettings();
    void tlsServerRefusesPlainDeskAndAcceptsVerifiedOne();
    void tlsDeskRefusesServerItCannotVerify();
    void firstServerThatAnswersIsUsed();
    void lockWaitIsSentAgainOnlyOutsideTransactions();
    void savedRowsAreSentAgainWhereSafe();
    void statementLostUnderItIsSentAgainOnlyWhenItMayRunTwice();

private:
    Tdm::ConnectionSettings tlsSettings() const;

    QTemporaryDir m_dir;
    QString m_server;
    int m_tlsPort = 0;
    std::unique_ptr<Tdm> m_dm;
    ScriptedUi m_ui;
};

// Ends another desk's session 1.5 s from now, from a third connection, as a server that drops
// a link or a desk that is closed does. The caller waits for the returned thread and deletes it.
static QThread *oturumuBitir(const Tdm::ConnectionSettings &s, qlonglong oturum)
{
    QThread *t = QThread::create([s, oturum] {
        QThread::msleep(1500);
        {
            QSqlDatabase k = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("killer"));
            k.setHostName(s.host);
            k.setPort(s.port);
            k.setUserName(s.user);
            k.setPassword(s.password);
            k.setDatabaseName(s.database);
            if (k.open())
                QSqlQuery(k).exec(QStringLiteral("kill %1").arg(oturum));
            k.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("killer"));
    });
    t->start();
    return t;
}

void TestServerLink::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_server = m_dir.filePath(QStringLiteral("tls"));
    m_tlsPort = run(dbScript(), { QStringLiteral("start"), m_server, QStringLiteral("0") },
        { QStringLiteral("TAVLORA_DB_REQUIRE_TLS=1") })
                    .toInt();
    QVERIFY(m_tlsPort > 0);
    run(dbScript(),
        { QStringLiteral("sql"), m_server, QStringLiteral("-e"),
            QStringLiteral("create database masa; create user 'masa'@'127.0.0.1' identified by 'gizli';"
                           "create user 'masa'@'localhost' identified by 'gizli';"
                           "grant all on masa.* to 'masa'@'127.0.0.1'; grant all on masa.* to 'masa'@'localhost';") });

    TestDb::recreate(QStringLiteral("t_serverlink"));
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(QStringLiteral("t_serverlink")));
}

void TestServerLink::cleanupTestCase()
{
    m_dm.reset();
    if (!m_server.isEmpty())
        QProcess::execute(dbScript(), { QStringLiteral("stop"), m_server });
}

Tdm::ConnectionSettings TestServerLink::tlsSettings() const
{
    Tdm::ConnectionSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = m_tlsPort;
    s.database = QStringLiteral("masa");
    s.user = QStringLiteral("masa");
    s.password = QStringLiteral("gizli");
    s.ssl = true;
    s.sslCa = m_server + QStringLiteral("/tls/ca.pem");
    s.connectTimeout = 5;
    return s;
}

void TestServerLink::addressesOfTheSettings_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty")        << QString()                                 << QStringLiteral(":3306");
    QTest::newRow("one")          << QStringLiteral("10.0.0.5")                << QStringLiteral("10.0.0.5:3306");
    QTest::newRow("three")        << QStringLiteral("10.0.0.5,10.0.0.6, 10.0.0.7") << QStringLiteral("10.0.0.5:3306 10.0.0.6:3306 10.0.0.7:3306");
    QTest::newRow("with ports")   << QStringLiteral("a:3307,b")                << QStringLiteral("a:3307 b:3306");
    QTest::newRow("bad port kept") << QStringLiteral("a:x")                    << QStringLiteral("a:x:3306");
    QTest::newRow("empty items")  << QStringLiteral(",a,,")                    << QStringLiteral("a:3306");
}

void TestServerLink::addressesOfTheSettings()
{
    QFETCH(QString, ip);
    QFETCH(QString, expected);
    Tdm::ConnectionSettings s;
    s.host = ip;
    QStringList got;
    for (const ServerLink::Address &a : ServerLink::addresses(s))
        got << QStringLiteral("%1:%2").arg(a.host).arg(a.port);
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
}

void TestServerLink::tlsServerRefusesPlainDeskAndAcceptsVerifiedOne()
{
    Tdm::ConnectionSettings plain = tlsSettings();
    plain.ssl = false;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("plain"));
    QVERIFY_THROWS_EXCEPTION(DbError, ServerLink::open(db, plain));
    QVERIFY(!db.isOpen());

    QSqlDatabase tls = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("tls"));
    ServerLink::open(tls, tlsSettings());
    QVERIFY(tls.isOpen());
    QSqlQuery q(tls);
    QVERIFY(q.exec(QStringLiteral("show session status like 'Ssl_cipher'")));
    QVERIFY(q.next());
    QVERIFY2(!q.value(1).toString().isEmpty(), "the link is not encrypted");
    tls.close();
}

void TestServerLink::tlsDeskRefusesServerItCannotVerify()
{
    // An authority of another shop: the server's certificate was not signed by it.
    const QString other = m_dir.filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    run(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
            QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"),
            QStringLiteral("/CN=Another CA"), QStringLiteral("-keyout"), other + QStringLiteral("/key.pem"),
            QStringLiteral("-out"), other + QStringLiteral("/ca.pem") });
    Tdm::ConnectionSettings s = tlsSettings();
    s.sslCa = other + QStringLiteral("/ca.pem");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("wrongca"));
    QVERIFY_THROWS_EXCEPTION(DbError, ServerLink::open(db, s));
    QVERIFY(!db.isOpen());

    // A missing authority file is refused before any link is made.
    s.sslCa = other + QStringLiteral("/missing.pem");
    QVERIFY_THROWS_EXCEPTION(DbError, ServerLink::open(db, s));
}

void TestServerLink::firstServerThatAnswersIsUsed()
{
    Tdm::ConnectionSettings s = TestDb::settings(QStringLiteral("t_serverlink"));
    s.host = QStringLiteral("127.0.0.1:%1,127.0.0.1:%2").arg(freePort()).arg(TestDb::port());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("list"));
    ServerLink::open(db, s);
    QVERIFY(db.isOpen());
    QCOMPARE(db.port(), TestDb::port());
    db.close();

    // None answers: the last server's failure is reported.
    s.host = QStringLiteral("127.0.0.1:%1").arg(freePort());
    QVERIFY_THROWS_EXCEPTION(DbError, ServerLink::open(db, s));
}

void TestServerLink::lockWaitIsSentAgainOnlyOutsideTransactions()
{
    QSqlDatabase other = TestDb::open(QStringLiteral("t_serverlink"), QStringLiteral("otherdesk"));
    DB_EXEC(other, QStringLiteral("delete from subeler"));
    DB_EXEC(other, QStringLiteral("insert into subeler (id, subeadi) values (1, 'Merkez')"));

    Dataset d(m_dm.get(), QStringLiteral("d"));
    d.setSql({ QStringLiteral("set session innodb_lock_wait_timeout = 1") });
    d.execute();
    d.setSql({ QStringLiteral("update subeler set subeadi = :ad where id = 1") });

    // Another desk holds the row; a third connection ends that desk's session after 1.5 s. The
    // first try waits 1 s and loses, the second gets the row.
    DB_EXEC(other, QStringLiteral("begin"));
    DB_EXEC(other, QStringLiteral("select * from subeler where id = 1 for update"));
    const qlonglong otherId = TestDb::scalar(other, QStringLiteral("select connection_id()")).toLongLong();
    const Tdm::ConnectionSettings s = TestDb::settings(QStringLiteral("t_serverlink"));
    QThread *killer = oturumuBitir(s, otherId);
    d.setParam(QStringLiteral("ad"), QStringLiteral("Şube 1"));
    d.execute(); // would throw 1205 without the second try
    killer->wait();
    delete killer;
    QCOMPARE(TestDb::scalar(TestDb::open(QStringLiteral("t_serverlink")), QStringLiteral("select subeadi from subeler where id = 1")).toString(),
        QStringLiteral("Şube 1"));

    // Inside a transaction the lost wait is the caller's to handle: never sent again silently.
    other = TestDb::open(QStringLiteral("t_serverlink"), QStringLiteral("otherdesk2"));
    DB_EXEC(other, QStringLiteral("set session innodb_lock_wait_timeout = 10"));
    DB_EXEC(other, QStringLiteral("begin"));
    DB_EXEC(other, QStringLiteral("select * from subeler where id = 1 for update"));
    m_dm->beginTransaction();
    d.setParam(QStringLiteral("ad"), QStringLiteral("Şube 2"));
    try {
        d.execute();
        QFAIL("a lost lock wait inside a transaction was not reported");
    } catch (const DbError &e) {
        QCOMPARE(e.nativeCode(), 1205);
    }
    m_dm->rollback();
    DB_EXEC(other, QStringLiteral("rollback"));
    QCOMPARE(TestDb::scalar(TestDb::open(QStringLiteral("t_serverlink")), QStringLiteral("select subeadi from subeler where id = 1")).toString(),
        QStringLiteral("Şube 1"));
}

void TestServerLink::savedRowsAreSentAgainWhereSafe()
{
    // A record saved through a dataset (an order, a customer) meets what a statement meets on a
    // busy server or a cluster: a lost lock wait (a certification failure reads as a deadlock),
    // and a link that its server dropped while the desk was idle.
    QSqlDatabase other = TestDb::open(QStringLiteral("t_serverlink"), QStringLiteral("otherdesk3"));
    DB_EXEC(other, QStringLiteral("delete from subeler"));
    DB_EXEC(other, QStringLiteral("insert into subeler (id, subeadi) values (1, 'Merkez')"));
    Dataset lock(m_dm.get(), QStringLiteral("lock"));
    lock.setSql({ QStringLiteral("set session innodb_lock_wait_timeout = 1") });
    lock.execute();

    Dataset d(m_dm.get(), QStringLiteral("subeler"));
    d.setSql({ QStringLiteral("select * from subeler") });
    d.open();
    QCOMPARE(d.recordCount(), 1);
    DB_EXEC(other, QStringLiteral("begin"));
    DB_EXEC(other, QStringLiteral("select * from subeler where id = 1 for update"));
    d.edit();
    d.setValue(QStringLiteral("subeadi"), QStringLiteral("Çarşı"));
    // The other desk's session ends after 1.5 s, while post() waits.
    QThread *killer = oturumuBitir(TestDb::settings(QStringLiteral("t_serverlink")),
        TestDb::scalar(other, QStringLiteral("select connection_id()")).toLongLong());
    d.post(); // the first try loses its 1 s wait
    killer->wait();
    delete killer;
    QSqlDatabase check = TestDb::open(QStringLiteral("t_serverlink"), QStringLiteral("check"));
    QCOMPARE(TestDb::scalar(check, QStringLiteral("select subeadi from subeler where id = 1")).toString(),
        QStringLiteral("Çarşı"));

    // The server ended this desk's session while it sat idle: the save finds the link gone
    // before its statement left, connects again and stores the row once.
    const qlonglong mine = TestDb::scalar(m_dm->connection(), QStringLiteral("select connection_id()")).toLongLong();
    DB_EXEC(check, QStringLiteral("kill %1").arg(mine));
    d.append();
    d.setValue(QStringLiteral("subeadi"), QStringLiteral("Liman"));
    d.post();
    QVERIFY(d.value(QStringLiteral("id")).toInt() > 1);
    QCOMPARE(TestDb::scalar(check, QStringLiteral("select count(*) from subeler where subeadi = 'Liman'")).toInt(), 1);

    // Inside a transaction the lost link is the caller's to hear of: the transaction went with
    // it, and the statement sent again on a new link would run on its own, outside it.
    m_dm->beginTransaction();
    const qlonglong inTx = TestDb::scalar(m_dm->connection(), QStringLiteral("select connection_id()")).toLongLong();
    DB_EXEC(check, QStringLiteral("kill %1").arg(inTx));
    d.edit();
    d.setValue(QStringLiteral("subeadi"), QStringLiteral("Gece"));
    QVERIFY_THROWS_EXCEPTION(DbError, d.post());
    d.cancel();
    m_dm->rollback();
    QCOMPARE(TestDb::scalar(check, QStringLiteral("select count(*) from subeler where subeadi = 'Gece'")).toInt(), 0);
}

void TestServerLink::statementLostUnderItIsSentAgainOnlyWhenItMayRunTwice()
{
    // The desk's link dies while its statement runs (the server's node is killed; here the
    // server ends the session): whether the statement ran is unknown. Sent again only when
    // running it twice is the same as once; otherwise the caller hears of it.
    QSqlDatabase check = TestDb::open(QStringLiteral("t_serverlink"), QStringLiteral("check2"));
    DB_EXEC(check, QStringLiteral("delete from subeler"));
    DB_EXEC(check, QStringLiteral("insert into subeler (id, subeadi) values (1, 'Merkez')"));
    Dataset d(m_dm.get(), QStringLiteral("d"));
    for (const bool twiceIsOnce : { false, true }) {
        d.setSql({ QStringLiteral("update subeler set subeadi = :ad where id = 1 and sleep(1) = 0") });
        d.setIdempotent(twiceIsOnce);
        d.setParam(QStringLiteral("ad"), twiceIsOnce ? QStringLiteral("İkinci") : QStringLiteral("Birinci"));
        const qlonglong mine
            = TestDb::scalar(m_dm->connection(), QStringLiteral("select connection_id()")).toLongLong();
        QThread *killer = QThread::create([mine] {
            QThread::msleep(300);
            {
                QSqlDatabase k = TestDb::open(QStringLiteral("t_serverlink"), QStringLiteral("killer3"));
                QSqlQuery(k).exec(QStringLiteral("kill %1").arg(mine));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("killer3"));
        });
        killer->start();
        if (twiceIsOnce) {
            d.execute();
        } else {
            try {
                d.execute();
                QFAIL("a statement whose link died under it was sent again");
            } catch (const DbError &e) {
                QCOMPARE(e.nativeCode(), 2013);
            }
        }
        killer->wait();
        delete killer;
    }
    QCOMPARE(TestDb::scalar(check, QStringLiteral("select subeadi from subeler where id = 1")).toString(),
        QStringLiteral("İkinci"));
}

QTEST_GUILESS_MAIN(TestServerLink)
#include "tst_serverlink.moc"

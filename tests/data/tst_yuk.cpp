// The load harness on the test server: five headless desks, each with its own caller-ID box,
// data folder and connection, rung for thirty seconds. Every ring is stored once, every call is
// taken up by one desk and ends with one order or a cancel, and the report says so.
#include "testdb.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestYuk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fiveDesks();
};

static const QString Db = QStringLiteral("tavlora_yuk");

void TestYuk::initTestCase()
{
    QVERIFY2(QFile::exists(qEnvironmentVariable("TAVLORA_BIN_DIR") + QStringLiteral("/tavlora-load")),
        "tavlora-load is not built");
    TestDb::recreate(Db);
}

void TestYuk::fiveDesks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("velorin.ini"));
    TestDb::writeIni(ini, Db);

    // Five calls a second with a 300 ms operator keep the desks busy enough that calls wait and
    // idle desks race for them.
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(qEnvironmentVariable("TAVLORA_BIN_DIR") + QStringLiteral("/tavlora-load"),
        { QStringLiteral("run"), QStringLiteral("--ini"), ini, QStringLiteral("--desks"), QStringLiteral("5"),
            QStringLiteral("--rate"), QStringLiteral("5"), QStringLiteral("--seconds"), QStringLiteral("30"),
            QStringLiteral("--pause-ms"), QStringLiteral("300"), QStringLiteral("--repeat-share"),
            QStringLiteral("0.2"), QStringLiteral("--server-dir"), TestDb::serverDir() });
    QVERIFY(p.waitForFinished(100000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    qInfo().noquote() << out;
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);

    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^result (.*)$"), QRegularExpression::MultilineOption).match(out);
    QVERIFY2(m.hasMatch(), "no result line");
    QHash<QString, double> r;
    for (const QString &kv : m.captured(1).split(QLatin1Char(' '))) {
        const QStringList pair = kv.split(QLatin1Char('='));
        r.insert(pair.first(), pair.value(1).toDouble());
    }
    QCOMPARE(r.value(QStringLiteral("sent")), 150.0);
    QCOMPARE(r.value(QStringLiteral("stored")), 150.0);
    QCOMPARE(r.value(QStringLiteral("taken")), 150.0);
    for (const char *zero : { "lost", "stored_twice", "taken_twice", "wrong_claim", "order_twice", "waiting",
             "errors", "customer_twice" })
        QVERIFY2(r.value(QLatin1String(zero), -1) == 0, zero);
    // Claims were raced for, and the figures are there.
    QVERIFY(r.value(QStringLiteral("refused")) > 0);
    QVERIFY(r.value(QStringLiteral("stored_p99_ms")) > 0);
    QVERIFY(out.contains(QRegularExpression(QStringLiteral("CPU time: server \\d+\\.\\d+ s"))));

    // The database, read on its own: one row a ring, each answered with an order or cancelled,
    // about half and half, and the calls of every desk carry that desk's claim.
    QSqlDatabase db = TestDb::open(Db);
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select count(*) from cagrilar")).toInt(), 150);
    QCOMPARE(TestDb::scalar(
                 db, QStringLiteral("select count(*) from cagrilar where kimlik is null or masa is null"))
                 .toInt(),
        0);
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select count(distinct masa) from cagrilar")).toInt(), 5);
    const int orders = TestDb::scalar(db, QStringLiteral("select count(*) from siparisler")).toInt();
    const int cancelled
        = TestDb::scalar(db, QStringLiteral("select count(*) from cagrilar where islemdurumu = 'İPTAL'"))
              .toInt();
    const int answered
        = TestDb::scalar(db, QStringLiteral("select count(*) from cagrilar where islemdurumu = 'CEVAPLANDI'"))
              .toInt();
    QCOMPARE(answered, orders);
    QCOMPARE(orders + cancelled, 150);
    QVERIFY2(orders > 45 && orders < 105, qPrintable(QString::number(orders)));
    QCOMPARE(TestDb::scalar(db,
                 QStringLiteral("select count(*) from siparisler s join cagrilar c on c.Id = s.cagrino"
                                " where s.tutar = 125.50 and s.aciklama = '1 x Lahmacun'"))
                 .toInt(),
        orders);
}

QTEST_GUILESS_MAIN(TestYuk)
#include "tst_yuk.moc"

// tavlora-yedek from a shell: backup with the settings of a velorin.ini, restore with options,
// exit status 0 only on success, the server's text on failure.
#include "dump_helper.h"
#include "testdb.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each slot runs the built command-line program as a separate process against the database from
// initTestCase, using the ini file written there, and checks exit code, stderr and stdout.
class TestYedekCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void backupAndRestore();
    void failures_data();
    void failures();
    void compressedBackupAndVerify();

private:
    // exitCode is -1 when the process timed out or did not exit normally.
    struct Run {
        int exitCode;
        QString err;
        QString out;
    };
    // Starts the program from the directory in the environment variable with the given arguments
    // and environment, and waits for it to finish.
    Run yedek(
        const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

    QTemporaryDir m_dir;
    QString m_ini;
};

static const QString Source = QStringLiteral("dump_cli_src");

void TestYedekCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Every slot needs the built program, so a missing binary stops the test here.
    QVERIFY2(QFile::exists(qEnvironmentVariable("TAVLORA_BIN_DIR") + QStringLiteral("/tavlora-yedek")),
        "tavlora-yedek is not built");
    TestDb::recreate(Source);
    DumpTest::seedHostile(TestDb::open(Source, QStringLiteral("clisrc")));
    m_ini = m_dir.filePath(QStringLiteral("velorin.ini"));
    // Connection settings for Source, passed with --ini to the backup and failure runs.
    TestDb::writeIni(m_ini, Source);
}

TestYedekCli::Run TestYedekCli::yedek(const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("TAVLORA_BIN_DIR") + QStringLiteral("/tavlora-yedek"), args);
    // Waits at most 300000 ms, five minutes, before reporting a timeout.
    if (!p.waitForFinished(300000))
        return { -1, QStringLiteral("timed out"), QString() };
    // A crash gives -1 even if the process had an exit code, so it never counts as success.
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromLocal8Bit(p.readAllStandardError()), QString::fromLocal8Bit(p.readAllStandardOutput()) };
}

void TestYedekCli::backupAndRestore()
{
    const QString file = m_dir.filePath(QStringLiteral("cli.sql"));
    const Run b = yedek({ QStringLiteral("backup"), file, QStringLiteral("--ini"), m_ini });
    QVERIFY2(b.exitCode == 0, qPrintable(b.err));
    // Progress goes to stderr even on success, which is why other runs pass --quiet.
    QVERIFY(b.err.contains(QLatin1String("rows of about"))); // progress on stderr

    const QString target = QStringLiteral("dump_cli_dst");
    DumpTest::emptyDatabase(target);
    QFile pw(m_dir.filePath(QStringLiteral("pw")));
    QVERIFY(pw.open(QIODevice::WriteOnly));
    // The password file ends with a line break. The restore uses explicit connection options
    // instead of the ini.
    pw.write("tavlora_test\n");
    pw.close();
    const Run r = yedek({ QStringLiteral("restore"), file, QStringLiteral("--host"),
        QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(TestDb::port()),
        QStringLiteral("--database"), target, QStringLiteral("--user"), QStringLiteral("tavlora_test"),
        QStringLiteral("--password-file"), pw.fileName() });
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(DumpTest::fingerprint(TestDb::open(target, QStringLiteral("clidst"))),
        DumpTest::fingerprint(TestDb::open(Source, QStringLiteral("clisrc"))));
}

void TestYedekCli::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    const QString file = m_dir.filePath(QStringLiteral("bozuk.sql"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("SELECT 1;\nSELEC 2;\n");
    f.close();
    QTest::newRow("refused statement")
        << QStringList { QStringLiteral("restore"), file } << QString() << QStringLiteral("at line 2");
    // The password comes from the environment variable, which must win over the ini's.
    QTest::newRow("wrong password") << QStringList { QStringLiteral("backup"),
        m_dir.filePath(QStringLiteral("x.sql")) }
                                    << QStringLiteral("yanlis") << QStringLiteral("Access denied");
    // The folder yok is never created, so the backup cannot open its file.
    QTest::newRow("missing folder") << QStringList { QStringLiteral("backup"),
        m_dir.filePath(QStringLiteral("yok/x.sql")) }
                                    << QString() << QStringLiteral("Cannot create file");
    QTest::newRow("unknown command") << QStringList { QStringLiteral("sil"), file } << QString()
                                     << QStringLiteral("backup, restore or verify");
}

void TestYedekCli::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty password leaves the environment as it is, so the ini's password is used.
    if (!password.isEmpty())
        env.insert(QStringLiteral("TAVLORA_DB_PASSWORD"), password);
    const Run r = yedek(args + QStringList { QStringLiteral("--ini"), m_ini }, env);
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The failed backups leave no x.sql behind.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x.sql"))));
}

void TestYedekCli::compressedBackupAndVerify()
{
    const QString file = m_dir.filePath(QStringLiteral("cli.sql.gz"));
    // --quiet keeps progress off stderr for this gzip backup.
    const Run b = yedek({ QStringLiteral("backup"), file, QStringLiteral("--gzip"), QStringLiteral("--quiet"),
        QStringLiteral("--ini"), m_ini });
    QVERIFY2(b.exitCode == 0, qPrintable(b.err));

    const Run good = yedek({ QStringLiteral("verify"), file });
    QVERIFY2(good.exitCode == 0, qPrintable(good.err));
    // verify reports the compression, the completion marker and one line per table with its row
    // count, in the exact format checked below.
    QVERIFY2(good.out.contains(QLatin1String("(gzip)")), qPrintable(good.out));
    QVERIFY2(good.out.contains(QLatin1String("completion marker: yes")), qPrintable(good.out));
    const qint64 rows
        = TestDb::scalar(TestDb::open(Source, QStringLiteral("clisrc")), QStringLiteral("select count(*) from subeler"))
              .toLongLong();
    QVERIFY2(good.out.contains(QStringLiteral("  subeler: %1 rows\n").arg(rows)), qPrintable(good.out));

    QFile whole(file);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QFile cut(m_dir.filePath(QStringLiteral("cut.sql.gz")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Keeps the first two thirds: a 9000-byte file becomes 6000 bytes, which loses the completion
    // marker.
    cut.write(whole.read(whole.size() * 2 / 3));
    cut.close();
    const Run bad = yedek({ QStringLiteral("verify"), cut.fileName() });
    // verify exits with 1, not just nonzero, on the cut file.
    QCOMPARE(bad.exitCode, 1);
    QVERIFY2(bad.out.contains(QLatin1String("completion marker: no")), qPrintable(bad.out));
    const Run restore = yedek({ QStringLiteral("restore"), cut.fileName(), QStringLiteral("--quiet"),
        QStringLiteral("--ini"), m_ini, QStringLiteral("--database"), QStringLiteral("dump_cli_dst") });
    // Restoring the cut file must also fail with exit code 1.
    QCOMPARE(restore.exitCode, 1);
}

QTEST_GUILESS_MAIN(TestYedekCli)
#include "tst_yedekcli.moc"

// Backup and restore of hostile data: our backup restored by our restore and by the mariadb
// client must give the same tables and views as the source.
#include "dump.h"
#include "dump_helper.h"
#include "dumpconnection.h"
#include "dumpwriter.h"
#include "errors.h"
#include "testdb.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestDumpRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fileForm();
    void restoresWithOurEngine();
    void restoresWithMariadbClient();
    void snapshotIgnoresLaterWrites();
    void smallStatementsAndProgress();
    void cancelLeavesNoFile();

private:
    QString backup(const QString &name);

    QTemporaryDir m_dir;
    QString m_file;
    QMap<QString, QString> m_source;
};

static const QString Source = QStringLiteral("dump_rt_src");

void TestDumpRoundTrip::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TestDb::recreate(Source);
    DumpTest::seedHostile(TestDb::open(Source, QStringLiteral("src")));
    m_source = DumpTest::fingerprint(TestDb::open(Source, QStringLiteral("src")));
    QCOMPARE(m_source.size(), 14); // 10 tables, a sequence and 3 views
    m_file = backup(QStringLiteral("full.sql"));
}

QString TestDumpRoundTrip::backup(const QString &name)
{
    const QString path = m_dir.filePath(name);
    MyDump(TestDb::settings(Source)).backupToFile(path);
    return path;
}

void TestDumpRoundTrip::fileForm()
{
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.startsWith("-- "));
    QVERIFY(text.contains("/*!40101 SET NAMES utf8mb4 */;"));
    QVERIFY(text.indexOf("SET NAMES utf8mb4") < text.indexOf("DROP TABLE"));
    QVERIFY(!QString::fromUtf8(text).contains(QRegularExpression(
        QStringLiteral("CREATE DATABASE|\\nUSE |DEFINER\\s*="), QRegularExpression::CaseInsensitiveOption)));
    QVERIFY(text.contains("LOCK TABLES `cagrilar` WRITE;"));
    QVERIFY(text.contains("DROP TABLE IF EXISTS `musteriler`;"));
    // Views come after every table.
    QVERIFY(text.lastIndexOf("CREATE TABLE") < text.indexOf("VIEW `mustericagrilari`"));
    // Rows keep to their lines: line breaks in values are escaped.
    QVERIFY(!text.contains("\r"));
}

void TestDumpRoundTrip::restoresWithOurEngine()
{
    const QString target = QStringLiteral("dump_rt_ours");
    DumpTest::emptyDatabase(target);
    QSqlDatabase db = TestDb::open(target, QStringLiteral("ours"));
    // A table that is not in the file stays; one that is gets replaced.
    DB_EXEC(db, QStringLiteral("create table sonradan (x int)"));
    DB_EXEC(db, QStringLiteral("create table subeler (eski int)"));
    MyDump(TestDb::settings(target)).restoreFromFile(m_file);

    auto restored = DumpTest::fingerprint(db);
    QVERIFY(restored.remove(QStringLiteral("sonradan")) == 1);
    QCOMPARE(restored, m_source);
    // The views read the restored database, not the one the backup came from.
    QCOMPARE(TestDb::scalar(db,
                 QStringLiteral("select count(*) from information_schema.views where table_schema = "
                                "database() and view_definition like '%dump_rt_src%'"))
                 .toInt(),
        0);
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select adisoyadi from musteriler where Id = 2")).toString(),
        QStringLiteral("çÇğĞıİöÖşŞüÜ"));
    QCOMPARE(
        TestDb::scalar(db, QStringLiteral("select cast(dogumtarihi as char) from musteriler where Id = 2"))
            .toString(),
        QStringLiteral("0000-00-00")); // zero date survives as a zero date, not NULL
    QCOMPARE(
        TestDb::scalar(db, QStringLiteral("select count(*) from musteriler where telefon2 = ''")).toInt(), 1);
    QCOMPARE(
        TestDb::scalar(db, QStringLiteral("select count(*) from musteriler where telefon2 is null")).toInt(),
        1);
}

void TestDumpRoundTrip::restoresWithMariadbClient()
{
    const QString target = QStringLiteral("dump_rt_client");
    DumpTest::emptyDatabase(target);
    const auto r = DumpTest::mariadbClient(target, m_file);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    QCOMPARE(DumpTest::fingerprint(TestDb::open(target, QStringLiteral("client"))), m_source);
}

void TestDumpRoundTrip::snapshotIgnoresLaterWrites()
{
    // While the backup writes its first table, the program goes on registering calls and
    // orders on its own connection; the file holds the state of the moment the backup began.
    QSqlDatabase other = TestDb::open(Source, QStringLiteral("writer"));
    const QString before = m_source.value(QStringLiteral("siparisler"));
    bool wrote = false;
    const QString path = m_dir.filePath(QStringLiteral("snapshot.sql"));
    {
        DumpConnection connection(TestDb::settings(Source));
        DumpWriter writer(connection.db());
        writer.setProgress([&](const DumpProgress &p) {
            if (!wrote && p.table == QLatin1String("cagrilar")) {
                TestDb::exec(other,
                    QStringLiteral("insert into siparisler (musterino, durum) values (1, 'HAZIRLANIYOR')"));
                TestDb::exec(other, QStringLiteral("insert into cagrilar (telefon) values ('999')"));
                wrote = true;
            }
            return true;
        });
        writer.writeFile(path);
    }
    QVERIFY(wrote);
    const QString target = QStringLiteral("dump_rt_snap");
    DumpTest::emptyDatabase(target);
    MyDump(TestDb::settings(target)).restoreFromFile(path);
    QSqlDatabase db = TestDb::open(target, QStringLiteral("snap"));
    QCOMPARE(DumpTest::fingerprint(db).value(QStringLiteral("siparisler")), before);
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select count(*) from cagrilar")).toInt(), 45000);
    TestDb::exec(other, QStringLiteral("delete from siparisler where id > 3"));
    TestDb::exec(other, QStringLiteral("delete from cagrilar where id > 45000"));
}

void TestDumpRoundTrip::smallStatementsAndProgress()
{
    const QString path = m_dir.filePath(QStringLiteral("small.sql"));
    qint64 lastDone = -1;
    int calls = 0;
    {
        DumpConnection connection(TestDb::settings(Source));
        DumpWriter writer(connection.db());
        writer.setInsertSize(8 * 1024);
        writer.setProgress([&](const DumpProgress &p) {
            if (p.done < lastDone)
                return false;
            lastDone = p.done;
            ++calls;
            return true;
        });
        writer.writeFile(path);
    }
    QVERIFY(calls > 10);
    QCOMPARE(lastDone, qint64(45000 + 3 + 3 + 3 + 3 + 4 + 4)); // the last 4: the server-kept totals
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.count("INSERT INTO `cagrilar`") > 100);

    const QString target = QStringLiteral("dump_rt_small");
    DumpTest::emptyDatabase(target);
    qint64 lastBytes = -1;
    MyDump restore(TestDb::settings(target));
    restore.setProgress([&](const DumpProgress &p) {
        lastBytes = p.bytes;
        return true;
    });
    restore.restoreFromFile(path);
    QCOMPARE(lastBytes, f.size());
    QCOMPARE(DumpTest::fingerprint(TestDb::open(target, QStringLiteral("small"))), m_source);
}

void TestDumpRoundTrip::cancelLeavesNoFile()
{
    const QString path = m_dir.filePath(QStringLiteral("cancel.sql"));
    QFile::copy(m_file, path); // an older backup of the same name stays as it was
    const QByteArray old = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    MyDump dump(TestDb::settings(Source));
    dump.setProgress([](const DumpProgress &p) { return p.table != QLatin1String("musteriler"); });
    QVERIFY_THROWS_EXCEPTION(DumpCancelled, dump.backupToFile(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    QCOMPARE(
        QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("cancel")).size(), 1);
}

QTEST_GUILESS_MAIN(TestDumpRoundTrip)
#include "tst_dumproundtrip.moc"

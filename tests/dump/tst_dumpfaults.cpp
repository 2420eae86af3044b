// Faults of backup and restore: the backup never leaves a file under its final name, a
// restore stops at the refused statement with the earlier ones applied, and a file that is
// no script gives a clear error.
#include "dump.h"
#include "errors.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

// Every slot works on the database m_db filled in initTestCase and writes its files into m_dir, a
// temporary folder removed together with the object.
class TestDumpFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void backupFolderFaults_data();
    void backupFolderFaults();
    void diskFull();
    void unreachableServer();
    void restoreStopsAtRefusedStatement();
    void garbageFiles_data();
    void garbageFiles();
    void missingRestoreFile();

private:
    QTemporaryDir m_dir;
    const QString m_db = QStringLiteral("dump_faults");
};

void TestDumpFaults::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TestDb::recreate(m_db);
    QSqlDatabase db = TestDb::open(m_db, QStringLiteral("faults"));
    // 20000 call rows make the backup large enough to pass the 64 KiB file-size limit that
    // diskFull sets.
    DB_EXEC(db,
        QStringLiteral("insert into cagrilar (telefon, islemdurumu) select concat('0532', seq), 'CEVAPSIZ'"
                       " from seq_1_to_20000"));
}

void TestDumpFaults::backupFolderFaults_data()
{
    QTest::addColumn<QString>("file");
    // Root may write anywhere, but nobody can make a folder below a regular file.
    QFile plain(m_dir.filePath(QStringLiteral("plainfile")));
    // Opening for writing creates the empty regular file that the second row's path runs through.
    plain.open(QIODevice::WriteOnly);
    QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("yok/yedek.sql"));
    QTest::newRow("folder is a file") << m_dir.filePath(QStringLiteral("plainfile/yedek.sql"));
}

void TestDumpFaults::backupFolderFaults()
{
    QFETCH(QString, file);
    QVERIFY_THROWS_EXCEPTION(FileError, MyDump(TestDb::settings(m_db)).backupToFile(file));
    QVERIFY(!QFile::exists(file));
    // For both rows the folder yok must still be missing afterwards.
    QVERIFY(!QDir(m_dir.filePath(QStringLiteral("yok"))).exists()); // the folder is never created
}

void TestDumpFaults::diskFull()
{
    // A file-size limit makes every write past 64 KiB fail as a full disk does.
    const QString file = m_dir.filePath(QStringLiteral("dolu.sql"));
    // By default SIGXFSZ ends the process when a write passes RLIMIT_FSIZE. With the signal
    // ignored, the write fails with an error instead, which the backup must turn into FileError.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered; the hard limit stays, so the old limit can be set back.
    small.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        MyDump(TestDb::settings(m_db)).backupToFile(file);
    } catch (const FileError &) {
        failed = true;
    }
    // Limit and handler are restored before any QVERIFY. A failing check returns at once and would
    // otherwise leave the whole test process limited.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(failed);
    QVERIFY(!QFile::exists(file));
    // Any file whose name contains dolu, hidden ones included, counts as a leftover of the failed
    // backup.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("dolu")),
        QStringList());
}

void TestDumpFaults::unreachableServer()
{
    auto settings = TestDb::settings(m_db);
    settings.password = QStringLiteral("yanlis");
    const QString file = m_dir.filePath(QStringLiteral("erisim.sql"));
    // A wrong password must give DbError before any file appears.
    QVERIFY_THROWS_EXCEPTION(DbError, MyDump(settings).backupToFile(file));
    QVERIFY(!QFile::exists(file));
}

void TestDumpFaults::restoreStopsAtRefusedStatement()
{
    QSqlDatabase db = TestDb::open(m_db, QStringLiteral("faults"));
    // Emptied first so the final check sees only the rows this restore adds.
    DB_EXEC(db, QStringLiteral("delete from subeler"));
    const QString file = m_dir.filePath(QStringLiteral("yarim.sql"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The third statement names a table that does not exist. The first two statements must stay
    // applied and the fourth must never run. The error message must name the table and the third
    // line.
    f.write("INSERT INTO subeler (subeadi) VALUES ('bir');\n"
            "INSERT INTO subeler (subeadi) VALUES ('iki');\n"
            "INSERT INTO yok_boyle_tablo VALUES (1);\n"
            "INSERT INTO subeler (subeadi) VALUES ('dort');\n");
    f.close();
    try {
        MyDump(TestDb::settings(m_db)).restoreFromFile(file);
        QFAIL("the restore went through");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QLatin1String("yok_boyle_tablo")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QLatin1String("line 3")), qPrintable(e.message()));
    }
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select group_concat(subeadi order by Id) from subeler"))
                 .toString(),
        QStringLiteral("bir,iki"));
}

void TestDumpFaults::garbageFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    // The explicit length keeps the bytes after the embedded NULs.
    QByteArray zip("PK\x03\x04\x14\0\0\0\x08\0", 10);
    QTest::newRow("binary with NUL bytes") << zip + QByteArray(2000, '\xFF');
    // Sixteen bytes without NUL, repeated 50 times for 800 bytes.
    QTest::newRow("binary without NUL bytes")
        << QByteArray("\xFF\xD8\xFF\xE0 JFIF \x89\xC3\x28;\n", 16).repeated(50);
    QTest::newRow("text that is not SQL") << QByteArray("Sevgili müşterimiz,\nsiparişiniz yolda.\n");
    // The quote is never closed, so the statement never ends.
    QTest::newRow("unclosed quote") << QByteArray("INSERT INTO subeler (subeadi) VALUES ('açık\n");
}

void TestDumpFaults::garbageFiles()
{
    QFETCH(QByteArray, content);
    const QString file = m_dir.filePath(QStringLiteral("cop.sql"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    try {
        MyDump(TestDb::settings(m_db)).restoreFromFile(file);
        QFAIL("the file was taken for a script");
    } catch (const AppError &e) {
        // Any AppError passes, provided its message is not empty.
        QVERIFY(!e.message().isEmpty());
    }
}

void TestDumpFaults::missingRestoreFile()
{
    QVERIFY_THROWS_EXCEPTION(
        FileError, MyDump(TestDb::settings(m_db)).restoreFromFile(m_dir.filePath(QStringLiteral("yok.sql"))));
}

QTEST_GUILESS_MAIN(TestDumpFaults)
#include "tst_dumpfaults.moc"

// Compressed backups with the MariaDB tools in both directions, cut and damaged files, files
// that only their owner reads, and the check of a backup without a database.
#include "dump.h"
#include "dump_helper.h"
#include "dumpwriter.h"
#include "dumpverify.h"
#include "errors.h"
#include "testdb.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// initTestCase writes ours.sql, ours.sql.gz and peer.sql into m_dir. The other slots and the _data
// functions read those files, so they depend on initTestCase having run.
class TestDumpGzip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void ownerOnlyFiles();
    void compressedRoundTripWithTools();
    void damagedCompressedFiles_data();
    void damagedCompressedFiles();
    void verify_data();
    void verify();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    static Tdm::ConnectionSettings settings(const QString &database);
    static bool gzipTool(const QStringList &args, const QString &in, const QString &out);
    static void cut(const QString &from, const QString &to, double part);
    // The source's rows per table; `ours`: as our backup writes them.
    QMap<QString, qint64> rowCounts(bool ours);

    QTemporaryDir m_dir;
};

// Source is seeded once; Target is dropped and created empty before each restore.
static const QString Source = QStringLiteral("dump_gz_src");
static const QString Target = QStringLiteral("dump_gz_dst");

// Uses the same server, account and password as the tool arguments in DumpTest, so our engine and
// the tools see the same data.
Tdm::ConnectionSettings TestDumpGzip::settings(const QString &database)
{
    Tdm::ConnectionSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = TestDb::port();
    s.database = database;
    s.user = QStringLiteral("tavlora_test");
    s.password = QStringLiteral("tavlora_test");
    return s;
}

bool TestDumpGzip::gzipTool(const QStringList &args, const QString &in, const QString &out)
{
    QProcess p;
    p.setStandardInputFile(in);
    p.setStandardOutputFile(out);
    p.start(QStringLiteral("gzip"), args);
    // True only when gzip finishes within 120000 ms (two minutes), exits normally and returns 0.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Keeps the leading share `part` of the bytes: 0.6 of a 1000-byte file leaves 600.
void TestDumpGzip::cut(const QString &from, const QString &to, double part)
{
    QFile in(from);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray all = in.readAll();
    QFile out(to);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(all.left(qsizetype(all.size() * part)));
}

// Counts rows with select count(*) per base table of Source. The `ours` flag picks zero for
// derived tables, so one function fits both our file and mariadb-dump's.
QMap<QString, qint64> TestDumpGzip::rowCounts(bool ours)
{
    QSqlDatabase db = TestDb::open(Source, QStringLiteral("gzsrc"));
    QMap<QString, qint64> counts;
    QSqlQuery list(db);
    list.exec(QStringLiteral("select table_name from information_schema.tables where table_schema = database()"
                             " and table_type = 'BASE TABLE'"));
    while (list.next()) {
        const QString name = list.value(0).toString();
        // A backup carries the search index's structure only.
        counts.insert(name, ours && DumpWriter::derivedRows(name) ? 0 : TestDb::scalar(db, QStringLiteral("select count(*) from `%1`").arg(name)).toLongLong());
    }
    return counts;
}

void TestDumpGzip::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TestDb::recreate(Source);
    DumpTest::seedHostile(TestDb::open(Source, QStringLiteral("gzsrc")));
    MyDump(settings(Source)).backupToFile(path(QStringLiteral("ours.sql")));
    // The second argument true asks for the compressed file.
    MyDump(settings(Source)).backupToFile(path(QStringLiteral("ours.sql.gz")), true);
    // --hex-blob makes mariadb-dump write binary columns as hex literals; --single-transaction
    // reads all tables in one consistent snapshot.
    const auto peer = DumpTest::mariadbDump(
        { QStringLiteral("--single-transaction"), QStringLiteral("--hex-blob"), Source }, path(QStringLiteral("peer.sql")));
    QVERIFY2(peer.exitCode == 0, peer.err.constData());
}

void TestDumpGzip::ownerOnlyFiles()
{
    for (const QString &name : { QStringLiteral("ours.sql"), QStringLiteral("ours.sql.gz") })
    {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path(name)).constData(), &st), 0);
        // Masking with 0777 drops the file-type bits. Both backups must be readable and writable
        // by the owner alone.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }
}

void TestDumpGzip::compressedRoundTripWithTools()
{
    const auto expected = DumpTest::fingerprint(TestDb::open(Source, QStringLiteral("gzsrc")));

    // Ours, compressed, restored by the mariadb client after zcat.
    QFile head(path(QStringLiteral("ours.sql.gz")));
    QVERIFY(head.open(QIODevice::ReadOnly));
    // 1f 8b are the two magic bytes that open every gzip stream.
    QCOMPARE(head.read(2), QByteArray("\x1f\x8b"));
    // gzip -dc decompresses to standard output, which here is unzipped.sql.
    QVERIFY(gzipTool({ QStringLiteral("-dc") }, head.fileName(), path(QStringLiteral("unzipped.sql"))));
    DumpTest::emptyDatabase(Target);
    const auto client = DumpTest::mariadbClient(Target, path(QStringLiteral("unzipped.sql")));
    QVERIFY2(client.exitCode == 0, client.err.constData());
    QCOMPARE(DumpTest::fingerprint(TestDb::open(Target, QStringLiteral("gzdst1"))), expected);

    // mariadb-dump | gzip, restored by ours under a name that does not say it is compressed.
    QVERIFY(gzipTool({ QStringLiteral("-c") }, path(QStringLiteral("peer.sql")), path(QStringLiteral("peer.yedek"))));
    DumpTest::emptyDatabase(Target);
    MyDump(settings(Target)).restoreFromFile(path(QStringLiteral("peer.yedek")));
    QCOMPARE(DumpTest::fingerprint(TestDb::open(Target, QStringLiteral("gzdst2"))), expected);
}

void TestDumpGzip::damagedCompressedFiles_data()
{
    QTest::addColumn<QString>("file");
    QFile gz(path(QStringLiteral("ours.sql.gz")));
    gz.open(QIODevice::ReadOnly);
    const QByteArray all = gz.readAll();
    const auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    // Half the bytes, so the stream stops mid-data.
    QTest::newRow("cut in the middle") << write(QStringLiteral("cut.sql.gz"), all.left(all.size() / 2));
    // The gzip trailer ends with a four-byte size field, so this drops that field and leaves the
    // CRC.
    QTest::newRow("trailer missing") << write(QStringLiteral("notrailer.sql.gz"), all.left(all.size() - 4));
    QByteArray flipped = all;
    // Inverting every bit of the middle byte damages the compressed data while the length stays
    // the same.
    flipped[flipped.size() / 2] = char(~flipped.at(flipped.size() / 2));
    QTest::newRow("damaged byte") << write(QStringLiteral("flipped.sql.gz"), flipped);
}

void TestDumpGzip::damagedCompressedFiles()
{
    QFETCH(QString, file);
    // verifyDump reads the file without a database. It must still see that the file is gzip, fail,
    // and say why.
    const DumpSummary s = verifyDump(file);
    QVERIFY(s.compressed);
    QVERIFY(!s.ok());
    QVERIFY(!s.error.isEmpty());

    DumpTest::emptyDatabase(Target);
    // A restore of the same file must refuse it.
    QVERIFY_THROWS_EXCEPTION(AppError, MyDump(settings(Target)).restoreFromFile(file));
}

void TestDumpGzip::verify_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("whole");
    // Plain copies cut at 60 percent, so neither file ends where the dump does.
    cut(path(QStringLiteral("ours.sql")), path(QStringLiteral("half.sql")), 0.6);
    cut(path(QStringLiteral("peer.sql")), path(QStringLiteral("peerhalf.sql")), 0.6);
    QTest::newRow("ours") << path(QStringLiteral("ours.sql")) << true;
    QTest::newRow("ours compressed") << path(QStringLiteral("ours.sql.gz")) << true;
    QTest::newRow("mariadb-dump") << path(QStringLiteral("peer.sql")) << true;
    QTest::newRow("ours cut") << path(QStringLiteral("half.sql")) << false;
    QTest::newRow("mariadb-dump cut") << path(QStringLiteral("peerhalf.sql")) << false;
}

void TestDumpGzip::verify()
{
    QFETCH(QString, file);
    QFETCH(bool, whole);
    const DumpSummary s = verifyDump(file);
    // A whole file is ok and completed; a cut one is neither.
    QCOMPARE(s.ok(), whole);
    QCOMPARE(s.completed, whole);
    if (!whole)
        return;
    QVERIFY(s.error.isEmpty());
    QMap<QString, qint64> rows;
    for (const auto &t : s.tables)
        rows.insert(t.name, t.rows);
    // Names containing peer are mariadb-dump files, which carry the rows of derived tables.
    QCOMPARE(rows, rowCounts(!file.contains(QLatin1String("peer"))));
    QSqlDatabase db = TestDb::open(Source, QStringLiteral("gzsrc"));
    // The summary must list as many views as the source has.
    QCOMPARE(s.views.size(),
        TestDb::scalar(db, QStringLiteral("select count(*) from information_schema.views where table_schema = database()"))
            .toInt());
}

QTEST_GUILESS_MAIN(TestDumpGzip)
#include "tst_dumpgzip.moc"

// Backup and restore of hostile data: our backup restored by our restore and by the mariadb
// client must give the same tables and views as the source.
#include "dump.h"
#include "dump_helper.h"
#include "dumpconnection.h"
#include "dumpmysql.h"
#include "dumpvalues.h"
#include "dumpwriter.h"
#include "errors.h"
#include "testdb.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// initTestCase seeds the source once, records its fingerprint and structure and writes one full
// backup to m_file. fileForm and both restore slots read that single file and compare against the
// two maps, so they rely on initTestCase having run.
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
    void keysAfterRows();
    void escapingMatchesClientLibrary_data();
    void escapingMatchesClientLibrary();

private:
    // Writes a full backup of Source into the temporary directory under name and returns the path
    // without looking at the result, so callers check the file themselves.
    QString backup(const QString &name);

    QTemporaryDir m_dir;
    QString m_file;
    // Fingerprint of the source taken before any backup, keyed by object name. Every restore here
    // is compared with it.
    QMap<QString, QString> m_source;
    // Structure of the source, compared with restored databases so that definitions and keys are
    // checked, not only rows.
    QMap<QString, QString> m_structure;
};

// Database seeded in initTestCase. snapshotIgnoresLaterWrites writes to it and then deletes the
// extra rows, so later comparisons with m_source still hold.
static const QString Source = QStringLiteral("dump_rt_src");

void TestDumpRoundTrip::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TestDb::recreate(Source);
    DumpTest::seedHostile(TestDb::open(Source, QStringLiteral("src")));
    m_source = DumpTest::fingerprint(TestDb::open(Source, QStringLiteral("src")));
    QCOMPARE(m_source.size(), 16); // 12 tables, a sequence and 3 views
    m_structure = DumpTest::structure(TestDb::open(Source, QStringLiteral("src")));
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
    // SET NAMES must come before the first DROP TABLE. If DROP TABLE were missing, indexOf would
    // give -1 and this check would fail as well.
    QVERIFY(text.indexOf("SET NAMES utf8mb4") < text.indexOf("DROP TABLE"));
    // No CREATE DATABASE, no line starting with USE and no DEFINER clause, in any letter case. The
    // file names no database or account, so it restores into whichever database the caller
    // connects to.
    QVERIFY(!QString::fromUtf8(text).contains(QRegularExpression(
        QStringLiteral("CREATE DATABASE|\\nUSE |DEFINER\\s*="), QRegularExpression::CaseInsensitiveOption)));
    QVERIFY(text.contains("LOCK TABLES `cagrilar` WRITE;"));
    QVERIFY(text.contains("DROP TABLE IF EXISTS `musteriler`;"));
    // Views come after every table.
    QVERIFY(text.lastIndexOf("CREATE TABLE") < text.indexOf("VIEW `mustericagrilari`"));
    // Rows keep to their lines: line breaks in values are escaped.
    QVERIFY(!text.contains("\r"));
    // The large table gets its secondary keys once its rows are in; the small ones keep theirs.
    const qsizetype rows = text.indexOf("INSERT INTO `cagrilar`");
    // The unique key is added by ALTER TABLE after the first INSERT into cagrilar, and the other
    // secondary key appears nowhere before that INSERT, so neither is in the CREATE TABLE.
    QVERIFY(text.indexOf("ALTER TABLE `cagrilar` ADD UNIQUE KEY `cagrilar_kimlik`") > rows);
    QVERIFY(!text.left(rows).contains("KEY `cagrilar_telefon`"));
    // subeler gets no ALTER TABLE ... ADD, so its keys stay inside its CREATE TABLE.
    QVERIFY(!text.contains("ALTER TABLE `subeler` ADD"));
}

void TestDumpRoundTrip::restoresWithOurEngine()
{
    const QString target = QStringLiteral("dump_rt_ours");
    DumpTest::emptyDatabase(target);
    QSqlDatabase db = TestDb::open(target, QStringLiteral("ours"));
    // A table that is not in the file stays; one that is gets replaced.
    DB_EXEC(db, QStringLiteral("create table sonradan (x int)"));
    // This subeler has a different column than the source's. The file must drop and recreate it,
    // which the structure comparison below proves.
    DB_EXEC(db, QStringLiteral("create table subeler (eski int)"));
    MyDump(TestDb::settings(target)).restoreFromFile(m_file);

    auto restored = DumpTest::fingerprint(db);
    // remove returns the number of entries removed, so 1 proves sonradan outlived the restore.
    // Without it, the rest must equal the source exactly.
    QVERIFY(restored.remove(QStringLiteral("sonradan")) == 1);
    QCOMPARE(restored, m_source);
    auto structure = DumpTest::structure(db);
    structure.remove(QStringLiteral("sonradan"));
    QCOMPARE(structure, m_structure);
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
    // An empty string and a NULL stay apart: exactly one row has each in telefon2.
    QCOMPARE(
        TestDb::scalar(db, QStringLiteral("select count(*) from musteriler where telefon2 = ''")).toInt(), 1);
    QCOMPARE(
        TestDb::scalar(db, QStringLiteral("select count(*) from musteriler where telefon2 is null")).toInt(),
        1);
}

// The client must exit with 0 and write nothing to stderr, so even a warning fails. Its result
// must match the source just like our own restore's.
void TestDumpRoundTrip::restoresWithMariadbClient()
{
    const QString target = QStringLiteral("dump_rt_client");
    DumpTest::emptyDatabase(target);
    const auto r = DumpTest::mariadbClient(target, m_file);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    QCOMPARE(DumpTest::fingerprint(TestDb::open(target, QStringLiteral("client"))), m_source);
    QCOMPARE(DumpTest::structure(TestDb::open(target, QStringLiteral("client"))), m_structure);
}

void TestDumpRoundTrip::snapshotIgnoresLaterWrites()
{
    // While the backup writes its first table, the program goes on registering calls and
    // orders on its own connection; the file holds the state of the moment the backup began.
    QSqlDatabase other = TestDb::open(Source, QStringLiteral("writer"));
    const QString before = m_source.value(QStringLiteral("siparisler"));
    // Progress is reported many times for cagrilar. The flag makes the two inserts happen on the
    // first of those reports only.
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
            // Returning true lets the backup go on. The other slots return false to stop it.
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
    // The row inserted into cagrilar during the backup is absent from the restored table.
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select count(*) from cagrilar")).toInt(), 45000);
    // Puts the source back, so later slots comparing against m_source still match.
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
        // The small insert size splits cagrilar into many INSERT statements. More than 100 of
        // them, and more than 10 progress callbacks, are required below.
        writer.setInsertSize(8 * 1024);
        writer.setProgress([&](const DumpProgress &p) {
            // done must never go back. A smaller value returns false and leaves lastDone behind,
            // so the count check below fails.
            if (p.done < lastDone)
                return false;
            lastDone = p.done;
            ++calls;
            return true;
        });
        writer.writeFile(path);
    }
    QVERIFY(calls > 10);
    // Then 8: the server-kept totals, the orders' sum, the change marker and the state of the
    // search index and of the per-day counts, and a row for each day that has calls, customers or
    // deliveries. The search index's rows are not written.
    const qint64 gunler = TestDb::scalar(TestDb::open(Source, QStringLiteral("src")), QStringLiteral("select count(*) from gunluksayaclar")).toLongLong();
    QVERIFY(gunler > 0);
    // The final done count is these fixed counts plus gunler, read from the source. With 30 rows
    // in gunluksayaclar it must be 45024 + 30 = 45054.
    QCOMPARE(lastDone, qint64(45000 + 3 + 3 + 3 + 3 + 4 + 8) + gunler);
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
    // The last restore callback must report the whole file as read. For a file of 1048576 bytes,
    // lastBytes must be exactly 1048576.
    QCOMPARE(lastBytes, f.size());
    QCOMPARE(DumpTest::fingerprint(TestDb::open(target, QStringLiteral("small"))), m_source);
}

void TestDumpRoundTrip::cancelLeavesNoFile()
{
    const QString path = m_dir.filePath(QStringLiteral("cancel.sql"));
    QFile::copy(m_file, path); // an older backup of the same name stays as it was
    // Contents of the earlier file, read before the cancelled backup runs.
    const QByteArray old = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    MyDump dump(TestDb::settings(Source));
    // Returns false as soon as progress reports musteriler, so the backup stops partway through
    // and throws DumpCancelled.
    dump.setProgress([](const DumpProgress &p) { return p.table != QLatin1String("musteriler"); });
    QVERIFY_THROWS_EXCEPTION(DumpCancelled, dump.backupToFile(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
    // Exactly one file with cancel in its name, hidden ones included, so nothing partial or
    // temporary is left beside it.
    QCOMPARE(
        QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("cancel")).size(), 1);
}

void TestDumpRoundTrip::keysAfterRows()
{
    // Tables of every shape, each with its keys moved after its rows where that is sound; the
    // restored tables must be the same, keys and all, through our restore and the client's.
    const QString source = QStringLiteral("dump_rt_keys");
    DumpTest::emptyDatabase(source);
    QSqlDatabase db = TestDb::open(source, QStringLiteral("keys"));
    // cok and tu`haf have only ordinary secondary keys. cocuk has a foreign key, oto's
    // auto_increment column is not its primary key, anahtarsiz has no primary key, eski is MyISAM
    // and ana has only a primary key. The file must hold ALTER TABLE ... ADD for the first two
    // only.
    const QStringList tables {
        QStringLiteral("create table cok (id int auto_increment primary key, ad varchar(40), no int,"
                       " kod char(5) not null, unique key cok_kod (kod), key cok_ad_no (ad, no),"
                       " key cok_onek (ad(5)) comment 'ön ek', key cok_ters (no desc))"),
        QStringLiteral("create table `tu``haf` (`a``b` int primary key, `c d` int, key `k``1` (`c d`))"),
        QStringLiteral("create table ana (id int primary key)"),
        QStringLiteral("create table cocuk (id int primary key, ana int, key cocuk_ana (ana),"
                       " constraint cocuk_fk foreign key (ana) references ana (id))"),
        QStringLiteral("create table oto (a int not null, id int auto_increment, primary key (a), key oto_id (id))"),
        QStringLiteral("create table anahtarsiz (x int not null, y int, unique key anahtarsiz_x (x), key (y))"),
        QStringLiteral("create table eski (id int primary key, y int, key eski_y (y)) engine=MyISAM"),
    };
    for (const QString &sql : tables)
        TestDb::exec(db, sql);
    // seq_1_to_3000 is a MariaDB sequence table giving 1 to 3000. kod takes seq, so it stays
    // unique, while ad repeats every 7 rows.
    TestDb::exec(db, QStringLiteral("insert into cok (ad, no, kod) select concat('ad', seq % 7), seq, seq from seq_1_to_3000"));
    TestDb::exec(db, QStringLiteral("insert into `tu``haf` select seq, seq % 5 from seq_1_to_100"));
    TestDb::exec(db, QStringLiteral("insert into ana select seq from seq_1_to_10"));
    // seq % 10 + 1 runs over 1 to 10: seq 9 gives 10 and seq 10 gives 1. Every cocuk row therefore
    // points at an existing ana row, so the foreign key holds.
    TestDb::exec(db, QStringLiteral("insert into cocuk select seq, seq % 10 + 1 from seq_1_to_100"));
    TestDb::exec(db, QStringLiteral("insert into oto (a) select seq from seq_1_to_100"));
    TestDb::exec(db, QStringLiteral("insert into anahtarsiz select seq, seq from seq_1_to_100"));
    TestDb::exec(db, QStringLiteral("insert into eski select seq, seq from seq_1_to_100"));
    const auto rows = DumpTest::fingerprint(db);
    const auto structure = DumpTest::structure(db);

    const QString path = m_dir.filePath(QStringLiteral("keys.sql"));
    {
        DumpConnection connection(TestDb::settings(source));
        DumpWriter writer(connection.db());
        // Called with 0 for this test. The checks below show which tables then get their keys
        // after their rows.
        writer.setDeferKeysFrom(0);
        writer.writeFile(path);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Both secondary keys of cok go into one ALTER TABLE, with the unique key first.
    QVERIFY(text.contains("ALTER TABLE `cok` ADD UNIQUE KEY `cok_kod` (`kod`), ADD KEY `cok_ad_no`"));
    QVERIFY(text.contains("ALTER TABLE `tu``haf` ADD KEY `k``1` (`c d`);"));
    for (const char *kept : { "cocuk", "oto", "anahtarsiz", "eski", "ana" })
        QVERIFY2(!text.contains(QByteArray("ALTER TABLE `") + kept + "` ADD"), kept);

    const QString ours = QStringLiteral("dump_rt_keys_ours");
    DumpTest::emptyDatabase(ours);
    MyDump(TestDb::settings(ours)).restoreFromFile(path);
    QSqlDatabase restored = TestDb::open(ours, QStringLiteral("keys_ours"));
    QCOMPARE(DumpTest::structure(restored), structure);
    QCOMPARE(DumpTest::fingerprint(restored), rows);

    const QString client = QStringLiteral("dump_rt_keys_client");
    DumpTest::emptyDatabase(client);
    const auto r = DumpTest::mariadbClient(client, path);
    QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), r.err.constData());
    QCOMPARE(DumpTest::structure(TestDb::open(client, QStringLiteral("keys_client"))), structure);
}

void TestDumpRoundTrip::escapingMatchesClientLibrary_data()
{
    // value is the input, utf8 picks the connection character set (utf8mb4 or latin1), and
    // wellFormed says whether our escaper must accept the input at all.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<bool>("wellFormed");
    QTest::newRow("empty") << QByteArray() << true << true;
    QTest::newRow("plain") << QByteArray("Bağdat Cad. No 12") << true << true;
    // The explicit length 15 keeps the zero byte and the h after it. Without it the literal would
    // end at the zero.
    QTest::newRow("specials") << QByteArray("a'b\"c\\d\ne\rf\x1Ag\0h", 15) << true << true;
    QTest::newRow("turkish, euro, emoji") << QStringLiteral("çĞıİöŞü € 😀").toUtf8() << true << true;
    QTest::newRow("quote after multibyte") << QByteArray("\xC3\xA7'") << true << true;
    QTest::newRow("lone lead byte") << QByteArray("a\xC3'") << true << false;
    QTest::newRow("overlong quote") << QByteArray("\xC0\xA7") << true << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << true << false;
    QTest::newRow("cut emoji") << QByteArray("\xF0\x9F\x98") << true << false;
    QTest::newRow("past unicode") << QByteArray("\xF4\x90\x80\x80") << true << false;
    // In latin1 mode these high bytes are accepted and must be escaped exactly as the library
    // escapes them.
    QTest::newRow("latin1 high bytes") << QByteArray("\xE7\xFE'\xA0\\\x80") << false << true;
}

void TestDumpRoundTrip::escapingMatchesClientLibrary()
{
    // The backup escapes text itself; the bytes must be those of the client library, which the
    // backup asks instead for anything that is not well-formed UTF-8.
    QFETCH(QByteArray, value);
    QFETCH(bool, utf8);
    QFETCH(bool, wellFormed);
    DumpConnection connection(TestDb::settings(Source));
    MYSQL *mysql = mysqlHandle(connection.db());
    // mysql_set_character_set returns 0 on success. The library's escaping follows the
    // connection's character set, so both sides use the same one.
    QCOMPARE(mysql_set_character_set(mysql, utf8 ? "utf8mb4" : "latin1"), 0);
    // 2 * size + 1 is the worst-case buffer for mysql_real_escape_string: every byte escaped plus
    // a terminating zero. The returned length then trims it.
    QByteArray library(2 * value.size() + 1, '\0');
    library.resize(qsizetype(mysql_real_escape_string(mysql, library.data(), value.constData(), value.size())));
    QByteArray ours(2 * value.size() + 1, '\0');
    // Uses the same buffer size and returns the written length, or -1 when it declines the input.
    // For declined rows the library's bytes are never compared.
    const long n = DumpValues::escapeText(value.constData(), value.size(), ours.data(), utf8);
    if (!wellFormed) {
        QCOMPARE(n, -1L);
        return;
    }
    QVERIFY(n >= 0);
    ours.resize(n);
    // Byte-for-byte equality. For the empty row both lengths are 0.
    QCOMPARE(ours, library);
}

QTEST_GUILESS_MAIN(TestDumpRoundTrip)
#include "tst_dumproundtrip.moc"

// Scripts from other tools restore with our engine to the state the mariadb client reaches:
// the five shared dumps against their recorded results, and fresh mariadb-dump files of our
// own database (routines, triggers, stand-in views, the sandbox line, a latin5 file).
#include "dump.h"
#include "dump_helper.h"
#include "errors.h"
#include "shareddata.h"
#include "testdb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// m_expected holds the files array of sql/expected.json, one object per shared dump, and stays
// empty when the corpus is absent. m_dir takes the fresh mariadb-dump files.
class TestDumpPeers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sharedDumps_data();
    void sharedDumps();
    void mariadbDumpWithRoutines();
    void mariadbDumpLatin5();

private:
    QJsonArray m_expected;
    QTemporaryDir m_dir;
};

// Hex MD5 of the UTF-8 bytes, compared with the *_md5 fields of expected.json.
static QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// name -> md5 of the text in the given column of information_schema, for one schema.
static QMap<QString, QString> objects(QSqlDatabase db, const QString &sql, const QString &schema)
{
    // The query must select a name and a text column and take the schema through its one
    // placeholder. Each text is kept only as its MD5.
    QMap<QString, QString> result;
    QSqlQuery q(db);
    q.prepare(sql);
    q.addBindValue(schema);
    if (!q.exec())
        throw DbError(q.lastError().text());
    while (q.next())
        result.insert(q.value(0).toString(), md5(q.value(1).toString()));
    return result;
}

// The type is pasted into the query text; callers pass PROCEDURE or FUNCTION.
static QMap<QString, QString> routines(QSqlDatabase db, const QString &schema, const QString &type)
{
    return objects(db,
        QStringLiteral("select routine_name, routine_definition from information_schema.routines"
                       " where routine_schema = ? and routine_type = '")
            + type + QLatin1Char('\''),
        schema);
}

void TestDumpPeers::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Without the shared dumps only sharedDumps is skipped; the fresh mariadb-dump cases still run.
    if (!SharedData::exists(QStringLiteral("sql/expected.json")))
        return;
    QFile f(SharedData::path(QStringLiteral("sql/expected.json")));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    m_expected = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("files")).toArray();
    // expected.json must list exactly five dumps.
    QCOMPARE(m_expected.size(), 5);
}

void TestDumpPeers::sharedDumps_data()
{
    QTest::addColumn<int>("index");
    // Without the corpus, one row that skips (or fails, when the corpus is required).
    if (m_expected.isEmpty())
        QTest::newRow("shared corpus") << -1;
    // Rows are named after each dump's file field.
    for (int i = 0; i < m_expected.size(); ++i)
        QTest::newRow(qPrintable(m_expected.at(i).toObject().value(QStringLiteral("file")).toString())) << i;
}

void TestDumpPeers::sharedDumps()
{
    QFETCH(int, index);
    if (index < 0)
        REQUIRE_SHARED_DATA(QStringLiteral("sql/expected.json"));
    const QJsonObject expected = m_expected.at(index).toObject();
    // target_database is the schema the restore runs in. databases maps every schema the dump
    // fills to the counts, checksums and MD5s it should end up with.
    const QString target = expected.value(QStringLiteral("target_database")).toString();
    const QJsonObject databases = expected.value(QStringLiteral("databases")).toObject();

    QSqlDatabase admin = TestDb::open(QString(), QStringLiteral("peeradmin"));
    // Every schema the expectations name is dropped and only the target is created, so the script
    // itself must create the others. Leftovers from an earlier run cannot produce a match.
    for (const QString &name : databases.keys())
        DB_EXEC(admin, QStringLiteral("drop database if exists `%1`").arg(name));
    DB_EXEC(admin, QStringLiteral("create database `%1`").arg(target));

    const QString file = SharedData::path(QStringLiteral("sql/"))
        + expected.value(QStringLiteral("file")).toString();
    try {
        // A refused restore becomes a failure carrying the engine's message.
        MyDump(TestDb::settings(target)).restoreFromFile(file);
    } catch (const AppError &e) {
        QFAIL(qPrintable(e.message()));
    }

    for (const QString &name : databases.keys()) {
        const QJsonObject want = databases.value(name).toObject();
        QSqlDatabase db = TestDb::open(name, QStringLiteral("peer_") + name);
        for (const auto &value : want.value(QStringLiteral("tables")).toArray()) {
            const QJsonObject t = value.toObject();
            const QString table = t.value(QStringLiteral("name")).toString();
            const QString quoted = QLatin1Char('`') + table + QLatin1Char('`');
            // Row counts are checked for every listed table, checksums below only for some.
            QCOMPARE(TestDb::scalar(db, QStringLiteral("select count(*) from ") + quoted).toLongLong(),
                t.value(QStringLiteral("rows")).toInteger());
            // A table without checksum_stable counts as stable through the default true; one
            // marked false gets the row-count check only.
            if (!t.value(QStringLiteral("checksum_stable")).toBool(true))
                continue;
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("checksum table ") + quoted) && q.next());
            // The checksum is compared as a 64-bit integer with the recorded number, and a
            // mismatch names schema and table.
            QVERIFY2(q.value(1).toLongLong() == t.value(QStringLiteral("checksum")).toInteger(),
                qPrintable(name + QLatin1Char('.') + table));
        }
        // Each object kind has its own MD5 field: definition_md5 for views, statement_md5 for
        // triggers, body_md5 for routines.
        QMap<QString, QString> wantViews, wantTriggers, wantProcedures, wantFunctions;
        for (const auto &v : want.value(QStringLiteral("views")).toArray())
            wantViews.insert(
                v[QStringLiteral("name")].toString(), v[QStringLiteral("definition_md5")].toString());
        for (const auto &v : want.value(QStringLiteral("triggers")).toArray())
            wantTriggers.insert(
                v[QStringLiteral("name")].toString(), v[QStringLiteral("statement_md5")].toString());
        for (const auto &v : want.value(QStringLiteral("procedures")).toArray())
            wantProcedures.insert(
                v[QStringLiteral("name")].toString(), v[QStringLiteral("body_md5")].toString());
        for (const auto &v : want.value(QStringLiteral("functions")).toArray())
            wantFunctions.insert(
                v[QStringLiteral("name")].toString(), v[QStringLiteral("body_md5")].toString());
        // Comparing whole maps checks that the same objects exist and that each one's text hashes
        // alike.
        QCOMPARE(objects(db,
                     QStringLiteral("select table_name, view_definition from information_schema.views"
                                    " where table_schema = ?"),
                     name),
            wantViews);
        QCOMPARE(objects(db,
                     QStringLiteral("select trigger_name, action_statement from information_schema.triggers"
                                    " where trigger_schema = ?"),
                     name),
            wantTriggers);
        QCOMPARE(routines(db, name, QStringLiteral("PROCEDURE")), wantProcedures);
        QCOMPARE(routines(db, name, QStringLiteral("FUNCTION")), wantFunctions);
    }
}

void TestDumpPeers::mariadbDumpWithRoutines()
{
    const QString source = QStringLiteral("dump_peer_src");
    // A freshly seeded database, to which the next steps add objects that only mariadb-dump's
    // --routines and --triggers carry.
    TestDb::recreate(source);
    QSqlDatabase src = TestDb::open(source, QStringLiteral("peersrc"));
    DumpTest::seedHostile(src);
    // iz stays empty in the source, so equal fingerprints after the restore also show that the
    // trigger did not fire while subeler's rows were loaded.
    DB_EXEC(src, QStringLiteral("create table iz (n int)"));
    // The trigger, procedure and function have bodies with semicolons inside, which the dump wraps
    // in DELIMITER blocks that the restore must parse.
    DB_EXEC(src,
        QStringLiteral("create trigger subeler_ai after insert on subeler for each row"
                       " begin insert into iz values (new.Id); insert into iz values (-1); end"));
    DB_EXEC(src,
        QStringLiteral("create procedure sayac(out n int) begin select count(*) into n from cagrilar;"
                       " set n = n + 0; end"));
    DB_EXEC(src,
        QStringLiteral("create function ikikat(x int) returns int deterministic begin return x * 2; end"));
    // Taken after the trigger and routines exist; they change no rows, so this matches the seeded
    // state.
    const auto before = DumpTest::fingerprint(src);

    const QString file = m_dir.filePath(QStringLiteral("mariadb-dump.sql"));
    const auto r
        = DumpTest::mariadbDump({ QStringLiteral("--single-transaction"), QStringLiteral("--routines"),
                                    QStringLiteral("--triggers"), source },
            file);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // These three checks make sure the fresh file really contains what the restore must cope with:
    // the sandbox line at its start, DELIMITER blocks, and a temporary table in place of a view.
    QVERIFY(text.startsWith("/*M!999999\\- enable the sandbox mode */"));
    QVERIFY(text.contains("DELIMITER ;;"));
    QVERIFY(text.contains("-- Temporary table structure for view `ozet`")); // stand-in views

    const QString target = QStringLiteral("dump_peer_dst");
    DumpTest::emptyDatabase(target);
    MyDump(TestDb::settings(target)).restoreFromFile(file);
    QSqlDatabase dst = TestDb::open(target, QStringLiteral("peerdst"));
    // Tables and views of the restored copy must match the source's fingerprint.
    QCOMPARE(DumpTest::fingerprint(dst), before);
    // Trigger, procedure and function texts are compared by name between the two schemas.
    QCOMPARE(objects(dst,
                 QStringLiteral("select trigger_name, action_statement from information_schema.triggers"
                                " where trigger_schema = ?"),
                 target),
        objects(src,
            QStringLiteral("select trigger_name, action_statement from information_schema.triggers"
                           " where trigger_schema = ?"),
            source));
    QCOMPARE(routines(dst, target, QStringLiteral("PROCEDURE")),
        routines(src, source, QStringLiteral("PROCEDURE")));
    QCOMPARE(
        routines(dst, target, QStringLiteral("FUNCTION")), routines(src, source, QStringLiteral("FUNCTION")));
    // Calling the restored function shows it works: 21 * 2 gives 42.
    QCOMPARE(TestDb::scalar(dst, QStringLiteral("select ikikat(21)")).toInt(), 42);
}

void TestDumpPeers::mariadbDumpLatin5()
{
    // An older installation's data in latin5, dumped in latin5: the CREATE TABLE text comes
    // in UTF-8 and the rows in latin5 within one file.
    const QString source = QStringLiteral("dump_peer_l5");
    // Uses emptyDatabase rather than TestDb::recreate, so the schema holds only the one latin5
    // table.
    DumpTest::emptyDatabase(source);
    QSqlDatabase src = TestDb::open(source, QStringLiteral("l5src"));
    // The table is latin5 while its column comment has Turkish letters, which mariadb-dump writes
    // in UTF-8.
    DB_EXEC(src,
        QStringLiteral("create table musteri (id int primary key, ad varchar(60), not_ varchar(60)"
                       " comment 'Müşteri notu: ğüşıöç') default charset=latin5 collate=latin5_turkish_ci"));
    DB_EXEC(src,
        QStringLiteral("insert into musteri values (1, 'IĞDIR İŞÇİ ÖZÜ', 'ığdır işçi özü'),"
                       " (2, 'Çağrı \\'tırnak\\' \\\\', NULL), (3, '', 'ÂÎÛ âîû')"));
    const auto before = DumpTest::fingerprint(src);

    const QString file = m_dir.filePath(QStringLiteral("latin5.sql"));
    // With --default-character-set=latin5, mariadb-dump sets the connection to latin5, so row data
    // arrives as latin5 bytes.
    const auto r = DumpTest::mariadbDump({ QStringLiteral("--default-character-set=latin5"), source }, file);
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.contains("SET NAMES latin5"));
    QVERIFY(text.contains("I\xD0"
                          "DIR \xDD\xDE\xC7\xDD")); // the row in latin5 bytes
    QVERIFY(text.contains("M\xC3\xBC\xC5\x9F"
                          "teri notu")); // the table comment in UTF-8

    const QString target = QStringLiteral("dump_peer_l5dst");
    DumpTest::emptyDatabase(target);
    // Our engine restores the mixed file. Equal fingerprints, the decoded name and the decoded
    // comment together show that both encodings were read correctly.
    MyDump(TestDb::settings(target)).restoreFromFile(file);
    QSqlDatabase dst = TestDb::open(target, QStringLiteral("l5dst"));
    QCOMPARE(DumpTest::fingerprint(dst), before);
    // A wrong decoding of the latin5 bytes would show here as other letters in place of Ğ, İ, Ş
    // and Ç.
    QCOMPARE(TestDb::scalar(dst, QStringLiteral("select ad from musteri where id = 1")).toString(),
        QStringLiteral("IĞDIR İŞÇİ ÖZÜ"));
    QCOMPARE(TestDb::scalar(dst,
                 QStringLiteral("select column_comment from information_schema.columns where"
                                " table_schema = database() and column_name = 'not_'"))
                 .toString(),
        QStringLiteral("Müşteri notu: ğüşıöç"));
}

QTEST_GUILESS_MAIN(TestDumpPeers)
#include "tst_dumppeers.moc"

/*
 * Fills a test database with awkward values, summarizes a database so two of them can be compared
 * after a backup and restore, and runs the MariaDB command-line tools against the test server.
 * seedHostile inserts into tables it expects to exist already (subeler, musteriler, cagrilar,
 * siparisler) and creates further tables, a sequence and a view of its own. fingerprint and
 * structure both return maps keyed by table name, so a test checks a restored copy against its
 * source with one map comparison. The two tool runners share one list of connection arguments and
 * one process runner that reports exit code, standard output and standard error. Failed queries
 * throw DbError with the driver's text.
 */
#include "dump_helper.h"
#include "dumpwriter.h"

#include "errors.h"
#include "testdb.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlRecord>

namespace DumpTest
{

void seedHostile(QSqlDatabase db)
{
    // Upper and lower case of the six Turkish letters outside ASCII; ı and İ are the pair whose
    // case mapping differs from English.
    const QString turkish = QStringLiteral("çÇğĞıİöÖşŞüÜ");
    const QString nasty = QStringLiteral("O'Reilly \"çift\" \\yol\\ \r\n\tsekme ") + QChar(0)
        + QStringLiteral(" son; -- /* */ #");

    // Row 2 holds an empty name and row 3 holds NULL, so a restore that turns one into the other
    // changes the checksum.
    TestDb::exec(
        db, QStringLiteral("insert into subeler (Id, subeadi) values (1, 'Merkez'), (2, ''), (3, NULL)"));
    QSqlQuery q(db);
    // One prepared insert is reused for every row. Values bind by position, so each list below
    // must give its eleven values in the column order of this statement.
    q.prepare(
        QStringLiteral("insert into musteriler (Id, adisoyadi, telefon1, telefon2, email, adres1, ozelnot,"
                       " veresiyelimiti, indirim, dogumtarihi, kayittarih)"
                       " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // An empty QVariant binds SQL NULL while an empty QString binds ''. Decimals and dates are
    // passed as text for the server to parse. Row 1 carries the ends of the DATE range, row 2 the
    // character 0x1A, and row 3 a name made of quotes and backslashes plus 255 ş, which is 510
    // bytes in UTF-8.
    const QVariantList rows[] = {
        { 1, nasty, QStringLiteral("05321234567"), QStringLiteral(""), QVariant(), turkish,
            QStringLiteral("😀 emoji"), QStringLiteral("9999999999.99"), QStringLiteral("-0.01"),
            QStringLiteral("1000-01-01"), QStringLiteral("9999-12-31") },
        { 2, turkish, QVariant(), QVariant(), QStringLiteral(""),
            QString(QChar(0x1A)) + QStringLiteral("ctrl-z"), QString(), QStringLiteral("0.00"), QVariant(),
            QVariant(), QVariant() },
        { 3, QStringLiteral("\\'\\\\'"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("a@b"),
            QString(255, QChar(u'ş')), QStringLiteral("\n"), QStringLiteral("12.30"), QStringLiteral("0.10"),
            QStringLiteral("2017-01-25"), QStringLiteral("2017-01-25") },
    };
    for (const auto &row : rows) {
        for (int i = 0; i < row.size(); ++i)
            q.bindValue(i, row.at(i));
        // A refused row throws at once; rows already inserted stay.
        if (!q.exec())
            throw DbError(q.lastError().text());
    }
    // Row 2 was inserted with a NULL birth date; this update puts the zero date in its place.
    TestDb::exec(db, QStringLiteral("update musteriler set dogumtarihi = '0000-00-00' where Id = 2"));

    // Enough calls for several pages of the keyed reads and several INSERT statements.
    TestDb::exec(db,
        QStringLiteral("insert into cagrilar (Id, musterino, telefon, tarih, saat, islemdurumu, hat, sube)"
                       " select seq, seq % 3 + 1, concat('0532', seq), '2017-1-5' + interval seq % 400 day,"
                       " '15:13:39', if(seq % 2, 'CEVAPSIZ', 'İPTAL'), 'L1', seq % 3 + 1"
                       " from seq_1_to_45000"));
    // The same query object is prepared again with six placeholders for the orders. Rows 1 and 3
    // carry 10000-character texts (20000 bytes of ğ in UTF-8, 10000 bytes of x), and row 3 leaves
    // date and amount NULL.
    q.prepare(QStringLiteral("insert into siparisler (id, musterino, tarih, tutar, durum, aciklama)"
                             " values (?, ?, ?, ?, ?, ?)"));
    const QVariantList orders[] = {
        { 1, 1, QStringLiteral("2017-01-25"), QStringLiteral("1234567890.12"),
            QStringLiteral("TESLİM EDİLDİ"), QString(10000, QChar(u'ğ')) },
        { 2, 2, QStringLiteral("0000-00-00"), QStringLiteral("0.01"), QStringLiteral("İPTAL EDİLDİ"),
            nasty + turkish },
        { 3, 3, QVariant(), QVariant(), QStringLiteral(""), QString(10000, QChar(u'x')) },
    };
    for (const auto &row : orders) {
        for (int i = 0; i < row.size(); ++i)
            q.bindValue(i, row.at(i));
        if (!q.exec())
            throw DbError(q.lastError().text());
    }

    // Each column has a type with its own dump form: blob, varbinary, bit, nullable timestamp,
    // datetime with microseconds, time, double, an enum with a non-ASCII member, json, and a
    // latin5 column inside a utf8mb4 table. The last column, iki, is virtual and the server
    // computes it as id * 2, so the insert below leaves it out.
    TestDb::exec(db,
        QStringLiteral("create table tuhaf ("
                       " id int not null primary key,"
                       " b blob null, vb varbinary(10) null, bt bit(5) null,"
                       " ts timestamp null default null, dt datetime(6) null, tm time null,"
                       " d double null, e enum('a','ş') null, js json null,"
                       " eski varchar(50) character set latin5 collate latin5_turkish_ci null,"
                       " iki int as (id * 2) virtual)"
                       " default charset=utf8mb4 collate=utf8mb4_turkish_ci"));
    // Row 1 has every byte 0 to 255 in b, '' in vb, the lowest TIME value -838:59:59 and the
    // largest double. Row 2 is mostly NULL with a zero datetime. Row 0 has id zero, a lone NUL
    // byte, the bytes 0D 0A 00, and the JSON literal null as text.
    TestDb::exec(db,
        QStringLiteral(
            "insert into tuhaf (id, b, vb, bt, ts, dt, tm, d, e, js, eski) values"
            " (1, (select group_concat(char(seq) separator '') from seq_0_to_255), '', b'10101',"
            "  '2017-01-25 15:13:39', '2017-01-25 15:13:39.123456', '-838:59:59',"
            "  1.7976931348623157e308, 'ş', '{\"a\":\"b\\\\\"c\"}', 'ĞÜŞİÖÇ ğüşıöç'),"
            " (2, NULL, NULL, NULL, NULL, '0000-00-00 00:00:00', NULL, -0.5, NULL, NULL, ''),"
            " (0, 0x00, 0x0D0A00, b'0', '2001-02-03 04:05:06', NULL, '00:00:00', 0, 'a', 'null', NULL)"));
    // The table has no key and two identical rows, so the backup cannot lean on a key to order or
    // tell rows apart. decimal(30,10) holds all 20 integer and 10 fraction digits of the value,
    // more than a double keeps.
    TestDb::exec(db, QStringLiteral("create table anahtarsiz (metin text null, sayi decimal(30,10) null)"));
    TestDb::exec(db,
        QStringLiteral("insert into anahtarsiz values ('a', 12345678901234567890.0123456789),"
                       " ('a', 12345678901234567890.0123456789), (NULL, NULL), ('', 0)"));
    // One nextval moves the sequence off its starting state, so the restore has to bring back its
    // position as well as its definition.
    TestDb::exec(db, QStringLiteral("create sequence sira start with 100 increment by 5"));
    TestDb::exec(db, QStringLiteral("do nextval(sira)"));
    // Sorts before the view it reads, so the view order of the file matters.
    TestDb::exec(db,
        QStringLiteral("create definer=current_user sql security definer view ozet as"
                       " select count(*) as n, sum(tutar) as toplam from siparisdetay"));
}

// Lists every table and view of the current database and maps each name to a value that changes
// when its rows change. Views are read in full and hashed. Tables that DumpWriter::derivedRows
// names get the fixed word derived. Every other table gets the server's CHECKSUM TABLE value.
QMap<QString, QString> fingerprint(QSqlDatabase db)
{
    QMap<QString, QString> result;
    QSqlQuery list(db);
    if (!list.exec(QStringLiteral("select table_name, table_type from information_schema.tables"
                                  " where table_schema = database()")))
        throw DbError(list.lastError().text());
    while (list.next()) {
        const QString name = list.value(0).toString();
        // Backtick quoting with inner backticks doubled: a`b becomes `a``b`.
        const QString quoted = QLatin1Char('`') + QString(name).replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
        QSqlQuery q(db);
        if (list.value(1).toString() == QLatin1String("VIEW")) {
            // Sorting by the first column keeps the digest from depending on the order in which
            // the server returns the view's rows.
            if (!q.exec(QStringLiteral("select * from ") + quoted + QStringLiteral(" order by 1")))
                throw DbError(q.lastError().text());
            QCryptographicHash hash(QCryptographicHash::Md5);
            while (q.next()) {
                // A value ends with 0x02 and NULL has its own marker, so NULL, '' and the text
                // NULL give different digests: '' adds just 0x02 while NULL adds the marker.
                for (int i = 0; i < q.record().count(); ++i)
                    hash.addData(
                        q.isNull(i) ? QByteArray("\x01NULL\x01") : q.value(i).toString().toUtf8() + '\x02');
                hash.addData("\n");
            }
            // The view prefix keeps a view digest from ever equalling a table checksum.
            result.insert(name, QStringLiteral("view ") + QString::fromLatin1(hash.result().toHex()));
        } else if (DumpWriter::derivedRows(name)) {
            // Made from the customers by the upgrade after a restore, not carried by a backup.
            result.insert(name, QStringLiteral("derived"));
        } else {
            // CHECKSUM TABLE returns one row of table name and checksum; column 1 is the checksum.
            if (!q.exec(QStringLiteral("checksum table ") + quoted) || !q.next())
                throw DbError(q.lastError().text());
            result.insert(name, q.value(1).toString());
        }
    }
    return result;
}

// Maps each base table to the CREATE TABLE statement in column 1 of SHOW CREATE TABLE; the
// table_type filter leaves views out.
QMap<QString, QString> structure(QSqlDatabase db)
{
    QMap<QString, QString> result;
    QSqlQuery list(db);
    if (!list.exec(QStringLiteral("select table_name from information_schema.tables"
                                  " where table_schema = database() and table_type = 'BASE TABLE'")))
        throw DbError(list.lastError().text());
    while (list.next()) {
        const QString name = list.value(0).toString();
        QSqlQuery q(db);
        // The name is quoted the same way as in fingerprint, with inner backticks doubled.
        if (!q.exec(QStringLiteral("show create table `%1`").arg(QString(name).replace(QLatin1Char('`'), QStringLiteral("``"))))
            || !q.next())
            throw DbError(q.lastError().text());
        result.insert(name, q.value(1).toString());
    }
    return result;
}

void emptyDatabase(const QString &name)
{
    // An empty database name opens the admin connection without selecting a schema, since the
    // named one may not exist yet.
    QSqlDatabase admin = TestDb::open(QString(), QStringLiteral("dumpadmin"));
    TestDb::exec(admin, QStringLiteral("drop database if exists `%1`").arg(name));
    // utf8mb4 with Turkish collation, the same pair the tuhaf table declares.
    TestDb::exec(admin,
        QStringLiteral("create database `%1` character set utf8mb4 collate utf8mb4_turkish_ci").arg(name));
}

// --no-defaults comes first, where the MariaDB tools take it, so no option file on the machine
// adds settings. The numeric host makes the tools connect by TCP to TestDb::port().
static QStringList connectionArgs()
{
    return { QStringLiteral("--no-defaults"), QStringLiteral("--host=127.0.0.1"),
        QStringLiteral("--port=%1").arg(TestDb::port()), QStringLiteral("--user=tavlora_test"),
        QStringLiteral("--password=tavlora_test") };
}

// Runs one tool with optional files for standard input and output; an empty name leaves that
// stream as a pipe.
static ToolResult runTool(
    const QString &program, const QStringList &args, const QString &in, const QString &out)
{
    QProcess p;
    if (!in.isEmpty())
        p.setStandardInputFile(in);
    if (!out.isEmpty())
        p.setStandardOutputFile(out);
    p.start(program, args);
    // Waits at most 300000 ms, which is five minutes. On timeout the default ToolResult comes
    // back, with exit code -1 and no output.
    if (!p.waitForFinished(300000))
        return {};
    // A crash also reports -1. When standard output went to a file, out in the result is empty.
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
        p.readAllStandardError() };
}

ToolResult mariadbClient(const QString &database, const QString &file, const QStringList &extra)
{
    // Extra options sit before the database name, which is the last argument. The script arrives
    // on standard input, and utf8mb4 is the client character set.
    return runTool(QStringLiteral("mariadb"),
        connectionArgs() + QStringList { QStringLiteral("--default-character-set=utf8mb4") } + extra
            + QStringList { database },
        file, QString());
}

ToolResult mariadbDump(const QStringList &args, const QString &file)
{
    // The dump goes to `file`, so the result's out stays empty and only err carries messages.
    return runTool(QStringLiteral("mariadb-dump"), connectionArgs() + args, QString(), file);
}

} // namespace DumpTest

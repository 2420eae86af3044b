// The dashboard's six counts, and the count and sum under the list of every order, stay exact
// whoever writes: this program's datasets, a plain SQL
// session of another desk, a restore of our backup, a restore of a peer's dump made before the
// counts were kept by the server, and a start on a database whose triggers went missing.
#include "dump.h"
#include "dataset.h"
#include "errors.h"
#include "listetoplami.h"
#include "migrations.h"
#include "sayaclar.h"
#include "testdb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{
const QString Db = QStringLiteral("t_sayaclar");

// The counts as the dashboard defines them: the rows of each list, counted the slow way.
Sayaclar::Degerler altiSayi(QSqlDatabase db)
{
    const char *sorgular[] = {
        "select count(*) from cagrilar where tarih = curdate()",
        "select count(*) from cagrilar",
        "select count(*) from musteriler where kayittarih = curdate()",
        "select count(*) from musteriler",
        "select count(*) from siparisdetay where teslimtarihi = curdate()",
        "select count(*) from siparisdetay where durum <> 'TESLİM EDİLDİ' and durum <> 'İPTAL EDİLDİ'",
    };
    Sayaclar::Degerler d{};
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = TestDb::scalar(db, QString::fromUtf8(sorgular[i])).toLongLong();
    return d;
}

QString yaz(const Sayaclar::Degerler &d)
{
    QStringList p;
    for (qint64 v : d)
        p << QString::number(v);
    return p.join(QLatin1Char(' '));
}

// A few rows of every kind: today's and older calls, customers and orders in every state.
// The six counts and the orders' count and sum, counted the slow way.
QString sayarak(QSqlDatabase db)
{
    return yaz(altiSayi(db)) + QStringLiteral(" | ")
        + TestDb::scalar(db, QStringLiteral("select concat(count(*), ' ', coalesce(sum(tutar), 0)) from siparisler")).toString();
}

void doldur(QSqlDatabase db)
{
    TestDb::exec(db, QStringLiteral("insert into musteriler (adisoyadi, telefon1, kayittarih) values "
                                    "('ALİ IŞIK', '05321111111', curdate()), ('Ayşe', '05322222222', "
                                    "curdate() - interval 3 day), ('Can', null, null)"));
    TestDb::exec(db, QStringLiteral("insert into cagrilar (musterino, telefon, tarih, islemdurumu) values "
                                    "(1, '05321111111', curdate(), 'CEVAPSIZ'), (0, '05550000000', curdate(), "
                                    "'CEVAPLANDI'), (2, '05322222222', curdate() - interval 1 day, 'İPTAL')"));
    TestDb::exec(db, QStringLiteral("insert into siparisler (musterino, tarih, teslimtarihi, durum, tutar) values "
                                    "(1, curdate(), curdate(), 'HAZIRLANIYOR', 10), (2, curdate(), curdate(), "
                                    "'TESLİM EDİLDİ', 20), (1, curdate(), null, 'İPTAL EDİLDİ', 30), "
                                    "(3, curdate(), curdate() + interval 1 day, 'GÖNDERİLDİ', 40), "
                                    "(3, curdate(), null, null, 50)"));
}

void calistir(const QString &program, const QStringList &args, const QString &in, const QString &out)
{
    QProcess p;
    if (!in.isEmpty())
        p.setStandardInputFile(in);
    if (!out.isEmpty())
        p.setStandardOutputFile(out);
    p.start(program, QStringList { QStringLiteral("--no-defaults"), QStringLiteral("--host=127.0.0.1"),
                         QStringLiteral("--port=%1").arg(TestDb::port()), QStringLiteral("--user=tavlora_test"),
                         QStringLiteral("--password=tavlora_test") }
            + args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        throw DbError(program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError()));
}
} // namespace

class tst_sayaclar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void exactAfterEveryWriter_data();
    void exactAfterEveryWriter();
    void restoreOfOldPeerDumpIsRecounted();
    void labels();

private:
    // As the desk reads them: the dashboard's counts, and the total row of the orders screen
    // opened on every order.
    QString okunan()
    {
        Dataset &q = m_dm->siparisdetayquery;
        q.close();
        q.setSql({ QStringLiteral(" select * from siparisdetay where id is not null "), QStringLiteral(" order by id desc") });
        q.open();
        const ListeToplami t = listeToplami(q, QStringLiteral("tutar"));
        q.close();
        const QString toplam = t.toplam == QLatin1String("0") ? QStringLiteral("0.00") : t.toplam;
        return yaz(Sayaclar::oku(m_dm->istatistikquery, QDate::currentDate())) + QStringLiteral(" | %1 %2").arg(t.adet).arg(toplam);
    }

    std::unique_ptr<Tdm> m_dm;
    QSqlDatabase m_db;
    QTemporaryDir m_dir;
};

void tst_sayaclar::initTestCase()
{
    TestDb::recreate(Db);
    m_db = TestDb::open(Db);
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(Db));
}

void tst_sayaclar::init()
{
    TestDb::clearTables(m_db);
    doldur(m_db);
    QCOMPARE(okunan(), sayarak(m_db));
}

void tst_sayaclar::exactAfterEveryWriter_data()
{
    QTest::addColumn<QString>("yazan");
    QTest::newRow("program: new call")                << QStringLiteral("program-ekle");
    QTest::newRow("program: call deleted")            << QStringLiteral("program-sil");
    QTest::newRow("program: order delivered")         << QStringLiteral("program-degis");
    QTest::newRow("other desk: rows added")           << QStringLiteral("sql-ekle");
    QTest::newRow("other desk: rows deleted")         << QStringLiteral("sql-sil");
    QTest::newRow("other desk: states changed")       << QStringLiteral("sql-degis");
    QTest::newRow("our backup restored")              << QStringLiteral("yedek");
    QTest::newRow("start after triggers went missing") << QStringLiteral("tetiksiz");
}

void tst_sayaclar::exactAfterEveryWriter()
{
    QFETCH(QString, yazan);
    const QString once = okunan();
    Dataset &q = m_dm->islemquery;
    if (yazan == QLatin1String("program-ekle")) {
        q.setSql({ QStringLiteral("select * from cagrilar where id is not null") });
        q.open();
        q.append();
        q.setValue(QStringLiteral("telefon"), QStringLiteral("05559999999"));
        q.setValue(QStringLiteral("tarih"), QDate::currentDate());
        q.setValue(QStringLiteral("islemdurumu"), QStringLiteral("CEVAPSIZ"));
        q.post();
        q.setSql({ QStringLiteral("select * from musteriler where id is not null") });
        q.open();
        q.append();
        q.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Yeni Müşteri"));
        q.setValue(QStringLiteral("kayittarih"), QDate::currentDate());
        q.post();
    } else if (yazan == QLatin1String("program-sil")) {
        q.setSql({ QStringLiteral("select * from cagrilar where id is not null"), QStringLiteral(" order by id desc") });
        q.open();
        q.remove();
    } else if (yazan == QLatin1String("program-degis")) {
        q.setSql({ QStringLiteral("select * from siparisler where id is not null"), QStringLiteral(" and id=1") });
        q.open();
        q.edit();
        q.setValue(QStringLiteral("durum"), QStringLiteral("TESLİM EDİLDİ"));
        q.post();
    } else if (yazan == QLatin1String("sql-ekle")) {
        doldur(m_db);
    } else if (yazan == QLatin1String("sql-sil")) {
        TestDb::exec(m_db, QStringLiteral("delete from cagrilar where tarih = curdate()"));
        TestDb::exec(m_db, QStringLiteral("delete from musteriler where id = 1"));
        TestDb::exec(m_db, QStringLiteral("delete from siparisler where durum is null or durum = 'GÖNDERİLDİ'"));
    } else if (yazan == QLatin1String("sql-degis")) {
        // The server's own comparison decides, letter case and trailing blanks as it sees them.
        TestDb::exec(m_db, QStringLiteral("update siparisler set durum = 'teslim edildi' where id = 1"));
        TestDb::exec(m_db, QStringLiteral("update siparisler set durum = 'HAZIRLANIYOR' where id in (2, 3, 5)"));
        TestDb::exec(m_db, QStringLiteral("update siparisler set durum = null where id = 4"));
        TestDb::exec(m_db, QStringLiteral("update siparisler set teslimtarihi = curdate()"));
        TestDb::exec(m_db, QStringLiteral("update cagrilar set tarih = curdate()"));
        TestDb::exec(m_db, QStringLiteral("update siparisler set tutar = tutar + 0.05 where id = 2"));
        TestDb::exec(m_db, QStringLiteral("update siparisler set tutar = null where id = 3"));
    } else if (yazan == QLatin1String("yedek")) {
        // A backup of a bigger database restored over this one.
        const QString kaynak = Db + QStringLiteral("_kaynak");
        TestDb::recreate(kaynak);
        QSqlDatabase k = TestDb::open(kaynak, QStringLiteral("kaynak"));
        doldur(k);
        doldur(k);
        const QString dosya = m_dir.filePath(QStringLiteral("yedek.sql"));
        MyDump(TestDb::settings(kaynak)).backupToFile(dosya);
        MyDump(TestDb::settings(Db)).restoreFromFile(dosya);
        QCOMPARE(sayarak(m_db), sayarak(k));
        // Later writes still move the counts.
        doldur(m_db);
    } else if (yazan == QLatin1String("tetiksiz")) {
        TestDb::exec(m_db, QStringLiteral("drop trigger cagrilar_sayac_ekle"));
        TestDb::exec(m_db, QStringLiteral("drop trigger musteriler_gun_ekle"));
        doldur(m_db);
        Migrations::upgrade(m_db);
        doldur(m_db);
    }
    const QString sonra = sayarak(m_db);
    QVERIFY2(sonra != once, "the case must change the counts");
    QCOMPARE(okunan(), sonra);
}

void tst_sayaclar::restoreOfOldPeerDumpIsRecounted()
{
    // A shop's mariadb-dump from before the counts were kept by the server: no sayaclar table,
    // no triggers. Restored over a database that has both (and other counts).
    const QString eski = Db + QStringLiteral("_eski");
    TestDb::recreateEmpty(eski);
    QSqlDatabase e = TestDb::open(eski, QStringLiteral("eski"));
    TestDb::loadSchemaFile(e, qEnvironmentVariable("TAVLORA_TEST_DATA") + QStringLiteral("/schema_v1.sql"));
    doldur(e);
    doldur(e);
    TestDb::exec(e, QStringLiteral("delete from cagrilar where id = 1"));
    const QString dosya = m_dir.filePath(QStringLiteral("eski.sql"));
    calistir(QStringLiteral("mariadb-dump"), { QStringLiteral("--single-transaction"), eski }, QString(), dosya);

    MyDump(TestDb::settings(Db)).restoreFromFile(dosya);
    QCOMPARE(okunan(), sayarak(e));
    // The restore brought back tables without triggers: they are in place again.
    doldur(m_db);
    TestDb::exec(m_db, QStringLiteral("delete from siparisler where id = 1"));
    QCOMPARE(okunan(), sayarak(m_db));

    // The same file through the mariadb client, which knows nothing of the counts: the next
    // start (the upgrade) puts them right.
    calistir(QStringLiteral("mariadb"), { QStringLiteral("--default-character-set=utf8mb4"), Db }, dosya, QString());
    Migrations::upgrade(m_db);
    QCOMPARE(okunan(), sayarak(e));
}

void tst_sayaclar::labels()
{
    QCOMPARE(Sayaclar::etiket(1, 0), QStringLiteral("BUGÜN GELEN ÇAĞRILAR (0)"));
    QCOMPARE(Sayaclar::etiket(4, 6), QStringLiteral("TOPLAM MÜŞTERİ (6)"));
    QCOMPARE(Sayaclar::etiket(5, 12), QStringLiteral("BUGÜN TESLİM EDİLECEK (12)"));
    QVERIFY_THROWS_EXCEPTION(AppError, Sayaclar::etiket(7, 0));
}

QTEST_GUILESS_MAIN(tst_sayaclar)
#include "tst_sayaclar.moc"

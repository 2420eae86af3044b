// The upgrade of a database made by the first release's schema: it must end with the same
// tables, columns, keys and triggers as a database made from the current schema, keep every
// row, and change nothing when it runs again.
#include "errors.h"
#include "migrations.h"
#include "testdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace
{
// Everything about the schema that a step could change, one line each, sorted.
QStringList fingerprint(QSqlDatabase db)
{
    QStringList lines;
    const char *queries[] = {
        "select concat('column ', table_name, '.', column_name, ' ', column_type, ' null=', is_nullable, "
        "' default=', coalesce(column_default, '-'), ' ', coalesce(collation_name, '-'), ' ', extra) "
        "from information_schema.columns where table_schema = database()",
        "select concat('index ', table_name, '.', index_name, ' ', non_unique, ' ', seq_in_index, ' ', "
        "column_name) from information_schema.statistics where table_schema = database()",
        "select concat('trigger ', trigger_name, ' ', event_manipulation, ' ', event_object_table, ' ', "
        "action_timing, ' ', action_statement) from information_schema.triggers where trigger_schema = database()",
        "select concat('view ', table_name, ' ', view_definition) from information_schema.views "
        "where table_schema = database()",
    };
    for (const char *sql : queries) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(sql)))
            throw DbError(q.lastError().text());
        // View texts name their database; the two databases differ only by name.
        while (q.next())
            lines << q.value(0).toString().remove(QLatin1Char('`') + db.databaseName() + QStringLiteral("`."));
    }
    lines.sort();
    return lines;
}
} // namespace

class tst_migrations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void upgradeOfTheFirstSchema();
    void keptOrderSumAddedToKeptCounts();
    void lineBoardKeyAddedToThePreviousSchema();
    void perDayCountsAddedToKeptCounts();
    void existingUsersKeepTheNewScreensRights();
    void userNamesStoredTwiceAreReportedAndKept();
};

void tst_migrations::upgradeOfTheFirstSchema()
{
    TestDb::recreate(QStringLiteral("tst_migrations_new"));
    const QStringList current = fingerprint(TestDb::open(QStringLiteral("tst_migrations_new"), QStringLiteral("new")));

    TestDb::recreateEmpty(QStringLiteral("tst_migrations_old"));
    QSqlDatabase old = TestDb::open(QStringLiteral("tst_migrations_old"), QStringLiteral("old"));
    TestDb::loadSchemaFile(old, qEnvironmentVariable("TAVLORA_TEST_DATA") + QStringLiteral("/schema_v1.sql"));
    DB_EXEC(old, QStringLiteral("insert into subeler (subeadi) values ('Merkez')"));
    DB_EXEC(old, QStringLiteral("insert into musteriler (adisoyadi, telefon1) values ('ALİ IŞIK', '05321234567')"));
    DB_EXEC(old, QStringLiteral("insert into cagrilar (musterino, telefon, tarih, saat, islemdurumu, hat) "
                                "values (1, '05321234567', '2026-12-01', '12:00:00', 'CEVAPSIZ', '1')"));
    DB_EXEC(old, QStringLiteral("insert into siparisler (musterino, cagrino, tarih, odemeturu, sube, tutar, "
                                "durum, aciklama) values (1, 1, '2026-12-01', 'NAKİT', 1, 125.50, "
                                "'HAZIRLANIYOR', '2 lahmacun')"));
    DB_EXEC(old, QStringLiteral("insert into kullanicilar (adsoyad, kulad, sifre, aktif) values ('Yönetici', 'yonetici', 'x', 1)"));
    DB_EXEC(old, QStringLiteral("insert into kullanicilar (adsoyad, kulad, sifre, aktif) values ('Ayşe', 'ayse', 'x', 1)"));
    DB_EXEC(old, QStringLiteral("insert into kullaniciyetkiler (kulid, yetkiadi, okuma, yazma) values "
                                "(1, 'Yönetici İşlemleri', 1, 1), (2, 'Yönetici İşlemleri', 0, 0), (2, 'Müşteri İşlemleri', 1, 1)"));

    Migrations::upgrade(old);
    QCOMPARE(fingerprint(old), current);

    const Migrations::Result again = Migrations::upgrade(old);
    QVERIFY2(again.applied.isEmpty(), qPrintable(again.applied.join(QStringLiteral(", "))));
    QCOMPARE(fingerprint(old), current);

    // The rows are all still there, unchanged.
    QCOMPARE(TestDb::scalar(old, QStringLiteral("select adisoyadi from musteriler where telefon1 = '05321234567'")).toString(),
        QStringLiteral("ALİ IŞIK"));
    QCOMPARE(TestDb::scalar(old, QStringLiteral("select count(*) from cagrilar")).toInt(), 1);
    QCOMPARE(TestDb::scalar(old, QStringLiteral("select cast(tutar as char) from siparisler")).toString(), QStringLiteral("125.50"));
    QCOMPARE(TestDb::scalar(old, QStringLiteral("select kulad from kullanicilar where id = 1")).toString(), QStringLiteral("yonetici"));

    // The product cards' right came once per user: writing for the administrator only.
    QCOMPARE(TestDb::scalar(old, QStringLiteral("select group_concat(concat(kulid, ':', okuma, yazma) order by kulid) "
                                                "from kullaniciyetkiler where yetkiadi = 'Ürün İşlemleri'")).toString(),
        QStringLiteral("1:11,2:10"));
    // Product names are unique the Turkish way.
    DB_EXEC(old, QStringLiteral("insert into urunler (urunadi, fiyat) values ('İçli Köfte', 60.00)"));
    QSqlQuery ikinci(old);
    QVERIFY(!ikinci.exec(QStringLiteral("insert into urunler (urunadi, fiyat) values ('içli köfte', 60.00)")));
    QCOMPARE(TestDb::scalar(old, QStringLiteral("select aktif from urunler")).toInt(), 1);
    // The server-kept totals are filled from the rows that were there, and the change marker starts.
    QCOMPARE(TestDb::scalar(old, QStringLiteral("select group_concat(ad, '=', deger order by ad) from sayaclar")).toString(),
        QStringLiteral("aramaindeksi=1,bekleyensiparis=1,cagrilar=1,degisiklik=0,gunluk=1,musteriler=1,siparisler=1,siparistutar=12550"));
    QCOMPARE(TestDb::scalar(old, QStringLiteral("select deger from gunluksayaclar where ad = 'cagrilar' and tarih = '2026-12-01'")).toInt(), 1);
    // The customer search's index holds the runs of the customer's text.
    QCOMPARE(TestDb::scalar(old, QStringLiteral("select count(*) from musteri_ngram")).toInt(),
        QStringLiteral("ali ışık|05321234567").size() - 3);
    // The old calls belong to no desk; an update of a call or an order moves the marker.
    QVERIFY(TestDb::scalar(old, QStringLiteral("select masa from cagrilar")).isNull());
    DB_EXEC(old, QStringLiteral("update cagrilar set islemdurumu = 'CEVAPLANDI'"));
    QCOMPARE(TestDb::scalar(old, QStringLiteral("select deger from sayaclar where ad = 'degisiklik'")).toInt(), 1);
}

// The schema before today's counts were kept per day: the totals and their triggers, without the
// table gunluksayaclar, its triggers and the row 'gunluk'. The upgrade counts every day's rows.
void tst_migrations::perDayCountsAddedToKeptCounts()
{
    TestDb::recreate(QStringLiteral("tst_migrations_gunluk"));
    QSqlDatabase db = TestDb::open(QStringLiteral("tst_migrations_gunluk"), QStringLiteral("gunluk"));
    const QStringList current = fingerprint(db);
    for (const char *tablo : { "cagrilar", "musteriler", "siparisler" })
        for (const char *olay : { "ekle", "sil", "degis" })
            DB_EXEC(db, QStringLiteral("drop trigger %1_gun_%2").arg(QLatin1String(tablo), QLatin1String(olay)));
    DB_EXEC(db, QStringLiteral("drop table gunluksayaclar"));
    DB_EXEC(db, QStringLiteral("delete from sayaclar where ad = 'gunluk'"));
    DB_EXEC(db, QStringLiteral("insert into cagrilar (telefon, tarih) values ('1', '2026-12-01'), ('2', '2026-12-01'), ('3', null), ('4', '2026-12-02')"));
    DB_EXEC(db, QStringLiteral("insert into musteriler (adisoyadi, kayittarih) values ('Ali', '2026-12-01'), ('Veli', null)"));
    DB_EXEC(db, QStringLiteral("insert into siparisler (tutar, teslimtarihi) values (1, '2026-12-02'), (2, '2026-12-02'), (3, null)"));

    QVERIFY(Migrations::upgrade(db).applied.contains(QStringLiteral("sayaclar")));
    QCOMPARE(fingerprint(db), current);
    const QString gunler = QStringLiteral("select group_concat(ad, ' ', tarih, '=', deger order by ad, tarih) from gunluksayaclar");
    QCOMPARE(TestDb::scalar(db, gunler).toString(),
        QStringLiteral("cagrilar 2026-12-01=2,cagrilar 2026-12-02=1,musteriler 2026-12-01=1,teslim 2026-12-02=2"));
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select deger from sayaclar where ad = 'gunluk'")).toInt(), 1);
    // Kept from here on: a day changed, a row deleted, a row added.
    DB_EXEC(db, QStringLiteral("update cagrilar set tarih = '2026-12-02' where telefon = '1'"));
    DB_EXEC(db, QStringLiteral("update cagrilar set tarih = '2026-12-03' where telefon = '3'"));
    DB_EXEC(db, QStringLiteral("delete from siparisler where tutar = 1"));
    DB_EXEC(db, QStringLiteral("insert into musteriler (adisoyadi, kayittarih) values ('Can', '2026-12-01')"));
    QCOMPARE(TestDb::scalar(db, gunler).toString(),
        QStringLiteral("cagrilar 2026-12-01=1,cagrilar 2026-12-02=2,cagrilar 2026-12-03=1,musteriler 2026-12-01=2,teslim 2026-12-02=1"));
    QVERIFY(Migrations::upgrade(db).applied.isEmpty());
}

// The schema before the line board read each line's last call by its own key and the dated calls
// list its first and last key by the day: the calls and everything else as now, without the keys
// on (tarih, hat, Id) and (tarih, Id).
void tst_migrations::lineBoardKeyAddedToThePreviousSchema()
{
    TestDb::recreate(QStringLiteral("tst_migrations_hat"));
    QSqlDatabase db = TestDb::open(QStringLiteral("tst_migrations_hat"), QStringLiteral("hat"));
    const QStringList current = fingerprint(db);
    DB_EXEC(db, QStringLiteral("alter table cagrilar drop key cagrilar_tarih_hat, drop key cagrilar_tarih_id"));
    DB_EXEC(db, QStringLiteral("insert into cagrilar (telefon, tarih, saat, islemdurumu, hat) values "
                               "('05321234567', '2026-12-01', '12:00:00', 'CEVAPSIZ', 'L2')"));

    QCOMPARE(Migrations::upgrade(db).applied, (QStringList { QStringLiteral("cagrilar_tarih_hat"), QStringLiteral("cagrilar_tarih_id") }));
    QCOMPARE(fingerprint(db), current);
    QVERIFY(Migrations::upgrade(db).applied.isEmpty());
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select max(Id) from cagrilar where tarih = '2026-12-01' and hat = 'L2'")).toInt(), 1);
}

// Every user of an older database could open the orders, calls, branches and reports screens:
// the upgrade gives each of them those rights, read and write, once. A right kept twice becomes
// one row, ticked where either was. Users made after the upgrade start from the column defaults.
void tst_migrations::keptOrderSumAddedToKeptCounts()
{
    // A database of the schema before the orders' sum was kept: the counts and their triggers,
    // without the sum's row and triggers.
    TestDb::recreate(QStringLiteral("tst_migrations_toplam"));
    QSqlDatabase db = TestDb::open(QStringLiteral("tst_migrations_toplam"), QStringLiteral("toplam"));
    const QStringList current = fingerprint(db);
    for (const char *t : { "siparisler_tutar_ekle", "siparisler_tutar_degis", "siparisler_tutar_sil" })
        DB_EXEC(db, QStringLiteral("drop trigger %1").arg(QLatin1String(t)));
    DB_EXEC(db, QStringLiteral("delete from sayaclar where ad = 'siparistutar'"));
    DB_EXEC(db, QStringLiteral("insert into siparisler (tutar, durum) values (10.25, 'HAZIRLANIYOR'), (null, null), (0.75, 'İPTAL EDİLDİ')"));

    QVERIFY(Migrations::upgrade(db).applied.contains(QStringLiteral("sayaclar")));
    QCOMPARE(fingerprint(db), current);
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select deger from sayaclar where ad = 'siparistutar'")).toLongLong(), 1100);
    DB_EXEC(db, QStringLiteral("update siparisler set tutar = 1.10 where tutar is null"));
    DB_EXEC(db, QStringLiteral("delete from siparisler where tutar = 0.75"));
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select deger from sayaclar where ad = 'siparistutar'")).toLongLong(), 1135);
    QVERIFY(Migrations::upgrade(db).applied.isEmpty());
}

void tst_migrations::existingUsersKeepTheNewScreensRights()
{
    TestDb::recreateEmpty(QStringLiteral("tst_migrations_rights"));
    QSqlDatabase db = TestDb::open(QStringLiteral("tst_migrations_rights"), QStringLiteral("rights"));
    TestDb::loadSchemaFile(db, qEnvironmentVariable("TAVLORA_TEST_DATA") + QStringLiteral("/schema_v1.sql"));
    DB_EXEC(db, QStringLiteral("insert into kullanicilar (id, adsoyad, kulad, aktif) values (1, 'Ayşe', 'ayse', 1), "
                               "(2, 'Veli', 'veli', 0)"));
    DB_EXEC(db, QStringLiteral("insert into kullaniciyetkiler (kulid, yetkiadi, okuma, yazma) values "
                               "(1, 'Müşteri İşlemleri', 0, 1), (1, 'Müşteri İşlemleri', 1, 0), "
                               "(1, 'Yönetici İşlemleri', 1, 1), (1, 'Sipariş İşlemleri', 1, 0)"));

    const Migrations::Result r = Migrations::upgrade(db);
    QVERIFY(r.applied.contains(QStringLiteral("kullaniciyetkiler_kulid_yetkiadi")));
    QCOMPARE(r.warnings.size(), 1);

    const auto rights = [&](int kulid) {
        QStringList out;
        QSqlQuery q(db);
        q.exec(QStringLiteral("select concat(yetkiadi, ' ', okuma, yazma) from kullaniciyetkiler where kulid = %1 "
                              "order by yetkiadi").arg(kulid));
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    // A right the user already had a row for keeps what it says.
    QCOMPARE(rights(1).join(QLatin1Char('|')), QStringLiteral("Çağrı İşlemleri 11|Müşteri İşlemleri 11|Rapor İşlemleri 11|"
                                                         "Sipariş İşlemleri 10|Şube İşlemleri 11|Ürün İşlemleri 11|Yönetici İşlemleri 11"));
    QCOMPARE(rights(2).join(QLatin1Char('|')),
        QStringLiteral("Çağrı İşlemleri 11|Rapor İşlemleri 11|Sipariş İşlemleri 11|Şube İşlemleri 11"));

    DB_EXEC(db, QStringLiteral("insert into kullanicilar (id, adsoyad, kulad, aktif) values (3, 'Yeni', 'yeni', 1)"));
    QVERIFY(Migrations::upgrade(db).applied.isEmpty());
    QVERIFY(rights(3).isEmpty());
    QCOMPARE(rights(1).size(), 7);
}

// Two desks could store one user name twice before the name was a unique key. The upgrade keeps
// both rows and says which names they are; once the owner renamed one, the key is added and the
// server refuses the name a second time, whatever its letter case.
void tst_migrations::userNamesStoredTwiceAreReportedAndKept()
{
    TestDb::recreateEmpty(QStringLiteral("tst_migrations_kulad"));
    QSqlDatabase db = TestDb::open(QStringLiteral("tst_migrations_kulad"), QStringLiteral("kulad"));
    TestDb::loadSchemaFile(db, qEnvironmentVariable("TAVLORA_TEST_DATA") + QStringLiteral("/schema_v1.sql"));
    DB_EXEC(db, QStringLiteral("insert into kullanicilar (adsoyad, kulad) values ('Ali Işık', 'ali'), "
                               "('Ali Işıklı', 'ALİ'), ('Veli', 'veli'), ('Adsız', null), ('Adsız 2', null)"));
    const QString unique = QStringLiteral("select count(*) from information_schema.statistics where table_schema = "
                                          "database() and index_name = 'kullanicilar_kulad' and non_unique = 0");

    Migrations::Result r = Migrations::upgrade(db);
    QCOMPARE(r.warnings.size(), 1);
    QVERIFY2(r.warnings.constFirst().contains(QStringLiteral("\"ali\" (2)"), Qt::CaseInsensitive), qPrintable(r.warnings.constFirst()));
    QVERIFY(!r.warnings.constFirst().contains(QStringLiteral("veli")));
    QCOMPARE(TestDb::scalar(db, unique).toInt(), 0);
    QCOMPARE(TestDb::scalar(db, QStringLiteral("select count(*) from kullanicilar")).toInt(), 5);
    // Reported again at the next start, still without changing a row.
    QCOMPARE(Migrations::upgrade(db).warnings.size(), 1);

    DB_EXEC(db, QStringLiteral("update kullanicilar set kulad = 'ali2' where kulad = 'ALİ' and adsoyad = 'Ali Işıklı'"));
    r = Migrations::upgrade(db);
    QVERIFY(r.warnings.isEmpty());
    QVERIFY(r.applied.contains(QStringLiteral("kullanicilar.kulad unique")));
    QCOMPARE(TestDb::scalar(db, unique).toInt(), 1);
    QSqlQuery q(db);
    QVERIFY(!q.exec(QStringLiteral("insert into kullanicilar (adsoyad, kulad) values ('Başka', 'VELİ')")));
    QCOMPARE(q.lastError().nativeErrorCode(), QStringLiteral("1062"));
    QVERIFY(Migrations::upgrade(db).applied.isEmpty());
}

QTEST_GUILESS_MAIN(tst_migrations)
#include "tst_migrations.moc"

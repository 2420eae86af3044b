#include "sayaclar.h"

#include "ozetsorgu.h"

#include "dataset.h"
#include "errors.h"
#include "migrations.h"

#include <QSqlQuery>

namespace Sayaclar {

namespace
{
// Names and bodies exactly as in schema.sql: the upgrade's check compares the server's copies.
struct Tetik {
    const char *ad;
    const char *zaman; // "AFTER INSERT ON cagrilar"
    const char *govde;
};

#define BEKLEYEN(r) "coalesce(" r ".durum <> 'TESLİM EDİLDİ' and " r ".durum <> 'İPTAL EDİLDİ', 0)"

const Tetik tetikler[] = {
    { "cagrilar_sayac_ekle", "AFTER INSERT ON cagrilar",
        "UPDATE sayaclar SET deger = deger + 1 WHERE ad = 'cagrilar'" },
    { "cagrilar_sayac_sil", "AFTER DELETE ON cagrilar",
        "UPDATE sayaclar SET deger = deger - 1 WHERE ad = 'cagrilar'" },
    { "musteriler_sayac_ekle", "AFTER INSERT ON musteriler",
        "UPDATE sayaclar SET deger = deger + 1 WHERE ad = 'musteriler'" },
    { "musteriler_sayac_sil", "AFTER DELETE ON musteriler",
        "UPDATE sayaclar SET deger = deger - 1 WHERE ad = 'musteriler'" },
    { "siparisler_sayac_ekle", "AFTER INSERT ON siparisler",
        "UPDATE sayaclar SET deger = deger + 1 WHERE ad = 'siparisler' OR (ad = 'bekleyensiparis' AND " BEKLEYEN("new") " = 1)" },
    { "siparisler_sayac_degis", "AFTER UPDATE ON siparisler",
        "UPDATE sayaclar SET deger = deger + " BEKLEYEN("new") " - " BEKLEYEN("old")
        " WHERE ad = 'bekleyensiparis' AND " BEKLEYEN("new") " <> " BEKLEYEN("old") },
    // The change marker: desks poll the table and read their lists again only when it moved.
    // Inserts and deletes move the totals above; these move it on every change of a call or order.
    { "cagrilar_degisiklik", "AFTER UPDATE ON cagrilar",
        "UPDATE sayaclar SET deger = deger + 1 WHERE ad = 'degisiklik'" },
    { "siparisler_degisiklik", "AFTER UPDATE ON siparisler",
        "UPDATE sayaclar SET deger = deger + 1 WHERE ad = 'degisiklik'" },
    { "siparisler_sayac_sil", "AFTER DELETE ON siparisler",
        "UPDATE sayaclar SET deger = deger - 1 WHERE ad = 'siparisler' OR (ad = 'bekleyensiparis' AND " BEKLEYEN("old") " = 1)" },
    // The sum of every order's amount, in kuruş (the amounts have two decimals, so it is exact),
    // for the total under the list of every order.
    { "siparisler_tutar_ekle", "AFTER INSERT ON siparisler",
        "UPDATE sayaclar SET deger = deger + coalesce(new.tutar, 0) * 100 WHERE ad = 'siparistutar'" },
    { "siparisler_tutar_degis", "AFTER UPDATE ON siparisler",
        "UPDATE sayaclar SET deger = deger + coalesce(new.tutar, 0) * 100 - coalesce(old.tutar, 0) * 100"
        " WHERE ad = 'siparistutar' AND NOT (new.tutar <=> old.tutar)" },
    { "siparisler_tutar_sil", "AFTER DELETE ON siparisler",
        "UPDATE sayaclar SET deger = deger - coalesce(old.tutar, 0) * 100 WHERE ad = 'siparistutar'" },
};

const char *const tabloSql = "CREATE TABLE IF NOT EXISTS sayaclar (\n"
                             "    ad    VARCHAR(20) NOT NULL,\n"
                             "    deger BIGINT NOT NULL DEFAULT 0,\n"
                             "    PRIMARY KEY (ad)\n"
                             ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci";

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

void olustur(QSqlDatabase db, const Tetik &t)
{
    Migrations::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 %2 FOR EACH ROW %3")
                             .arg(s(t.ad), s(t.zaman), s(t.govde)));
}
} // namespace

Degerler oku(Dataset &q, const QDate &bugun)
{
    // A total falls back to counting when its row is missing (a restore not yet followed by a
    // recount): slow then, but never wrong.
    q.close();
    q.setSql({
        QStringLiteral("select (select count(*) from cagrilar where tarih = :tarih),"),
        QStringLiteral(" coalesce((select deger from sayaclar where ad = 'cagrilar'), (select count(*) from cagrilar)),"),
        QStringLiteral(" (select count(*) from musteriler where kayittarih = :tarih),"),
        QStringLiteral(" coalesce((select deger from sayaclar where ad = 'musteriler'), (select count(*) from musteriler)),"),
        QStringLiteral(" (select count(*) from siparisler where teslimtarihi = :tarih),"),
        QStringLiteral(" coalesce((select deger from sayaclar where ad = 'bekleyensiparis'),"),
        QStringLiteral("   (select count(*) from siparisler where durum <> 'TESLİM EDİLDİ' and durum <> 'İPTAL EDİLDİ'))"),
    });
    q.setParam(QStringLiteral("tarih"), bugun);
    q.open();
    Degerler d{};
    for (int i = 0; i < 6; ++i)
        d[size_t(i)] = q.valueAt(0, i).toLongLong();
    q.close();
    return d;
}

QString isaret(QSqlDatabase db)
{
    QSqlQuery q = ozetSorgu(db, QStringLiteral("select group_concat(ad, '=', deger order by ad) from sayaclar"));
    return q.next() ? q.value(0).toString() : QString();
}

QString etiket(int n, qint64 adet)
{
    static const char *const onekler[] = {
        "BUGÜN GELEN ÇAĞRILAR (", "TÜM GELEN ÇAĞRILAR (", "BUGÜN MÜŞTERİ (",
        "TOPLAM MÜŞTERİ (", "BUGÜN TESLİM EDİLECEK (", "BEKLEYEN SİPARİŞLER (",
    };
    if (n < 1 || n > 6)
        throw AppError(QStringLiteral("Geçersiz sayaç: %1").arg(n));
    return s(onekler[n - 1]) + QString::number(adet) + QLatin1Char(')');
}

bool kur(QSqlDatabase db)
{
    // Not the program's database (or an empty one): nothing to count.
    for (const char *tablo : { "cagrilar", "musteriler", "siparisler" })
        if (!Migrations::hasTable(db, s(tablo)))
            return false;
    bool degisti = false;
    if (!Migrations::hasTable(db, QStringLiteral("sayaclar"))) {
        Migrations::exec(db, s(tabloSql));
        degisti = true;
    }
    for (const Tetik &t : tetikler) {
        if (!Migrations::hasTrigger(db, s(t.ad))) {
            olustur(db, t);
            degisti = true;
        }
    }
    const bool eksik = Migrations::scalar(db,
                           QStringLiteral("select count(*) from sayaclar where ad in ('cagrilar', 'musteriler', "
                                          "'siparisler', 'bekleyensiparis', 'degisiklik', 'siparistutar')"))
                           .toInt()
        != 6;
    if (degisti || eksik) {
        yenidenSay(db);
        return true;
    }
    return false;
}

void yenidenSay(QSqlDatabase db)
{
    Migrations::exec(db, QStringLiteral("INSERT IGNORE INTO sayaclar (ad, deger) VALUES "
                                        "('cagrilar', 0), ('musteriler', 0), ('siparisler', 0), ('bekleyensiparis', 0),"
                                        " ('degisiklik', 0), ('siparistutar', 0)"));
    // Holding the counter rows first: a writer that has already moved a counter holds its row
    // until it commits, so its row is in the count below; one that has not yet waits for us and
    // adds its row on top. The counts are plain reads, so no row of the tables is locked.
    Migrations::exec(db, QStringLiteral("START TRANSACTION"));
    try {
        Migrations::exec(db, QStringLiteral("SELECT deger FROM sayaclar FOR UPDATE"));
        const qint64 cagri = Migrations::scalar(db, QStringLiteral("select count(*) from cagrilar")).toLongLong();
        const qint64 musteri = Migrations::scalar(db, QStringLiteral("select count(*) from musteriler")).toLongLong();
        const qint64 siparis = Migrations::scalar(db, QStringLiteral("select count(*) from siparisler")).toLongLong();
        const qint64 bekleyen = Migrations::scalar(db,
            QStringLiteral("select count(*) from siparisler where durum <> 'TESLİM EDİLDİ' and durum <> 'İPTAL EDİLDİ'"))
                                    .toLongLong();
        const qint64 tutar = Migrations::scalar(db, QStringLiteral("select cast(coalesce(sum(tutar), 0) * 100 as signed) from siparisler"))
                                 .toLongLong();
        const auto yaz = [&](const char *ad, qint64 n) {
            Migrations::scalar(db, QStringLiteral("UPDATE sayaclar SET deger = ? WHERE ad = ?"), { n, s(ad) });
        };
        yaz("cagrilar", cagri);
        yaz("musteriler", musteri);
        yaz("siparisler", siparis);
        yaz("bekleyensiparis", bekleyen);
        yaz("siparistutar", tutar);
        Migrations::exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void afterRestore(QSqlDatabase db)
{
    // An older script brings older tables: the whole upgrade, as at start.
    // A script that moved to a database of its own (USE) leaves the connection there: the
    // program's tables may not be in it.
    if (!Migrations::upgrade(db).applied.contains(QStringLiteral("sayaclar"))
        && Migrations::hasTable(db, QStringLiteral("sayaclar")))
        yenidenSay(db);
}

} // namespace Sayaclar

#include "sayaclar.h"

#include "ozetsorgu.h"

#include "dataset.h"
#include "errors.h"
#include "migrations.h"

#include <QRegularExpression>
#include <QSqlError>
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

// The rows of each day (calls by tarih, customers by kayittarih, orders by teslimtarihi), for
// the counters of today: a row of gunluksayaclar each, kept like the totals. A change of the
// day moves one from the old day to the new.
#define GUN_EKLE(ad, sutun)                                                                         \
    "INSERT INTO gunluksayaclar (ad, tarih, deger) SELECT '" ad "', new." sutun ", 1 FROM DUAL WHERE new." sutun \
    " IS NOT NULL ON DUPLICATE KEY UPDATE deger = deger + 1"
#define GUN_SIL(ad, sutun) "UPDATE gunluksayaclar SET deger = deger - 1 WHERE ad = '" ad "' AND tarih = old." sutun
#define GUN_DEGIS(ad, sutun)                                                                        \
    "INSERT INTO gunluksayaclar (ad, tarih, deger) SELECT '" ad "', g.tarih, g.fark FROM (SELECT new." sutun \
    " AS tarih, 1 AS fark UNION ALL SELECT old." sutun ", -1) g WHERE g.tarih IS NOT NULL AND NOT (new." sutun \
    " <=> old." sutun ") ON DUPLICATE KEY UPDATE deger = deger + VALUES(deger)"

const Tetik gunTetikleri[] = {
    { "cagrilar_gun_ekle", "AFTER INSERT ON cagrilar", GUN_EKLE("cagrilar", "tarih") },
    { "cagrilar_gun_sil", "AFTER DELETE ON cagrilar", GUN_SIL("cagrilar", "tarih") },
    { "cagrilar_gun_degis", "AFTER UPDATE ON cagrilar", GUN_DEGIS("cagrilar", "tarih") },
    { "musteriler_gun_ekle", "AFTER INSERT ON musteriler", GUN_EKLE("musteriler", "kayittarih") },
    { "musteriler_gun_sil", "AFTER DELETE ON musteriler", GUN_SIL("musteriler", "kayittarih") },
    { "musteriler_gun_degis", "AFTER UPDATE ON musteriler", GUN_DEGIS("musteriler", "kayittarih") },
    { "siparisler_gun_ekle", "AFTER INSERT ON siparisler", GUN_EKLE("teslim", "teslimtarihi") },
    { "siparisler_gun_sil", "AFTER DELETE ON siparisler", GUN_SIL("teslim", "teslimtarihi") },
    { "siparisler_gun_degis", "AFTER UPDATE ON siparisler", GUN_DEGIS("teslim", "teslimtarihi") },
};

// Which day column each per-day count follows.
struct Gunluk {
    const char *ad;
    const char *tablo;
    const char *sutun;
};
const Gunluk gunlukler[] = {
    { "cagrilar", "cagrilar", "tarih" },
    { "musteriler", "musteriler", "kayittarih" },
    { "teslim", "siparisler", "teslimtarihi" },
};

const char *const tabloSql = "CREATE TABLE IF NOT EXISTS sayaclar (\n"
                             "    ad    VARCHAR(20) NOT NULL,\n"
                             "    deger BIGINT NOT NULL DEFAULT 0,\n"
                             "    PRIMARY KEY (ad)\n"
                             ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci";
const char *const gunTabloSql = "CREATE TABLE IF NOT EXISTS gunluksayaclar (\n"
                                "    ad    VARCHAR(20) NOT NULL,\n"
                                "    tarih DATE NOT NULL,\n"
                                "    deger BIGINT NOT NULL DEFAULT 0,\n"
                                "    PRIMARY KEY (ad, tarih)\n"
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
    // recount), and today's counts to counting the day through the date index while the per-day
    // counts are not complete: slow then, but never wrong.
    q.close();
    q.setSql({
        QStringLiteral("select if(coalesce((select deger from sayaclar where ad = 'gunluk'), 0) = 1,"),
        QStringLiteral("   coalesce((select deger from gunluksayaclar where ad = 'cagrilar' and tarih = :tarih), 0),"),
        QStringLiteral("   (select count(*) from cagrilar where tarih = :tarih)),"),
        QStringLiteral(" coalesce((select deger from sayaclar where ad = 'cagrilar'), (select count(*) from cagrilar)),"),
        QStringLiteral(" if(coalesce((select deger from sayaclar where ad = 'gunluk'), 0) = 1,"),
        QStringLiteral("   coalesce((select deger from gunluksayaclar where ad = 'musteriler' and tarih = :tarih), 0),"),
        QStringLiteral("   (select count(*) from musteriler where kayittarih = :tarih)),"),
        QStringLiteral(" coalesce((select deger from sayaclar where ad = 'musteriler'), (select count(*) from musteriler)),"),
        QStringLiteral(" if(coalesce((select deger from sayaclar where ad = 'gunluk'), 0) = 1,"),
        QStringLiteral("   coalesce((select deger from gunluksayaclar where ad = 'teslim' and tarih = :tarih), 0),"),
        QStringLiteral("   (select count(*) from siparisler where teslimtarihi = :tarih)),"),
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
    if (!Migrations::hasTable(db, QStringLiteral("gunluksayaclar"))) {
        Migrations::exec(db, s(gunTabloSql));
        degisti = true;
    }
    const auto eksikTetikler = [&](const auto &liste) {
        for (const Tetik &t : liste) {
            if (!Migrations::hasTrigger(db, s(t.ad))) {
                olustur(db, t);
                degisti = true;
            }
        }
    };
    eksikTetikler(tetikler);
    eksikTetikler(gunTetikleri);
    // Every total there, and the per-day counts complete.
    const bool eksik = Migrations::scalar(db,
                           QStringLiteral("select count(*) from sayaclar where ad in ('cagrilar', 'musteriler', "
                                          "'siparisler', 'bekleyensiparis', 'degisiklik', 'siparistutar')"
                                          " or (ad = 'gunluk' and deger = 1)"))
                           .toInt()
        != 7;
    if (degisti || eksik) {
        yenidenSay(db);
        return true;
    }
    return false;
}

namespace
{
// Inside yenidenSay's transaction, its rows held: every day's rows counted anew. The counts are
// plain reads of one view of the data, read here and written back, so no row of the tables is
// locked meanwhile.
void gunlukleriSay(QSqlDatabase db)
{
    Migrations::exec(db, QStringLiteral("DELETE FROM gunluksayaclar"));
    for (const Gunluk &g : gunlukler) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("select cast(%1 as char), count(*) from %2 where %1 is not null group by %1").arg(s(g.sutun), s(g.tablo))))
            throw DbError(q.lastError().text(), q.lastError().nativeErrorCode().toInt());
        QStringList satirlar;
        const auto yaz = [&] {
            if (!satirlar.isEmpty())
                Migrations::exec(db, QStringLiteral("INSERT INTO gunluksayaclar (ad, tarih, deger) VALUES ") + satirlar.join(QLatin1Char(',')));
            satirlar.clear();
        };
        static const QRegularExpression gun(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        while (q.next()) {
            // The server's own days (as it writes a DATE) and counts, written back as they came.
            const QString tarih = q.value(0).toString();
            if (!gun.match(tarih).hasMatch())
                continue;
            satirlar << QStringLiteral("('%1', '%2', %3)").arg(s(g.ad), tarih).arg(q.value(1).toLongLong());
            if (satirlar.size() == 1000)
                yaz();
        }
        yaz();
    }
}
} // namespace

void yenidenSay(QSqlDatabase db)
{
    Migrations::exec(db, QStringLiteral("INSERT IGNORE INTO sayaclar (ad, deger) VALUES "
                                        "('cagrilar', 0), ('musteriler', 0), ('siparisler', 0), ('bekleyensiparis', 0),"
                                        " ('degisiklik', 0), ('siparistutar', 0), ('gunluk', 0)"));
    // Holding the counter rows first: a writer that has already moved a counter holds its row
    // until it commits, so its row is in the count below; one that has not yet waits for us and
    // adds its row on top. The counts are plain reads, so no row of the tables is locked.
    Migrations::exec(db, QStringLiteral("START TRANSACTION"));
    try {
        Migrations::exec(db, QStringLiteral("SELECT deger FROM sayaclar FOR UPDATE"));
        Migrations::exec(db, QStringLiteral("SELECT deger FROM gunluksayaclar FOR UPDATE"));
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
        gunlukleriSay(db);
        yaz("gunluk", 1);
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

#include "migrations.h"

#include "aramaindeksi.h"
#include "errors.h"
#include "sayaclar.h"
#include "sqlerror.h"
#include "yetki.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Migrations {

namespace
{
struct Step {
    const char *name;
    // Returns true when it changed something; may add warnings.
    bool (*run)(QSqlDatabase db, Result &result);
};

bool yetkilerTekil(QSqlDatabase db, Result &result);

// The steps, oldest first. A step is never removed or reordered once shipped: shops upgrade
// from any earlier version. Add new steps at the end.
bool urunler(QSqlDatabase db, Result &);
bool urunYetkisi(QSqlDatabase db, Result &);
bool cagrilarTelefonIndeksi(QSqlDatabase db, Result &);
bool kuladUnique(QSqlDatabase db, Result &result);

bool sayaclar(QSqlDatabase db, Result &)
{
    return Sayaclar::kur(db);
}

// The runs of four letters of every customer's search text (data/aramaindeksi.h).
bool musteriNgram(QSqlDatabase db, Result &)
{
    return AramaIndeksi::kur(db);
}

// The customers' folded search column (as in schema.sql) and its index.
bool musteriArama(QSqlDatabase db, Result &)
{
    if (!hasTable(db, QStringLiteral("musteriler")))
        return false; // not the program's database
    const bool sutun = hasColumn(db, QStringLiteral("musteriler"), QStringLiteral("arama"));
    const bool indeks = hasIndex(db, QStringLiteral("musteriler"), QStringLiteral("musteriler_arama"));
    if (sutun && indeks)
        return false;
    QStringList degisiklik;
    if (!sutun)
        degisiklik << QStringLiteral(
            "ADD COLUMN arama VARCHAR(182) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin GENERATED ALWAYS AS "
            "(if(coalesce(adisoyadi,telefon1,telefon2) is null,null,replace(replace(replace(lower(concat_ws('|',"
            "adisoyadi,telefon1,telefon2)),'â','a'),'î','i'),'û','u'))) STORED");
    if (!indeks)
        degisiklik << QStringLiteral("ADD KEY musteriler_arama (arama)");
    exec(db, QStringLiteral("ALTER TABLE musteriler ") + degisiklik.join(QStringLiteral(", ")));
    return true;
}

// A ring's own key from the desk's call journal: storing it again (after a write whose fate was
// unknown) finds the row already there instead of storing the call twice. Calls typed in have none.
// The desk that has taken a call up: another desk's claim on the same call fails, so no call is
// handled by two desks at once.
bool cagrilarMasa(QSqlDatabase db, Result &)
{
    if (hasColumn(db, QStringLiteral("cagrilar"), QStringLiteral("masa")))
        return false;
    exec(db, QStringLiteral("ALTER TABLE cagrilar ADD COLUMN masa VARCHAR(100) NULL"));
    return true;
}

bool cagrilarKimlik(QSqlDatabase db, Result &)
{
    const bool sutun = hasColumn(db, QStringLiteral("cagrilar"), QStringLiteral("kimlik"));
    const bool indeks = hasIndex(db, QStringLiteral("cagrilar"), QStringLiteral("cagrilar_kimlik"));
    if (sutun && indeks)
        return false;
    QStringList degisiklik;
    if (!sutun)
        degisiklik << QStringLiteral("ADD COLUMN kimlik CHAR(36) CHARACTER SET ascii NULL");
    if (!indeks)
        degisiklik << QStringLiteral("ADD UNIQUE KEY cagrilar_kimlik (kimlik)");
    exec(db, QStringLiteral("ALTER TABLE cagrilar ") + degisiklik.join(QStringLiteral(", ")));
    return true;
}

// Each line's last call of the day for the line board, one index step per line whatever the
// day's number of calls.
bool cagrilarTarihHat(QSqlDatabase db, Result &)
{
    if (!hasTable(db, QStringLiteral("cagrilar")) || hasIndex(db, QStringLiteral("cagrilar"), QStringLiteral("cagrilar_tarih_hat")))
        return false;
    exec(db, QStringLiteral("ALTER TABLE cagrilar ADD KEY cagrilar_tarih_hat (tarih, hat, Id)"));
    return true;
}

// The calls of a range of days by key (the calls screen's dated list reads the range's first and
// last key), through a key narrower than the others on the day.
bool cagrilarTarihId(QSqlDatabase db, Result &)
{
    if (!hasTable(db, QStringLiteral("cagrilar")) || hasIndex(db, QStringLiteral("cagrilar"), QStringLiteral("cagrilar_tarih_id")))
        return false;
    exec(db, QStringLiteral("ALTER TABLE cagrilar ADD KEY cagrilar_tarih_id (tarih, Id)"));
    return true;
}

const Step steps[] = {
    { nullptr, nullptr },
    { "urunler", urunler },
    { "urun_yetkisi", urunYetkisi },
    { "cagrilar_telefon", cagrilarTelefonIndeksi },
    { "kullaniciyetkiler_kulid_yetkiadi", yetkilerTekil },
    { "sayaclar", sayaclar },
    { "musteriler_arama", musteriArama },
    { "kullanicilar.kulad unique", kuladUnique },
    { "cagrilar_kimlik", cagrilarKimlik },
    { "cagrilar_masa", cagrilarMasa },
    { "musteri_ngram", musteriNgram },
    { "cagrilar_tarih_hat", cagrilarTarihHat },
    { "cagrilar_tarih_id", cagrilarTarihId },
};

bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    return scalar(db, sql, values).toLongLong() > 0;
}

// Product cards, for the order sheet's product lines.
bool urunler(QSqlDatabase db, Result &)
{
    if (hasTable(db, QStringLiteral("urunler")))
        return false;
    exec(db,
        QStringLiteral("CREATE TABLE urunler ("
                       " id INT NOT NULL AUTO_INCREMENT,"
                       " urunadi VARCHAR(100) NOT NULL,"
                       " kategori VARCHAR(60) NULL,"
                       " fiyat DECIMAL(12,2) NOT NULL DEFAULT 0.00,"
                       " kisakod VARCHAR(20) NULL,"
                       " aktif SMALLINT NOT NULL DEFAULT 1,"
                       " PRIMARY KEY (id),"
                       " UNIQUE KEY urunler_urunadi (urunadi)"
                       ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci"));
    return true;
}

// The product cards' right for the users made before it: a user with rights rows gets a row of
// "Ürün İşlemleri", reading for everyone, writing for those who administer (the owner keeps
// editing the menu; the others can ask for it on the rights page).
bool urunYetkisi(QSqlDatabase db, Result &)
{
    const QString yok = QStringLiteral(
        " from kullaniciyetkiler y where y.yetkiadi = 'Yönetici İşlemleri' and not exists (select 1 "
        "from kullaniciyetkiler u where u.kulid = y.kulid and u.yetkiadi = 'Ürün İşlemleri')");
    if (scalar(db, QStringLiteral("select count(*)") + yok).toLongLong() == 0)
        return false;
    exec(db,
        QStringLiteral("insert into kullaniciyetkiler (kulid, yetkiadi, okuma, yazma) "
                       "select y.kulid, 'Ürün İşlemleri', 1, max(case when y.okuma = 1 or y.yazma = 1 then 1 else 0 end)")
            + yok + QStringLiteral(" group by y.kulid"));
    return true;
}

// The earlier calls of a number that is no customer's are read by it at every ring.
bool cagrilarTelefonIndeksi(QSqlDatabase db, Result &)
{
    if (hasIndex(db, QStringLiteral("cagrilar"), QStringLiteral("cagrilar_telefon")))
        return false;
    exec(db, QStringLiteral("alter table cagrilar add key cagrilar_telefon (telefon)"));
    return true;
}

// The orders, calls, branches and reports screens got rights of their own. Every user there was
// could use them, so every user keeps them (read and write); users made later start from the
// column defaults. A right is then one row per user: duplicates are merged into the oldest row,
// ticked where any of them was, which is what the checks read before. The unique index marks the
// step as done.
bool yetkilerTekil(QSqlDatabase db, Result &result)
{
    const QString index = QStringLiteral("kullaniciyetkiler_kulid_yetkiadi");
    if (hasIndex(db, QStringLiteral("kullaniciyetkiler"), index))
        return false;
    for (const QString &ad : Yetki::yeniAdlar()) {
        scalar(db,
            QStringLiteral("insert into kullaniciyetkiler (kulid, yetkiadi, okuma, yazma) select k.id, ?, 1, 1"
                           " from kullanicilar k where not exists (select 1 from kullaniciyetkiler y"
                           " where y.kulid = k.id and y.yetkiadi = ?)"),
            { ad, ad });
    }
    const QString cift = QStringLiteral(
        "(select kulid, yetkiadi, min(Id) as ilk, max(okuma) as okuma, max(yazma) as yazma"
        " from kullaniciyetkiler where kulid is not null and yetkiadi is not null"
        " group by kulid, yetkiadi having count(*) > 1) d");
    const QVariant ciftler = scalar(db, QStringLiteral("select count(*) from ") + cift);
    if (ciftler.toInt() > 0) {
        exec(db, QStringLiteral("update kullaniciyetkiler y join ") + cift
                + QStringLiteral(" on y.Id = d.ilk set y.okuma = d.okuma, y.yazma = d.yazma"));
        exec(db, QStringLiteral("delete y from kullaniciyetkiler y join ") + cift
                + QStringLiteral(" on y.kulid = d.kulid and y.yetkiadi = d.yetkiadi and y.Id <> d.ilk"));
        result.warnings << QStringLiteral("%1 yetki iki kez kayıtlıydı; her biri tek satırda birleştirildi.")
                               .arg(ciftler.toInt());
    }
    exec(db, QStringLiteral("alter table kullaniciyetkiler add unique key %1 (kulid, yetkiadi)").arg(index));
    return true;
}

// Two desks could store the same user name at once: the server now refuses the second. Names
// already stored twice are left to the owner (which of them signs in is a person's call); the
// step reports them and tries again at the next start.
bool kuladUnique(QSqlDatabase db, Result &result)
{
    if (!hasTable(db, QStringLiteral("kullanicilar")))
        return false;
    const bool unique = exists(db,
        QStringLiteral("select count(*) from information_schema.statistics where table_schema = database() "
                       "and table_name = 'kullanicilar' and index_name = 'kullanicilar_kulad' and non_unique = 0"),
        {});
    if (unique)
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select kulad, count(*) from kullanicilar where kulad is not null "
                               "group by kulad having count(*) > 1 order by kulad"))) {
        const QSqlError err = q.lastError();
        throw DbError(serverText(err), err.nativeErrorCode().toInt());
    }
    QStringList twice;
    while (q.next())
        twice << QStringLiteral("\"%1\" (%2)").arg(q.value(0).toString()).arg(q.value(1).toInt());
    if (!twice.isEmpty()) {
        result.warnings << QStringLiteral("Aynı kullanıcı adıyla birden çok kullanıcı var: %1. Kullanıcı adları "
                                          "tekil olmadan aynı ad iki kez kaydedilebilir; fazla kayıtları "
                                          "Kullanıcı İşlemleri ekranında değiştirin.")
                               .arg(twice.join(QStringLiteral(", ")));
        return false;
    }
    const bool hadKey = hasIndex(db, QStringLiteral("kullanicilar"), QStringLiteral("kullanicilar_kulad"));
    exec(db, QStringLiteral("alter table kullanicilar ")
            + (hadKey ? QStringLiteral("drop index kullanicilar_kulad, ") : QString())
            + QStringLiteral("add unique key kullanicilar_kulad (kulad)"));
    return true;
}
} // namespace

void exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        const QSqlError err = q.lastError();
        throw DbError(serverText(err) + QStringLiteral("\n") + sql, err.nativeErrorCode().toInt());
    }
}

QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        const QSqlError err = q.lastError();
        throw DbError(serverText(err) + QStringLiteral("\n") + sql, err.nativeErrorCode().toInt());
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        const QSqlError err = q.lastError();
        throw DbError(serverText(err) + QStringLiteral("\n") + sql, err.nativeErrorCode().toInt());
    }
    return q.next() ? q.value(0) : QVariant();
}

bool hasTable(QSqlDatabase db, const QString &table)
{
    return exists(db,
        QStringLiteral("select count(*) from information_schema.tables where table_schema = database() "
                       "and table_name = ?"),
        { table });
}

bool hasColumn(QSqlDatabase db, const QString &table, const QString &column)
{
    return exists(db,
        QStringLiteral("select count(*) from information_schema.columns where table_schema = database() "
                       "and table_name = ? and column_name = ?"),
        { table, column });
}

bool hasIndex(QSqlDatabase db, const QString &table, const QString &index)
{
    return exists(db,
        QStringLiteral("select count(*) from information_schema.statistics where table_schema = database() "
                       "and table_name = ? and index_name = ?"),
        { table, index });
}

bool hasTrigger(QSqlDatabase db, const QString &trigger)
{
    return exists(db,
        QStringLiteral("select count(*) from information_schema.triggers where trigger_schema = database() "
                       "and trigger_name = ?"),
        { trigger });
}

Result upgrade(QSqlDatabase db)
{
    Result result;
    // Another program's database (a restored foreign script, a wrong "veritabani" setting) is
    // never changed: the steps only bring the program's own tables up to date.
    if (!hasTable(db, QStringLiteral("cagrilar")) || !hasTable(db, QStringLiteral("kullaniciyetkiler")))
        return result;
    for (const Step &s : steps) {
        if (!s.run)
            continue;
        if (s.run(db, result))
            result.applied << QString::fromUtf8(s.name);
    }
    return result;
}

} // namespace Migrations

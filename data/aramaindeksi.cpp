#include "aramaindeksi.h"

#include "migrations.h"
#include "ozetsorgu.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

namespace AramaIndeksi {

namespace
{
// Names and bodies exactly as in schema.sql: the upgrade's check compares the server's copies.
struct Tetik {
    const char *ad;
    const char *zaman;
    const char *govde;
};

// The runs of one text: positions 1 .. length - 3 of it. The text is at most 182 letters.
#define PARCALAR(r)                                                                                \
    "INSERT IGNORE INTO musteri_ngram (gram, musteri) SELECT substring(" r ".arama, seq, 4), " r \
    ".Id FROM seq_1_to_182 WHERE seq <= char_length(" r ".arama) - 3"

const Tetik tetikler[] = {
    { "musteriler_ngram_ekle", "AFTER INSERT ON musteriler", PARCALAR("new") },
    { "musteriler_ngram_degis", "AFTER UPDATE ON musteriler", PARCALAR("new") " AND NOT (new.arama <=> old.arama AND new.Id = old.Id)" },
    { "musteriler_ngram_sil", "AFTER DELETE ON musteriler", "DELETE FROM musteri_ngram WHERE musteri = old.Id" },
};

const char *const tabloSql = "CREATE TABLE IF NOT EXISTS musteri_ngram (\n"
                             "    gram    VARCHAR(4) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,\n"
                             "    musteri INT NOT NULL,\n"
                             "    PRIMARY KEY (gram, musteri),\n"
                             "    KEY musteri_ngram_musteri (musteri)\n"
                             ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci";

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

bool kur(QSqlDatabase db)
{
    if (!Migrations::hasTable(db, QStringLiteral("musteriler"))
        || !Migrations::hasColumn(db, QStringLiteral("musteriler"), QStringLiteral("arama"))
        || !Migrations::hasTable(db, QStringLiteral("sayaclar")))
        return false;
    bool degisti = false;
    if (!Migrations::hasTable(db, QStringLiteral("musteri_ngram"))) {
        Migrations::exec(db, s(tabloSql));
        degisti = true;
    }
    for (const Tetik &t : tetikler) {
        if (!Migrations::hasTrigger(db, s(t.ad))) {
            Migrations::exec(db, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 %2 FOR EACH ROW %3").arg(s(t.ad), s(t.zaman), s(t.govde)));
            degisti = true;
        }
    }
    // Emptied by a restore (a backup carries the table without its rows), never filled, or a
    // rebuild that did not finish.
    const bool bos = Migrations::scalar(db,
                         QStringLiteral("select (not exists(select 1 from musteri_ngram) and "
                                        "exists(select 1 from musteriler where char_length(arama) >= 4))"
                                        " or coalesce((select deger from sayaclar where ad = 'aramaindeksi'), 0) <> 1"))
                         .toBool();
    if (degisti || bos) {
        yenidenKur(db);
        return true;
    }
    return false;
}

void yenidenKur(QSqlDatabase db)
{
    // Built in a table without keys that has already taken the live one's place, so that every
    // customer written from then on adds its runs to it (the rename waits for writers that have
    // touched the old one to finish, and the fill below then sees their rows). The keys are
    // added afterwards, sorted at once, dropping the runs a text has twice: much faster than
    // filling a keyed table row by row. Searches do without the index until it is ready again.
    Migrations::exec(db, QStringLiteral("UPDATE sayaclar SET deger = 0 WHERE ad = 'aramaindeksi'"));
    Migrations::exec(db, QStringLiteral("DROP TABLE IF EXISTS musteri_ngram_yeni, musteri_ngram_eski"));
    Migrations::exec(db, QStringLiteral("CREATE TABLE musteri_ngram_yeni (gram VARCHAR(4) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,"
                                        " musteri INT NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci"));
    Migrations::exec(db, QStringLiteral("RENAME TABLE musteri_ngram TO musteri_ngram_eski, musteri_ngram_yeni TO musteri_ngram"));
    Migrations::exec(db, QStringLiteral("DROP TABLE musteri_ngram_eski"));
    Migrations::exec(db, QStringLiteral("INSERT INTO musteri_ngram (gram, musteri) SELECT substring(m.arama, seq, 4), m.Id"
                                        " FROM musteriler m JOIN seq_1_to_182 ON seq <= char_length(m.arama) - 3"));
    Migrations::exec(db, QStringLiteral("ALTER IGNORE TABLE musteri_ngram ADD PRIMARY KEY (gram, musteri), ADD KEY musteri_ngram_musteri (musteri)"));
    Migrations::exec(db, QStringLiteral("INSERT INTO sayaclar (ad, deger) VALUES ('aramaindeksi', 1) ON DUPLICATE KEY UPDATE deger = 1"));
}

QString enSeyrekParca(QSqlDatabase db, const QString &aranan)
{
    // Fewer than four letters have no run (the folding maps a letter to one letter): the first
    // keystrokes cost no round trip.
    if (aranan.size() < 4)
        return QString();
    // Folded by the server exactly as the column is. The result's length is declared: a bound
    // value's is not known when the statement is prepared. A run of the first 400 letters is a
    // run of the whole text as well.
    QSqlQuery q = ozetSorgu(db,
        QStringLiteral("select cast(replace(replace(replace(lower(cast(? as char(400) character set utf8mb4) collate "
                       "utf8mb4_turkish_ci),'â','a'),'î','i'),'û','u') as char(400) character set utf8mb4)"),
        { aranan });
    if (!q.next())
        return QString();
    const QList<uint> harfler = q.value(0).toString().toUcs4();
    // Runs that LIKE reads letter for letter: none with a wildcard or the escape character.
    QStringList parcalar;
    QSet<QString> gorulen;
    for (int i = 0; i + 4 <= harfler.size(); ++i) {
        const QList<uint> run = harfler.mid(i, 4);
        const QString parca = QString::fromUcs4(reinterpret_cast<const char32_t *>(run.constData()), 4);
        if (parca.contains(QLatin1Char('%')) || parca.contains(QLatin1Char('_')) || parca.contains(QLatin1Char('\\')))
            continue;
        if (!gorulen.contains(parca)) {
            gorulen.insert(parca);
            parcalar << parca;
        }
    }
    if (parcalar.isEmpty())
        return QString();
    // Each run's customers counted up to just past the limit, in one statement.
    QStringList sutunlar;
    QVariantList degerler;
    for (const QString &p : parcalar) {
        sutunlar << QStringLiteral("(select count(*) from (select 1 from musteri_ngram where gram = ? limit %1) x)")
                        .arg(AdayUstSiniri + 1);
        degerler << p;
    }
    // Being rebuilt, or emptied by a restore that the upgrade has not yet followed: no help.
    QSqlQuery sayim = ozetSorgu(db,
        QStringLiteral("select coalesce((select deger from sayaclar where ad = 'aramaindeksi'), 0) = 1"
                       " and exists(select 1 from musteri_ngram), ")
            + sutunlar.join(QLatin1Char(',')),
        degerler);
    if (!sayim.next() || !sayim.value(0).toBool())
        return QString();
    int enAz = AdayUstSiniri + 1;
    QString secilen;
    for (int i = 0; i < parcalar.size(); ++i) {
        const int n = sayim.value(i + 1).toInt();
        if (n < enAz) {
            enAz = n;
            secilen = parcalar.at(i);
        }
    }
    return secilen;
}

} // namespace AramaIndeksi

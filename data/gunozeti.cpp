/*
 * Computes one day's summary figures for calls (cagrilar) and orders (siparisler): totals, calls
 * by hour, orders by branch and by payment type, a seven-day trend and the list of cancelled
 * orders. Every query goes through ozetSorgu with dates from TarihSet. Orders whose durum is the
 * cancelled status are left out of the breakdowns and counted apart in the totals. Sums are cast
 * to char, so decimal amounts keep their exact digits as text.
 */
#include "gunozeti.h"

#include "ozetsorgu.h"
#include "textutil.h"

namespace GunOzeti {

namespace
{
const QString &iptalDurumu()
{
    // The single status text that marks a cancelled order in every query here.
    static const QString s = QStringLiteral("İPTAL EDİLDİ");
    return s;
}

// Runs a breakdown query that takes the day and the cancelled status in that order and returns
// name, count and sum per row. A null or blank name is shown as "(yok)".
QVector<Kirilim> kirilim(QSqlDatabase db, const QString &sql, const QDate &gun)
{
    QVector<Kirilim> sonuc;
    QSqlQuery q = ozetSorgu(db, sql, { TarihSet(gun), iptalDurumu() });
    while (q.next()) {
        Kirilim k;
        k.ad = q.value(0).isNull() || q.value(0).toString().trimmed().isEmpty() ? QStringLiteral("(yok)")
                                                                                : q.value(0).toString();
        k.siparis = q.value(1).toInt();
        k.ciro = q.value(2).toString();
        sonuc.append(k);
    }
    return sonuc;
}
} // namespace

SaatlikCagri saatlikCagrilar(QSqlDatabase db, const QDate &gun)
{
    SaatlikCagri s;
    // The hour is the text of saat before its first ':' ("09:15" gives 9). The second column is 1
    // for an unanswered call.
    QSqlQuery q = ozetSorgu(db,
        QStringLiteral("select cast(substring_index(saat, ':', 1) as unsigned), islemdurumu = 'CEVAPSIZ', "
                       "count(*) from cagrilar where tarih = ? group by 1, 2"),
        { TarihSet(gun) });
    while (q.next()) {
        const int saat = q.value(0).toInt();
        // Hours outside 0–23 cannot index the 24-hour tables and are skipped.
        if (saat < 0 || saat > 23)
            continue;
        (q.value(1).toInt() == 1 ? s.cevapsiz : s.cevaplanan)[saat] += q.value(2).toInt();
    }
    return s;
}

QVector<Kirilim> subeyeGore(QSqlDatabase db, const QDate &gun)
{
    // The left join keeps orders whose branch is missing. Grouping by o.sube keeps two branches
    // with the same name apart, and nameless rows sort last.
    return kirilim(db,
        QStringLiteral("select s.subeadi, count(*), cast(coalesce(sum(o.tutar), 0) as char) "
                       "from siparisler o left join subeler s on s.Id = o.sube "
                       "where o.tarih = ? and coalesce(o.durum, '') <> ? group by o.sube, s.subeadi "
                       "order by s.subeadi is null, s.subeadi"),
        gun);
}

QVector<Kirilim> odemeyeGore(QSqlDatabase db, const QDate &gun)
{
    // coalesce(durum, '') keeps orders with a null durum; a bare durum <> ? would be null for them
    // and drop the row.
    return kirilim(db,
        QStringLiteral("select odemeturu, count(*), cast(coalesce(sum(tutar), 0) as char) from siparisler "
                       "where tarih = ? and coalesce(durum, '') <> ? group by odemeturu "
                       "order by odemeturu is null, odemeturu"),
        gun);
}

QVector<GunlukSayi> yediGun(QSqlDatabase db, const QDate &son)
{
    // Seven days ending on son: for son on the 10th, ilk is the 4th, and a row dated the 6th lands
    // at index 2. Days without rows keep their initial counts.
    QVector<GunlukSayi> gunler(7);
    const QDate ilk = son.addDays(-6);
    for (int i = 0; i < 7; ++i)
        gunler[i].gun = ilk.addDays(i);
    // The member pointer chooses which count a query fills, so one loop serves both calls and
    // orders.
    const auto say = [&](const QString &sql, int GunlukSayi::*alan) {
        QSqlQuery q = ozetSorgu(db, sql, { TarihSet(ilk), TarihSet(son) });
        while (q.next()) {
            const qint64 i = ilk.daysTo(q.value(0).toDate());
            if (i >= 0 && i < 7)
                gunler[int(i)].*alan = q.value(1).toInt();
        }
    };
    say(QStringLiteral("select tarih, count(*) from cagrilar where tarih between ? and ? group by tarih"),
        &GunlukSayi::cagri);
    say(QStringLiteral("select tarih, count(*) from siparisler where tarih between ? and ? group by tarih"),
        &GunlukSayi::siparis);
    return gunler;
}

Toplamlar toplamlar(QSqlDatabase db, const QDate &gun)
{
    Toplamlar t;
    const QString tarih = TarihSet(gun);
    QSqlQuery c = ozetSorgu(db,
        QStringLiteral("select count(*), coalesce(sum(islemdurumu = 'CEVAPSIZ'), 0) from cagrilar where tarih = ?"),
        { tarih });
    if (c.next()) {
        t.cagri = c.value(0).toInt();
        t.cevapsiz = c.value(1).toInt();
        t.cevaplanan = t.cagri - t.cevapsiz;
    }
    QSqlQuery o = ozetSorgu(db,
        QStringLiteral("select coalesce(durum, '') = ?, count(*), cast(coalesce(sum(tutar), 0) as char) "
                       "from siparisler where tarih = ? group by 1"),
        { iptalDurumu(), tarih });
    while (o.next()) {
        if (o.value(0).toInt() == 1) {
            t.iptal = o.value(1).toInt();
            t.iptalTutari = o.value(2).toString();
        } else {
            t.siparis = o.value(1).toInt();
            t.ciro = o.value(2).toString();
        }
    }
    return t;
}

QVector<IptalSiparis> iptaller(QSqlDatabase db, const QDate &gun)
{
    QVector<IptalSiparis> sonuc;
    QSqlQuery q = ozetSorgu(db,
        QStringLiteral("select o.id, o.saat, m.adisoyadi, s.subeadi, o.tutar, o.aciklama from siparisler o "
                       "left join musteriler m on m.Id = o.musterino left join subeler s on s.Id = o.sube "
                       "where o.tarih = ? and o.durum = ? order by o.id"),
        { TarihSet(gun), iptalDurumu() });
    while (q.next()) {
        IptalSiparis i;
        i.id = q.value(0).toInt();
        i.saat = q.value(1).toString();
        i.adisoyadi = q.value(2).toString();
        i.subeadi = q.value(3).toString();
        // A null amount becomes an empty text, and only the first line of the note is kept,
        // trimmed.
        i.tutar = q.value(4).isNull() ? QString() : q.value(4).toString();
        i.aciklama = q.value(5).toString().section(QLatin1Char('\n'), 0, 0).trimmed();
        sonuc.append(i);
    }
    return sonuc;
}

} // namespace GunOzeti

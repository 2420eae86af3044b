/*
 * Reads a caller's history for the order desk: a known customer's newest orders with their count,
 * total and note; an unknown number's earlier calls; and one earlier order by id. Every read goes
 * through ozetSorgu. siparisSecimi and siparisSatiri share one column order, so they must change
 * together.
 */
#include "musterigecmisi.h"

#include "dataset.h"
#include "ozetsorgu.h"
#include "textutil.h"

#include <limits>

namespace
{

const QString &siparisSecimi()
{
    // Built once. The column order here is the index order siparisSatiri reads. The left join
    // keeps orders without a branch, which then get an empty branch name.
    static const QString s = QStringLiteral(
        "select o.id, o.tarih, o.saat, s.subeadi, o.sube, o.tutar, o.durum, o.odemeturu, o.aciklama "
        "from siparisler o left join subeler s on s.Id = o.sube ");
    return s;
}

GecmisSiparis siparisSatiri(const QSqlQuery &q)
{
    GecmisSiparis s;
    s.id = q.value(0).toInt();
    s.tarih = q.value(1).toDate();
    s.saat = q.value(2).toString();
    s.subeadi = q.value(3).toString();
    // Kept as a QVariant so a null branch key stays null when a repeat order copies it.
    s.sube = q.value(4);
    // A null amount becomes empty text, not "0", so a missing amount can be told from a zero one.
    s.tutar = q.value(5).isNull() ? QString() : q.value(5).toString();
    s.durum = q.value(6).toString();
    s.odemeturu = q.value(7).toString();
    s.aciklama = q.value(8).toString();
    return s;
}

} // namespace

QString GecmisSiparis::ilkSatir() const
{
    const QStringList satirlar = aciklama.split(QLatin1Char('\n'));
    // Returns the first line that is not blank, trimmed. An empty or all-blank memo gives an empty
    // string.
    for (const QString &s : satirlar) {
        if (!s.trimmed().isEmpty())
            return s.trimmed();
    }
    return QString();
}

QString NumaraGecmisi::metin() const
{
    if (aramaSayisi <= 0)
        return QString();
    return QStringLiteral("Bu numara daha önce %1 kez aradı (son: %2 %3)")
        .arg(aramaSayisi)
        .arg(kisaTarih(sonArama.date()), uzunSaat(sonArama.time()));
}

MusteriGecmisi musteriGecmisi(QSqlDatabase db, int musteriId, const QDate &bugun)
{
    MusteriGecmisi g;
    g.musteriId = musteriId;
    QSqlQuery son = ozetSorgu(db,
        siparisSecimi() + QStringLiteral("where o.musterino = ? order by o.id desc limit %1")
                              .arg(MusteriGecmisi::SonSiparisSayisi),
        { musteriId });
    while (son.next())
        g.sonSiparisler.append(siparisSatiri(son));
    // The first row is the newest, since ids are sorted descending. An order dated yesterday gives
    // 1; no order, or an invalid date, leaves -1.
    if (!g.sonSiparisler.isEmpty() && g.sonSiparisler.first().tarih.isValid())
        g.sonSiparistenBeriGun = int(g.sonSiparisler.first().tarih.daysTo(bugun));

    // Cancelled orders are neither counted nor summed: they were never delivered or paid. The
    // customer's note comes in the same round trip.
    QSqlQuery toplam = ozetSorgu(db,
        QStringLiteral("select count(*), cast(coalesce(sum(tutar), 0) as char), (select ozelnot from musteriler where Id = ?) "
                       "from siparisler where musterino = ? and coalesce(durum, '') <> 'İPTAL EDİLDİ'"),
        { musteriId, musteriId });
    // An aggregate without group by always returns one row. The sum is cast to text so it stays
    // exact, and an unknown customer id gives an empty note.
    if (toplam.next()) {
        g.siparisSayisi = toplam.value(0).toInt();
        g.siparisToplami = toplam.value(1).toString();
        g.ozelnot = toplam.value(2).toString().trimmed();
    }
    return g;
}

NumaraGecmisi numaraGecmisi(QSqlDatabase db, const QString &telefon, int buCagri)
{
    NumaraGecmisi g;
    if (telefon.trimmed().isEmpty())
        return g;
    // The newest earlier call of the number and the count of them, in one round trip, both
    // through the number's index.
    const QVariant once = buCagri > 0 ? buCagri : std::numeric_limits<int>::max();
    QSqlQuery q = ozetSorgu(db,
        QStringLiteral("select c.tarih, c.saat, (select count(*) from cagrilar where telefon = ? and Id < ?) "
                       "from cagrilar c where c.telefon = ? and c.Id < ? order by c.Id desc limit 1"),
        { telefon, once, telefon, once });
    if (!q.next())
        return g;
    g.aramaSayisi = q.value(2).toInt();
    g.sonArama = QDateTime(q.value(0).toDate(), QTime::fromString(q.value(1).toString(), QStringLiteral("H:m:s")));
    return g;
}

GecmisSiparis siparisOku(QSqlDatabase db, int siparisId)
{
    QSqlQuery q = ozetSorgu(db, siparisSecimi() + QStringLiteral("where o.id = ?"), { siparisId });
    return q.next() ? siparisSatiri(q) : GecmisSiparis();
}

bool siparisiTekrarla(Dataset &yeniSiparis, const GecmisSiparis &eski)
{
    if (eski.id <= 0 || yeniSiparis.state() != Dataset::State::Insert)
        return false;
    yeniSiparis.setValue(QStringLiteral("aciklama"), eski.aciklama);
    yeniSiparis.setValue(QStringLiteral("odemeturu"), eski.odemeturu);
    yeniSiparis.setValue(QStringLiteral("sube"), eski.sube);
    return true;
}

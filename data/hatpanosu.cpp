/*
 * Builds the line board from the stored calls of the day alone. One query reads each line's latest
 * call through one max(Id) subselect per line, and its state is chosen from that call, this desk's
 * active call and the desk that claimed it. A second query then adds each line's count of today's
 * unanswered calls. A line with no call today keeps Bos, an Id of 0 and empty fields.
 */
#include "hatpanosu.h"

#include "ozetsorgu.h"
#include "textutil.h"

// Every field takes part, the ring time and the unanswered count too, so two boards compare equal
// only when every shown value matches.
bool HatDurumu::operator==(const HatDurumu &o) const
{
    return hat == o.hat && durum == o.durum && cagriId == o.cagriId && telefon == o.telefon
        && adisoyadi == o.adisoyadi && zil == o.zil && cevapsizBugun == o.cevapsizBugun;
}

QVector<HatDurumu> HatPanosu::oku(QSqlDatabase db, const QDateTime &simdi, int aktifCagri, const QString &masa)
{
    QVector<HatDurumu> hatlar(HatSayisi);
    for (int i = 0; i < HatSayisi; ++i)
        hatlar[i].hat = QStringLiteral("L%1").arg(i + 1);
    // Maps a line name to its slot: " l2" trims and upper-cases to "L2" and gives 1, while "L5",
    // "L12" or "X1" give -1, and both loops below skip those.
    const auto hatSirasi = [](const QString &hat) {
        const QString h = hat.trimmed().toUpper();
        if (h.size() != 2 || h.at(0) != QLatin1Char('L'))
            return -1;
        const int n = h.at(1).digitValue();
        return n >= 1 && n <= HatSayisi ? n - 1 : -1;
    };
    const QString bugun = TarihSet(simdi.date());

    // Each line's last call today: one step down the index on (tarih, hat, Id) per line, however
    // many calls the day has had.
    QStringList sonlar;
    QVariantList degerler;
    for (int i = 0; i < HatSayisi; ++i) {
        // Each subselect takes tarih and then hat, so the values are added in pairs in the same
        // order as the placeholders; a line with no call today yields null, which matches no row
        // of the in list.
        sonlar << QStringLiteral("(select max(Id) from cagrilar where tarih = ? and hat = ?)");
        degerler << bugun << hatlar.at(i).hat;
    }
    QSqlQuery son = ozetSorgu(db,
        QStringLiteral("select c.Id, c.hat, c.telefon, c.saat, c.islemdurumu, m.adisoyadi, c.masa "
                       "from cagrilar c left join musteriler m on m.Id = c.musterino where c.Id in (%1)")
            .arg(sonlar.join(QStringLiteral(", "))),
        degerler);
    while (son.next()) {
        const int i = hatSirasi(son.value(1).toString());
        if (i < 0)
            continue;
        HatDurumu &h = hatlar[i];
        h.cagriId = son.value(0).toInt();
        h.telefon = son.value(2).toString();
        // saat is parsed as H:m:s on the day being drawn; an unparsable time leaves zil invalid,
        // so a waiting call then shows as Cevapsiz rather than Caliyor.
        h.zil = QDateTime(simdi.date(), QTime::fromString(son.value(3).toString(), QStringLiteral("H:m:s")));
        h.adisoyadi = son.value(5).toString();
        const QString durum = son.value(4).toString();
        const QString sahibi = son.value(6).toString();
        // The order of the checks matters: this desk's active call wins even while it is
        // unanswered, and a waiting call claimed by another desk comes next. Otherwise it rings
        // briefly: rung at 12:00:00 and drawn at 12:00:29 gives 29 < 30 and Caliyor; drawn at
        // 12:00:30 it is Cevapsiz. Any other state leaves Bos.
        if (h.cagriId == aktifCagri)
            h.durum = HatDurumu::Durum::Islemde;
        else if (durum == QStringLiteral("CEVAPSIZ") && !sahibi.isEmpty() && sahibi != masa)
            h.durum = HatDurumu::Durum::BaskaMasada;
        else if (durum == QStringLiteral("CEVAPSIZ"))
            h.durum = h.zil.isValid() && h.zil.secsTo(simdi) < CalmaSuresi ? HatDurumu::Durum::Caliyor
                                                                           : HatDurumu::Durum::Cevapsiz;
    }

    QSqlQuery cevapsiz = ozetSorgu(db,
        QStringLiteral("select hat, count(*) from cagrilar where tarih = ? and islemdurumu = 'CEVAPSIZ' "
                       "group by hat"),
        { bugun });
    // Grouping uses the raw hat text, so "L1" and "l1" come as two rows mapping to slot 0, and +=
    // adds them up.
    while (cevapsiz.next()) {
        const int i = hatSirasi(cevapsiz.value(0).toString());
        if (i >= 0)
            hatlar[i].cevapsizBugun += cevapsiz.value(1).toInt();
    }
    return hatlar;
}

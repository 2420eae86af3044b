/*
 * Holds the active products in memory and finds them by what the operator types. yukle() reads
 * them from the server in name order and hands them to setUrunler(), which stores a folded name,
 * its folded words and a folded short code for each. ara() and bul() compare folded typed text
 * with these and return positions in that list, so an index stays valid only until the next
 * setUrunler().
 */
#include "urunkatalogu.h"

#include "errors.h"
#include "sqlerror.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>

// Each I-like letter becomes 'i' before any lowering, so "ISLAK" folds to "islak" on any locale;
// the other Turkish and circumflexed letters lose their marks and the rest go through
// QChar::toLower. One character in gives one out, so lengths match.
QString UrunKatalogu::katla(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'I': case u'ı': case u'İ': case u'i': case u'î': case u'Î': s += QLatin1Char('i'); break;
        case u'Ç': case u'ç': s += QLatin1Char('c'); break;
        case u'Ğ': case u'ğ': s += QLatin1Char('g'); break;
        case u'Ö': case u'ö': s += QLatin1Char('o'); break;
        case u'Ş': case u'ş': s += QLatin1Char('s'); break;
        case u'Ü': case u'ü': case u'Û': case u'û': s += QLatin1Char('u'); break;
        case u'Â': case u'â': s += QLatin1Char('a'); break;
        default: s += c.toLower();
        }
    }
    return s;
}

void UrunKatalogu::yukle(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // High precision keeps the price from passing through a double before kurusDb reads it.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(QStringLiteral("select id, urunadi, kategori, fiyat, kisakod from urunler where aktif = 1 order by urunadi"))) {
        const QSqlError err = q.lastError();
        sorguHatasi(err);
    }
    QVector<Urun> urunler;
    while (q.next()) {
        Urun u;
        u.id = q.value(0).toInt();
        u.urunadi = q.value(1).toString();
        u.kategori = q.value(2).toString();
        // A price kurusDb cannot read becomes 0 instead of dropping the product.
        u.fiyat = SiparisMetni::kurusDb(q.value(3)).value_or(0);
        u.kisakod = q.value(4).toString();
        urunler << u;
    }
    setUrunler(urunler);
}

void UrunKatalogu::setUrunler(const QVector<Urun> &urunler)
{
    m_urunler.clear();
    m_urunler.reserve(urunler.size());
    for (const Urun &u : urunler) {
        Kayit k;
        k.urun = u;
        k.ad = katla(u.urunadi.simplified());
        // Words without their brackets and signs: "Ayran (Kapalı)" has the word "kapali".
        static const QRegularExpression ayrac(QStringLiteral("[^\\w]+"));
        k.kelimeler = k.ad.split(ayrac, Qt::SkipEmptyParts);
        k.kod = katla(u.kisakod.trimmed());
        m_urunler << k;
    }
}

QVector<int> UrunKatalogu::ara(const QString &yazilan, int enFazla) const
{
    const QString aranan = katla(yazilan.simplified());
    if (aranan.isEmpty() || enFazla <= 0)
        return {};
    const QStringList parcalar = aranan.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    // One bucket per rank; within a rank the products keep their (name) order.
    QVector<int> kademe[5];
    // A product lands in the first rank it fits and so appears once. For "İÇLİ KÖFTE" with no
    // code, "icli" ranks 2 (name start) and "ic kof" ranks 3, since "ic" starts "icli" and "kof"
    // starts "kofte".
    for (int i = 0; i < m_urunler.size(); ++i) {
        const Kayit &k = m_urunler.at(i);
        if (!k.kod.isEmpty() && k.kod == aranan)
            kademe[0] << i;
        else if (!k.kod.isEmpty() && k.kod.startsWith(aranan))
            kademe[1] << i;
        else if (k.ad.startsWith(aranan))
            kademe[2] << i;
        else if (std::all_of(parcalar.begin(), parcalar.end(), [&k](const QString &p) {
                     return std::any_of(k.kelimeler.begin(), k.kelimeler.end(),
                         [&p](const QString &w) { return w.startsWith(p); });
                 }))
            kademe[3] << i;
        else if (k.ad.contains(aranan))
            kademe[4] << i;
    }
    QVector<int> sonuc;
    for (const QVector<int> &k : kademe) {
        for (int i : k) {
            // Stops once enFazla are taken, so lower ranks get only the places the better ones
            // leave.
            if (sonuc.size() == enFazla)
                return sonuc;
            sonuc << i;
        }
    }
    return sonuc;
}

int UrunKatalogu::bul(const QString &urunadi) const
{
    const QString aranan = katla(urunadi.simplified());
    if (aranan.isEmpty())
        return -1;
    // Only the whole folded name counts; when two names fold alike, the first in name order wins.
    for (int i = 0; i < m_urunler.size(); ++i) {
        if (m_urunler.at(i).ad == aranan)
            return i;
    }
    return -1;
}

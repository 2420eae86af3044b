/*
 * Adds up the product lines of order texts per product. gun() reads the day's order texts and
 * passes them to topla(), which parses each with SiparisMetni::satirlar(), merges lines whose
 * names fold alike through a hash from folded name to row, then sorts the rows.
 */
#include "urunozeti.h"

#include "errors.h"
#include "sqlerror.h"
#include "urunkatalogu.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace UrunOzeti
{
QVector<Satir> topla(const QStringList &metinler)
{
    QVector<Satir> sonuc;
    QHash<QString, int> sira; // folded name -> row
    for (const QString &metin : metinler) {
        for (const SiparisMetni::Satir &s : SiparisMetni::satirlar(metin)) {
            const QString anahtar = UrunKatalogu::katla(s.urunadi.simplified());
            auto it = sira.find(anahtar);
            if (it == sira.end()) {
                // The first spelling met names the row; later spellings only add to its quantity
                // and turnover.
                it = sira.insert(anahtar, int(sonuc.size()));
                sonuc.append({ s.urunadi.simplified(), 0, 0 });
            }
            Satir &t = sonuc[*it];
            t.adet += s.adet;
            t.ciro += s.tutar;
        }
    }
    // Equal turnover falls back to a locale-aware name comparison; only rows whose names compare
    // equal keep their first-seen order.
    std::stable_sort(sonuc.begin(), sonuc.end(), [](const Satir &a, const Satir &b) {
        if (a.ciro != b.ciro)
            return a.ciro > b.ciro;
        return a.urunadi.localeAwareCompare(b.urunadi) < 0;
    });
    return sonuc;
}

QVector<Satir> gun(QSqlDatabase db, const QDate &gun)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The date index finds the day; only texts that can hold a product line are read.
    q.prepare(QStringLiteral("select aciklama from siparisler where tarih = ? and "
                             "(durum is null or durum <> 'İPTAL EDİLDİ') and aciklama like '%x%(%'"));
    // The like filter only narrows the rows read; topla() still decides what a product line is. A
    // null durum counts as not cancelled.
    q.addBindValue(gun);
    if (!q.exec())
        sorguHatasi(q.lastError());
    QStringList metinler;
    while (q.next())
        metinler << q.value(0).toString();
    return topla(metinler);
}
} // namespace UrunOzeti

/*
 * Checks a product card before it is stored and tells whether a product name appears in stored
 * orders. denetle() runs the length and price checks first and asks the database only about a
 * duplicate name at the end. siparisteKullanildi() matches order texts with a like pattern, with
 * the name's wildcards escaped.
 */
#include "urunkarti.h"

#include "errors.h"
#include "siparismetni.h"
#include "ozetsorgu.h"

#include <QSqlQuery>

namespace UrunKarti
{
namespace
{
qlonglong say(QSqlDatabase db, const QString &sql, const QVariantList &degerler)
{
    QSqlQuery q = ozetSorgu(db, sql, degerler);
    // No row gives 0, the same as nothing counted.
    return q.next() ? q.value(0).toLongLong() : 0;
}

// A text searched with like, its wildcards taken literally.
QString likeMetni(const QString &s)
{
    QString r = s;
    // Backslash is doubled first, so the escapes added next for % and _ are not doubled again.
    r.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    r.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    r.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return r;
}
} // namespace

QString denetle(QSqlDatabase db, const QVariant &id, const QString &urunadi, const QString &kategori,
    const QString &fiyatMetni, const QString &kisakod)
{
    const QString ad = urunadi.simplified();
    if (ad.isEmpty())
        return QStringLiteral("Ürün adı boş olamaz");
    if (ad.size() > AdUzunlugu)
        return QStringLiteral("Ürün adı en fazla %1 harf olabilir").arg(AdUzunlugu);
    if (kategori.size() > KategoriUzunlugu)
        return QStringLiteral("Kategori en fazla %1 harf olabilir").arg(KategoriUzunlugu);
    if (kisakod.size() > KodUzunlugu)
        return QStringLiteral("Kısa kod en fazla %1 harf olabilir").arg(KodUzunlugu);
    if (!SiparisMetni::tutarOku(fiyatMetni))
        return QStringLiteral("Fiyatı 30,00 ya da 1.250,50 biçiminde yazınız");
    // A new card (null id) is compared with id 0, so every stored row counts as another card; an
    // existing card leaves out its own row.
    if (say(db, QStringLiteral("select count(*) from urunler where urunadi = ? and id <> ?"),
            { ad, id.isNull() ? QVariant(0) : id })
        > 0)
        return QStringLiteral("Bu adla bir ürün zaten var: %1").arg(ad);
    return {};
}

// For "Lahmacun" the pattern is "% x Lahmacun (%", which matches "2 x Lahmacun (30,00) = 60,00"
// but not a line for "Lahmacun Dürüm".
bool siparisteKullanildi(QSqlDatabase db, const QString &urunadi)
{
    // A product line reads "2 x Lahmacun (30,00) = 60,00".
    return say(db, QStringLiteral("select count(*) from siparisler where aciklama like ?"),
               { QStringLiteral("% x ") + likeMetni(urunadi.simplified()) + QStringLiteral(" (%") })
        > 0;
}
} // namespace UrunKarti

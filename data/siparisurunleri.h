#pragma once

#include "siparismetni.h"
#include "urunkatalogu.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class Dataset;

// The products of the order being taken: adds product lines to the order text (`aciklama`) of
// an order dataset and keeps its amount (`tutar`) on the sum of the lines. A quantity edited by
// hand in the text changes the sum too. An amount typed by hand that differs from the sum is
// kept as typed; toplam() and elleYazildi() let the sheet show the sum beside it.
class SiparisUrunleri : public QObject
{
    Q_OBJECT

public:
    explicit SiparisUrunleri(Dataset *siparis, QObject *parent = nullptr);

    // Adds "adet x name (price) = total" at the end of the order text.
    void urunEkle(const UrunKatalogu::Urun &urun, int adet);
    // Writes every product line again in its fixed form (a hand-edited quantity gets its new
    // line total). Run before the order is stored.
    void satirlariDuzelt();

    // The sum of the product lines; nullopt when the text has none.
    std::optional<SiparisMetni::Kurus> toplam() const { return m_toplam; }
    // Tutar holds an amount typed by hand that differs from the sum of the lines.
    bool elleYazildi() const;

Q_SIGNALS:
    // The sum or the amount changed: the sheet shows them again.
    void degisti();

private:
    void onDataChanged(const QString &field);
    QString metin() const;

    QPointer<Dataset> m_siparis;
    std::optional<SiparisMetni::Kurus> m_toplam;
    bool m_yaziyor = false;
};

namespace SiparisMetni
{
// A repeated order's text with today's prices from the catalogue: product lines of products
// still on sale take today's price; the names of those whose price changed are listed in
// degisenler ("Lahmacun: 40,00 → 45,00"). Lines of products no longer on sale stay as they were
// and are listed in bulunmayanlar.
struct GuncelMetin {
    QString metin;
    QStringList degisenler;
    QStringList bulunmayanlar;
};
GuncelMetin guncelFiyatlar(const QString &metin, const UrunKatalogu &katalog);
} // namespace SiparisMetni

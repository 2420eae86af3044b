#pragma once

#include "siparismetni.h"

#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// The active products, held in memory for the order sheet's type-ahead: a keystroke searches
// names and short codes with Turkish folding ("icli" finds "İÇLİ KÖFTE", "lhm" finds the short
// code "LHM") without a round trip to the server.
class UrunKatalogu
{
public:
    struct Urun {
        int id = 0;
        QString urunadi;
        QString kategori;
        SiparisMetni::Kurus fiyat = 0;
        QString kisakod;
    };

    // Reads the active products (aktif = 1) ordered by name; throws DbError with the server's text.
    void yukle(QSqlDatabase db);
    void setUrunler(const QVector<Urun> &urunler);

    int count() const { return m_urunler.size(); }
    const Urun &urun(int i) const { return m_urunler.at(i).urun; }

    // Indexes of the products that match what was typed, best first: the short code itself,
    // a short code starting with it, a name starting with it, names whose words start with each
    // typed word, then names containing it. At most enFazla; nothing for an empty text.
    QVector<int> ara(const QString &yazilan, int enFazla = 20) const;
    // The product with this name (folded); -1 when there is none.
    int bul(const QString &urunadi) const;

    // Lower case the Turkish way (I → ı, İ → i), then without diacritics (ç → c, ı → i, ...), so
    // that a text typed on any keyboard finds its product.
    static QString katla(const QString &text);

private:
    struct Kayit {
        Urun urun;
        QString ad;          // folded name
        QStringList kelimeler; // folded words of the name
        QString kod;         // folded short code
    };
    QVector<Kayit> m_urunler;
};

Q_DECLARE_METATYPE(UrunKatalogu::Urun)

#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The rules of a product card, shared by the product screen and the tools.
namespace UrunKarti
{
// Column lengths of urunler.
constexpr int AdUzunlugu = 100;
constexpr int KategoriUzunlugu = 60;
constexpr int KodUzunlugu = 20;

// What is wrong with a card before it is stored ("Ürün adı boş olamaz", ...); empty when it may
// be stored. fiyatMetni is the price as typed. The name is checked against the other cards
// (id: the card's own key, null for a new one) the Turkish way: "LAHMACUN" is "Lahmacun".
QString denetle(QSqlDatabase db, const QVariant &id, const QString &urunadi, const QString &kategori,
    const QString &fiyatMetni, const QString &kisakod);

// True when a stored order has a product line of this name: such a product is made inactive,
// never deleted, so that its past orders keep their meaning.
bool siparisteKullanildi(QSqlDatabase db, const QString &urunadi);
} // namespace UrunKarti

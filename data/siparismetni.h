#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// The order text with product lines. A product line has one fixed, readable form,
//     2 x Lahmacun (30,00) = 60,00
// quantity, name, unit price and line total, so that the stored order keeps its form (the text
// in `aciklama`, the amount in `tutar`) and the receipt prints the lines as they stand. Every
// other line is free text (a note such as "acısız olsun") and adds nothing to the sum.
//
// Amounts are held as whole kuruş, so sums are exact.
namespace SiparisMetni
{
using Kurus = qint64;

struct Satir {
    int adet = 0;
    QString urunadi;
    Kurus fiyat = 0; // unit price
    Kurus tutar = 0; // adet × fiyat (the written total is not trusted: it may be stale)
};

// Turkish amount text: 125050 gives "1.250,50".
QString tutarYaz(Kurus kurus);
// Reads an amount as Tutar::oku does ("1.250,50", "1250,5", "1250", "1250.50"); nullopt for
// anything else and for an empty text.
std::optional<Kurus> tutarOku(const QString &text);
// A DECIMAL value as the server gives it ("30.00", or a number); nullopt when null.
std::optional<Kurus> kurusDb(const QVariant &value);
// The text a DECIMAL column is written with: 6000 gives "60.00".
QString dbMetni(Kurus kurus);

// The line for a product: "2 x Lahmacun (30,00) = 60,00".
QString satirYaz(int adet, const QString &urunadi, Kurus fiyat);
// Reads one line; nullopt for a free-text line.
std::optional<Satir> satirOku(const QString &line);

// The sum of the product lines; nullopt when the text has none.
std::optional<Kurus> toplam(const QString &metin);
// The product lines of a text, in order.
QList<Satir> satirlar(const QString &metin);
// The text with one line added at its end.
QString satirEkle(const QString &metin, const QString &satir);
// The text with every product line written again in the fixed form, so that a line whose
// quantity was edited by hand shows its new total. Free lines stay as typed.
QString satirlariDuzelt(const QString &metin);

// What Tutar becomes when the product sum of the text goes from eskiToplam to yeniToplam:
// it follows the sum while it is empty or equal to the old sum; a hand-typed amount that
// differs from the sum is kept as typed.
std::optional<Kurus> yeniTutar(
    std::optional<Kurus> tutar, std::optional<Kurus> eskiToplam, std::optional<Kurus> yeniToplam);
} // namespace SiparisMetni

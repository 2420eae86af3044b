#pragma once

#include <QSqlDatabase>
#include <QString>

// The index behind the customer search: every run of four letters of a customer's folded search
// text (`musteriler.arama`: name and both phones, folded the Turkish way) with the customer's key,
// in the table `musteri_ngram`, kept by triggers on musteriler so that every writer keeps it.
//
// A search for a text of four letters or more looks up its rarest run of four, and tests only
// those customers' text with LIKE; the result is the same rows a scan of every customer gives.
// A changed customer keeps the runs of its old text too until the next rebuild: an extra
// candidate costs one test, a missing one would lose a customer, so only the second must never
// happen.
//
// The runs are derived data: a backup writes the table empty, and the upgrade fills it again
// whenever it is empty while customers have text, or its triggers had to be made. The row
// 'aramaindeksi' of `sayaclar` is 1 while the table is complete; searches do without it otherwise.
namespace AramaIndeksi {

// A customer search's candidate limit: a run with more customers than this is no help over
// reading the list in key order (the text is then common, and the first page fills at once).
constexpr int AdayUstSiniri = 5000;

// The upgrade's step: the table, the triggers, and a fill when needed. True when it changed
// something.
bool kur(QSqlDatabase db);
// Fills the table again from every customer's text.
void yenidenKur(QSqlDatabase db);

// The run of four letters of the folded `aranan` that fewest customers have, when one of them
// has at most AdayUstSiniri; empty otherwise (a short text, wildcards only, or only common runs).
QString enSeyrekParca(QSqlDatabase db, const QString &aranan);

} // namespace AramaIndeksi

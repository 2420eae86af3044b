#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <array>

class Dataset;

// The dashboard's six counts, kept by the server so that reading them costs the same with a
// hundred calls or ten million:
//  - the totals (every call, every customer, the orders neither delivered nor cancelled) live in
//    the table `sayaclar`, kept by triggers on cagrilar, musteriler and siparisler, so every
//    writer keeps them exact, other programs and other desks included;
//  - today's counts (calls, new customers, deliveries due) live in `gunluksayaclar`, a row per
//    count and day, kept by triggers in the same way; while the row 'gunluk' of sayaclar is not
//    1 (made over a database with rows, not yet counted) they are counted through the date index.
// The table also keeps the count of every order, with which a paged list of every row of a
// table counts itself without reading it (data/dataset.cpp).
// Statements that skip triggers (TRUNCATE, a restore that drops and recreates the tables) leave
// the totals stale: the upgrade at start recreates missing triggers and recounts, and whoever
// restores a backup calls afterRestore() when it is done.
namespace Sayaclar {

// Counter 1..6 as the dashboard numbers them.
using Degerler = std::array<qint64, 6>;

// The six counts in one round trip, through the data module's counting dataset.
Degerler oku(Dataset &q, const QDate &bugun);
// The change marker: the totals and the count of changes to calls and orders, read in one
// statement from a table of five rows. Equal markers: nothing a desk shows has changed.
QString isaret(QSqlDatabase db);
// The dashboard label of counter n (1..6) showing `adet`, e.g. "TOPLAM MÜŞTERİ (5)".
QString etiket(int n, qint64 adet);

// Creates the table and whatever trigger is missing; recounts when it changed anything or a
// total is missing. Returns true when it changed something. The upgrade's step.
bool kur(QSqlDatabase db);
// Sets the totals to the rows there are now, exactly, while other desks go on writing.
void yenidenSay(QSqlDatabase db);
// For the restore: after a script has been run (which may have dropped the tables with their
// triggers, brought tables of an older schema, or an old `sayaclar`), upgrades the schema as at
// start and recounts.
void afterRestore(QSqlDatabase db);

} // namespace Sayaclar

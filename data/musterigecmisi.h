#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

// One earlier order as the caller's story shows it, with what a repeat order copies from it.
struct GecmisSiparis {
    int id = 0;
    QDate tarih;
    QString saat;
    QString subeadi;
    QVariant sube;       // branch key (null when none)
    QString tutar;       // exact decimal text, empty when none
    QString durum;
    QString odemeturu;
    QString aciklama;    // the whole content
    QString ilkSatir() const; // its first non-empty line
};

// What the desk shows beside the order sheet when a known customer calls.
struct MusteriGecmisi {
    int musteriId = 0;
    QString ozelnot;
    QVector<GecmisSiparis> sonSiparisler; // newest first, at most SonSiparisSayisi
    int siparisSayisi = 0;                // every order but the cancelled ones
    QString siparisToplami = QStringLiteral("0"); // their exact total
    int sonSiparistenBeriGun = -1;        // days since the newest order; -1 without orders

    static constexpr int SonSiparisSayisi = 5;
};

// A number that is no customer's but has called before.
struct NumaraGecmisi {
    int aramaSayisi = 0;
    QDateTime sonArama;
    // "Bu numara daha önce N kez aradı (son: <tarih saat>)"; empty when it never called.
    QString metin() const;
};

// Every query reads by index: the customer's orders by musterino, the number's calls by telefon,
// so the story costs the same at any size.
MusteriGecmisi musteriGecmisi(QSqlDatabase db, int musteriId, const QDate &bugun);
// Calls of `telefon` stored before call `buCagri` (0: every call of the number).
NumaraGecmisi numaraGecmisi(QSqlDatabase db, const QString &telefon, int buCagri = 0);
// One order for a repeat (any customer's); id 0 when there is no such order.
GecmisSiparis siparisOku(QSqlDatabase db, int siparisId);

class Dataset;
// Repeat order: copies the memo, the payment type and the branch of an earlier order into the
// new order being entered (never its amount, state or delivery time); nothing is stored until
// the order is saved. False, and nothing changed, when no new order is being entered or there
// is no earlier order.
bool siparisiTekrarla(Dataset &yeniSiparis, const GecmisSiparis &eski);

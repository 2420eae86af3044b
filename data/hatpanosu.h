#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// The state of one telephone line as the line board shows it.
struct HatDurumu {
    enum class Durum {
        Bos,      // idle
        Caliyor,  // a call rang moments ago and waits
        Islemde,  // the call on this line is being handled on this desk
        Cevapsiz, // its latest call was not taken up and still waits
        BaskaMasada, // its latest call is being handled on another desk
    };

    QString hat;                // "L1".."L4"
    Durum durum = Durum::Bos;
    int cagriId = 0;            // the line's latest call today (0: none)
    QString telefon;
    QString adisoyadi;          // the caller's name when a customer
    QDateTime zil;              // when it rang
    int cevapsizBugun = 0;      // today's calls on the line that are still unanswered

    bool operator==(const HatDurumu &o) const;
};

// The line board's state, read from the stored calls alone, so that it is right after a restart
// and whatever desk stored the calls. A waiting call counts as ringing for `CalmaSuresi` seconds
// after its ring, then as missed.
class HatPanosu
{
public:
    static constexpr int HatSayisi = 4;
    static constexpr int CalmaSuresi = 30;

    // The four lines L1..L4. `aktifCagri` is the call this desk is handling (0: none); `simdi`
    // the moment the board is drawn for.
    // `masa` is this desk's name (CallDesk::masa()): a waiting call another desk has claimed
    // shows as taken up there.
    static QVector<HatDurumu> oku(QSqlDatabase db, const QDateTime &simdi, int aktifCagri, const QString &masa = QString());
};

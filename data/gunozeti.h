#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// The figures of a day for the charts of the information page and the end-of-day report. Every
// count reads a range of the date indexes of cagrilar and siparisler, so it is exact and costs
// the same however many years of calls the tables hold.
namespace GunOzeti {

// Calls per hour (0..23) of one day: answered (taken up, also when the order was dropped) and
// missed (still unanswered).
struct SaatlikCagri {
    QVector<int> cevaplanan = QVector<int>(24, 0);
    QVector<int> cevapsiz = QVector<int>(24, 0);
    int toplam(int saat) const { return cevaplanan.value(saat) + cevapsiz.value(saat); }
};
SaatlikCagri saatlikCagrilar(QSqlDatabase db, const QDate &gun);

// Orders and their turnover grouped by one column (branch name or payment type).
struct Kirilim {
    QString ad;           // the branch's name or the payment type; "(yok)" for none
    int siparis = 0;
    QString ciro = QStringLiteral("0"); // exact decimal text
};
// Orders of the day per branch and per payment type; cancelled orders are left out of both.
QVector<Kirilim> subeyeGore(QSqlDatabase db, const QDate &gun);
QVector<Kirilim> odemeyeGore(QSqlDatabase db, const QDate &gun);

// Calls and orders per day of the seven days that end with `son`, oldest first.
struct GunlukSayi {
    QDate gun;
    int cagri = 0;
    int siparis = 0;
};
QVector<GunlukSayi> yediGun(QSqlDatabase db, const QDate &son);

// The totals of the end-of-day report.
struct Toplamlar {
    int cagri = 0;
    int cevaplanan = 0;
    int cevapsiz = 0;
    int siparis = 0;     // without the cancelled ones
    QString ciro = QStringLiteral("0");
    int iptal = 0;
    QString iptalTutari = QStringLiteral("0");
};
Toplamlar toplamlar(QSqlDatabase db, const QDate &gun);

// The day's cancelled orders, for the report's list.
struct IptalSiparis {
    int id = 0;
    QString saat;
    QString adisoyadi;
    QString subeadi;
    QString tutar;
    QString aciklama;
};
QVector<IptalSiparis> iptaller(QSqlDatabase db, const QDate &gun);

} // namespace GunOzeti

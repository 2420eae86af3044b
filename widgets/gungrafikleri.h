#pragma once

#include "gunozeti.h"

#include <QWidget>

class QChart;
class QChartView;

// The day in three charts for the information page: calls per hour today, answered against
// missed, with the same weekday of last week as a line; orders and turnover per branch today;
// calls and orders of the last seven days.
class GunGrafikleri : public QWidget
{
    Q_OBJECT

public:
    struct Veri {
        QDate gun;
        GunOzeti::SaatlikCagri bugun;
        GunOzeti::SaatlikCagri gecenHafta;
        QVector<GunOzeti::Kirilim> subeler;
        QVector<GunOzeti::GunlukSayi> yediGun;
    };

    explicit GunGrafikleri(QWidget *parent = nullptr);

    // Reads the day's figures (exact counts by date ranges).
    static Veri oku(QSqlDatabase db, const QDate &gun);
    void goster(const Veri &veri);
    const Veri &veri() const { return m_veri; }

    QChartView *saatlik() const { return m_saatlik; }
    QChartView *subeler() const { return m_subeler; }
    QChartView *haftalik() const { return m_haftalik; }

private:
    Veri m_veri;
    QChartView *m_saatlik;
    QChartView *m_subeler;
    QChartView *m_haftalik;
};

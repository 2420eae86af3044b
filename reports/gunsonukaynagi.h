#pragma once

#include "reportdatasource.h"

#include <QDate>
#include <functional>

class Tdm;

// The end-of-day report's datasets, read afresh for the report's day every time a report is
// prepared: frxgunsonu (one row of totals), frxgunsonusube (per branch), frxgunsonuodeme (per
// payment type), frxgunsonuiptal (the cancelled orders) and frxgunsonuurun (quantity and
// turnover per product, from the order lines). Amounts come printed the Turkish way.
class GunSonuKaynagi : public ReportDataSource
{
public:
    enum class Tur { Toplam, Sube, Odeme, Iptal, Urun };

    // gun: the report's day, asked at every prepare (today by the program's clock).
    GunSonuKaynagi(Tdm &dm, Tur tur, std::function<QDate()> gun);

    void prepare() override;
    int rowCount() const override { return int(m_satirlar.size()); }
    int columnCount() const override { return int(m_sutunlar.size()); }
    QString columnName(int column) const override { return m_sutunlar.value(column); }
    QVariant value(int row, int column) const override;

private:
    Tdm &m_dm;
    Tur m_tur;
    std::function<QDate()> m_gun;
    QStringList m_sutunlar;
    QVector<QVector<QVariant>> m_satirlar;
};

// Registers the four datasets above on a report.
class Report;
void registerGunSonuDatasets(Report &report, Tdm &dm);

/*
 * Reads the day's figures in a static step and draws them into three chart views. oku() gathers
 * into a Veri the hourly calls for the given day and for the same day a week earlier, the
 * per-branch totals and seven daily counts. goster() stores that Veri and rebuilds each chart from
 * nothing. It first removes the chart's series and axes with temizle(), then adds new bar sets,
 * series and axes. The hourly chart spans the full width of the top row, and the branch and weekly
 * charts share the second row.
 */
#include "gungrafikleri.h"

#include "ozetsorgu.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QBarSeries>
#include <QValueAxis>

namespace
{

const QColor Mavi(0x3d, 0x7a, 0xb8);
const QColor Turuncu(0xd8, 0x8a, 0x3a);
const QColor Gri(0x8a, 0x96, 0xa3);
const QColor Yesil(0x4f, 0x9a, 0x66);

// Makes a view holding a new chart with animation off and a larger bold title; the fixed
// objectName lets each view be found by name.
QChartView *yeniGrafik(QWidget *parent, const char *ad)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(6);
    chart->legend()->setAlignment(Qt::AlignBottom);
    QFont f = chart->titleFont();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    f.setBold(true);
    chart->setTitleFont(f);
    auto *view = new QChartView(chart, parent);
    view->setObjectName(QLatin1String(ad));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(300, 200);
    return view;
}

// Whole numbers on a count axis, from zero, with a little room above the highest bar.
QValueAxis *sayiEkseni(double enCok)
{
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%d"));
    // The top is 1.15 times the highest count, rounded up, and at least 4. A highest count of 10
    // gives ceil(11.5) = 12, and counts of 3 or less give 0..4. applyNiceNumbers may round the
    // range further.
    y->setRange(0, std::max(4.0, std::ceil(enCok * 1.15)));
    y->setTickCount(5);
    y->applyNiceNumbers();
    return y;
}

void temizle(QChart *chart)
{
    // removeAllSeries drops the old series. A removed axis is no longer owned by the chart, so it
    // is deleted here; otherwise each goster() would leave the previous axes behind.
    chart->removeAllSeries();
    for (QAbstractAxis *a : chart->axes()) {
        chart->removeAxis(a);
        delete a;
    }
}

} // namespace

GunGrafikleri::GunGrafikleri(QWidget *parent)
    : QWidget(parent)
    , m_saatlik(yeniGrafik(this, "grafikSaatlik"))
    , m_subeler(yeniGrafik(this, "grafikSubeler"))
    , m_haftalik(yeniGrafik(this, "grafikHaftalik"))
{
    setObjectName(QStringLiteral("GunGrafikleri"));
    auto *duzen = new QGridLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    // The hourly chart spans both columns of row 0.
    duzen->addWidget(m_saatlik, 0, 0, 1, 2);
    duzen->addWidget(m_subeler, 1, 0);
    duzen->addWidget(m_haftalik, 1, 1);
    duzen->setRowStretch(0, 1);
    duzen->setRowStretch(1, 1);
}

GunGrafikleri::Veri GunGrafikleri::oku(QSqlDatabase db, const QDate &gun)
{
    Veri v;
    v.gun = gun;
    v.bugun = GunOzeti::saatlikCagrilar(db, gun);
    v.gecenHafta = GunOzeti::saatlikCagrilar(db, gun.addDays(-7));
    v.subeler = GunOzeti::subeyeGore(db, gun);
    v.yediGun = GunOzeti::yediGun(db, gun);
    return v;
}

void GunGrafikleri::goster(const Veri &v)
{
    m_veri = v;

    // Calls per hour, from the first to the last hour that had a call (at least 8 to 22).
    {
        QChart *c = m_saatlik->chart();
        temizle(c);
        c->setTitle(QStringLiteral("Bugün saat saat çağrılar"));
        // The range only widens from 8..22. An hour with calls today or last week outside it
        // stretches it, so a call at 6 gives 6..22.
        int ilk = 8, son = 22;
        for (int h = 0; h < 24; ++h) {
            if (v.bugun.toplam(h) > 0 || v.gecenHafta.toplam(h) > 0) {
                ilk = std::min(ilk, h);
                son = std::max(son, h);
            }
        }
        auto *cevaplanan = new QBarSet(QStringLiteral("Cevaplanan"));
        auto *cevapsiz = new QBarSet(QStringLiteral("Cevapsız"));
        cevaplanan->setColor(Mavi);
        cevapsiz->setColor(Turuncu);
        auto *gecen = new QLineSeries;
        // dayOfWeek() and QLocale::dayName() both count Monday as 1, so the line's name shows the
        // weekday of v.gun.
        gecen->setName(QStringLiteral("Geçen hafta %1").arg(QLocale(QLocale::Turkish).dayName(v.gun.dayOfWeek())));
        gecen->setPen(QPen(Gri, 2, Qt::DashLine));
        QStringList saatler;
        double enCok = 0;
        for (int h = ilk; h <= son; ++h) {
            *cevaplanan << v.bugun.cevaplanan.at(h);
            *cevapsiz << v.bugun.cevapsiz.at(h);
            // The line's x is the category index h - ilk, so each point sits over the bar of the
            // same hour on the category axis.
            gecen->append(h - ilk, v.gecenHafta.toplam(h));
            // Hours are zero-padded to two digits: 9 becomes "09".
            saatler << QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
            // The scale follows the larger of today and last week, so neither the bars nor the
            // line go past the top.
            enCok = std::max<double>(enCok, std::max(v.bugun.toplam(h), v.gecenHafta.toplam(h)));
        }
        auto *bar = new QStackedBarSeries;
        bar->append(cevaplanan);
        bar->append(cevapsiz);
        c->addSeries(bar);
        c->addSeries(gecen);
        auto *x = new QBarCategoryAxis;
        x->append(saatler);
        auto *y = sayiEkseni(enCok);
        c->addAxis(x, Qt::AlignBottom);
        c->addAxis(y, Qt::AlignLeft);
        // The stacked bars and the line attach to the same two axes, so they share the hour
        // categories and the count scale.
        for (QAbstractSeries *s : c->series()) {
            s->attachAxis(x);
            s->attachAxis(y);
        }
    }

    // Turnover per branch: the order count beside the name, the turnover on the bar.
    {
        QChart *c = m_subeler->chart();
        temizle(c);
        c->setTitle(QStringLiteral("Bugün şubelere göre ciro (sipariş)"));
        auto *set = new QBarSet(QStringLiteral("Ciro (TL)"));
        set->setColor(Yesil);
        // A horizontal chart draws its first category at the bottom: the list goes in reversed,
        // so that it reads top down in name order.
        QStringList adlar;
        double enCok = 0;
        for (auto it = v.subeler.crbegin(); it != v.subeler.crend(); ++it) {
            const double ciro = it->ciro.toDouble();
            *set << ciro;
            // Each category is the branch name with its order count in parentheses.
            adlar << QStringLiteral("%1 (%2)").arg(it->ad).arg(it->siparis);
            enCok = std::max(enCok, ciro);
        }
        // With no branches, one zero bar under a placeholder category keeps the axis from being
        // empty, and the value labels are switched off below.
        if (adlar.isEmpty()) {
            *set << 0;
            adlar << QStringLiteral("Bugün sipariş yok");
        }
        auto *bar = new QHorizontalBarSeries;
        bar->append(set);
        bar->setLabelsVisible(!v.subeler.isEmpty());
        bar->setLabelsFormat(QStringLiteral("@value TL"));
        // Labels may use up to seven significant digits, so a turnover of 1234567 shows in full.
        bar->setLabelsPrecision(7);
        c->addSeries(bar);
        c->legend()->hide();
        auto *y = new QBarCategoryAxis;
        y->append(adlar);
        auto *x = new QValueAxis;
        // The axis runs to at least 100, otherwise to 10% above the highest turnover: a top of
        // 2000 gives 0..2200 before applyNiceNumbers.
        x->setRange(0, std::max(100.0, enCok * 1.1));
        x->setLabelFormat(QStringLiteral("%.0f"));
        x->applyNiceNumbers();
        c->addAxis(y, Qt::AlignLeft);
        c->addAxis(x, Qt::AlignBottom);
        bar->attachAxis(y);
        bar->attachAxis(x);
    }

    // Seven days of calls and orders.
    {
        QChart *c = m_haftalik->chart();
        temizle(c);
        c->setTitle(QStringLiteral("Son 7 gün"));
        auto *cagri = new QBarSet(QStringLiteral("Çağrı"));
        auto *siparis = new QBarSet(QStringLiteral("Sipariş"));
        cagri->setColor(Mavi);
        siparis->setColor(Yesil);
        QStringList gunler;
        double enCok = 0;
        const QLocale tr(QLocale::Turkish);
        for (const GunOzeti::GunlukSayi &g : v.yediGun) {
            *cagri << g.cagri;
            *siparis << g.siparis;
            // The <br> puts the day of the month under the short weekday name; days appear in the
            // order v.yediGun holds them.
            gunler << tr.dayName(g.gun.dayOfWeek(), QLocale::ShortFormat) + QStringLiteral("<br>")
                    + g.gun.toString(QStringLiteral("d"));
            enCok = std::max<double>(enCok, std::max(g.cagri, g.siparis));
        }
        auto *bar = new QBarSeries;
        bar->append(cagri);
        bar->append(siparis);
        c->addSeries(bar);
        auto *x = new QBarCategoryAxis;
        x->append(gunler);
        auto *y = sayiEkseni(enCok);
        c->addAxis(x, Qt::AlignBottom);
        c->addAxis(y, Qt::AlignLeft);
        bar->attachAxis(x);
        bar->attachAxis(y);
    }
}

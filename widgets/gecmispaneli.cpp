/*
 * Builds the caller-history panel and fills it from either a MusteriGecmisi or a NumaraGecmisi.
 * Each fill starts with temizle(), which empties and hides the note, the list and the repeat
 * button, so a fill shows only what it sets again. The first column of the list keeps each order's
 * id under Qt::UserRole. siparisId() reads that id back for double clicks, and sonSiparisId()
 * reads it from row 0. The repeat button only emits tekrarIstendi; acting on it is left to whoever
 * listens.
 */
#include "gecmispaneli.h"

#include "ozetsorgu.h"
#include "textutil.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

GecmisPaneli::GecmisPaneli(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("GecmisPaneli"));
    setAccessibleName(QStringLiteral("Müşteri Geçmişi"));
    setStyleSheet(QStringLiteral("GecmisPaneli { background: #ffffff; border: 1px solid #c9d2dc; border-radius: 6px; }"));

    m_baslik = new QLabel(QStringLiteral("Müşteri Geçmişi"), this);
    QFont f = m_baslik->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    m_baslik->setFont(f);
    m_baslik->setStyleSheet(QStringLiteral("color: #2f5d8a;"));

    // The note must not be missed: large, dark on warm yellow, with a heavy left bar.
    m_not = new QLabel(this);
    m_not->setObjectName(QStringLiteral("ozelnot"));
    m_not->setAccessibleName(QStringLiteral("ozelnot"));
    m_not->setWordWrap(true);
    QFont nf = m_not->font();
    nf.setBold(true);
    nf.setPointSizeF(nf.pointSizeF() * 1.35);
    m_not->setFont(nf);
    m_not->setStyleSheet(QStringLiteral("background: #fff4c2; color: #4a3500; border-left: 6px solid #d9a400; "
                                        "border-radius: 4px; padding: 8px;"));

    m_ozet = new QLabel(this);
    m_ozet->setObjectName(QStringLiteral("gecmisozet"));
    m_ozet->setWordWrap(true);
    QFont of = m_ozet->font();
    of.setPointSizeF(of.pointSizeF() * 1.1);
    m_ozet->setFont(of);

    m_liste = new QTableWidget(0, 5, this);
    m_liste->setObjectName(QStringLiteral("gecmisliste"));
    m_liste->setAccessibleName(QStringLiteral("Son siparişler"));
    m_liste->setHorizontalHeaderLabels({ QStringLiteral("Tarih"), QStringLiteral("Şube"), QStringLiteral("Tutar"),
        QStringLiteral("Durum"), QStringLiteral("İçerik") });
    m_liste->verticalHeader()->hide();
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setAlternatingRowColors(true);
    QFont lf = m_liste->font();
    lf.setPointSizeF(lf.pointSizeF() * 1.1);
    m_liste->setFont(lf);
    m_liste->horizontalHeader()->setStretchLastSection(true);
    m_liste->setToolTip(QStringLiteral("Çift tıklayınca sipariş yeni fişe kopyalanır"));
    // A double click on any column takes the id stored in column 0 of that row; a row whose id
    // reads 0 emits nothing.
    connect(m_liste, &QTableWidget::cellDoubleClicked, this, [this](int satir, int) {
        if (const int id = siparisId(satir))
            Q_EMIT siparisSecildi(id);
    });

    m_tekrar = new QPushButton(QStringLiteral("Son Siparişi Tekrarla"), this);
    m_tekrar->setObjectName(QStringLiteral("btnTekrarla"));
    m_tekrar->setAccessibleName(QStringLiteral("btnTekrarla"));
    m_tekrar->setToolTip(QStringLiteral("F5: son siparişin içeriği, ödeme türü ve şubesi yeni fişe kopyalanır"));
    // NoFocus means a click on the button leaves keyboard focus where it was.
    m_tekrar->setFocusPolicy(Qt::NoFocus);
    connect(m_tekrar, &QPushButton::clicked, this, &GecmisPaneli::tekrarIstendi);

    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(10, 8, 10, 8);
    duzen->addWidget(m_baslik);
    duzen->addWidget(m_not);
    duzen->addWidget(m_ozet);
    duzen->addWidget(m_liste, 1);
    // Without the list the texts stay at the top.
    duzen->addStretch(0);
    duzen->addWidget(m_tekrar, 0, Qt::AlignRight);
    // The panel starts empty, showing only the title, until a gosterMusteri or gosterNumara call.
    temizle();
}

void GecmisPaneli::temizle()
{
    m_not->clear();
    m_not->hide();
    m_ozet->clear();
    m_liste->setRowCount(0);
    m_liste->hide();
    m_tekrar->hide();
}

void GecmisPaneli::gosterMusteri(const MusteriGecmisi &g)
{
    temizle();
    m_not->setText(g.ozelnot);
    // The note box appears only when the customer has a note; an empty note stays hidden.
    m_not->setVisible(!g.ozelnot.isEmpty());
    // With no orders only the summary line shows; the list and the repeat button stay hidden from
    // temizle().
    if (g.sonSiparisler.isEmpty()) {
        m_ozet->setText(QStringLiteral("Henüz siparişi yok."));
        return;
    }
    // 0 days gives "bugün", 1 gives "dün", and any other count gives "%1 gün önce", so 5 reads "5
    // gün önce".
    QString gun = g.sonSiparistenBeriGun == 0 ? QStringLiteral("bugün")
        : g.sonSiparistenBeriGun == 1         ? QStringLiteral("dün")
                                              : QStringLiteral("%1 gün önce").arg(g.sonSiparistenBeriGun);
    m_ozet->setText(QStringLiteral("%1 sipariş, toplam %2 TL · son sipariş %3")
                        .arg(g.siparisSayisi)
                        .arg(turkceTutar(g.siparisToplami), gun));
    m_liste->setRowCount(int(g.sonSiparisler.size()));
    for (int r = 0; r < g.sonSiparisler.size(); ++r) {
        const GecmisSiparis &s = g.sonSiparisler.at(r);
        // An order without an amount gets an empty cell and is not passed to turkceTutar.
        const QStringList hucreler { kisaTarih(s.tarih), s.subeadi, s.tutar.isEmpty() ? QString() : turkceTutar(s.tutar),
            s.durum, s.ilkSatir() };
        for (int c = 0; c < hucreler.size(); ++c) {
            auto *item = new QTableWidgetItem(hucreler.at(c));
            if (c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Only column 0 carries the order id; siparisId() reads it from there.
            if (c == 0)
                item->setData(Qt::UserRole, s.id);
            m_liste->setItem(r, c, item);
        }
    }
    // Columns are sized after every cell is set so the widths fit the content, and the stretched
    // last section takes what is left.
    m_liste->resizeColumnsToContents();
    m_liste->show();
    m_tekrar->show();
}

void GecmisPaneli::gosterNumara(const NumaraGecmisi &g)
{
    temizle();
    // A number with no earlier calls gets a first-call line; the note, the list and the button
    // stay hidden.
    m_ozet->setText(g.aramaSayisi > 0 ? g.metin() : QStringLiteral("Bu numara ilk kez arıyor."));
}

int GecmisPaneli::siparisId(int satir) const
{
    const QTableWidgetItem *item = m_liste->item(satir, 0);
    // A row with no item, such as any row of an empty list, gives 0, which is why sonSiparisId()
    // is 0 when no orders are shown.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

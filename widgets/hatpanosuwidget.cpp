/*
 * Draws the line board: one HatKutusu tile per line, laid side by side by HatPanosuWidget. The
 * widget pulls a vector of HatDurumu from its Kaynak function every second, or when asked through
 * yenile() or, once per event-loop turn, yenileSonra(). It gives each tile its entry along with a
 * shared timestamp. Each tile sets its labels, tooltip, cursor and accessible texts from the state
 * and paints its own rounded background from renk(). It emits cevapsizTiklandi with the call id
 * when a missed tile is clicked.
 */
#include "hatpanosuwidget.h"

#include "clock.h"
#include "errors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// Colour names for QColor, plus the border pen width in pixels.
struct Renk {
    const char *zemin;
    const char *kenar;
    const char *yazi;
    int kalinlik;
};

// Calm colours: grey idle, blue ringing, green handled, amber missed with a heavier border.
Renk renk(HatDurumu::Durum d)
{
    switch (d) {
    case HatDurumu::Durum::Caliyor:
        return { "#e6f0fa", "#3d7ab8", "#1d4f80", 2 };
    case HatDurumu::Durum::Islemde:
        return { "#e7f4ea", "#3f8f55", "#245c33", 2 };
    case HatDurumu::Durum::Cevapsiz:
        return { "#fdf0e1", "#c8741c", "#7a3f06", 4 };
    case HatDurumu::Durum::BaskaMasada:
        return { "#eef0f6", "#8a94b8", "#3b4466", 2 };
    // Bos falls through to the idle colours below, which also cover any value the switch doesn't
    // list.
    case HatDurumu::Durum::Bos:
        break;
    }
    return { "#f4f6f8", "#c9d2dc", "#5b6875", 1 };
}

} // namespace

HatKutusu::HatKutusu(int hat, QWidget *parent)
    : QFrame(parent)
{
    // Tile 3 shows "L3" and has objectName "hat3".
    const QString ad = QStringLiteral("L%1").arg(hat);
    setObjectName(QStringLiteral("hat%1").arg(hat));
    m_durum.hat = ad;
    m_hat = new QLabel(ad, this);
    m_durumYazisi = new QLabel(this);
    m_durumYazisi->setObjectName(QStringLiteral("durum"));
    m_ayrinti = new QLabel(this);
    m_ayrinti->setObjectName(QStringLiteral("ayrinti"));
    m_cevapsiz = new QLabel(this);
    m_cevapsiz->setObjectName(QStringLiteral("cevapsiz"));
    m_cevapsiz->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    m_hat->setFont(f);
    // Starts again from the frame's own font size rather than the 1.4 one, so the state text is
    // 1.25 times the base size, still bold.
    f.setPointSizeF(font().pointSizeF() * 1.25);
    m_durumYazisi->setFont(f);
    m_ayrinti->setWordWrap(true);

    auto *ust = new QHBoxLayout;
    ust->addWidget(m_hat);
    ust->addStretch(1);
    ust->addWidget(m_cevapsiz);
    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(14, 6, 14, 6);
    duzen->setSpacing(0);
    duzen->addLayout(ust);
    duzen->addWidget(m_durumYazisi);
    duzen->addWidget(m_ayrinti, 1);
    setMinimumHeight(62);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Paints the idle look at construction; m_boyandi is still false, so the palette is set even
    // though the state matches the default.
    goster(m_durum, Clock::now());
}

void HatKutusu::goster(const HatDurumu &durum, const QDateTime &simdi)
{
    // The palette changes only on the first call and on a change of state, while the texts below
    // are set on every call.
    const bool renkDegisti = !m_boyandi || durum.durum != m_durum.durum;
    m_durum = durum;
    // The board is read every second and at every ring: the tile paints its own background and
    // border, and its labels take the text colour from its palette, so a change of state costs a
    // repaint, not a style sheet's polish of the tile and its labels.
    if (renkDegisti) {
        const Renk r = renk(durum.durum);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, QColor(QLatin1String(r.yazi)));
        setPalette(p);
        m_boyandi = true;
        update();
    }
    const QString arayan = durum.adisoyadi.isEmpty() ? durum.telefon
                                                     : durum.adisoyadi + QStringLiteral(" · ") + durum.telefon;
    switch (durum.durum) {
    case HatDurumu::Durum::Bos:
        m_durumYazisi->setText(QStringLiteral("Boşta"));
        m_ayrinti->setText(QString());
        break;
    case HatDurumu::Durum::Caliyor:
        // Seconds since the ring, held at 0 so a ring time a little after simdi never shows a
        // negative count.
        m_durumYazisi->setText(QStringLiteral("Çalıyor · %1 sn").arg(std::max<qint64>(0, durum.zil.secsTo(simdi))));
        m_ayrinti->setText(arayan);
        break;
    case HatDurumu::Durum::Islemde:
        m_durumYazisi->setText(QStringLiteral("Bu masada"));
        m_ayrinti->setText(arayan);
        break;
    case HatDurumu::Durum::BaskaMasada:
        m_durumYazisi->setText(QStringLiteral("Başka masada"));
        m_ayrinti->setText(arayan);
        break;
    case HatDurumu::Durum::Cevapsiz:
        m_durumYazisi->setText(QStringLiteral("Cevapsız · %1").arg(durum.zil.time().toString(QStringLiteral("HH:mm"))));
        m_ayrinti->setText(arayan);
        break;
    }
    // Empty when no call on this line went unanswered today.
    m_cevapsiz->setText(durum.cevapsizBugun > 0 ? QStringLiteral("Bugün %1 cevapsız").arg(durum.cevapsizBugun)
                                                : QString());
    const bool cevapsiz = durum.durum == HatDurumu::Durum::Cevapsiz;
    setCursor(cevapsiz ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(cevapsiz ? QStringLiteral("Almak için tıklayın") : QString());
    // Built from the state text just set, e.g. "L2: Boşta".
    setAccessibleName(durum.hat + QStringLiteral(": ") + durumMetni());
    setAccessibleDescription(ayrintiMetni());
}

void HatKutusu::paintEvent(QPaintEvent *)
{
    const Renk r = renk(m_durum.durum);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(QLatin1String(r.kenar)), r.kalinlik));
    p.setBrush(QColor(QLatin1String(r.zemin)));
    // The pen is centred on the outline, so the rectangle is inset by half the pen width to keep
    // the whole border inside the tile: a 4 px border is inset 2 px on each side.
    const qreal yarim = r.kalinlik / 2.0;
    p.drawRoundedRect(QRectF(rect()).adjusted(yarim, yarim, -yarim, -yarim), 8, 8);
}

QString HatKutusu::durumMetni() const
{
    return m_durumYazisi->text();
}

QString HatKutusu::ayrintiMetni() const
{
    // The two texts are joined by a newline even when either is empty.
    return m_ayrinti->text() + QLatin1Char('\n') + m_cevapsiz->text();
}

void HatKutusu::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Emits only for a left-button release inside the tile, on a missed tile with a positive call
    // id; releasing after dragging off the tile does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && m_durum.durum == HatDurumu::Durum::Cevapsiz && m_durum.cagriId > 0)
        Q_EMIT cevapsizTiklandi(m_durum.cagriId);
}

HatPanosuWidget::HatPanosuWidget(QWidget *parent)
    : QWidget(parent)
    , m_zamanlayici(new QTimer(this))
    , m_sonra(new QTimer(this))
{
    setObjectName(QStringLiteral("HatPanosu"));
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->setSpacing(8);
    // One tile per line, numbered from 1; each tile's click signal is passed on as the board's
    // own.
    for (int i = 1; i <= HatPanosu::HatSayisi; ++i) {
        auto *k = new HatKutusu(i, this);
        connect(k, &HatKutusu::cevapsizTiklandi, this, &HatPanosuWidget::cevapsizTiklandi);
        duzen->addWidget(k);
        m_kutular.append(k);
    }
    m_zamanlayici->setInterval(1000);
    connect(m_zamanlayici, &QTimer::timeout, this, &HatPanosuWidget::yenile);
    m_sonra->setSingleShot(true);
    // A single-shot zero-interval timer fires in the next turn; start() on a pending timer
    // restarts it, so several yenileSonra() calls give one yenile().
    m_sonra->setInterval(0);
    connect(m_sonra, &QTimer::timeout, this, &HatPanosuWidget::yenile);
}

void HatPanosuWidget::setKaynak(Kaynak kaynak)
{
    m_kaynak = std::move(kaynak);
    // Without a source the one-second timer stops and yenile() returns at once.
    if (m_kaynak)
        m_zamanlayici->start();
    else
        m_zamanlayici->stop();
    yenile();
}

void HatPanosuWidget::yenile()
{
    if (!m_kaynak)
        return;
    try {
        // Only AppError is caught; on such a failure the tiles keep their previous state.
        setDurumlar(m_kaynak());
    } catch (const AppError &) {
        // The server is away: keep the last state; the desk reports the outage elsewhere.
    }
}

void HatPanosuWidget::yenileSonra()
{
    // Several asks before the next turn are one refresh.
    m_sonra->start();
}

void HatPanosuWidget::setDurumlar(const QVector<HatDurumu> &durumlar)
{
    m_durumlar = durumlar;
    // One timestamp for all tiles, so their ringing seconds agree.
    const QDateTime simdi = Clock::now();
    for (int i = 0; i < m_kutular.size(); ++i) {
        // value(i) gives a default HatDurumu when the source returns fewer entries than there are
        // tiles, and extra entries are ignored; an empty line name becomes "L" plus the tile
        // number.
        HatDurumu d = durumlar.value(i);
        if (d.hat.isEmpty())
            d.hat = QStringLiteral("L%1").arg(i + 1);
        m_kutular[i]->goster(d, simdi);
    }
}

/*
 * Animates Marquee's dots by time rather than by frame count. A 33 ms timer only asks for repaints
 * while the widget is shown, and each paint derives every dot's place from the elapsed clock
 * modulo the period, so a late frame skips ahead instead of slowing the run. Showing the widget
 * restarts the clock at phase zero.
 */
#include "marquee.h"

#include <QPainter>
#include <QtMath>

namespace
{
constexpr int DotCount = 5;
// Each dot starts a little after the one before it.
constexpr qreal DotDelay = 0.07;
} // namespace

Marquee::Marquee(QWidget *parent)
    : QWidget(parent)
    , m_dot(QColor(0x70, 0x80, 0x90))
    , m_fill(Qt::white)
{
    m_timer.setInterval(33);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void Marquee::setDotColor(const QColor &color)
{
    m_dot = color;
    update();
}

void Marquee::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void Marquee::setPeriod(int ms)
{
    // The period is kept at 200 ms or more, which also keeps the modulo in paintEvent off zero; a
    // new period applies from the next frame.
    m_period = qMax(200, ms);
}

void Marquee::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_clock.start();
    m_timer.start();
}

void Marquee::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void Marquee::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(m_dot, 1));
    p.setBrush(m_fill);
    p.drawRect(r);

    const qreal phase = m_clock.isValid() ? qreal(m_clock.elapsed() % m_period) / m_period : 0;
    const qreal d = qMax<qreal>(3, height() * 0.25);
    const qreal y = r.center().y();
    p.setPen(Qt::NoPen);
    p.setBrush(m_dot);
    for (int i = 0; i < DotCount; ++i) {
        // Each dot runs 0..1 over (1 - spread) of the period, eased so that the dots bunch up
        // at the ends and spread out in the middle.
        const qreal spread = DotDelay * (DotCount - 1);
        // With five dots the spread is 0.28, so each run lasts 0.72 of the period: dot 0 runs over
        // phases 0 to 0.72, dot 4 over 0.28 to 1. Outside its run a dot is not drawn.
        const qreal t = (phase - i * DotDelay) / (1 - spread);
        if (t <= 0 || t >= 1)
            continue;
        const qreal eased = 0.5 - 0.5 * qCos(t * M_PI);
        const qreal slow = 0.5 + (t - 0.5) * 0.3;
        // Mixing the cosine ease with a flatter linear term keeps the ends from stalling: t = 0
        // gives pos 0.14, t = 0.5 gives 0.5 and t = 1 gives 0.86.
        const qreal pos = 0.6 * eased + 0.4 * slow;
        const qreal x = r.left() - d + pos * (r.width() + 2 * d);
        p.drawEllipse(QPointF(x, y), d / 2, d / 2);
    }
}

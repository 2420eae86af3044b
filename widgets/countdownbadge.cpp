/*
 * Paints a rounded badge with centered white text. The fill is a vertical gradient made from the
 * fill color, lighter at the top and darker at the bottom, inside a 1-pixel border. Each setter
 * stores its value and schedules a repaint.
 */
#include "countdownbadge.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>

CountdownBadge::CountdownBadge(QWidget *parent)
    : QWidget(parent)
    , m_fill(QColor(0xd3, 0x2f, 0x2f))
    , m_border(QColor(0x9e, 0x9e, 0x9e))
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    f.setBold(true);
    setFont(f);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CountdownBadge::setText(const QString &text)
{
    // Unchanged text skips both the accessible-description update and the repaint.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleDescription(text);
    update();
}

void CountdownBadge::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void CountdownBadge::setRounding(int radius)
{
    m_rounding = qMax(0, radius);
    update();
}

QSize CountdownBadge::sizeHint() const
{
    const QFontMetrics fm(font());
    // Text width plus 12 pixels and font height plus 8, but never below 32 by 27.
    return { qMax(32, fm.horizontalAdvance(m_text) + 12), qMax(27, fm.height() + 8) };
}

void CountdownBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel antialiased border on pixel centres. The radius is
    // capped at half the shorter side, so the corners always fit.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = qMin<qreal>(m_rounding, qMin(r.width(), r.height()) / 2);

    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, m_fill.lighter(115));
    fill.setColorAt(1, m_fill.darker(110));
    p.setPen(QPen(m_border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);

    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// A bar of dots that run across it again and again, speeding up in the middle and slowing at
// the ends; a sign that the program is alive. Decoration only. It animates only while visible.
class Marquee : public QWidget
{
    Q_OBJECT

public:
    explicit Marquee(QWidget *parent = nullptr);

    void setDotColor(const QColor &color);
    void setFillColor(const QColor &color);
    // Milliseconds for one run of the dots across the bar.
    void setPeriod(int ms);
    bool isAnimating() const { return m_timer.isActive(); }

    QSize sizeHint() const override { return { 200, 20 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    QColor m_dot;
    QColor m_fill;
    int m_period = 2600;
};

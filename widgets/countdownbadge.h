#pragma once

#include <QWidget>

// A small rounded badge with a number or a short text: solid red fill, grey border, white text.
// The login screen counts its seconds down in one.
class CountdownBadge : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit CountdownBadge(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    void setFillColor(const QColor &color);
    QColor fillColor() const { return m_fill; }
    // Corner radius in pixels.
    void setRounding(int radius);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_fill;
    QColor m_border;
    int m_rounding = 6;
};

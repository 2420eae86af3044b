#pragma once

#include <QColor>
#include <QWidget>

// An LED-style text display for telephone numbers and names: a dot matrix (5x7 dots per
// character, Turkish letters included) or seven-segment digits, painted by hand. Text is shown
// in capitals (Turkish rules) from the left; what does not fit is cut off.
class LedDisplay : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(Look look READ look WRITE setLook)
    Q_PROPERTY(QColor onColor READ onColor WRITE setOnColor)
    Q_PROPERTY(QColor offColor READ offColor WRITE setOffColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)

public:
    enum class Look { DotMatrix, SevenSegment };
    Q_ENUM(Look)

    explicit LedDisplay(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    Look look() const { return m_look; }
    void setLook(Look look);
    QColor onColor() const { return m_on; }
    void setOnColor(const QColor &c);
    QColor offColor() const { return m_off; }
    void setOffColor(const QColor &c);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &c);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The 7 rows (5 bits each, bit 4 = leftmost) of a character's dot-matrix glyph; a character
    // without a glyph of its own shows as a box. Exposed for the test of the glyph table.
    static const quint8 *glyph(QChar c);
    static bool hasGlyph(QChar c);
    // Segments a..g (bits 0..6) and the dot (bit 7) of a character in seven-segment look.
    static quint8 segments(QChar c);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintDotMatrix(QPainter &p, const QString &text);
    void paintSevenSegment(QPainter &p, const QString &text);

    QString m_text;
    Look m_look = Look::DotMatrix;
    QColor m_on;
    QColor m_off;
    QColor m_background;
};

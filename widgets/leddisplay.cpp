/*
 * Paints LedDisplay's text as lit and unlit LEDs in one of two looks. paintEvent upper-cases the
 * stored text with Turkish rules and fills the frame. It then hands the result either to
 * paintDotMatrix, which looks each character up in a 5x7 glyph table, or to paintSevenSegment,
 * which maps each character to segment bits and folds dots and commas into the cell before. Both
 * scale fixed-size cells from the height, fit as many as the width holds, and draw unlit LEDs for
 * cells past the end of the text. The static glyph, hasGlyph and segments give outside access to
 * the same tables.
 */
#include "leddisplay.h"

#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace
{

// One dot-matrix character: its code unit and seven row masks, top row first, of which only the
// low five bits are drawn.
struct Glyph {
    char16_t ch;
    quint8 rows[7];
};

// 5x7 dots, bit 4 = leftmost column. Accented capitals keep their mark above a body five rows
// high (Ç and Ş their cedilla below one six rows high), so that they stay apart from G, I, O, U,
// C and S.
const Glyph Glyphs[] = {
    { u' ', { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } },
    { u'0', { 0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E } },
    { u'1', { 0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E } },
    { u'2', { 0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F } },
    { u'3', { 0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E } },
    { u'4', { 0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02 } },
    { u'5', { 0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E } },
    { u'6', { 0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E } },
    { u'7', { 0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08 } },
    { u'8', { 0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E } },
    { u'9', { 0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C } },
    { u'A', { 0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11 } },
    { u'B', { 0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E } },
    { u'C', { 0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E } },
    { u'D', { 0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C } },
    { u'E', { 0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F } },
    { u'F', { 0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10 } },
    { u'G', { 0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F } },
    { u'H', { 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11 } },
    { u'I', { 0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E } },
    { u'J', { 0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C } },
    { u'K', { 0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11 } },
    { u'L', { 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F } },
    { u'M', { 0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11 } },
    { u'N', { 0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11 } },
    { u'O', { 0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E } },
    { u'P', { 0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10 } },
    { u'Q', { 0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D } },
    { u'R', { 0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11 } },
    { u'S', { 0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E } },
    { u'T', { 0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04 } },
    { u'U', { 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E } },
    { u'V', { 0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04 } },
    { u'W', { 0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A } },
    { u'X', { 0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11 } },
    { u'Y', { 0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04 } },
    { u'Z', { 0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F } },
    { u'Ç', { 0x0E, 0x11, 0x10, 0x10, 0x11, 0x0E, 0x04 } },
    { u'Ğ', { 0x0E, 0x0F, 0x10, 0x10, 0x13, 0x11, 0x0F } },
    { u'İ', { 0x04, 0x0E, 0x04, 0x04, 0x04, 0x04, 0x0E } },
    { u'Ö', { 0x0A, 0x0E, 0x11, 0x11, 0x11, 0x11, 0x0E } },
    { u'Ş', { 0x0F, 0x10, 0x0E, 0x01, 0x01, 0x1E, 0x04 } },
    { u'Ü', { 0x0A, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E } },
    { u'Â', { 0x04, 0x0A, 0x0E, 0x11, 0x1F, 0x11, 0x11 } },
    { u'.', { 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C } },
    { u',', { 0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08 } },
    { u'-', { 0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00 } },
    { u'_', { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F } },
    { u':', { 0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00 } },
    { u'/', { 0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00 } },
    { u'+', { 0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00 } },
    { u'=', { 0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00 } },
    { u'(', { 0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02 } },
    { u')', { 0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08 } },
    { u'\'', { 0x0C, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00 } },
    { u'"', { 0x0A, 0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00 } },
    { u'*', { 0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00 } },
    { u'#', { 0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A } },
    { u'&', { 0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D } },
    { u'@', { 0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E } },
    { u'!', { 0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04 } },
    { u'?', { 0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04 } },
};
// Drawn for any character missing from Glyphs and returned by glyph(); the painter pads cells past
// the end of the text with the blank space glyph instead.
const quint8 UnknownGlyph[7] = { 0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F };

// Maps each character of Glyphs to its rows, built once on the first call by the function-local
// static and shared by glyph(), hasGlyph() and paintDotMatrix(). The stored pointers point into
// the constant Glyphs array, so they stay valid for the program's life; were a character listed
// twice, QHash::insert would keep the later entry.
const QHash<char16_t, const quint8 *> &glyphTable()
{
    static const QHash<char16_t, const quint8 *> table = [] {
        QHash<char16_t, const quint8 *> t;
        for (const Glyph &g : Glyphs)
            t.insert(g.ch, g.rows);
        return t;
    }();
    return table;
}

// Segment bits: a top, b upper right, c lower right, d bottom, e lower left, f upper left,
// g middle; bit 7 the dot.
quint8 segmentBits(char16_t c)
{
    // Only capitals and a few signs have cases, since callers pass text already upper-cased by
    // displayForm; every other character, lower case included, falls to the default and shows as a
    // dark cell. Several letters share their shape with a digit or another letter.
    switch (c) {
    case u'0':
    case u'O':
    case u'Ö':
        return 0x3F;
    case u'1':
        return 0x06;
    case u'2':
    case u'Z':
        return 0x5B;
    case u'3':
        return 0x4F;
    case u'4':
        return 0x66;
    case u'5':
    case u'S':
        return 0x6D;
    case u'6':
        return 0x7D;
    case u'7':
        return 0x07;
    case u'8':
        return 0x7F;
    case u'9':
        return 0x6F;
    case u'A':
    case u'Â':
        return 0x77;
    case u'B':
        return 0x7C;
    case u'C':
    case u'(':
        return 0x39;
    case u'D':
        return 0x5E;
    case u'E':
        return 0x79;
    case u'F':
        return 0x71;
    case u'G':
    case u'Ğ':
        return 0x3D;
    case u'H':
    case u'K':
    case u'X':
        return 0x76;
    case u'I':
    case u'İ':
        return 0x30;
    case u'J':
        return 0x1E;
    case u'L':
        return 0x38;
    case u'M':
    case u'N':
        return 0x37;
    case u'P':
        return 0x73;
    case u'Q':
        return 0x67;
    case u'R':
        return 0x50;
    case u'T':
        return 0x78;
    case u'U':
    case u'Ü':
    case u'V':
    case u'W':
        return 0x3E;
    case u'Y':
        return 0x6E;
    case u'Ç':
        // Ç and Ş keep the shape of C and S and add the dot as their cedilla, which also keeps a
        // following '.' from merging into them.
        return 0x39 | 0x80;
    case u'Ş':
        return 0x6D | 0x80;
    case u')':
        return 0x0F;
    case u'-':
        return 0x40;
    case u'_':
        return 0x08;
    case u'=':
        return 0x48;
    case u'.':
    case u',':
        // A value of exactly 0x80 is what paintSevenSegment looks for to merge a dot or comma into
        // the cell before it.
        return 0x80;
    default:
        return 0x00;
    }
}

QString displayForm(const QString &text)
{
    // Turkish upper-casing maps i to İ and ı to I, both of which have glyphs and segment cases
    // here; the locale object is built once and shared by every call.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toUpper(text);
}

} // namespace

LedDisplay::LedDisplay(QWidget *parent)
    : QWidget(parent)
    , m_on(0x4a, 0xde, 0x80)
    , m_off(0x1c, 0x2b, 0x22)
    , m_background(0x0f, 0x17, 0x12)
{
    // With this attribute Qt does not clear the widget before paintEvent, so paintEvent must cover
    // every pixel, which its first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Stretches to any width but keeps the height fixed, as the cell size is scaled from the
    // height and the number of cells from the width.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LedDisplay::setText(const QString &text)
{
    // Setting the same text again repaints nothing. The text is kept as given and only upper-cased
    // when painted, so text() returns the caller's own case.
    if (text == m_text)
        return;
    m_text = text;
    // The widget paints its text itself and has no label, so assistive tools get the text through
    // the accessible description.
    setAccessibleDescription(text);
    update();
}

void LedDisplay::setLook(Look look)
{
    m_look = look;
    update();
}

void LedDisplay::setOnColor(const QColor &c)
{
    m_on = c;
    update();
}

void LedDisplay::setOffColor(const QColor &c)
{
    m_off = c;
    update();
}

void LedDisplay::setBackgroundColor(const QColor &c)
{
    m_background = c;
    update();
}

QSize LedDisplay::sizeHint() const
{
    // At 360 by 36 the dot matrix fits 15 cells and the seven-segment look 17, as worked out in
    // the paint methods below.
    return { 360, 36 };
}

QSize LedDisplay::minimumSizeHint() const
{
    return { 60, 16 };
}

const quint8 *LedDisplay::glyph(QChar c)
{
    // Looks the character up as given, without upper-casing, so a lower-case letter gets the box
    // even though the painted display would show its capital.
    return glyphTable().value(c.unicode(), UnknownGlyph);
}

bool LedDisplay::hasGlyph(QChar c)
{
    return glyphTable().contains(c.unicode());
}

quint8 LedDisplay::segments(QChar c)
{
    // Unlike glyph(), this upper-cases the single character with the Turkish rules first and takes
    // the first character of the result, so segments('a') equals segments('A').
    return segmentBits(displayForm(QString(c)).at(0).unicode());
}

void LedDisplay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The window colour goes down first so that the corners outside the rounded frame are painted
    // too; the half-pixel inset keeps the antialiased edge inside the widget.
    p.fillRect(rect(), palette().color(QPalette::Window));
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.fillPath(frame, m_background);
    const QString text = displayForm(m_text);
    if (m_look == Look::DotMatrix)
        paintDotMatrix(p, text);
    else
        paintSevenSegment(p, text);
}

void LedDisplay::paintDotMatrix(QPainter &p, const QString &text)
{
    // Seven rows of dots fill the height; each character takes five columns and a gap.
    const qreal margin = qMax(2.0, height() * 0.12);
    // Pitch is the distance between dot centres. At the hinted 36 pixels the margin is max(2,
    // 4.32) = 4.32 and the pitch (36 - 8.64) / 7 ≈ 3.91. A widget too short for its margins gets a
    // pitch of zero or less, and only the frame is drawn.
    const qreal pitch = (height() - 2 * margin) / 7.0;
    if (pitch <= 0)
        return;
    // Each dot's diameter is 0.76 of the pitch, leaving a gap between neighbours.
    const qreal radius = pitch * 0.38;
    // Each cell spans six pitches, five dots and a gap, but the last cell needs no gap, hence the
    // added pitch. At 360 by 36: (360 - 8.64 + 3.91) / 23.45 ≈ 15.1, so 15 cells; qMax keeps at
    // least one cell on a narrow widget.
    const int cells = qMax(1, int((width() - 2 * margin + pitch) / (6 * pitch)));
    p.setPen(Qt::NoPen);
    for (int cell = 0; cell < cells; ++cell) {
        // Characters beyond the last cell are not drawn, and cells beyond the text get the blank
        // space glyph, so they show as unlit dots.
        const quint8 *rows = cell < text.size() ? glyph(text.at(cell)) : Glyphs[0].rows;
        const qreal x0 = margin + cell * 6 * pitch;
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 5; ++c) {
                // 0x10 >> c walks from bit 4 at the left column (c = 0) to bit 0 at the right; a
                // row of 0x10 lights only the leftmost dot.
                const bool lit = rows[r] & (0x10 >> c);
                p.setBrush(lit ? m_on : m_off);
                p.drawEllipse(
                    QPointF(x0 + c * pitch + pitch / 2, margin + r * pitch + pitch / 2), radius, radius);
            }
        }
    }
}

void LedDisplay::paintSevenSegment(QPainter &p, const QString &text)
{
    // Dots and commas light the dot of the character before them, as on a calculator.
    QVector<quint8> digits;
    // The text arrives upper-cased from paintEvent. A '.' or ',' merges into the previous cell
    // only when that cell has no dot yet: "3.5" gives two cells, 3 with its dot and then 5, while
    // ".." or a leading dot takes a cell of its own.
    for (const QChar c : text) {
        const quint8 bits = segmentBits(c.unicode());
        if (bits == 0x80 && !digits.isEmpty() && !(digits.last() & 0x80))
            digits.last() |= 0x80;
        else
            digits.append(bits);
    }
    // At 36 pixels high: margin 5.04, digit height h 25.92, width w 12.96, thickness t = max(1.5,
    // 2.85) = 2.85, and an advance of 12.96 + 7.26 = 20.22 per cell.
    const qreal margin = qMax(2.0, height() * 0.14);
    const qreal h = height() - 2 * margin;
    const qreal w = h * 0.5;
    const qreal t = qMax(1.5, h * 0.11); // segment thickness
    const qreal advance = w + h * 0.28;
    // The sizes are computed first, but nothing is drawn with them when the widget is too short
    // for its margins.
    if (h <= 0)
        return;
    // At 360 wide: (360 - 10.08) / 20.22 ≈ 17.3, so 17 cells; at least one cell is drawn however
    // narrow the widget.
    const int cells = qMax(1, int((width() - 2 * margin) / advance));
    // A horizontal segment spanning w from x, centred on y and t thick. Its pointed ends are drawn
    // in from the cell edges by 0.6 t, so neighbouring segments leave a gap at the corners.
    auto hSeg = [&](qreal x, qreal y) {
        return QPolygonF({ QPointF(x + t * 0.6, y), QPointF(x + t * 1.1, y - t / 2),
            QPointF(x + w - t * 1.1, y - t / 2), QPointF(x + w - t * 0.6, y),
            QPointF(x + w - t * 1.1, y + t / 2), QPointF(x + t * 1.1, y + t / 2) });
    };
    // The vertical counterpart, centred on x and running from y0 to y1, with the same pointed,
    // inset ends.
    auto vSeg = [&](qreal x, qreal y0, qreal y1) {
        return QPolygonF({ QPointF(x, y0 + t * 0.6), QPointF(x + t / 2, y0 + t * 1.1),
            QPointF(x + t / 2, y1 - t * 1.1), QPointF(x, y1 - t * 0.6), QPointF(x - t / 2, y1 - t * 1.1),
            QPointF(x - t / 2, y0 + t * 1.1) });
    };
    p.setPen(Qt::NoPen);
    for (int cell = 0; cell < cells; ++cell) {
        const quint8 bits = cell < digits.size() ? digits.at(cell) : 0;
        // The half-thickness offsets keep the left segments and the top and bottom ones wholly
        // inside the margins.
        const qreal x = margin + cell * advance + t / 2;
        const qreal top = margin + t / 2;
        const qreal mid = margin + h / 2;
        const qreal bottom = margin + h - t / 2;
        // Listed in bit order, a to g, so that segs[s] is lit by bit s: top, upper right, lower
        // right, bottom, lower left, upper left, middle.
        const QPolygonF segs[7] = { hSeg(x, top), vSeg(x + w, top, mid), vSeg(x + w, mid, bottom),
            hSeg(x, bottom), vSeg(x, mid, bottom), vSeg(x, top, mid), hSeg(x, mid) };
        for (int s = 0; s < 7; ++s) {
            p.setBrush((bits >> s) & 1 ? m_on : m_off);
            p.drawPolygon(segs[s]);
        }
        p.setBrush(bits & 0x80 ? m_on : m_off);
        // The dot sits to the right of the lower right segment, level with the bottom one, inside
        // the gap of the advance.
        p.drawEllipse(QPointF(x + w + t * 1.2, bottom), t * 0.55, t * 0.55);
    }
}

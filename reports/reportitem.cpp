/*
 * Reads and writes one template object through its XML element. Attributes are looked up on the
 * element first and then on its named style element, and look() gathers them into an ItemLook with
 * defaults for anything missing. Writes go only to the element, never to the style. Geometry
 * attributes are rewritten only when their formatted value differs, keeping the rest of the
 * element as the file had it.
 */
#include "reportitem.h"

#include "fr3text.h"

#include <cmath>

ReportItem::ReportItem(XmlElement *element, Kind kind, const XmlElement *style)
    : m_el(element)
    , m_kind(kind)
    , m_style(style)
{
}

// Three memo element names map to Memo, two line names map to Line, and TfrxShapeView maps to
// Shape; any other name returns false and leaves *kind untouched.
bool ReportItem::kindOf(const QString &elementName, Kind *kind)
{
    if (elementName == QLatin1String("TfrxMemoView") || elementName == QLatin1String("TfrxSysMemoView")
        || elementName == QLatin1String("TfrxDMPMemoView")) {
        *kind = Kind::Memo;
        return true;
    }
    if (elementName == QLatin1String("TfrxLineView") || elementName == QLatin1String("TfrxDMPLineView")) {
        *kind = Kind::Line;
        return true;
    }
    if (elementName == QLatin1String("TfrxShapeView")) {
        *kind = Kind::Shape;
        return true;
    }
    return false;
}

bool ReportItem::has(const QString &attr) const
{
    return m_el->hasAttribute(attr) || (m_style && m_style->hasAttribute(attr));
}

QString ReportItem::value(const QString &attr) const
{
    // An attribute present on the element wins even when empty; only a missing one falls back to
    // the style, and with no style the result is empty.
    if (m_el->hasAttribute(attr))
        return m_el->attribute(attr);
    return m_style ? m_style->attribute(attr) : QString();
}

QRectF ReportItem::geometry() const
{
    // Read from the element alone, never from the style.
    const auto num = [this](const char *a) { return Fr3::toNumber(m_el->attribute(QLatin1String(a))); };
    return QRectF(num("Left"), num("Top"), num("Width"), num("Height"));
}

void ReportItem::setGeometry(const QRectF &r, QChar decimalSign)
{
    const QRectF old = geometry();
    // Each side is compared after formatting with the decimal sign, so a value that prints the
    // same as the stored one is not rewritten; this keeps the file's exact text and lets
    // ReportDesigner spot a no-op by comparing bytes.
    const auto put = [&](const char *a, double v, double was) {
        if (Fr3::fromNumber(v, decimalSign) != Fr3::fromNumber(was, decimalSign))
            m_el->setAttribute(QLatin1String(a), Fr3::fromNumber(v, decimalSign));
    };
    put("Left", r.left(), old.left());
    put("Top", r.top(), old.top());
    put("Width", r.width(), old.width());
    put("Height", r.height(), old.height());
}

QString ReportItem::text() const
{
    // Prefers Text and falls back to Memo.Text.
    QString t = m_el->hasAttribute(QStringLiteral("Text")) ? m_el->attribute(QStringLiteral("Text"))
                                                           : m_el->attribute(QStringLiteral("Memo.Text"));
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void ReportItem::setText(const QString &text)
{
    QString t = text;
    // Normalizing to LF first keeps existing CR LF from being doubled: "a\r\nb\nc" becomes
    // "a\r\nb\r\nc".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Memo.Text is written only when the element already uses it and has no Text.
    if (m_el->hasAttribute(QStringLiteral("Memo.Text")) && !m_el->hasAttribute(QStringLiteral("Text")))
        m_el->setAttribute(QStringLiteral("Memo.Text"), t);
    else
        m_el->setAttribute(QStringLiteral("Text"), t);
}

bool ReportItem::stretches() const
{
    const QString mode = value(QStringLiteral("StretchMode"));
    // A StretchMode missing from both the element and the style means no stretching.
    return !mode.isEmpty() && mode != QLatin1String("smDontStretch");
}

QString ReportItem::fontFamily(const QString &name)
{
    // Case-insensitive substring checks in order: monospace names first, then serif names, where a
    // name that also contains sans (such as MS Sans Serif) goes to the sans font.
    const QString n = name.trimmed().toLower();
    if (n.contains(QLatin1String("courier")) || n.contains(QLatin1String("mono"))
        || n.contains(QLatin1String("consolas")) || n.contains(QLatin1String("lucida console")))
        return QStringLiteral("Liberation Mono");
    if (n.contains(QLatin1String("times")) || n.contains(QLatin1String("serif"))
        || n.contains(QLatin1String("georgia")) || n.contains(QLatin1String("garamond")))
        return n.contains(QLatin1String("sans")) ? QStringLiteral("Liberation Sans")
                                                 : QStringLiteral("Liberation Serif");
    // Arial, Tahoma, MS Sans Serif, Verdana, Segoe UI, Calibri and anything unknown.
    return QStringLiteral("Liberation Sans");
}

ItemLook ReportItem::look() const
{
    ItemLook l;
    l.font.setFamily(fontFamily(
        has(QStringLiteral("Font.Name")) ? value(QStringLiteral("Font.Name")) : QStringLiteral("Arial")));
    // A negative height is the character height in pixels; a positive one includes the leading.
    double h = Fr3::toNumber(value(QStringLiteral("Font.Height")), -13);
    // A missing height reads as -13, giving 13 pixels; a positive 20 becomes 17 pixels.
    if (h > 0)
        h = h * 0.85;
    l.font.setPixelSize(qMax(1, qRound(std::abs(h))));
    const int style = value(QStringLiteral("Font.Style")).toInt();
    l.font.setBold(style & 1);
    l.font.setItalic(style & 2);
    l.font.setUnderline(style & 4);
    l.font.setStrikeOut(style & 8);
    l.font.setHintingPreference(QFont::PreferNoHinting);
    l.font.setKerning(false);
    l.fontColor = Fr3::toColor(value(QStringLiteral("Font.Color")), Qt::black);
    if (!l.fontColor.isValid())
        l.fontColor = Qt::black;

    // Fill.BackColor wins over Color, and a line's Color is never taken as its fill.
    if (has(QStringLiteral("Fill.BackColor")))
        l.fill = Fr3::toColor(value(QStringLiteral("Fill.BackColor")));
    else if (has(QStringLiteral("Color")) && m_kind != Kind::Line)
        l.fill = Fr3::toColor(value(QStringLiteral("Color")));
    if (m_kind == Kind::Shape && !has(QStringLiteral("Fill.BackColor")) && !has(QStringLiteral("Color")))
        l.fill = QColor(); // shapes are hollow unless filled

    // Only the four side bits count.
    l.frameSides = value(QStringLiteral("Frame.Typ")).toInt() & 15;
    l.frameWidth = Fr3::toNumber(value(QStringLiteral("Frame.Width")), 1.0);
    l.frameColor = Fr3::toColor(value(QStringLiteral("Frame.Color")), Qt::black);

    Qt::Alignment h2 = Qt::AlignLeft;
    const QString ha = value(QStringLiteral("HAlign"));
    if (ha == QLatin1String("haRight"))
        h2 = Qt::AlignRight;
    else if (ha == QLatin1String("haCenter"))
        h2 = Qt::AlignHCenter;
    l.justify = ha == QLatin1String("haBlock");
    Qt::Alignment v = Qt::AlignTop;
    const QString va = value(QStringLiteral("VAlign"));
    if (va == QLatin1String("vaCenter"))
        v = Qt::AlignVCenter;
    else if (va == QLatin1String("vaBottom"))
        v = Qt::AlignBottom;
    l.align = h2 | v;
    // WordWrap defaults to on and AllowHTMLTags to off when neither the element nor the style sets
    // them.
    l.wordWrap = Fr3::toBool(value(QStringLiteral("WordWrap")), true);
    l.stripHtml = Fr3::toBool(value(QStringLiteral("AllowHTMLTags")), false);
    l.gapX = Fr3::toNumber(value(QStringLiteral("GapX")), 2.0);
    l.gapY = Fr3::toNumber(value(QStringLiteral("GapY")), 1.0);
    l.shape = value(QStringLiteral("Shape"));
    if (l.shape.isEmpty())
        l.shape = QStringLiteral("skRectangle");
    return l;
}

/*
 * Draws prepared pages with QPainter. paintPage sends each item by kind to a memo, line or shape
 * routine, in list order, so later items cover earlier ones; memos draw their frame after fill and
 * text. paintPages gives each page its paper size and orientation on a paged device, scales the 96
 * dpi page pixels to the device's resolution and paints the chosen range. exportPdf checks that
 * the path can be written, sets up a PDF writer and hands the pages to paintPages.
 */
#include "reportpainter.h"

#include "errors.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>

namespace ReportPainter
{

namespace
{

void paintFrame(QPainter &p, const PreparedItem &i)
{
    const ItemLook &l = i.look;
    // Nothing is drawn when no sides are set or the colour is invalid.
    if (!l.frameSides || !l.frameColor.isValid())
        return;
    QPen pen(l.frameColor, l.frameWidth);
    // Square caps extend each side by half the pen width, so the corners meet without a notch.
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    const QRectF r = i.rect;
    if (l.frameSides & FrameLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (l.frameSides & FrameRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (l.frameSides & FrameTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (l.frameSides & FrameBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintMemo(QPainter &p, const PreparedItem &i)
{
    const ItemLook &l = i.look;
    if (l.fill.isValid())
        p.fillRect(i.rect, l.fill);
    if (!i.text.isEmpty()) {
        p.setFont(l.font);
        p.setPen(l.fontColor);
        // Text sits inside the memo, inset by its gaps on every side.
        const QRectF r = i.rect.adjusted(l.gapX, l.gapY, -l.gapX, -l.gapY);
        int flags = int(l.align);
        if (l.justify)
            flags = (flags & ~int(Qt::AlignHorizontal_Mask)) | Qt::AlignJustify;
        if (l.wordWrap)
            flags |= Qt::TextWordWrap;
        p.save();
        // Clipping to the memo, one unit wider and taller, keeps overflowing text inside its box;
        // save and restore drop the clip afterwards.
        p.setClipRect(i.rect.adjusted(0, 0, 1, 1), Qt::IntersectClip);
        p.drawText(r, flags, i.text);
        p.restore();
    }
    paintFrame(p, i);
}

void paintShape(QPainter &p, const PreparedItem &i)
{
    const ItemLook &l = i.look;
    p.setPen(l.frameColor.isValid() ? QPen(l.frameColor, l.frameWidth) : QPen(Qt::NoPen));
    p.setBrush(l.fill.isValid() ? QBrush(l.fill) : QBrush(Qt::NoBrush));
    // Normalized so shapes designed with a negative width or height still draw.
    const QRectF r = i.rect.normalized();
    if (l.shape == QLatin1String("skRoundRectangle")) {
        // The corner radius is an eighth of the shorter side: 80 by 40 gives 5.
        const double radius = qMin(r.width(), r.height()) / 8;
        p.drawRoundedRect(r, radius, radius);
    } else if (l.shape == QLatin1String("skEllipse")) {
        p.drawEllipse(r);
    } else if (l.shape == QLatin1String("skTriangle")) {
        p.drawPolygon(QPolygonF({ QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft() }));
    } else if (l.shape == QLatin1String("skDiamond")) {
        p.drawPolygon(QPolygonF({ QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
            QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y()) }));
    } else if (l.shape == QLatin1String("skDiagonal1")) {
        p.drawLine(r.bottomLeft(), r.topRight());
    } else if (l.shape == QLatin1String("skDiagonal2")) {
        p.drawLine(r.topLeft(), r.bottomRight());
    } else {
        // An unknown shape name draws a plain rectangle.
        p.drawRect(r);
    }
    // Reset so the fill brush does not carry over to later items.
    p.setBrush(Qt::NoBrush);
}

void paintLine(QPainter &p, const PreparedItem &i)
{
    const ItemLook &l = i.look;
    // A line with no valid colour is drawn black, and never thinner than 0.5.
    QPen pen(l.frameColor.isValid() ? l.frameColor : QColor(Qt::black), qMax(0.5, l.frameWidth));
    // Flat caps end the line exactly at its endpoints.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const QRectF &r = i.rect; // width/height may be negative: a line runs corner to corner
    p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left() + r.width(), r.top() + r.height()));
}

} // namespace

void paintPage(QPainter &painter, const PreparedPage &page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem &i : page.items) {
        switch (i.kind) {
        case ReportItem::Kind::Memo:
            paintMemo(painter, i);
            break;
        case ReportItem::Kind::Line:
            paintLine(painter, i);
            break;
        case ReportItem::Kind::Shape:
            paintShape(painter, i);
            break;
        }
    }
    painter.restore();
}

void paintPages(QPagedPaintDevice &device, const QVector<PreparedPage> &pages, int from, int to)
{
    if (pages.isEmpty())
        return;
    const int first = from > 0 ? from - 1 : 0;
    // from and to become 0-based indexes, and to is clipped to the page count. With 3 pages, from
    // 2 and to 5 paint indexes 1 and 2.
    const int last = to > 0 ? qMin(to, int(pages.size())) - 1 : int(pages.size()) - 1;
    const auto layoutFor = [](const PreparedPage &p) {
        const QSizeF mm = p.paperMm;
        // A page wider than it is tall is given as its portrait size with landscape orientation.
        const bool landscape = mm.width() > mm.height();
        const QPageSize size(
            landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    };
    // The first page's layout is set before painting begins; later pages set theirs before
    // newPage.
    device.setPageLayout(layoutFor(pages.at(first)));
    QPainter painter;
    if (!painter.begin(&device))
        throw FileError(QStringLiteral("Cannot start printing."));
    for (int n = first; n <= last; ++n) {
        if (n > first) {
            device.setPageLayout(layoutFor(pages.at(n)));
            device.newPage();
        }
        painter.resetTransform();
        // Page pixels are 96 dpi, so the scale is device dpi over 96, which is 6.25 for a 600 dpi
        // PDF; resetTransform keeps scales from piling up across pages.
        const double scale = device.logicalDpiX() / 96.0;
        painter.scale(scale, scale);
        paintPage(painter, pages.at(n));
    }
    painter.end();
}

void exportPdf(const QVector<PreparedPage> &pages, const QString &path, const QString &title)
{
    {
        // Opening the path once turns an unwritable path into a FileError with the system's
        // reason; the block closes the file before the writer opens it.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, probe.errorString()));
    }
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Tavlora"));
    writer.setTitle(title);
    if (pages.isEmpty()) {
        // An empty report still gives a valid file with one blank page.
        QPainter p(&writer);
        return;
    }
    paintPages(writer, pages);
}

} // namespace ReportPainter

#pragma once

#include "xmldocument.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QVector>

// Frame sides as the template writes them.
enum FrameSide { FrameLeft = 1, FrameRight = 2, FrameTop = 4, FrameBottom = 8 };

// Everything the painter needs of an object, resolved once (attributes, named style, defaults).
struct ItemLook {
    QFont font;
    QColor fontColor = Qt::black;
    QColor fill; // invalid: none
    int frameSides = 0;
    double frameWidth = 1.0;
    QColor frameColor = Qt::black;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool justify = false;
    bool wordWrap = true;
    bool stripHtml = false;
    double gapX = 2.0;
    double gapY = 1.0;
    QString shape; // shapes: skRectangle, skRoundRectangle, skEllipse, ...
};

// One object of a template (memo, line, shape), read and written through its XML element so
// that whatever the engine does not know about it is kept.
class ReportItem
{
public:
    enum class Kind { Memo, Line, Shape };

    ReportItem(XmlElement *element, Kind kind, const XmlElement *style);

    XmlElement *element() const { return m_el; }
    Kind kind() const { return m_kind; }
    QString name() const { return m_el->attribute(QStringLiteral("Name")); }

    // Geometry in pixels at 96 dpi, relative to the band (or the page's printable area).
    QRectF geometry() const;
    void setGeometry(const QRectF &rect, QChar decimalSign);

    QString text() const;
    void setText(const QString &text);
    bool stretches() const;

    QString styleName() const { return m_el->attribute(QStringLiteral("Style")); }
    ItemLook look() const;

    // Maps template font names onto fonts with fixed metrics present on every machine.
    static QString fontFamily(const QString &templateName);
    // Template element names of the objects we draw; null kind for others.
    static bool kindOf(const QString &elementName, Kind *kind);

private:
    QString value(const QString &attr) const;
    bool has(const QString &attr) const;

    XmlElement *m_el;
    Kind m_kind;
    const XmlElement *m_style;
};

/*
 * Lays out the bands of the template's first page from top to bottom as scene strips. Each strip
 * has a tinted title StripLabelHeight high, then a white area of the band's height, then a 4-unit
 * gap. Each band's objects are placed in its area, offset by the band's origin. Dragging an object
 * or a band edge moves only scene items; on release, the result is turned back into band-relative
 * values and sent to ReportDesigner as one command. rebuild deletes all items and the origin,
 * height and object maps, then builds them again from the template.
 */
#include "designerscene.h"

#include "fr3text.h"
#include "report.h"
#include "reportdesigner.h"
#include "reportpainter.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>

namespace
{

// The lower edge of a band strip: drag it to change the band's height.
class BandEdge : public QGraphicsRectItem
{
public:
    // y is the band area's current bottom. The edge is a 6-unit-high bar centred on it, spanning
    // the page width.
    BandEdge(DesignerScene &scene, const QString &band, double width, double originY, double y)
        : m_scene(scene)
        , m_band(band)
        , m_minY(originY + Fr3::Mm)
    {
        setRect(0, -3, width, 6);
        setPos(0, y);
        setPen(Qt::NoPen);
        setBrush(QColor(120, 120, 120, 90));
        setCursor(Qt::SizeVerCursor);
        setFlag(ItemIsMovable);
        setZValue(5);
        setToolTip(QStringLiteral("Bant yüksekliği: sürükleyin"));
    }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        if (change == ItemPositionChange)
            return QPointF(0, qMax(m_minY, value.toPointF().y()));
        return QGraphicsRectItem::itemChange(change, value);
    }
    // The new height is the edge's y minus the band origin's y, read from the scene at release
    // time. With the origin at 16 and the edge released at 96, the height becomes 80.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override
    {
        QGraphicsRectItem::mouseReleaseEvent(e);
        const QPointF origin = m_scene.bandOrigin(m_band);
        m_scene.designer().setBandHeight(m_band, pos().y() - origin.y());
    }

private:
    DesignerScene &m_scene;
    QString m_band;
    double m_minY;
};

// One object of the template; painted by the report's own painter.
class ObjectItem : public QGraphicsRectItem
{
public:
    // look.rect arrives in scene coordinates with the band origin already added. The item is
    // placed at that rect's top-left, and m_item's rect is moved to (0, 0) so that the painter
    // draws in item coordinates.
    ObjectItem(DesignerScene &scene, const QString &name, const QString &band, const PreparedItem &look,
        bool unknown)
        : m_scene(scene)
        , m_name(name)
        , m_band(band)
        , m_item(look)
        , m_unknown(unknown)
    {
        const QRectF r = look.rect;
        setRect(0, 0, r.width(), r.height());
        setPos(r.topLeft());
        m_item.rect = QRectF(QPointF(0, 0), r.size());
        setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
        setPen(Qt::NoPen);
        setZValue(10);
        setData(0, name);
        if (unknown)
            setToolTip(QStringLiteral("Hesaplanamayan ifade: yazıldığı gibi basılır"));
        // The resize handle at the lower right corner.
        m_handle = new QGraphicsRectItem(-4, -4, 8, 8, this);
        m_handle->setBrush(Qt::black);
        m_handle->setPos(r.width(), r.height());
        m_handle->setVisible(false);
        m_handle->setCursor(Qt::SizeFDiagCursor);
        m_handle->setData(1, QStringLiteral("resize"));
    }

    // The item is wrapped in a one-item PreparedPage so that ReportPainter draws it as in print.
    // Designer-only marks are then added: a dotted outline for an unframed memo, a red dashed one
    // for text that cannot be computed, and a blue one when selected.
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        PreparedPage one;
        one.items.append(m_item);
        ReportPainter::paintPage(*p, one);
        if (m_item.kind == ReportItem::Kind::Memo && !m_item.look.frameSides) {
            p->setPen(QPen(QColor(180, 180, 180), 0, Qt::DotLine));
            p->drawRect(rect());
        }
        if (m_unknown) {
            p->setPen(QPen(Qt::red, 1, Qt::DashLine));
            p->drawRect(rect().adjusted(0.5, 0.5, -0.5, -0.5));
        }
        if (isSelected()) {
            p->setPen(QPen(QColor(0, 90, 200), 1.5));
            p->drawRect(rect());
        }
        m_handle->setVisible(isSelected());
    }

    // The bounds are 2 units wider on each side so that the outlines and the 1.5-wide selection
    // pen are repainted in full.
    QRectF boundingRect() const override { return rect().normalized().adjusted(-2, -2, 2, 2); }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override
    {
        // A press on the visible handle starts a resize; any other press starts a move. The start
        // position and size are kept so the release can compare against them.
        m_resizing = m_handle->isVisible() && m_handle->sceneBoundingRect().contains(e->scenePos());
        m_pressPos = e->scenePos();
        m_startRect = QRectF(pos(), rect().size());
        m_scene.designer().select(m_name);
        QGraphicsRectItem::mousePressEvent(e);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override
    {
        if (!m_resizing) {
            QGraphicsRectItem::mouseMoveEvent(e);
            return;
        }
        // The size grows by the mouse's travel since the press, with 4 as the least width and
        // height. A 40×20 item dragged by (-50, 5) becomes 4×25.
        const QPointF d = e->scenePos() - m_pressPos;
        setRect(0, 0, qMax(4.0, m_startRect.width() + d.x()), qMax(4.0, m_startRect.height() + d.y()));
        m_item.rect = rect();
        m_handle->setPos(rect().bottomRight());
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override
    {
        // The final position is turned back into band-relative coordinates by subtracting the band
        // origin. setGeometry is sent only when position or size changed, so a click that only
        // selects sends no command.
        QGraphicsRectItem::mouseReleaseEvent(e);
        const QPointF origin = m_scene.bandOrigin(m_band);
        const QRectF now(pos() - origin, rect().size());
        if (now != QRectF(m_startRect.topLeft() - origin, m_startRect.size()))
            m_scene.designer().setGeometry(m_name, now);
        m_resizing = false;
    }

private:
    DesignerScene &m_scene;
    QString m_name;
    QString m_band;
    PreparedItem m_item;
    bool m_unknown;
    bool m_resizing = false;
    QPointF m_pressPos;
    QRectF m_startRect;
    QGraphicsRectItem *m_handle;
};

// The band kind is elementName(type) without its first four characters. The title then adds the
// band name and, when set, the dataset in parentheses.
QString bandTitle(const ReportBand &b)
{
    QString kind = ReportBand::elementName(b.type).mid(4);
    QString t = QStringLiteral("%1: %2").arg(kind, b.name);
    if (!b.dataset.isEmpty())
        t += QStringLiteral(" (%1)").arg(b.dataset);
    return t;
}

} // namespace

DesignerScene::DesignerScene(ReportDesigner &designer, QObject *parent)
    : QGraphicsScene(parent)
    , m_designer(designer)
{
    setObjectName(QStringLiteral("DesignerScene"));
    rebuild();
}

void DesignerScene::rebuild()
{
    clearSelection();
    clear();
    m_bandOrigins.clear();
    m_bandHeights.clear();
    m_objects.clear();
    const auto &pages = m_designer.report().tpl().pages();
    if (pages.isEmpty())
        return;
    const ReportPageModel &page = pages.first();
    // The usable width is the paper width minus the left and right margins, converted from mm. A
    // 210 mm paper with 10 mm margins gives 190 mm.
    m_width = (page.paperMm.width() - page.leftMm - page.rightMm) * Fr3::Mm;
    const ReportExpression expr = m_designer.report().expression();

    QVector<const ReportBand *> bands;
    for (const auto &b : page.bands)
        bands.append(&b);
    // Strips follow the bands' top values. Bands with equal tops keep their template order.
    std::stable_sort(bands.begin(), bands.end(), [](auto *a, auto *b) { return a->top < b->top; });

    // With a first band of height 50, its title covers 0..16, its area 16..66, and the next title
    // starts at 70.
    double y = 0;
    for (const ReportBand *b : bands) {
        auto *label = addRect(0, y, m_width, StripLabelHeight, Qt::NoPen, QColor(225, 230, 240));
        label->setZValue(1);
        auto *text = addSimpleText(bandTitle(*b));
        text->setPos(4, y + 1);
        text->setZValue(2);
        y += StripLabelHeight;
        const QPointF origin(0, y);
        m_bandOrigins.insert(b->name, origin);
        m_bandHeights.insert(b->name, b->height);
        auto *area = addRect(0, y, m_width, b->height, QPen(QColor(200, 200, 200)), Qt::white);
        area->setZValue(0);
        for (const ReportItem &i : b->items) {
            PreparedItem p;
            p.kind = i.kind();
            p.rect = i.geometry().translated(origin);
            p.text = i.text();
            p.look = i.look();
            // The red mark and tooltip apply only to memos whose text has parts the report's
            // expression cannot evaluate.
            const bool unknown = i.kind() == ReportItem::Kind::Memo && !expr.unknownParts(p.text).isEmpty();
            auto *obj = new ObjectItem(*this, i.name(), b->name, p, unknown);
            addItem(obj);
            m_objects.insert(i.name(), obj);
            // The designer's selection is restored by name, because the old items are gone.
            if (i.name() == m_designer.selected())
                obj->setSelected(true);
        }
        addItem(new BandEdge(*this, b->name, m_width, y, y + b->height));
        y += b->height + 4;
    }
    setSceneRect(-10, -10, m_width + 20, y + 20);
}

// Tests the point against each band's area, using its origin, m_width and stored height. Titles
// and gaps belong to no band and give an empty name. Areas do not overlap, so the hash order does
// not matter.
QString DesignerScene::bandAt(const QPointF &p) const
{
    for (auto it = m_bandOrigins.begin(); it != m_bandOrigins.end(); ++it) {
        const QRectF r(it.value(), QSizeF(m_width, m_bandHeights.value(it.key())));
        if (r.contains(p))
            return it.key();
    }
    return QString();
}

#pragma once

#include <QGraphicsScene>
#include <QHash>
#include <QPointF>

class ReportDesigner;
class QGraphicsItem;

// The designer's drawing surface: the bands of the first page as stacked strips, each with a
// draggable lower edge, and their objects, which can be selected, moved and resized with a
// handle. Every finished drag becomes one designer command (snapped to the 1 mm grid).
class DesignerScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit DesignerScene(ReportDesigner &designer, QObject *parent = nullptr);

    ReportDesigner &designer() const { return m_designer; }
    // Rebuilds the strips and objects from the template.
    void rebuild();
    // Where a band's origin (its top-left corner) lies in the scene.
    QPointF bandOrigin(const QString &band) const { return m_bandOrigins.value(band); }
    QGraphicsItem *objectItem(const QString &name) const { return m_objects.value(name); }
    // The band under a scene point (for adding objects where the user clicks).
    QString bandAt(const QPointF &scenePos) const;

    static constexpr double StripLabelHeight = 16;

private:
    ReportDesigner &m_designer;
    QHash<QString, QPointF> m_bandOrigins;
    QHash<QString, double> m_bandHeights;
    QHash<QString, QGraphicsItem *> m_objects;
    double m_width = 0;
};

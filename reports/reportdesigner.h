#pragma once

#include "reportlayout.h"

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QVector>

class Report;
class ReportItem;
struct ReportBand;

// The designer's commands on the loaded template, without any window: the designer window
// calls them, and so do tests. Objects are addressed by name. Every change can be undone; the
// geometry snaps to a 1 mm grid.
class ReportDesigner : public QObject
{
    Q_OBJECT

public:
    explicit ReportDesigner(Report &report, QObject *parent = nullptr);

    Report &report() const { return m_report; }

    static double snap(double px);

    // --- Selection ---
    const QString &selected() const { return m_selected; }
    bool select(const QString &name); // an empty name clears it
    ReportItem *item(const QString &name) const;
    ReportItem *selectedItem() const { return item(m_selected); }
    // The band an object sits in (null for objects on the page itself).
    const ReportBand *bandOf(const QString &name) const;

    // --- Geometry, in pixels relative to the band ---
    void moveTo(const QString &name, const QPointF &pos);
    void resizeTo(const QString &name, const QSizeF &size);
    void setGeometry(const QString &name, const QRectF &rect);
    // Arrow keys: one grid step per press.
    void nudge(int dx, int dy);
    void setBandHeight(const QString &band, double height);

    // --- Properties of the selected object ---
    void setText(const QString &text);
    void setFontName(const QString &name);
    void setFontSize(int pixels);
    void setFontStyle(int styleBits); // 1 bold, 2 italic, 4 underline, 8 strike
    void setHAlign(const QString &value); // haLeft, haRight, haCenter, haBlock
    void setVAlign(const QString &value); // vaTop, vaCenter, vaBottom
    void setFrameSides(int sides); // 1 left, 2 right, 4 top, 8 bottom
    void setFill(const QColor &color); // invalid: none
    void setWordWrap(bool wrap);

    // --- Objects ---
    QString addMemo(const QString &band, const QRectF &rect, const QString &text = QString());
    QString addLine(const QString &band, const QRectF &rect);
    void deleteSelected();
    // Puts [dataset."field"] into the selected memo, or into a new memo in the first data band.
    void insertField(const QString &dataset, const QString &field);
    // Report datasets and their fields, for the field list.
    QMap<QString, QStringList> fieldList() const;

    // --- Undo, save, preview ---
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    void undo();
    void redo();
    bool isModified() const { return m_modified; }
    // Writes the template to its file atomically, keeping the previous file as .bak.
    void save();
    QVector<PreparedPage> previewPages() const;
    // What the template holds that the engine does not print, each kind once.
    QStringList skipped() const;
    // The expressions of an object's text that cannot be evaluated.
    QStringList unknownExpressions(const QString &name) const;

Q_SIGNALS:
    void changed();
    void selectionChanged();

private:
    void checkpoint();
    void finish();
    void setAttr(const QString &attr, const QString &value);
    void setAttrs(const QVector<std::pair<QString, QString>> &values);
    QString addObject(const QString &band, const QString &element, const QString &prefix, const QRectF &rect,
        const QVector<std::pair<QString, QString>> &attrs);
    ReportBand *band(const QString &name) const;

    Report &m_report;
    QString m_selected;
    QVector<QByteArray> m_undo;
    QVector<QByteArray> m_redo;
    bool m_modified = false;
};

#pragma once

#include "reportexpression.h"
#include "reportitem.h"
#include "reporttemplate.h"

#include <QHash>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QVector>
#include <functional>

class ReportDataSource;

// One object placed on a prepared page, its text evaluated.
struct PreparedItem {
    ReportItem::Kind kind = ReportItem::Kind::Memo;
    QRectF rect; // page pixels at 96 dpi
    QString text;
    ItemLook look;
};

struct PreparedPage {
    QSizeF paperMm;
    QSizeF sizePx() const { return paperMm * (96.0 / 25.4); }
    QVector<PreparedItem> items;
};

// Lays a template out into pages: bands stack in print order (title, page header, data headers,
// group headers, rows, group footers, footers, summary); a band that does not fit starts a new
// page above the page footer, which sits at the bottom of every page. An endless page grows to
// its content. The same pages go to the preview, the printer and PDF.
class ReportLayout
{
public:
    using DatasetLookup = std::function<ReportDataSource *(const QString &)>;

    ReportLayout(const ReportTemplate &tpl, DatasetLookup datasets, const QDateTime &now);
    QVector<PreparedPage> run();

private:
    struct Section;
    struct PageRun;

    void layoutPage(const ReportPageModel &page);
    void startPage(PageRun &run);
    void finishPage(PageRun &run, bool last);
    void printBand(PageRun &run, const ReportBand *band, bool allowBreak = true);
    void emitBand(
        PageRun &run, const ReportBand *band, double y, QVector<PreparedItem> &items, double *height);
    QString groupKey(const ReportBand *group) const;
    const ReportBand *bandByName(const ReportPageModel &page, const QString &name) const;

    // An object as the layout needs it, read from the template once per run.
    struct Compiled {
        ReportItem::Kind kind;
        QRectF rect;
        QString text;
        ItemLook look;
        bool stretches = false;
    };
    const QVector<Compiled> &compiled(const ReportBand *band);

    QHash<const ReportBand *, QVector<Compiled>> m_compiled;
    int m_childDepth = 0;
    const ReportTemplate &m_tpl;
    DatasetLookup m_datasets;
    ReportExpression m_expr;
    QVector<PreparedPage> m_pages;
    QStringList m_subreportPages;
};

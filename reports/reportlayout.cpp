/*
 * Turns a parsed template into a list of prepared pages ready to paint. run() drops pages that
 * serve as subreport bodies, lays out each remaining template page through layoutPage, and
 * replaces the total-pages mark once the page count is known. layoutPage groups bands into
 * sections around each master data band and walks its rows. printBand places each band at the
 * running y of a PageRun, and calls finishPage and startPage to break to a new page when the band
 * does not fit. emitBand turns a band into positioned items, growing stretching memos, and reads
 * objects through a per-band cache. The shared ReportExpression holds the current row, line and
 * page number that band texts are expanded against.
 */
#include "reportlayout.h"

#include "fr3text.h"
#include "reportdatasource.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

// Which bands print around one data band.
struct ReportLayout::Section {
    // Nullptr when no Header band comes before the master band.
    const ReportBand *header = nullptr;
    QVector<const ReportBand *> groups; // outermost first
    const ReportBand *master = nullptr;
    // Filled only from group footers that sit below the master band in the designer.
    QVector<const ReportBand *> groupFooters; // innermost first
    const ReportBand *footer = nullptr;
};

struct ReportLayout::PageRun {
    const ReportPageModel *page = nullptr;
    // Layout units, found by multiplying millimetre values by Fr3::Mm; bottomLimit is the lowest y
    // a band may reach before a page break.
    double left = 0, top = 0, paperHeight = 0, bottomLimit = 0;
    const ReportBand *pageHeader = nullptr;
    const ReportBand *pageFooter = nullptr;
    bool titleBeforeHeader = true;
    PreparedPage current;
    double y = 0;
    // Where content starts on the current page, below the page header and reprinted bands; a band
    // that does not fit even here is printed anyway instead of breaking again.
    double contentTop = 0;
    // Pages finished for this template page so far; zero means the first page is still open.
    int pagesInRun = 0;
    // Data headers and group headers marked to print again at the top of each new page.
    QVector<const ReportBand *> reprint;
};

ReportLayout::ReportLayout(const ReportTemplate &tpl, DatasetLookup datasets, const QDateTime &now)
    : m_tpl(tpl)
    , m_datasets(std::move(datasets))
{
    // The evaluator finds datasets through the same callback the layout uses.
    m_expr.dataset = m_datasets;
    m_expr.now = now;
}

QVector<PreparedPage> ReportLayout::run()
{
    m_pages.clear();
    // Pages that are only the bodies of subreports are not printed on their own.
    std::function<void(const XmlElement *)> findSubreports = [&](const XmlElement *e) {
        if (e->name() == QLatin1String("TfrxSubreport"))
            m_subreportPages.append(e->attribute(QStringLiteral("Page")));
        for (const XmlElement *c : e->children())
            findSubreports(c);
    };
    if (m_tpl.root())
        findSubreports(m_tpl.root());

    for (const ReportPageModel &page : m_tpl.pages()) {
        if (!m_subreportPages.contains(page.name))
            layoutPage(page);
    }
    // Now the page count is known.
    const QString total = QString::number(m_pages.size());
    // Items are already expanded at this point, so the mark is a literal placeholder left in their
    // text.
    for (PreparedPage &p : m_pages) {
        for (PreparedItem &i : p.items) {
            if (i.text.contains(ReportExpression::TotalPagesMark))
                i.text.replace(ReportExpression::TotalPagesMark, total);
        }
    }
    return m_pages;
}

const ReportBand *ReportLayout::bandByName(const ReportPageModel &page, const QString &name) const
{
    for (const ReportBand &b : page.bands) {
        if (b.name == name)
            return &b;
    }
    return nullptr;
}

void ReportLayout::layoutPage(const ReportPageModel &page)
{
    PageRun run;
    run.page = &page;
    run.left = page.leftMm * Fr3::Mm;
    run.top = page.topMm * Fr3::Mm;
    run.paperHeight = page.paperMm.height() * Fr3::Mm;
    run.titleBeforeHeader = Fr3::toBool(page.element->attribute(QStringLiteral("TitleBeforeHeader")), true);

    // Bands by print role; data bands and their companions by their place in the designer.
    QVector<const ReportBand *> titles, summaries, data;
    // Only the first page header and the first page footer are used; child bands are skipped here
    // because they print right after their parent.
    for (const ReportBand &b : page.bands) {
        switch (b.type) {
        case ReportBand::Type::ReportTitle:
            titles.append(&b);
            break;
        case ReportBand::Type::ReportSummary:
            summaries.append(&b);
            break;
        case ReportBand::Type::PageHeader:
            if (!run.pageHeader)
                run.pageHeader = &b;
            break;
        case ReportBand::Type::PageFooter:
            if (!run.pageFooter)
                run.pageFooter = &b;
            break;
        case ReportBand::Type::Child:
            break;
        default:
            data.append(&b);
        }
    }
    const auto byTop = [](const ReportBand *a, const ReportBand *b) { return a->top < b->top; };
    // The stable sort keeps file order for bands that have the same top.
    std::stable_sort(data.begin(), data.end(), byTop);

    QVector<Section> sections;
    QVector<const ReportBand *> pending;
    bool afterMaster = false;
    // Headers and group headers wait in pending until the next master band claims them; group
    // footers and a footer that follow a master join the latest section. Example: Header,
    // GroupHeader A, GroupHeader B, MasterData, GroupFooter B, GroupFooter A, Footer gives one
    // section with groups [A, B] and footers [B, A].
    for (const ReportBand *b : data) {
        switch (b->type) {
        case ReportBand::Type::Header:
        case ReportBand::Type::GroupHeader:
            pending.append(b);
            afterMaster = false;
            break;
        case ReportBand::Type::MasterData: {
            Section s;
            s.master = b;
            for (const ReportBand *p : pending) {
                // If several Header bands come before one master, the last one wins.
                if (p->type == ReportBand::Type::Header)
                    s.header = p;
                else
                    s.groups.append(p);
            }
            pending.clear();
            sections.append(s);
            afterMaster = true;
            break;
        }
        case ReportBand::Type::GroupFooter:
            // Footers above the first master band are dropped.
            if (afterMaster && !sections.isEmpty())
                sections.last().groupFooters.append(b);
            break;
        case ReportBand::Type::Footer:
            if (afterMaster && !sections.isEmpty())
                sections.last().footer = b;
            break;
        default:
            break;
        }
    }

    const double footerHeight = run.pageFooter ? run.pageFooter->height : 0;
    // An endless page never breaks; otherwise the limit stops bands short of the page footer,
    // which finishPage pins above the bottom margin.
    run.bottomLimit = page.endless ? std::numeric_limits<double>::max()
                                   : run.paperHeight - page.bottomMm * Fr3::Mm - footerHeight;

    // First page: the title before (or after) the page header.
    run.current = PreparedPage();
    run.current.paperMm = page.paperMm;
    run.y = run.top;
    if (run.titleBeforeHeader) {
        for (const ReportBand *t : titles)
            printBand(run, t);
        if (run.pageHeader && run.pageHeader->printOnFirstPage)
            printBand(run, run.pageHeader, false);
    } else {
        if (run.pageHeader && run.pageHeader->printOnFirstPage)
            printBand(run, run.pageHeader, false);
        for (const ReportBand *t : titles)
            printBand(run, t);
    }
    // The titles and the page header do not count as content, so the first data band may still
    // break away from them.
    run.contentTop = run.y;

    for (const Section &s : sections) {
        const ReportBand *m = s.master;
        ReportDataSource *ds = m->dataset.isEmpty() ? nullptr : m_datasets(m->dataset);
        // A named dataset that the lookup cannot find gives zero rows and skips the section; a
        // master with no dataset repeats RowCount times.
        const int rows = ds ? ds->rowCount() : (m->dataset.isEmpty() ? m->rowCount : 0);
        if (rows <= 0)
            continue;
        // Row positions are keyed by the lowercased dataset name.
        const QString key = m->dataset.toLower();
        m_expr.rows.insert(key, 0);
        m_expr.line = 1;
        if (s.header) {
            printBand(run, s.header);
            if (s.header->reprintOnNewPage)
                run.reprint.append(s.header);
        }
        QStringList keys;
        for (int r = 0; r < rows; ++r) {
            m_expr.rows.insert(key, r);
            m_expr.line = r + 1;
            // The first group whose value changed closes the groups inside it and opens them anew.
            QStringList now;
            for (const ReportBand *g : s.groups)
                now.append(groupKey(g));
            // changed is the index of the outermost group to reopen: every group on the first row,
            // and none (the group count) when no key changed.
            int changed = r == 0 ? 0 : int(s.groups.size());
            for (int g = 0; r > 0 && g < s.groups.size(); ++g) {
                if (now.at(g) != keys.at(g)) {
                    changed = g;
                    break;
                }
            }
            // Footers print with the previous row current, so their fields show the group that
            // just ended; then the current row is restored.
            if (r > 0 && changed < s.groups.size()) {
                m_expr.rows.insert(key, r - 1);
                for (int g = int(s.groups.size()) - 1; g >= changed; --g) {
                    // groupFooters is innermost first, so group g maps to footer count-1-g. With
                    // two groups, closing from g=1 prints footer 0, then g=0 prints footer 1. A
                    // group without a matching footer closes silently.
                    const int f = int(s.groups.size()) - 1 - g;
                    if (f < s.groupFooters.size())
                        printBand(run, s.groupFooters.at(f));
                }
                m_expr.rows.insert(key, r);
            }
            for (int g = changed; g < s.groups.size(); ++g) {
                // Removing it first keeps a reopened group from being listed twice for reprint.
                run.reprint.removeAll(s.groups.at(g));
                printBand(run, s.groups.at(g));
                if (s.groups.at(g)->reprintOnNewPage)
                    run.reprint.append(s.groups.at(g));
            }
            keys = now;
            printBand(run, m);
        }
        // After the last row every group closes, with the last row current.
        m_expr.rows.insert(key, rows - 1);
        for (int g = int(s.groups.size()) - 1; g >= 0; --g) {
            const int f = int(s.groups.size()) - 1 - g;
            if (f < s.groupFooters.size())
                printBand(run, s.groupFooters.at(f));
        }
        // Reprinting ends with the section, so its headers do not appear above the next section or
        // the summary.
        run.reprint.clear();
        if (s.footer)
            printBand(run, s.footer);
        m_expr.rows.insert(key, 0);
    }
    for (const ReportBand *t : summaries)
        printBand(run, t);
    // The summary lands on the last page, and finishPage is told it is the last page so the page
    // footer obeys PrintOnLastPage.
    finishPage(run, true);
}

QString ReportLayout::groupKey(const ReportBand *group) const
{
    // Strips one pair of enclosing brackets and then evaluates, so "[Orders.Customer]" is
    // evaluated as "Orders.Customer". If evaluation fails, the condition text itself is the key;
    // it never changes, so the group never breaks after its first row.
    QString c = group->condition.trimmed();
    if (c.startsWith(QLatin1Char('[')) && c.endsWith(QLatin1Char(']')))
        c = c.mid(1, c.size() - 2);
    QString out;
    return m_expr.evaluate(c, &out) ? out : c;
}

void ReportLayout::startPage(PageRun &run)
{
    run.current = PreparedPage();
    run.current.paperMm = run.page->paperMm;
    run.y = run.top;
    if (run.pageHeader)
        printBand(run, run.pageHeader, false);
    // The page header comes first, then the reprinted headers in the order they were added; none
    // of them may break the page.
    const auto again = run.reprint;
    for (const ReportBand *b : again)
        printBand(run, b, false);
    run.contentTop = run.y;
}

void ReportLayout::finishPage(PageRun &run, bool last)
{
    // The number of the page being finished, so the footer and page-level items show it.
    m_expr.page = int(m_pages.size()) + 1;
    const ReportPageModel &page = *run.page;
    // pagesInRun is zero only on the first page of this template page, which is where
    // PrintOnFirstPage applies.
    if (run.pageFooter && (run.pageFooter->printOnLastPage || !last)
        && (run.pageFooter->printOnFirstPage || run.pagesInRun > 0)) {
        // On a fixed page the footer is pinned above the bottom margin; on an endless page it
        // follows the content.
        double y = page.endless ? run.y : run.paperHeight - page.bottomMm * Fr3::Mm - run.pageFooter->height;
        QVector<PreparedItem> items;
        double h = 0;
        emitBand(run, run.pageFooter, y, items, &h);
        run.current.items += items;
        if (page.endless)
            run.y += h;
    }
    if (page.endless)
        run.current.paperMm.setHeight((run.y + page.bottomMm * Fr3::Mm) / Fr3::Mm);
    // Objects placed on the page itself print on every page.
    for (const ReportItem &i : page.looseItems) {
        PreparedItem p;
        p.kind = i.kind();
        p.rect = i.geometry().translated(run.left, run.top);
        p.text = m_expr.expand(i.text());
        p.look = i.look();
        run.current.items.append(p);
    }
    m_pages.append(run.current);
    ++run.pagesInRun;
    // From here on, expressions see the number of the next page.
    m_expr.page = int(m_pages.size()) + 1;
}

void ReportLayout::emitBand(
    PageRun &run, const ReportBand *band, double y, QVector<PreparedItem> &out, double *height)
{
    struct Placed {
        PreparedItem item;
        double delta = 0; // growth of a stretched memo
    };
    // A cached copy of the band's objects, so the template is read once per band per run.
    const QVector<Compiled> &items = compiled(band);
    QVector<Placed> placed;
    placed.reserve(items.size());
    for (const Compiled &c : items) {
        Placed p;
        p.item.kind = c.kind;
        p.item.rect = c.rect;
        p.item.look = c.look;
        if (c.kind == ReportItem::Kind::Memo) {
            p.item.text = m_expr.expand(c.text);
            // Removes anything shaped like a tag; for example "<b>Total</b>" becomes "Total".
            if (c.look.stripHtml)
                p.item.text.remove(QRegularExpression(QStringLiteral("<[^<>]*>")));
            if (c.stretches && !p.item.text.isEmpty()) {
                const QRectF r = p.item.rect;
                // Text is measured at the memo's width less both horizontal gaps, never below one
                // unit, inside a box tall enough not to cut it off.
                const double w = qMax(1.0, r.width() - 2 * c.look.gapX);
                const int flags = int(c.look.align) | (c.look.wordWrap ? Qt::TextWordWrap : 0);
                const QFontMetricsF fm(c.look.font);
                const double need
                    = fm.boundingRect(QRectF(0, 0, w, 1e6), flags, p.item.text).height() + 2 * c.look.gapY;
                // delta holds only the growth; a memo whose text fits keeps its design height.
                if (need > r.height())
                    p.delta = need - r.height();
            }
        }
        placed.append(p);
    }
    // Objects below a grown memo move down with it.
    double bandHeight = band->height;
    QVector<double> shifts(placed.size(), 0.0);
    // Each object moves down by the largest growth among stretched memos that end at or above its
    // top, within half a unit. Example: a memo from 0 to 20 that needs 50 grows by 30, so an
    // object whose top is 20 moves to 50. Shifts are taken from design positions, so growth is not
    // added up down a chain.
    for (int a = 0; a < placed.size(); ++a) {
        for (int b = 0; b < placed.size(); ++b) {
            const Placed &q = placed.at(b);
            if (q.delta > 0 && a != b && q.item.rect.bottom() <= placed.at(a).item.rect.top() + 0.5)
                shifts[a] = qMax(shifts.at(a), q.delta);
        }
    }
    for (int a = 0; a < placed.size(); ++a) {
        Placed &p = placed[a];
        const double shift = shifts.at(a);
        p.item.rect.translate(0, shift);
        p.item.rect.setHeight(p.item.rect.height() + p.delta);
        // The band grows past its design height only when a grown or moved object ends lower.
        if (p.delta > 0 || shift > 0)
            bandHeight = qMax(bandHeight, p.item.rect.bottom());
    }
    for (Placed &p : placed) {
        // Positions so far are relative to the band; this places them on the page.
        p.item.rect.translate(run.left, y);
        out.append(p.item);
    }
    *height = bandHeight;
}

const QVector<ReportLayout::Compiled> &ReportLayout::compiled(const ReportBand *band)
{
    // Keyed by band pointer, so the cache holds only while the template's bands stay where they
    // are.
    auto it = m_compiled.find(band);
    if (it != m_compiled.end())
        return it.value();
    QVector<Compiled> out;
    out.reserve(band->items.size());
    for (const ReportItem &i : band->items)
        out.append(Compiled { i.kind(), i.geometry(), i.text(), i.look(), i.stretches() });
    return m_compiled.insert(band, out).value();
}

void ReportLayout::printBand(PageRun &run, const ReportBand *band, bool allowBreak)
{
    // The number of the page still open, for expressions in this band.
    m_expr.page = int(m_pages.size()) + 1;
    QVector<PreparedItem> items;
    double h = 0;
    emitBand(run, band, run.y, items, &h);
    // A band breaks to a new page only when it overflows the limit by more than 0.01 and the page
    // already has content below contentTop; a band taller than an empty page prints overflowing
    // instead of breaking forever.
    if (allowBreak && run.y + h > run.bottomLimit + 0.01 && run.y > run.contentTop + 0.01) {
        finishPage(run, false);
        startPage(run);
        items.clear();
        // Emitted again because the new page has a different y and page number.
        emitBand(run, band, run.y, items, &h);
    }
    run.current.items += items;
    run.y += h;
    // A child band prints right after its parent (a chain of them at most a few deep).
    if (!band->child.isEmpty() && m_childDepth < 16) {
        const ReportBand *child = bandByName(*run.page, band->child);
        if (child && child != band && child->type == ReportBand::Type::Child) {
            ++m_childDepth;
            printBand(run, child, allowBreak);
            --m_childDepth;
        }
    }
}

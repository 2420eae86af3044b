/*
 * Shows a Dataset through a DatasetModel in a table that selects whole rows and never edits, and
 * keeps the view's current row and the dataset's current row in step both ways.
 * onCurrentRowChanged moves the dataset when the user moves, onDatasetRowChanged moves the view
 * when the dataset moves, and m_syncing stops each from echoing the other. A model reset sets
 * column widths from declared widths, field display widths and measured text, then selects the
 * dataset's row again. Rows of a paged model are fetched up to a row before it is selected.
 */
#include "dbgrid.h"

#include "dataset.h"
#include "guard.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>

DbGrid::DbGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DatasetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets the same fixed height: one text line plus 8 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(DatasetModel::IndicatorWidth / 2);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DbGrid::onCurrentRowChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::onModelReset);
    connect(this, &QAbstractItemView::doubleClicked, this, &DbGrid::onDoubleClicked);
}

void DbGrid::setDataset(Dataset *dataset)
{
    // Drops every connection from the old dataset to this grid, so a replaced dataset no longer
    // moves the selection.
    if (Dataset *old = m_model->dataset())
        disconnect(old, nullptr, this, nullptr);
    m_model->setDataset(dataset);
    if (dataset)
        connect(dataset, &Dataset::currentChanged, this, &DbGrid::onDatasetRowChanged);
    // Sets widths and selects the new dataset's current row, as after a model reset.
    onModelReset();
}

Dataset *DbGrid::dataset() const
{
    return m_model->dataset();
}

void DbGrid::setColumns(const QVector<DatasetModel::Column> &columns)
{
    m_model->setColumns(columns);
}

void DbGrid::setContextMenu(QMenu *menu)
{
    // Takes the old menu's actions off the grid so their shortcuts stop working here.
    if (m_menu) {
        for (QAction *a : m_menu->actions())
            removeAction(a);
    }
    m_menu = menu;
    if (!menu)
        return;
    // The menu's shortcuts belong to the list: they work while it has focus, not elsewhere.
    for (QAction *a : menu->actions()) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
}

int DbGrid::currentDatasetRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DbGrid::applyWidths()
{
    // View column 0 is the indicator column, so dataset column c shows in view column c + 1.
    setColumnWidth(0, DatasetModel::IndicatorWidth);
    const QVector<DatasetModel::Column> columns = m_model->columns();
    const Dataset *ds = dataset();
    const int charWidth = fontMetrics().averageCharWidth();
    for (int c = 0; c < columns.size(); ++c) {
        int width = columns.at(c).width;
        if (width <= 0) {
            int chars = 0;
            if (ds && ds->hasField(columns.at(c).field))
                chars = ds->fields().at(ds->fieldIndex(columns.at(c).field)).displayWidth;
            // For example, a display width of 10 characters at an average of 7 pixels gives 10 * 7
            // + 12 = 82, inside 40..320; an unknown width gives 100.
            width = chars > 0 ? qBound(40, chars * charWidth + 12, 320) : 100;
        }
        // A column is never made narrower than its header and short values need.
        setColumnWidth(c + 1, qMax(width, neededWidth(c + 1)));
    }
}

int DbGrid::neededWidth(int column) const
{
    // The header whole, in its bold font, with the section's padding.
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    const QString header = m_model->headerData(column, Qt::Horizontal).toString();
    int needed = QFontMetrics(bold).horizontalAdvance(header) + 20;
    // Short values (numbers, dates, times, states) whole as well, over the first rows; long
    // free text is left to the user to widen.
    const QFontMetrics fm = fontMetrics();
    // Only the first 100 rows are measured, which bounds the cost of each reset.
    const int rows = qMin(m_model->rowCount(), 100);
    for (int r = 0; r < rows; ++r) {
        const QString text = m_model->data(m_model->index(r, column)).toString();
        if (text.size() <= MaxShortText)
            needed = qMax(needed, shortTextWidth(fm, text) + 14);
    }
    return needed;
}

int DbGrid::shortTextWidth(const QFontMetrics &fm, const QString &text)
{
    // Every reset measures up to a hundred values a column. Shaping each as a text run costs
    // most of a list's refresh; for Latin letters (Turkish ones included), digits and signs the
    // letters' own advances add up to the run's width, so those are summed.
    int width = 0;
    for (const QChar c : text) {
        // Control characters and anything from U+0250 up, which is past Latin Extended-B, fall
        // back to measuring the whole run.
        if (c.unicode() < 0x20 || c.unicode() >= 0x250)
            return fm.horizontalAdvance(text);
        width += fm.horizontalAdvance(c);
    }
    return width;
}

void DbGrid::onModelReset()
{
    applyWidths();
    Dataset *ds = dataset();
    onDatasetRowChanged(ds ? ds->recNo() : -1);
}

void DbGrid::onCurrentRowChanged(const QModelIndex &current, const QModelIndex &)
{
    Dataset *ds = dataset();
    // m_syncing is set while the dataset moves the view, so the selection change this causes is
    // ignored here.
    if (m_syncing || !ds || !current.isValid() || current.row() == ds->recNo())
        return;
    m_syncing = true;
    // Leaving a row being edited posts it; if that fails the grid goes back to the dataset's row.
    guarded([&] { ds->setRecNo(current.row()); });
    m_syncing = false;
    // The dataset stayed on another row, for example because posting the edited row failed, so the
    // view goes back to it.
    if (ds->recNo() != current.row())
        onDatasetRowChanged(ds->recNo());
}

void DbGrid::onDatasetRowChanged(int row)
{
    if (m_syncing)
        return;
    m_syncing = true;
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else {
        // The row must be fetched before the model has an index for it.
        m_model->fetchUpTo(row);
        // Keeps the current column, but never the indicator column 0, and clamps it to the last
        // column.
        const int column = qMax(1, currentIndex().column());
        const QModelIndex index = m_model->index(row, qMin(column, m_model->columnCount() - 1));
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    m_syncing = false;
}

void DbGrid::onDoubleClicked(const QModelIndex &index)
{
    if (index.isValid())
        Q_EMIT rowActivated(index.row());
}

QModelIndex DbGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    Dataset *ds = dataset();
    if (ds && ds->isOpen() && (modifiers & Qt::ControlModifier) && (action == MoveEnd || action == MoveHome)) {
        // An empty dataset gives -1, and the invalid index returned below leaves the cursor where
        // it is.
        const int row = action == MoveEnd ? ds->recordCount() - 1 : 0;
        if (row < 0)
            return QModelIndex();
        m_model->fetchUpTo(row);
        return m_model->index(row, qMax(1, currentIndex().column()));
    }
    return QTableView::moveCursor(action, modifiers);
}

void DbGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_menu)
        return;
    // The event position is in grid coordinates; indexAt needs viewport coordinates.
    const QModelIndex index = indexAt(viewport()->mapFrom(this, event->pos()));
    // Making the clicked row current moves the dataset through onCurrentRowChanged before the menu
    // opens.
    if (index.isValid())
        setCurrentIndex(index);
    m_menu->popup(event->globalPos());
}

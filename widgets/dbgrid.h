#pragma once

#include "datasetmodel.h"

#include <QMenu>
#include <QPointer>
#include <QTableView>

// The program's read-only list: a table view over a DatasetModel with whole-row single
// selection, one header row and the narrow empty first column. Its current row follows the
// dataset's current row and moves it in turn. Rows arrive as they are scrolled into view.
class DbGrid : public QTableView
{
    Q_OBJECT

public:
    explicit DbGrid(QWidget *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const;
    void setColumns(const QVector<DatasetModel::Column> &columns);
    DatasetModel *datasetModel() const { return m_model; }

    // A popup menu for the list: shown on a right click, and its actions' shortcuts (Ctrl+P,
    // Ctrl+D) work while the grid (or a child of it) has focus. The grid does not own the menu.
    void setContextMenu(QMenu *menu);
    QMenu *contextMenu() const { return m_menu; }

    // Dataset row of the grid's current row; -1 when none.
    int currentDatasetRow() const;

Q_SIGNALS:
    // A row was double-clicked; the dataset is already on that row.
    void rowActivated(int row);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Ctrl+End goes to the dataset's last row, not the last row handed to the view so far; a
    // paged list reads only its last page for it. Ctrl+Home to the first.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void applyWidths();
    // Width that shows a column's header and its short values whole.
    int neededWidth(int column) const;
    static constexpr int MaxShortText = 24;
    static int shortTextWidth(const QFontMetrics &fm, const QString &text);
    void onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void onDatasetRowChanged(int row);
    void onModelReset();
    void onDoubleClicked(const QModelIndex &index);

    DatasetModel *m_model;
    QPointer<QMenu> m_menu;
    bool m_syncing = false;
};

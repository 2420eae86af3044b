#pragma once

#include "dataset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QString>
#include <QVector>

// A read-only table model over a Dataset. Column 0 is the narrow empty column of the program's
// lists; the columns after it come from a column table (field, header, width) or, without one,
// from the dataset's fields. Rows are handed to the view in chunks as it scrolls
// (canFetchMore/fetchMore), and the dataset converts a row only when the view asks for it, so a
// list of a million rows opens at once.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column {
        QString field;
        QString header;
        int width = 0; // pixels; 0 = from the field's display width
    };

    static constexpr int IndicatorWidth = 20; // the narrow empty first column
    static constexpr int ChunkSize = 200; // rows handed to the view per fetchMore

    explicit DatasetModel(QObject *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }
    // The columns after the empty first one; an empty table shows every field of the dataset.
    void setColumns(const QVector<Column> &columns);
    // The columns in use (the table given, or one per field of the open dataset).
    QVector<Column> columns() const;

    // Model column of a field (case ignored), -1 when not shown; and the field of a model column.
    int columnOf(const QString &field) const;
    QString fieldAt(int column) const;
    // Makes sure the model reaches the dataset's row (fetches the rows up to it).
    void fetchUpTo(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // How a value is shown in a cell: dates dd.MM.yyyy, date-times with the time, null empty.
    static QString displayText(const QVariant &value);

private:
    void onReset();
    void onRowInserted(int row);
    void onRowRemoved(int row);
    void onRowChanged(int row);
    int available() const;

    QPointer<Dataset> m_dataset;
    QVector<Column> m_columns; // as given
    QVector<Column> m_effective; // in use
    QVector<int> m_fieldColumn; // effective column -> dataset column (-1: none)
    int m_fetched = 0;
    // Set while the model announces a change: views and testers react to those signals by asking
    // for more rows, which must wait until the change is complete.
    bool m_changing = false;
};

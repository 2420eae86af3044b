/*
 * Presents a Dataset as a flat read-only table. Model column 0 is always empty, and columns 1..n
 * map through m_fieldColumn to dataset columns. onReset rebuilds that mapping and the first chunk
 * whenever the dataset resets, is replaced or destroyed, or the column table changes. Insert,
 * remove and change signals from the dataset are passed on row by row. Rows reach the view lazily:
 * m_fetched counts the rows announced so far, and fetchMore or fetchUpTo raise it in whole
 * ChunkSize steps.
 */
#include "datasetmodel.h"

#include "dataset.h"
#include "tutar.h"

#include <QDateTime>
#include <QLocale>

DatasetModel::DatasetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void DatasetModel::setDataset(Dataset *dataset)
{
    // Only this model's connections to the old dataset are dropped; other receivers of its signals
    // keep theirs.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &Dataset::reset, this, &DatasetModel::onReset);
        connect(dataset, &Dataset::rowInserted, this, &DatasetModel::onRowInserted);
        connect(dataset, &Dataset::rowRemoved, this, &DatasetModel::onRowRemoved);
        connect(dataset, &Dataset::rowChanged, this, &DatasetModel::onRowChanged);
        // A destroyed dataset is answered with a reset, so no rows stay announced for it.
        connect(dataset, &QObject::destroyed, this, &DatasetModel::onReset);
    }
    onReset();
}

void DatasetModel::setColumns(const QVector<Column> &columns)
{
    m_columns = columns;
    onReset();
}

QVector<DatasetModel::Column> DatasetModel::columns() const
{
    return m_effective;
}

// Returns model columns, which are one more than the index into m_effective because of the empty
// column 0: a field in the first entry gives 1.
int DatasetModel::columnOf(const QString &field) const
{
    for (int c = 0; c < m_effective.size(); ++c) {
        if (m_effective.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c + 1;
    }
    return -1;
}

QString DatasetModel::fieldAt(int column) const
{
    return column >= 1 && column <= m_effective.size() ? m_effective.at(column - 1).field : QString();
}

int DatasetModel::available() const
{
    return m_dataset ? m_dataset->recordCount() : 0;
}

void DatasetModel::fetchUpTo(int row)
{
    // A call made while a change is open would start a beginInsertRows inside another begin/end
    // pair.
    if (m_changing)
        return;
    // Example with ChunkSize 200: m_fetched 200, row 450 and 1000 available give target 451,
    // rounded up to 600, so rows 200..599 are announced at once; with only 500 available the end
    // is cut to 500.
    const int target = qMin(row + 1, available());
    if (target <= m_fetched)
        return;
    // Round up to whole chunks so that moving to a far row does not hand rows over one by one.
    const int upTo = qMin(available(), ((target + ChunkSize - 1) / ChunkSize) * ChunkSize);
    m_changing = true;
    beginInsertRows(QModelIndex(), m_fetched, upTo - 1);
    m_fetched = upTo;
    endInsertRows();
    m_changing = false;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fetched;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_effective.size() + 1;
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // Column 0 and rows not yet announced hold no data, even when the dataset has them.
    if (!index.isValid() || !m_dataset || index.row() >= m_fetched || index.column() == 0)
        return {};
    // A field named in the column table but missing from the dataset maps to -1 and shows as an
    // empty cell.
    const int col = m_fieldColumn.value(index.column() - 1, -1);
    if (col < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const QVariant v = m_dataset->valueAt(index.row(), col);
        // Decimal columns are amounts: "1.250,50", whatever form the server sends.
        const QMetaType::Type type = m_dataset->fields().value(col).type;
        // The check goes by the dataset field's declared type, not the value's own type, so every
        // cell of a Double or Float field takes the amount format; EditRole still returns the raw
        // value.
        if (type == QMetaType::Double || type == QMetaType::Float)
            return Tutar::yaz(v);
        return displayText(v);
    }
    case Qt::EditRole:
        return m_dataset->valueAt(index.row(), col);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        // Section 0 is the empty column with an empty title; the vertical header numbers announced
        // rows from 1.
        if (section < 0 || section > m_effective.size())
            return {};
        if (role == Qt::DisplayRole)
            return section == 0 ? QString() : m_effective.at(section - 1).header;
        return {};
    }
    if (role == Qt::DisplayRole && section >= 0 && section < m_fetched)
        return section + 1;
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    // Blocked during a change, so a view that asks for more rows while reacting to a change signal
    // gets nothing until the change is finished.
    return !parent.isValid() && !m_changing && m_fetched < available();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    fetchUpTo(m_fetched + ChunkSize - 1);
}

QString DatasetModel::displayText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Format 'g' with 15 significant digits drops trailing zeros and switches to exponent form
        // only for very large or very small magnitudes.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return value.toString();
    }
}

// A given column table wins. Otherwise each field of an open dataset gets one column, with the
// field name as its header and width 0. A closed or absent dataset leaves only column 0.
void DatasetModel::onReset()
{
    m_changing = true;
    beginResetModel();
    m_effective.clear();
    m_fieldColumn.clear();
    if (!m_columns.isEmpty()) {
        m_effective = m_columns;
    } else if (m_dataset && m_dataset->isOpen()) {
        for (const Dataset::Field &f : m_dataset->fields())
            m_effective.append({ f.name, f.name, 0 });
    }
    // Each effective column's dataset column is looked up once here, so data() does not search
    // fields by name for every cell.
    for (const Column &c : std::as_const(m_effective))
        m_fieldColumn.append(m_dataset && m_dataset->isOpen() ? m_dataset->fieldIndex(c.field) : -1);
    // The first chunk at once: an opened list shows its top rows without waiting for a scroll.
    m_fetched = qMin(available(), ChunkSize);
    endResetModel();
    m_changing = false;
}

void DatasetModel::onRowInserted(int row)
{
    // A row at m_fetched, right after the last announced one, is still announced, so appending to
    // a fully fetched list shows the new row at once.
    if (row > m_fetched)
        return; // beyond what the view has; it arrives with the next fetch
    m_changing = true;
    beginInsertRows(QModelIndex(), row, row);
    ++m_fetched;
    endInsertRows();
    m_changing = false;
}

void DatasetModel::onRowRemoved(int row)
{
    // A removed row that was not yet announced only shrinks what later fetches find.
    if (row >= m_fetched)
        return;
    m_changing = true;
    beginRemoveRows(QModelIndex(), row, row);
    --m_fetched;
    endRemoveRows();
    m_changing = false;
}

void DatasetModel::onRowChanged(int row)
{
    if (row < 0 || row >= m_fetched || m_effective.isEmpty())
        return;
    // Spans column 0 through the last field column, so the whole row repaints.
    Q_EMIT dataChanged(index(row, 0), index(row, m_effective.size()));
}

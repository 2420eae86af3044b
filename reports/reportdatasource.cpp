/*
 * Adapts data to the report layout's table of named columns: DatasetSource wraps a data module
 * dataset and hides some of its columns, and TableSource wraps rows held in memory. DatasetSource
 * maps its own column numbers to the dataset's field numbers. It rebuilds that map lazily, after
 * prepare or when the field count changes.
 */
#include "reportdatasource.h"

#include "dataset.h"

ReportDataSource::~ReportDataSource() = default;

int ReportDataSource::columnIndex(const QString &name) const
{
    // Linear search; when two names differ only in case, the first one wins.
    for (int c = 0; c < columnCount(); ++c) {
        if (columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

DatasetSource::DatasetSource(Dataset *dataset, const QStringList &hiddenColumns)
    : m_dataset(dataset)
    , m_hidden(hiddenColumns)
{
}

void DatasetSource::prepare()
{
    if (!m_dataset->isOpen())
        m_dataset->open();
    // Forces the next column access to rebuild the map, since opening may have changed the fields.
    m_mappedFor = -1;
}

void DatasetSource::mapColumns() const
{
    // Remap whenever the dataset's fields may have changed (another text, reopened).
    const int n = m_dataset->fieldCount();
    if (m_mappedFor == n && !m_columns.isEmpty())
        return;
    m_columns.clear();
    for (int c = 0; c < n; ++c) {
        bool hidden = false;
        // Example: fields id, ad, sifre with "sifre" hidden give m_columns {0, 1}, so column 1 is
        // field ad.
        for (const QString &h : m_hidden)
            hidden = hidden || m_dataset->fieldName(c).compare(h, Qt::CaseInsensitive) == 0;
        if (!hidden)
            m_columns.append(c);
    }
    m_mappedFor = n;
}

int DatasetSource::rowCount() const
{
    return m_dataset->isOpen() ? m_dataset->recordCount() : 0;
}

int DatasetSource::columnCount() const
{
    mapColumns();
    return int(m_columns.size());
}

QString DatasetSource::columnName(int column) const
{
    mapColumns();
    return column >= 0 && column < m_columns.size() ? m_dataset->fieldName(m_columns.at(column)) : QString();
}

QVariant DatasetSource::value(int row, int column) const
{
    mapColumns();
    if (column < 0 || column >= m_columns.size() || !m_dataset->isOpen())
        return QVariant();
    const int c = m_columns.at(column);
    const QVariant v = m_dataset->valueAt(row, c);
    // Exact decimals arrive as text ("1500.50"); printed with the Turkish decimal sign, all digits kept.
    const QMetaType::Type type = m_dataset->fields().value(c).type;
    // Only text values of floating-point fields are rewritten, so "1500.50" becomes "1500,50";
    // real numbers pass through unchanged.
    if ((type == QMetaType::Double || type == QMetaType::Float) && v.typeId() == QMetaType::QString)
        return v.toString().replace(QLatin1Char('.'), QLatin1Char(','));
    return v;
}

TableSource::TableSource(const QStringList &columns, const QVector<QVector<QVariant>> &rows)
    : m_columns(columns)
    , m_rows(rows)
{
}

QVariant TableSource::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows.at(row).value(column);
}

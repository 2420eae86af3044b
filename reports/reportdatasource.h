#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Dataset;

// The rows a report dataset gives the layout: a table of named columns.
class ReportDataSource
{
public:
    virtual ~ReportDataSource();

    // Called once before a report is prepared.
    virtual void prepare() { }
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QVariant value(int row, int column) const = 0;

    // Column by name without regard to case; -1 when there is none.
    int columnIndex(const QString &name) const;
};

// A report dataset over a dataset of the data module. A closed dataset is opened with the text
// it last had; it is never closed here. Hidden columns are not offered at all.
class DatasetSource : public ReportDataSource
{
public:
    DatasetSource(Dataset *dataset, const QStringList &hiddenColumns = QStringList());

    Dataset *dataset() const { return m_dataset; }
    void prepare() override;
    int rowCount() const override;
    int columnCount() const override;
    QString columnName(int column) const override;
    QVariant value(int row, int column) const override;

private:
    void mapColumns() const;

    Dataset *m_dataset;
    QStringList m_hidden;
    mutable QVector<int> m_columns; // our column -> dataset column
    mutable int m_mappedFor = -1;
};

// Rows held in memory (built-in data, tests of the layout without a server).
class TableSource : public ReportDataSource
{
public:
    TableSource(const QStringList &columns, const QVector<QVector<QVariant>> &rows = {});

    void addRow(const QVector<QVariant> &row) { m_rows.append(row); }
    int rowCount() const override { return int(m_rows.size()); }
    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override { return m_columns.value(column); }
    QVariant value(int row, int column) const override;

private:
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
};

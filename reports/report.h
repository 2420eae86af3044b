#pragma once

#include "reportdatasource.h"
#include "reportexpression.h"
#include "reportlayout.h"
#include "reporttemplate.h"

#include <QMap>
#include <QString>
#include <QVector>
#include <memory>

class Tdm;

// The report object: a loaded template and the named report datasets it draws from. Load, then
// show (modal preview) or design (modal designer), both through the UI services. Before any
// load it carries the built-in customer list.
class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // Empties the report, then reads the template. A missing or unreadable file throws
    // FileError("Cannot open file \"path\". reason") and leaves the report empty.
    void load(const QString &path);
    // The built-in customer list (what the report carries before any load).
    void loadBuiltin();
    void clear();
    bool isEmpty() const { return m_tpl.isEmpty(); }
    // The file the template was loaded from (empty for the built-in one).
    const QString &fileName() const { return m_fileName; }

    void show();
    void design();

    // Opens the closed report datasets the template uses (none is closed afterwards).
    void prepareDatasets();
    // Prepares the pages from the report datasets (opening closed ones, closing none).
    QVector<PreparedPage> preparePages();
    void exportPdf(const QString &path);

    // Writes the template to its file (or `path`) atomically; the previous file is kept as .bak.
    void save(const QString &path = QString());

    ReportTemplate &tpl() { return m_tpl; }
    const ReportTemplate &tpl() const { return m_tpl; }

    // --- Report datasets, by name without regard to case ---
    void setDataset(const QString &name, std::shared_ptr<ReportDataSource> source);
    ReportDataSource *dataset(const QString &name) const;
    QStringList datasetNames() const;
    void clearDatasets() { m_datasets.clear(); }

    // An evaluator over the current data (page 1, first rows), for the designer's marks.
    ReportExpression expression() const;

private:
    QStringList referencedDatasets() const;

    ReportTemplate m_tpl;
    QString m_fileName;
    QMap<QString, std::pair<QString, std::shared_ptr<ReportDataSource>>> m_datasets; // lower-case key
};

// Registers the four report datasets over the data module: frxsiparismakbuzu
// (siparisdetayquery), frxmusteriler (musteriquery), frxgelencagrilar (gelencagridetayquery)
// and frxkullanici (usertable, without the password column); and the end-of-day report's
// datasets (frxgunsonu, frxgunsonusube, frxgunsonuodeme, frxgunsonuiptal).
void registerReportDatasets(Report &report, Tdm &dm);

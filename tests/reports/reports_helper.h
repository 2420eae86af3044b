#pragma once

#include <QString>
#include <QStringList>

// Shared bits of the report suites: where the templates lie and what a PDF says.
namespace ReportsTest
{

// The shipped templates (raporlar/ of the source tree).
QString shippedDir();
// Real templates from other programs, read where they lie.
QString sharedFr3Dir();
QStringList sharedFr3Files();
QByteArray readFile(const QString &path);
// The text of a PDF as `pdftotext -layout` gives it; pages separated by form feeds.
QString pdfText(const QString &pdf);

} // namespace ReportsTest

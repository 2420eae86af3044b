#pragma once

#include "reportlayout.h"

#include <QString>
#include <QVector>

class QPainter;
class QPagedPaintDevice;

// The one paint routine for prepared pages: the preview, the printer and PDF all draw through
// it, so a page looks and breaks the same everywhere.
namespace ReportPainter
{

// Paints one page in page pixels (96 dpi); the caller scales the painter to its device.
void paintPage(QPainter &painter, const PreparedPage &page);

// Paints all pages onto a paged device (printer, PDF writer), each page in its own paper size.
// `from`/`to` are 1-based and inclusive (0: all).
void paintPages(QPagedPaintDevice &device, const QVector<PreparedPage> &pages, int from = 0, int to = 0);

// Writes the pages as a PDF file; throws FileError naming the path when it cannot be written.
void exportPdf(const QVector<PreparedPage> &pages, const QString &path, const QString &title = QString());

} // namespace ReportPainter

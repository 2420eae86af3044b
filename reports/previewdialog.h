#pragma once

#include "reportlayout.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QLabel;
class QScrollArea;
class Report;
class PreviewPage;

// The modal preview of a prepared report: page navigation, zoom (opening at 100 %), print
// through the system's print dialog, save as PDF.
class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreviewDialog(Report &report, QWidget *parent = nullptr);

    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_page; } // 0-based
    void setCurrentPage(int page);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    const QVector<PreparedPage> &pages() const { return m_pages; }

    // Writes the prepared pages to a PDF file (what "PDF olarak kaydet" does after asking).
    void savePdf(const QString &path);
    // Opens the system's print dialog and prints to the printer chosen there.
    void print();

private:
    void askSavePdf();
    void updatePage();

    Report &m_report;
    QVector<PreparedPage> m_pages;
    int m_page = 0;
    double m_zoom = 1.0;
    QScrollArea *m_scroll;
    PreviewPage *m_view;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
};

/*
 * Shows a report's pages in a modal dialog with a toolbar for printing, saving as PDF, paging and
 * zoom. The pages are prepared once, in the constructor, and every later action works on that
 * vector. Paging and zoom change m_page and m_zoom and then call updatePage. updatePage hands the
 * current page to PreviewPage, which paints it with the same routine that printing and PDF export
 * use.
 */
#include "previewdialog.h"

#include "dialogfolder.h"
#include "guard.h"
#include "report.h"
#include "reportpainter.h"
#include "uiservices.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

// The page on screen, painted by the same routine as the printer and PDF.
class PreviewPage : public QWidget
{
public:
    explicit PreviewPage(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("PreviewPage"));
    }

    void setPage(const PreparedPage *page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        // With no page the widget is a 100 by 100 white square. Otherwise its fixed size is the
        // page scaled by the zoom plus one pixel, so the scroll area scrolls across a zoomed page.
        const QSizeF px = page ? page->sizePx() * zoom : QSizeF(100, 100);
        setFixedSize(px.toSize() + QSize(1, 1));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!m_page)
            return;
        p.scale(m_zoom, m_zoom);
        ReportPainter::paintPage(p, *m_page);
    }

private:
    const PreparedPage *m_page = nullptr;
    double m_zoom = 1.0;
};

PreviewDialog::PreviewDialog(Report &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    setObjectName(QStringLiteral("TfrxPreviewForm"));
    setAccessibleName(objectName());
    setWindowTitle(QStringLiteral("Önizleme"));
    setModal(true);
    resize(900, 800);
    // Pages are prepared only here, so later changes to the report's data do not appear until the
    // dialog is opened again.
    m_pages = m_report.preparePages();

    auto *bar = new QToolBar(this);
    const auto action = [&](const QString &name, const QString &text, const QKeySequence &key, auto fn) {
        QAction *a = bar->addAction(text);
        a->setObjectName(name);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, fn] { guarded([&] { fn(); }); });
        return a;
    };
    action(QStringLiteral("Print"), QStringLiteral("Yazdır"), QKeySequence::Print, [this] { print(); });
    action(QStringLiteral("SavePdf"), QStringLiteral("PDF olarak kaydet"), QKeySequence::Save,
        [this] { askSavePdf(); });
    bar->addSeparator();
    action(QStringLiteral("First"), QStringLiteral("|◀"), QKeySequence(Qt::CTRL | Qt::Key_Home),
        [this] { setCurrentPage(0); });
    action(QStringLiteral("Prior"), QStringLiteral("◀"), QKeySequence(Qt::Key_PageUp),
        [this] { setCurrentPage(m_page - 1); });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    bar->addWidget(m_pageLabel);
    action(QStringLiteral("Next"), QStringLiteral("▶"), QKeySequence(Qt::Key_PageDown),
        [this] { setCurrentPage(m_page + 1); });
    action(QStringLiteral("Last"), QStringLiteral("▶|"), QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { setCurrentPage(pageCount() - 1); });
    bar->addSeparator();
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("Zoom"));
    // Each item carries its factor as data (for example "150 %" holds 1.5), which setZoom looks up
    // again.
    for (int z : { 50, 75, 100, 125, 150, 200, 300 })
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z / 100.0);
    // This is set before the signal is connected, so opening at 100 % does not call setZoom; it
    // matches the starting m_zoom of 1.0.
    m_zoomBox->setCurrentIndex(2);
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
        [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    bar->addWidget(m_zoomBox);
    action(
        QStringLiteral("Close"), QStringLiteral("Kapat"), QKeySequence(Qt::Key_Escape), [this] { reject(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PreviewPage(m_scroll);
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll);
    updatePage();
}

void PreviewDialog::setCurrentPage(int page)
{
    // Clamps to the existing pages: with 3 pages, 5 becomes 2 and -1 becomes 0; with no pages, the
    // page is 0.
    m_page = qBound(0, page, qMax(0, pageCount() - 1));
    updatePage();
}

void PreviewDialog::setZoom(double zoom)
{
    // A factor outside 0.1 to 8 is clamped. The combo box follows only when the factor is one of
    // its items; changing its index calls setZoom once more, and there the index already matches.
    // A factor such as 0.6 leaves the box on its old item.
    m_zoom = qBound(0.1, zoom, 8.0);
    const int i = m_zoomBox->findData(m_zoom);
    if (i >= 0 && i != m_zoomBox->currentIndex())
        m_zoomBox->setCurrentIndex(i);
    updatePage();
}

void PreviewDialog::updatePage()
{
    // With no pages the view gets null and the label reads "Sayfa 0 / 0".
    m_view->setPage(m_pages.isEmpty() ? nullptr : &m_pages.at(m_page), m_zoom);
    m_pageLabel->setText(
        QStringLiteral(" Sayfa %1 / %2 ").arg(m_pages.isEmpty() ? 0 : m_page + 1).arg(pageCount()));
}

void PreviewDialog::savePdf(const QString &path)
{
    ReportPainter::exportPdf(m_pages, path, QFileInfo(m_report.fileName()).completeBaseName());
}

void PreviewDialog::askSavePdf()
{
    const QString base = QFileInfo(m_report.fileName()).completeBaseName();
    // The suggested name is the template's base name, or "rapor" for a template without a file,
    // placed in DialogFolder's start folder.
    const QString name = (base.isEmpty() ? QStringLiteral("rapor") : base) + QStringLiteral(".pdf");
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF olarak kaydet"),
        QDir(DialogFolder::start()).filePath(name), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // Only a name with no suffix gets ".pdf": "ocak" becomes "ocak.pdf", while "ocak.v2" is kept
    // as given.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    savePdf(path);
    DialogFolder::remember(path);
    ui().info(QStringLiteral("PDF kaydedildi:\n%1").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

void PreviewDialog::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(QFileInfo(m_report.fileName()).completeBaseName());
    QPrintDialog dialog(&printer, this);
    // The dialog's pages are 1-based and the range is at least 1 to 1, so an empty report still
    // opens with a valid range.
    dialog.setMinMax(1, qMax(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // from and to stay 0 when all pages are chosen. A range is taken as entered, and the current
    // page is converted from the 0-based m_page.
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = m_page + 1;
    }
    ReportPainter::paintPages(printer, m_pages, from, to);
}

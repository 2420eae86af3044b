// The designer (its commands and its window) and the preview window.
#include "designerdialog.h"
#include "designerscene.h"
#include "dialogfolder.h"
#include "fr3text.h"
#include "previewdialog.h"
#include "report.h"
#include "reportdesigner.h"
#include "reports_helper.h"
#include "scriptedui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

// The tests drive the designer either through ReportDesigner commands or through the windows.
// Questions and messages are read from m_ui, and the answers to questions are queued there.
class TestReportDesigner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void moveEditSaveReloadPrint();
    void snapsToTheGridAndNudges();
    void undoRedoAddAndDelete();
    void bandHeightChangesTheLayout();
    void fieldListInsertsAnExpression();
    void windowDragsKeysAndPanel();
    void windowListsSkippedThingsOnceAndMarksUnknownExpressions();
    void closingAsksToSaveChanges();
    void previewNavigatesZoomsAndSavesPdf();

private:
    QString copyShipped(const QString &file);
    static void customers(Report &report);

    ScriptedUi m_ui;
    // Recreated in init, so each test starts with an empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace
{

// Template units per millimetre. All positions below are written as multiples of it.
const double Mm = Fr3::Mm;

// Two passes, so work posted during the first pass also runs before the next check.
void processDeferred()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

void TestReportDesigner::init()
{
    // Drops the answers and records left by the previous test.
    m_ui.clear();
    m_dir = std::make_unique<QTemporaryDir>();
}

QString TestReportDesigner::copyShipped(const QString &file)
{
    // The copy goes into a raporlar subfolder of the temporary directory. It is made
    // owner-writable so that save() can replace it, because a copy may carry the source file's
    // permissions.
    QDir(m_dir->path()).mkpath(QStringLiteral("raporlar"));
    const QString path = m_dir->filePath(QStringLiteral("raporlar/") + file);
    QFile::copy(ReportsTest::shippedDir() + QLatin1Char('/') + file, path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// One dataset with the three columns musteriler.fr3 refers to and two rows. Tests that need other
// rows replace it afterwards.
void TestReportDesigner::customers(Report &report)
{
    auto t = std::make_shared<TableSource>(
        QStringList { QStringLiteral("Id"), QStringLiteral("adisoyadi"), QStringLiteral("il") });
    t->addRow({ 1, QStringLiteral("Şükrü Öztürk"), QStringLiteral("İzmir") });
    t->addRow({ 2, QStringLiteral("Ayşe Yılmaz"), QStringLiteral("Muğla") });
    report.setDataset(QStringLiteral("frxmusteriler"), t);
}

void TestReportDesigner::moveEditSaveReloadPrint()
{
    // Working on a copy leaves the shipped template untouched for the other tests.
    const QString path = copyShipped(QStringLiteral("musteriler.fr3"));
    const QByteArray original = ReportsTest::readFile(path);
    Report report;
    customers(report);
    report.load(path);
    {
        // The designer lives in its own scope, so it is gone before the file is read back.
        ReportDesigner d(report);
        QVERIFY(d.select(QStringLiteral("Memo1"))); // the title box
        d.resizeTo(QStringLiteral("Memo1"), QSizeF(120 * Mm, 6 * Mm));
        d.moveTo(QStringLiteral("Memo1"), QPointF(35 * Mm, 0));
        d.setText(QStringLiteral("Müşteri Defteri\n[Date]"));
        // Style 2 sets italic without bold, as the checks after the reload confirm.
        d.setFontStyle(2);
        d.setHAlign(QStringLiteral("haRight"));
        d.setFrameSides(FrameTop | FrameBottom);
        d.setFill(QColor(255, 255, 0));
        d.setWordWrap(false);
        QVERIFY(d.isModified());
        // save() writes the file, clears the modified flag and leaves the previous contents in
        // path.bak.
        d.save();
        QVERIFY(!d.isModified());
    }
    // The previous file is kept beside the new one.
    QCOMPARE(ReportsTest::readFile(path + QStringLiteral(".bak")), original);
    QVERIFY(ReportsTest::readFile(path) != original);

    // The next print reads the saved file.
    Report again;
    customers(again);
    again.load(path);
    // A separate Report loads the file, so the checks see what was written rather than the
    // designer's in-memory template.
    ReportItem *title = again.tpl().findItem(QStringLiteral("Memo1"));
    QVERIFY(title);
    QVERIFY(qAbs(title->geometry().left() - 35 * Mm) < 0.001);
    QVERIFY(qAbs(title->geometry().width() - 120 * Mm) < 0.001);
    QCOMPARE(title->text(), QStringLiteral("Müşteri Defteri\n[Date]"));
    const ItemLook look = title->look();
    QVERIFY(look.font.italic());
    QVERIFY(!look.font.bold());
    QCOMPARE(look.align & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(look.frameSides, FrameTop | FrameBottom);
    QCOMPARE(look.fill, QColor(255, 255, 0));
    QVERIFY(!look.wordWrap);
    QCOMPARE(title->styleName(), QStringLiteral("Title")); // the style is kept; own values win

    const QString pdf = m_dir->filePath(QStringLiteral("after.pdf"));
    again.exportPdf(pdf);
    const QString text = ReportsTest::pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Müşteri Defteri")), qPrintable(text));
    // The old title text no longer appears in the PDF.
    QVERIFY(!text.contains(QStringLiteral("Tavlora Müşteri Listesi")));
    QVERIFY(text.contains(QStringLiteral("Ayşe Yılmaz")));
}

void TestReportDesigner::snapsToTheGridAndNudges()
{
    // No load: a default Report holds the built-in customer list, which contains Memo4.
    Report report;
    ReportDesigner d(report);
    const QString name = QStringLiteral("Memo4"); // "Adı Soyadı" label
    QVERIFY(d.select(name));
    // Moves land on a 1 mm grid. 10.3 mm plus 0.4 units rounds to 10 mm, and 5.6 mm rounds to 6
    // mm.
    d.moveTo(name, QPointF(10.3 * Mm + 0.4, 5.6 * Mm));
    QRectF g = d.selectedItem()->geometry();
    QVERIFY(qAbs(g.left() - 10 * Mm) < 0.001);
    QVERIFY(qAbs(g.top() - 6 * Mm) < 0.001);
    QVERIFY(qAbs(g.width() - 27.3 * Mm) < 0.001); // a move leaves the size as it was
    // A nudge moves by whole grid steps: 10 + 1 = 11 mm left, 6 − 2 = 4 mm top.
    d.nudge(1, 0);
    d.nudge(0, -2);
    g = d.selectedItem()->geometry();
    QVERIFY(qAbs(g.left() - 11 * Mm) < 0.001);
    QVERIFY(qAbs(g.top() - 4 * Mm) < 0.001);
    // The template attribute holds the number in Fr3's own text form, not just the item geometry.
    QCOMPARE(d.selectedItem()->element()->attribute(QStringLiteral("Left")), Fr3::fromNumber(11 * Mm));
}

void TestReportDesigner::undoRedoAddAndDelete()
{
    Report report;
    ReportDesigner d(report);
    // A byte snapshot, so that undoing all three commands can be checked as an exact restore.
    const QByteArray start = report.tpl().toBytes();
    // addMemo returns the generated name and selects the new memo.
    const QString memo = d.addMemo(QStringLiteral("PageFooter1"), QRectF(60 * Mm, 1 * Mm, 50 * Mm, 5 * Mm),
        QStringLiteral("Kullanıcı: [frxkullanici.\"adsoyad\"]"));
    QVERIFY(!memo.isEmpty());
    QCOMPARE(d.selected(), memo);
    const QString line = d.addLine(QStringLiteral("ReportTitle1"), QRectF(0, 6.5 * Mm, 190 * Mm, 0));
    QVERIFY(d.item(line));
    QCOMPARE(d.item(line)->kind(), ReportItem::Kind::Line);
    // Deleting the selected item also clears the selection.
    QVERIFY(d.select(QStringLiteral("Memo2")));
    d.deleteSelected();
    QVERIFY(!d.item(QStringLiteral("Memo2")));
    QVERIFY(d.selected().isEmpty());

    // The new objects are in the saved text, in their bands.
    ReportTemplate reread;
    // Reparsing the serialized bytes proves the edits reached the template text itself.
    reread.load(report.tpl().toBytes());
    QCOMPARE(reread.findBand(QStringLiteral("PageFooter1"))->items.last().name(), memo);
    QCOMPARE(reread.findBand(QStringLiteral("PageFooter1"))->items.last().text(),
        QStringLiteral("Kullanıcı: [frxkullanici.\"adsoyad\"]"));
    QVERIFY(!reread.findItem(QStringLiteral("Memo2")));

    // Undo runs newest first: the delete, then the line, then the memo. After three undos the
    // stack is empty.
    d.undo();
    QVERIFY(d.item(QStringLiteral("Memo2")));
    d.undo();
    d.undo();
    QCOMPARE(report.tpl().toBytes(), start);
    QVERIFY(!d.canUndo());
    // One redo brings back only the memo. The line stays undone.
    d.redo();
    QVERIFY(d.item(memo));
    QVERIFY(!d.item(line));
    // A new command drops what could have been redone.
    QVERIFY(d.select(memo));
    // Any new command after an undo clears the redo stack.
    d.nudge(1, 0);
    QVERIFY(!d.canRedo());
}

void TestReportDesigner::bandHeightChangesTheLayout()
{
    Report report;
    customers(report);
    // The dataset is replaced with three rows, each printing one 90 mm MasterData1 block.
    auto many = std::make_shared<TableSource>(QStringList { QStringLiteral("Id") });
    for (int i = 0; i < 3; ++i)
        many->addRow({ i });
    report.setDataset(QStringLiteral("frxmusteriler"), many);
    QCOMPARE(report.preparePages().size(), 2); // 3 blocks of 90 mm do not fit under the title
    ReportDesigner d(report);
    // 85.2 mm snaps to 85 mm. At that height three blocks fit on the first page, so previewPages
    // has to lay out the edited template afresh.
    d.setBandHeight(QStringLiteral("MasterData1"), 85.2 * Mm);
    QVERIFY(qAbs(report.tpl().findBand(QStringLiteral("MasterData1"))->height - 85 * Mm) < 0.001);
    QCOMPARE(d.previewPages().size(), 1);
}

void TestReportDesigner::fieldListInsertsAnExpression()
{
    Report report;
    customers(report);
    ReportDesigner d(report);
    // The field list maps each dataset name to its column names in column order.
    QCOMPARE(d.fieldList().value(QStringLiteral("frxmusteriler")),
        QStringList({ QStringLiteral("Id"), QStringLiteral("adisoyadi"), QStringLiteral("il") }));
    QVERIFY(d.select(QStringLiteral("Memo1")));
    d.setText(QString());
    // With a memo selected, the field is inserted into its text as [dataset."field"].
    d.insertField(QStringLiteral("frxmusteriler"), QStringLiteral("il"));
    QCOMPARE(d.selectedItem()->text(), QStringLiteral("[frxmusteriler.\"il\"]"));
    // Nothing chosen: a new memo in the dataset's band.
    d.select(QString());
    d.insertField(QStringLiteral("frxmusteriler"), QStringLiteral("adisoyadi"));
    QCOMPARE(d.bandOf(d.selected())->name, QStringLiteral("MasterData1"));
    QCOMPARE(d.selectedItem()->text(), QStringLiteral("[frxmusteriler.\"adisoyadi\"]"));
    // Both the dataset and the field exist, so the expression counts as evaluable.
    QVERIFY(d.unknownExpressions(d.selected()).isEmpty());
}

void TestReportDesigner::windowDragsKeysAndPanel()
{
    Report report;
    customers(report);
    DesignerDialog dlg(report);
    dlg.show();
    // Mouse events below rely on the view being on screen and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    ReportDesigner &d = dlg.designer();
    QGraphicsView *view = dlg.view();
    QGraphicsItem *item = dlg.scene().objectItem(QStringLiteral("Memo4"));
    QVERIFY(item);
    const QRectF before = d.item(QStringLiteral("Memo4"))->geometry();

    // Drag the "Adı Soyadı" label 10 mm right and 2 mm down with the mouse.
    view->ensureVisible(item);
    const QPoint from = view->mapFromScene(item->sceneBoundingRect().center());
    const QPoint to = view->mapFromScene(item->sceneBoundingRect().center() + QPointF(10 * Mm, 2 * Mm));
    // The press alone selects the item under the cursor.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QCOMPARE(d.selected(), QStringLiteral("Memo4"));
    // Five intermediate moves make the drag register as movement before the release.
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(view->viewport(), from + (to - from) * step / 5);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    processDeferred();
    QRectF g = d.item(QStringLiteral("Memo4"))->geometry();
    // The drag ends on the grid, so the expected point is the snapped old position plus the
    // offset, not the exact offset.
    QVERIFY2(qAbs(g.left() - ReportDesigner::snap(before.left() + 10 * Mm)) < 0.001
            && qAbs(g.top() - ReportDesigner::snap(before.top() + 2 * Mm)) < 0.001,
        qPrintable(QStringLiteral("%1,%2").arg(g.left() / Mm).arg(g.top() / Mm)));

    // Arrow keys nudge by one grid step.
    QTest::keyClick(&dlg, Qt::Key_Left);
    processDeferred();
    QVERIFY(qAbs(d.item(QStringLiteral("Memo4"))->geometry().left() - (g.left() - Mm)) < 0.001);

    // The property panel edits the selected memo.
    auto *text = dlg.findChild<QPlainTextEdit *>(QStringLiteral("Text"));
    QCOMPARE(text->toPlainText(), QStringLiteral("Adı Soyadı"));
    text->setPlainText(QStringLiteral("Ad Soyad"));
    // The text edit takes effect only when ApplyText is clicked.
    QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("ApplyText")), Qt::LeftButton);
    QCOMPARE(d.item(QStringLiteral("Memo4"))->text(), QStringLiteral("Ad Soyad"));
    processDeferred();
    auto *italic = dlg.findChild<QCheckBox *>(QStringLiteral("Italic"));
    italic->click();
    QVERIFY(d.item(QStringLiteral("Memo4"))->look().font.italic());
    QVERIFY(d.item(QStringLiteral("Memo4"))->look().font.bold()); // from its style, kept
    processDeferred();
    // After the click the memo's sides must be exactly the bottom one.
    dlg.findChild<QCheckBox *>(QStringLiteral("Frame3"))->click(); // bottom
    QCOMPARE(d.item(QStringLiteral("Memo4"))->look().frameSides, int(FrameBottom));
    processDeferred();
    auto *halign = dlg.findChild<QComboBox *>(QStringLiteral("HAlign"));
    // Picking the entry whose data is haCenter writes HAlign straight away.
    halign->setCurrentIndex(halign->findData(QStringLiteral("haCenter")));
    QCOMPARE(d.item(QStringLiteral("Memo4"))->element()->attribute(QStringLiteral("HAlign")),
        QStringLiteral("haCenter"));

    // Undo from the tool bar takes back the last change.
    processDeferred();
    // Undoing the alignment leaves no HAlign attribute, so the memo had no own alignment before.
    dlg.findChild<QAction *>(QStringLiteral("Undo"))->trigger();
    QVERIFY(!d.item(QStringLiteral("Memo4"))->element()->hasAttribute(QStringLiteral("HAlign")));
    processDeferred();

    // Deleting with the Delete key.
    QTest::keyClick(&dlg, Qt::Key_Delete);
    processDeferred();
    QVERIFY(!d.item(QStringLiteral("Memo4")));
    QVERIFY(!dlg.scene().objectItem(QStringLiteral("Memo4")));

    // The lower edge of the title strip drags the band's height (7 mm -> 12 mm).
    QGraphicsItem *edge = nullptr;
    // The band edge is the item whose tooltip starts with "Bant" and whose y is the title band's
    // origin plus its 7 mm height, within 0.5 units.
    for (QGraphicsItem *i : dlg.scene().items()) {
        if (i->toolTip().startsWith(QStringLiteral("Bant"))
            && qAbs(i->scenePos().y() - (dlg.scene().bandOrigin(QStringLiteral("ReportTitle1")).y() + 7 * Mm))
                < 0.5)
            edge = i;
    }
    QVERIFY(edge);
    view->ensureVisible(edge);
    // The drag runs straight down along the edge, at scene x 100, by 5 mm.
    const QPoint top = view->mapFromScene(QPointF(100, edge->scenePos().y()));
    const QPoint down = view->mapFromScene(QPointF(100, edge->scenePos().y() + 5 * Mm));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, top);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(view->viewport(), top + (down - top) * step / 5);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, down);
    processDeferred();
    // 7 mm + 5 mm = 12 mm.
    QVERIFY2(qAbs(report.tpl().findBand(QStringLiteral("ReportTitle1"))->height - 12 * Mm) < 0.001,
        qPrintable(QString::number(report.tpl().findBand(QStringLiteral("ReportTitle1"))->height / Mm)));

    // Field list: a double click puts the field into a memo.
    d.select(QStringLiteral("Memo5"));
    auto *fields = dlg.findChild<QTreeWidget *>(QStringLiteral("FieldList"));
    QTreeWidgetItem *ds = fields->topLevelItem(0);
    QCOMPARE(ds->text(0), QStringLiteral("frxmusteriler"));
    // Children follow the column order Id, adisoyadi, il, so child 2 is il. It is appended after a
    // blank to Memo5's existing adisoyadi expression.
    Q_EMIT fields->itemDoubleClicked(ds->child(2), 0);
    QCOMPARE(d.item(QStringLiteral("Memo5"))->text(),
        QStringLiteral("[frxmusteriler.\"adisoyadi\"] [frxmusteriler.\"il\"]"));
    // Answers no to the unsaved-changes question, so closing discards the edits.
    m_ui.answers.enqueue(false);
    dlg.reject();
}

void TestReportDesigner::windowListsSkippedThingsOnceAndMarksUnknownExpressions()
{
    Report report;
    // A shared template with barcode and picture objects and a script. Object types the designer
    // cannot show are listed in the Skipped label.
    report.load(ReportsTest::sharedFr3Dir() + QStringLiteral("/receipt-80mm-endless-group-barcode.fr3"));
    DesignerDialog dlg(report);
    dlg.show();
    auto *label = dlg.findChild<QLabel *>(QStringLiteral("Skipped"));
    QVERIFY(label->isVisibleTo(&dlg));
    // Each skipped type is named once, however many objects of it the template holds.
    QCOMPARE(label->text().count(QStringLiteral("TfrxBarCodeView")), 1);
    QCOMPARE(label->text().count(QStringLiteral("TfrxPictureView")), 1);
    QVERIFY(label->text().contains(QStringLiteral("ScriptText")));
    // Unknown datasets: their fields cannot be evaluated, and the designer says so.
    bool marked = false;
    // A tooltip containing "Hesaplanamayan" marks an item whose expression cannot be evaluated.
    for (QGraphicsItem *i : dlg.scene().items())
        marked = marked || i->toolTip().contains(QStringLiteral("Hesaplanamayan"));
    QVERIFY(marked);
    QCOMPARE(m_ui.shown.size(), 0); // no box: the list is part of the window
    dlg.reject();

    // Our own templates hold nothing that is skipped.
    Report own;
    // The built-in template skips nothing, so the label stays hidden.
    DesignerDialog ownDlg(own);
    QVERIFY(!ownDlg.findChild<QLabel *>(QStringLiteral("Skipped"))->isVisibleTo(&ownDlg));
}

void TestReportDesigner::closingAsksToSaveChanges()
{
    const QString path = copyShipped(QStringLiteral("gelencagrilar.fr3"));
    const QByteArray original = ReportsTest::readFile(path);
    // m_ui is not cleared between passes, so the yesNo count is cumulative: 1 after the "no" pass
    // and 2 after the "yes" pass. That means one question per close. The file changes only after
    // "yes".
    for (bool answer : { false, true }) {
        Report report;
        report.load(path);
        DesignerDialog dlg(report);
        dlg.show();
        dlg.designer().select(QStringLiteral("Memo1"));
        dlg.designer().setText(QStringLiteral("Çağrılar"));
        m_ui.answers.enqueue(answer);
        dlg.reject();
        QCOMPARE(m_ui.count(QStringLiteral("yesNo")), answer ? 2 : 1);
        QCOMPARE(ReportsTest::readFile(path) == original, !answer);
    }
    // The answer "yes" saved the edited title to the file.
    Report saved;
    saved.load(path);
    QCOMPARE(saved.tpl().findItem(QStringLiteral("Memo1"))->text(), QStringLiteral("Çağrılar"));
    // An unchanged template closes without a question.
    m_ui.clear();
    DesignerDialog dlg(saved);
    dlg.reject();
    QCOMPARE(m_ui.count(QStringLiteral("yesNo")), 0);
}

void TestReportDesigner::previewNavigatesZoomsAndSavesPdf()
{
    Report report;
    // Seven rows in the built-in layout, which spreads them over three pages.
    auto t = std::make_shared<TableSource>(QStringList { QStringLiteral("adisoyadi") });
    for (int i = 1; i <= 7; ++i)
        t->addRow({ QStringLiteral("Müşteri %1").arg(i) });
    report.setDataset(QStringLiteral("frxmusteriler"), t);
    PreviewDialog p(report);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QCOMPARE(p.pageCount(), 3); // 2 customers under the title, 3 on the second page, 2 on the third
    QCOMPARE(p.zoom(), 1.0);
    QCOMPARE(p.findChild<QComboBox *>(QStringLiteral("Zoom"))->currentText(), QStringLiteral("100 %"));
    p.findChild<QAction *>(QStringLiteral("Next"))->trigger();
    QCOMPARE(p.currentPage(), 1);
    // Last goes to page index 2. Next on the last page stays there.
    p.findChild<QAction *>(QStringLiteral("Last"))->trigger();
    QCOMPARE(p.currentPage(), 2);
    p.findChild<QAction *>(QStringLiteral("Next"))->trigger();
    QCOMPARE(p.currentPage(), 2);
    QVERIFY(p.findChild<QLabel *>(QStringLiteral("PageLabel"))->text().contains(QStringLiteral("3 / 3")));
    // setZoom also updates the zoom combo box text.
    p.setZoom(2.0);
    QCOMPARE(p.findChild<QComboBox *>(QStringLiteral("Zoom"))->currentText(), QStringLiteral("200 %"));
    const QString pdf = m_dir->filePath(QStringLiteral("onizleme.pdf"));
    p.savePdf(pdf);
    // pdftotext ends each page with a form feed. Skipping empty parts drops the empty piece after
    // the last one.
    const QStringList pages = ReportsTest::pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages.at(2).contains(QStringLiteral("Müşteri 7")));
    QVERIFY(pages.at(2).contains(QStringLiteral("Sayfa 3 / 3")));

    // "PDF olarak kaydet" opens in the last folder used, offers a name, and says where the file went.
    DialogFolder::remember(m_dir->filePath(QStringLiteral("onizleme.pdf")));
    QString openedIn;
    // The timer fires inside the modal file dialog's event loop, which the trigger below starts.
    // It records the folder and accepts the proposed name.
    QTimer::singleShot(50, &p, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        openedIn = dialog->directory().absolutePath();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    p.findChild<QAction *>(QStringLiteral("SavePdf"))->trigger();
    QCOMPARE(openedIn, QDir(m_dir->path()).absolutePath());
    // The proposed name is rapor.pdf. The info message gives the native form of the path.
    const QString saved = QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("rapor.pdf")));
    QVERIFY2(QFileInfo::exists(saved), qPrintable(m_ui.texts().join(u'|')));
    QCOMPARE(m_ui.texts(QStringLiteral("info")), QStringList { QStringLiteral("PDF kaydedildi:\n") + saved });
}

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"

// The dataset grid against the real server: model contract, current row both ways, lazy rows.
#include "datamodule.h"
#include "dbgrid.h"
#include "scriptedui.h"
#include "testdb.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

class TestDbGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Only islemquery is closed here; the tests that use gelencagridetayquery close it themselves.
    void init();

    void modelPassesTheModelTester();
    void columnsHeadersAndWidths();
    void currentRowFollowsTheDatasetBothWays();
    void rowsInsertedAndRemovedByTheDatasetReachTheGrid();
    void largeListOpensWithoutConvertingItsRows();
    void ctrlEndJumpsToTheLastRowOfAPagedList();
    void doubleClickReportsTheRow();
    void menuShortcutsWorkOnlyWhileTheGridHasFocus();

private:
    // Inserts count customers named "Müşteri 1" up to "Müşteri N", with phones "5551" and on and
    // birth date 1990-01-02, using the server's seq_1_to_N sequence table.
    void seedCustomers(int count);
    void openCustomers();

    std::unique_ptr<Tdm> m_dm;
    QSqlDatabase m_check;
    ScriptedUi m_ui;
};

void TestDbGrid::initTestCase()
{
    TestDb::recreate(QStringLiteral("widgets_grid"));
    m_dm = std::make_unique<Tdm>();
    m_dm->setConnectionSettings(TestDb::settings(QStringLiteral("widgets_grid")));
    m_check = TestDb::open(QStringLiteral("widgets_grid"));
}

void TestDbGrid::init()
{
    m_dm->islemquery.close();
    TestDb::clearTables(m_check);
    m_ui.clear();
}

void TestDbGrid::seedCustomers(int count)
{
    TestDb::exec(m_check,
        QStringLiteral("insert into musteriler (adisoyadi, telefon1, dogumtarihi) "
                       "select concat('Müşteri ', seq), concat('555', seq), '1990-1-2' from seq_1_to_%1")
            .arg(count));
}

void TestDbGrid::openCustomers()
{
    Dataset &q = m_dm->islemquery;
    // Closed first, so a dataset left open by an earlier step is reopened on the new statement.
    q.close();
    q.setSql({ QStringLiteral("select * from musteriler where id is not null order by id") });
    q.open();
}

void TestDbGrid::modelPassesTheModelTester()
{
    seedCustomers(450);
    DatasetModel model;
    // The tester checks the model's invariants on every signal it sends and fails the running test
    // on any break.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setColumns({ { QStringLiteral("Id"), QStringLiteral("M.No"), 69 },
        { QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), 167 } });
    // The model is attached before the dataset opens, so it sees the opening as well as every
    // later change.
    model.setDataset(&m_dm->islemquery);
    openCustomers();
    // The model hands out rows in chunks; fetching until canFetchMore is false loads all 450.
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    QCOMPARE(model.rowCount(), 450);

    // Editing, inserting, cancelling and deleting through the dataset keep the model consistent.
    Dataset &q = m_dm->islemquery;
    // Model column 2 is adisoyadi because column 0 is the indicator column; the new text reaches
    // the model before the post.
    q.setRecNo(3);
    q.edit();
    q.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Değişti"));
    QCOMPARE(model.data(model.index(3, 2)).toString(), QStringLiteral("Değişti"));
    q.post();
    // insert adds a model row (450 to 451), cancel takes it away again, remove deletes the current
    // row (449) and close empties the model.
    q.insert();
    QCOMPARE(model.rowCount(), 451);
    q.cancel();
    QCOMPARE(model.rowCount(), 450);
    q.remove();
    QCOMPARE(model.rowCount(), 449);
    q.close();
    QCOMPARE(model.rowCount(), 0);
}

void TestDbGrid::columnsHeadersAndWidths()
{
    seedCustomers(2);
    DbGrid grid;
    grid.setColumns({ { QStringLiteral("Id"), QStringLiteral("M.No"), 69 },
        { QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı"), 167 },
        { QStringLiteral("dogumtarihi"), QStringLiteral("Doğum Tarihi"), 87 } });
    grid.setDataset(&m_dm->islemquery);
    openCustomers();
    DatasetModel *m = grid.datasetModel();

    // Three configured columns plus the indicator column 0 make four.
    QCOMPARE(m->columnCount(), 4);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Adı Soyadı"));
    // The indicator column has no header and a fixed width; the others take the widths given in
    // setColumns.
    QCOMPARE(grid.columnWidth(0), DatasetModel::IndicatorWidth);
    QCOMPARE(grid.columnWidth(1), 69);
    QCOMPARE(grid.columnWidth(2), 167);
    QCOMPARE(grid.columnWidth(3), 87);
    // The first column holds no data; field names match whatever their case; dates read dd.MM.yyyy.
    QVERIFY(!m->data(m->index(0, 0)).isValid());
    // "ADISOYADI" still finds adisoyadi; the seeded 1990-01-02 reads "02.01.1990".
    QCOMPARE(m->data(m->index(0, 2)).toString(), QStringLiteral("Müşteri 1"));
    QCOMPARE(m->data(m->index(1, 3)).toString(), QStringLiteral("02.01.1990"));
    // Cells are not editable in the grid; the test's edits go through the dataset.
    QVERIFY(!(m->flags(m->index(0, 2)) & Qt::ItemIsEditable));
    QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid.selectionMode(), QAbstractItemView::SingleSelection);

    // Without a column table every field of the dataset is a column, headed by its name.
    DbGrid all;
    all.setDataset(&m_dm->islemquery);
    // With no column table every dataset field gets a column after the indicator, so the count is
    // fieldCount + 1.
    QCOMPARE(all.datasetModel()->columnCount(), m_dm->islemquery.fieldCount() + 1);
    QCOMPARE(all.datasetModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Id"));
}

void TestDbGrid::currentRowFollowsTheDatasetBothWays()
{
    seedCustomers(600);
    DbGrid grid;
    grid.setColumns({ { QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), 167 } });
    grid.setDataset(&m_dm->islemquery);
    // Shown and exposed so visualRect gives real cell positions for the mouse click.
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    openCustomers();
    Dataset &q = m_dm->islemquery;
    QCOMPARE(grid.currentDatasetRow(), 0);

    // Dataset -> grid, also to a row the grid has not fetched yet.
    q.setRecNo(5);
    QCOMPARE(grid.currentDatasetRow(), 5);
    // The last row, 599, lies past the first fetched chunk; the grid has to follow it and select
    // it.
    q.last();
    QCOMPARE(grid.currentDatasetRow(), 599);
    QVERIFY(grid.selectionModel()->isRowSelected(599, QModelIndex()));

    // Grid -> dataset: a click and the keyboard move the dataset's row.
    q.first();
    // Row 3, column 1 (adisoyadi, after the indicator) holds "Müşteri 4", since the seeded names
    // start at 1.
    const QRect cell = grid.visualRect(grid.model()->index(3, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(q.recNo(), 3);
    QCOMPARE(q.value(QStringLiteral("adisoyadi")).toString(), QStringLiteral("Müşteri 4"));
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(q.recNo(), 4);

    // Leaving a row being edited posts it; a refused post keeps the grid on the edited row.
    q.edit();
    // A text the date column cannot take, so the post that leaving the row triggers fails.
    q.setValue(QStringLiteral("dogumtarihi"), QStringLiteral("no date"));
    // Down tries to leave the row, which posts; the refused post raises one error and keeps the
    // dataset, the grid and the edit on row 4.
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(m_ui.count(QStringLiteral("error")), 1);
    QCOMPARE(q.recNo(), 4);
    QCOMPARE(grid.currentDatasetRow(), 4);
    QVERIFY(q.isEditing());
    q.cancel();
}

void TestDbGrid::rowsInsertedAndRemovedByTheDatasetReachTheGrid()
{
    seedCustomers(3);
    DbGrid grid;
    grid.setDataset(&m_dm->islemquery);
    openCustomers();
    Dataset &q = m_dm->islemquery;
    // Inserting while on row 1 puts the new row at 1; the grid grows to four rows and its current
    // row follows.
    q.setRecNo(1);
    q.insert();
    QCOMPARE(grid.model()->rowCount(), 4);
    QCOMPARE(grid.currentDatasetRow(), 1);
    q.setValue(QStringLiteral("adisoyadi"), QStringLiteral("Yeni"));
    q.post();
    // columnOf gives the model column of a field, so the check does not depend on where the
    // indicator column sits.
    QCOMPARE(grid.datasetModel()
                 ->data(grid.model()->index(1, grid.datasetModel()->columnOf(QStringLiteral("adisoyadi"))))
                 .toString(),
        QStringLiteral("Yeni"));
    // Row 3 is the last of four; removing it moves the current row to 2, the new last row.
    q.setRecNo(3);
    q.remove();
    QCOMPARE(grid.model()->rowCount(), 3);
    QCOMPARE(grid.currentDatasetRow(), 2);
}

void TestDbGrid::largeListOpensWithoutConvertingItsRows()
{
    // 200000 rows, far more than one chunk, to show that opening converts only what the grid
    // fetches.
    TestDb::exec(m_check,
        QStringLiteral("insert into cagrilar (telefon, tarih) select seq, '2020-1-1' from seq_1_to_200000"));
    Dataset &q = m_dm->gelencagridetayquery;
    q.close();
    q.setSql({ QStringLiteral("select * from cagrilar where id is not null order by id") });
    DbGrid grid;
    grid.setColumns({ { QStringLiteral("id"), QStringLiteral("No"), 60 },
        { QStringLiteral("telefon"), QStringLiteral("Telefon"), 100 } });
    grid.setDataset(&q);
    grid.resize(300, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Opened after the grid is on screen, so the first fetch happens while the grid is visible.
    q.open();
    QCoreApplication::processEvents();
    QCOMPARE(q.recordCount(), 200000);
    // convertedRows counts the rows turned into values; opening converts at most one chunk
    // although recordCount is 200000.
    QVERIFY2(q.convertedRows() <= DatasetModel::ChunkSize, qPrintable(QString::number(q.convertedRows())));
    QCOMPARE(grid.model()->rowCount(), DatasetModel::ChunkSize);

    // Scrolling to the end of what the grid holds fetches the next chunk, and no more.
    grid.scrollToBottom();
    QCoreApplication::processEvents();
    QVERIFY(grid.model()->rowCount() > DatasetModel::ChunkSize);
    QVERIFY(grid.model()->rowCount() < 10 * DatasetModel::ChunkSize);
    QVERIFY(q.convertedRows() < 10 * DatasetModel::ChunkSize);
    q.close();
}

void TestDbGrid::ctrlEndJumpsToTheLastRowOfAPagedList()
{
    TestDb::exec(m_check,
        QStringLiteral("insert into cagrilar (telefon, tarih) select seq, '2020-1-1' from seq_1_to_100000"));
    Dataset &q = m_dm->gelencagridetayquery;
    q.close();
    // The order clause is given as a separate part; with id descending, row 0 is the last inserted
    // call (telefon 100000) and the last row the first (telefon 1).
    q.setSql({ QStringLiteral("select * from cagrilar where id is not null"), QStringLiteral(" order by id desc") });
    DbGrid grid;
    grid.setColumns({ { QStringLiteral("telefon"), QStringLiteral("Telefon"), 100 } });
    grid.setDataset(&q);
    grid.resize(300, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    q.open();
    grid.setFocus();
    // Ctrl+End goes to row 99999, the last of 100000, in both the dataset and the grid.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(q.recNo(), 99999);
    QCOMPARE(grid.currentIndex().row(), 99999);
    QCOMPARE(q.value(QStringLiteral("telefon")).toString(), QStringLiteral("1"));
    // The first page and the last, not the hundred thousand rows between.
    QVERIFY2(q.convertedRows() <= 1000, qPrintable(QString::number(q.convertedRows())));
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(q.recNo(), 0);
    QCOMPARE(q.value(QStringLiteral("telefon")).toString(), QStringLiteral("100000"));
    q.close();
}

void TestDbGrid::doubleClickReportsTheRow()
{
    seedCustomers(5);
    DbGrid grid;
    grid.setColumns({ { QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), 167 } });
    grid.setDataset(&m_dm->islemquery);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    openCustomers();
    QSignalSpy spy(&grid, &DbGrid::rowActivated);
    const QPoint at = grid.visualRect(grid.model()->index(2, 1)).center();
    // A single click first makes row 2 current; the double click then reports it once through
    // rowActivated.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QCOMPARE(m_dm->islemquery.recNo(), 2);
}

void TestDbGrid::menuShortcutsWorkOnlyWhileTheGridHasFocus()
{
    seedCustomers(2);
    QWidget window;
    auto *grid = new DbGrid(&window);
    auto *other = new QLineEdit(&window);
    // The line edit sits below the 250-pixel-high grid, so both are visible in the window.
    other->move(0, 260);
    grid->resize(300, 250);
    QMenu menu;
    QAction *print = menu.addAction(QStringLiteral("Yazdır"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction *edit = menu.addAction(QStringLiteral("Düzenle"));
    edit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // The menu's actions and their shortcuts are given to the grid; the rest of the test checks
    // that they fire only while the grid has focus.
    grid->setContextMenu(&menu);
    grid->setDataset(&m_dm->islemquery);
    openCustomers();
    QSignalSpy printed(print, &QAction::triggered);
    QSignalSpy edited(edit, &QAction::triggered);
    window.show();
    // An active window is needed for focus and shortcuts to reach the widgets.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(printed.count(), 1);
    QCOMPARE(edited.count(), 1);

    // With the focus on the line edit, Ctrl+P no longer triggers the grid's print action.
    other->setFocus();
    QTest::keyClick(other, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(printed.count(), 1);
}

QTEST_MAIN(TestDbGrid)
#include "tst_dbgrid.moc"

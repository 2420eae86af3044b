// A ring while another window is in front: a notice in that window's corner, the focus left
// where the operator is typing, nothing over the main window itself.
#include "ringnotice.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

class TestRingNotice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsInTheWindowInFrontWithoutTakingTheFocus();
};

void TestRingNotice::showsInTheWindowInFrontWithoutTakingTheFocus()
{
    QWidget main;
    main.resize(800, 600);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // The main window in front shows the call itself: no notice.
    QCOMPARE(RingNotice::announce(&main, QStringLiteral("L1 · 05321234567 · Şükrü Öztürk")), nullptr);

    QDialog screen(&main);
    screen.resize(500, 300);
    auto *field = new QLineEdit(&screen);
    auto *l = new QVBoxLayout(&screen);
    l->addWidget(field);
    screen.open(); // modal, as the record screens are
    screen.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &screen);
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("Ada"));

    RingNotice *notice = RingNotice::announce(&main, QStringLiteral("L1 · 05321234567 · Şükrü Öztürk"));
    QVERIFY(notice);
    QCOMPARE(notice->parentWidget(), &screen);
    QVERIFY(notice->isVisible());
    QVERIFY(screen.rect().contains(notice->geometry()));
    QVERIFY(
        notice->geometry().right() > screen.width() / 2 && notice->geometry().bottom() > screen.height() / 2);
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(QApplication::activeWindow(), &screen);
    QTest::keyClicks(field, QStringLiteral("na"));
    QCOMPARE(field->text(), QStringLiteral("Adana"));
    QVERIFY(notice->findChild<QLabel *>(QStringLiteral("RingNoticeText"))
                ->text()
                .contains(QStringLiteral("05321234567")));

    // Later rings go on top, three at most, in the same notice.
    for (const char *n : { "L2 · 02161112233", "L3 · 05449998877", "L4 · 08502223344" })
        QCOMPARE(RingNotice::announce(&main, QString::fromUtf8(n)), notice);
    QCOMPARE(notice->lines(),
        (QStringList { QStringLiteral("L4 · 08502223344"), QStringLiteral("L3 · 05449998877"),
            QStringLiteral("L2 · 02161112233") }));

    // A click puts it away; the next ring starts afresh.
    QTest::mouseClick(notice, Qt::LeftButton);
    QVERIFY(!notice->isVisible());
    QCOMPARE(RingNotice::announce(&main, QStringLiteral("L1 · 05321234567")), notice);
    QCOMPARE(notice->lines(), QStringList { QStringLiteral("L1 · 05321234567") });
    screen.close();
}

QTEST_MAIN(TestRingNotice)
#include "tst_ringnotice.moc"

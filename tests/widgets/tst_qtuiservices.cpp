// The real UI services: each box comes up with the right caption, text and buttons, and the
// button pressed is the answer. A timer answers the modal box, as a user would.
#include "qtuiservices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

class TestQtUiServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boxesShowCaptionTextAndButtons_data();
    void boxesShowCaptionTextAndButtons();
};

void TestQtUiServices::boxesShowCaptionTextAndButtons_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("answer");
    const QString title = UiServices::applicationTitle();
    const int ok = QMessageBox::Ok, yes = QMessageBox::Yes, no = QMessageBox::No,
              cancel = QMessageBox::Cancel;
    QTest::newRow("info") << QStringLiteral("info") << title << ok << ok << true;
    QTest::newRow("message") << QStringLiteral("message") << QStringLiteral("Hata !") << ok << ok << true;
    QTest::newRow("error") << QStringLiteral("error") << title << ok << ok << true;
    QTest::newRow("yes") << QStringLiteral("yesNo") << QStringLiteral("Soru") << (yes | no) << yes << true;
    QTest::newRow("no") << QStringLiteral("yesNo") << QStringLiteral("Soru") << (yes | no) << no << false;
    QTest::newRow("ok") << QStringLiteral("okCancel") << title << (ok | cancel) << ok << true;
    QTest::newRow("cancel") << QStringLiteral("okCancel") << title << (ok | cancel) << cancel << false;
}

void TestQtUiServices::boxesShowCaptionTextAndButtons()
{
    QFETCH(QString, call);
    QFETCH(QString, caption);
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(bool, answer);
    QtUiServices ui;
    const QString text = QStringLiteral("Kayıt silinsin mi?");

    QString seenCaption, seenText;
    int seenButtons = 0;
    bool pressed = false;
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, &answerer, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answerer.stop();
        seenCaption = box->windowTitle();
        seenText = box->text();
        seenButtons = int(box->standardButtons());
        box->button(QMessageBox::StandardButton(press))->click();
        pressed = true;
    });
    answerer.start();

    // A box without a choice answers by waiting: it returns only once its button was pressed
    // and the box is gone.
    bool result = !answer;
    const auto waited = [&] { return pressed && !QApplication::activeModalWidget(); };
    if (call == QLatin1String("info")) {
        ui.info(text);
        result = waited();
    } else if (call == QLatin1String("message")) {
        ui.message(text, caption);
        result = waited();
    } else if (call == QLatin1String("error")) {
        ui.error(text);
        result = waited();
    } else if (call == QLatin1String("yesNo"))
        result = ui.yesNo(text, caption);
    else
        result = ui.okCancel(text, caption);

    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenText, text);
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(result, answer);
}

QTEST_MAIN(TestQtUiServices)
#include "tst_qtuiservices.moc"

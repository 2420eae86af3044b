// The real UI services: each box comes up with the right caption, text and buttons, in Turkish,
// and the button pressed is the answer. A timer answers the modal box, as a user would.
#include "dialogfolder.h"
#include "qtuiservices.h"
#include "turkce.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

class TestQtUiServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected button labels Tamam, Evet, Hayır and İptal come from this translation, so the
    // test stops at once without it.
    void initTestCase() { QVERIFY2(Turkce::install(*qApp), "Qt's Turkish translation (qtbase_tr.qm) is missing"); }
    void boxesShowCaptionTextAndButtons_data();
    void boxesShowCaptionTextAndButtons();
    void dialogsStartInTheLastFolderOrHome_data();
    void dialogsStartInTheLastFolderOrHome();

private:
    // A real folder that lives as long as the test object, standing in for one the user picked.
    QTemporaryDir m_user;
};

// Each row names the service call, the expected caption, button mask and space-joined labels,
// which button the timer presses, and what the call should return.
void TestQtUiServices::boxesShowCaptionTextAndButtons_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<QString>("details"); // kept behind the box's details button
    // info, error and okCancel use the application title as caption; message and yesNo show the
    // caption passed in.
    const QString title = UiServices::applicationTitle();
    const int ok = QMessageBox::Ok, yes = QMessageBox::Yes, no = QMessageBox::No,
              cancel = QMessageBox::Cancel;
    const QString tamam = QStringLiteral("Tamam"), evetHayir = QStringLiteral("Evet Hayır"),
                  tamamIptal = QStringLiteral("Tamam İptal");
    // A multi-line server error used as the details text in the details rows.
    const QString server = QStringLiteral("Can't connect to server on '127.0.0.1' (111)\nHata kodu: 2002");
    QTest::newRow("info")    << QStringLiteral("info")     << title                  << ok           << ok     << true  << tamam << QString();
    QTest::newRow("message") << QStringLiteral("message")  << QStringLiteral("Hata !") << ok           << ok     << true  << tamam << QString();
    QTest::newRow("error")   << QStringLiteral("error")    << title                  << ok           << ok     << true  << tamam << QString();
    QTest::newRow("info, details")    << QStringLiteral("info")    << title                    << ok << ok << true << tamam << server;
    QTest::newRow("message, details") << QStringLiteral("message") << QStringLiteral("Hata !") << ok << ok << true << tamam << server;
    QTest::newRow("error, details")   << QStringLiteral("error")   << title                    << ok << ok << true << tamam << server;
    QTest::newRow("yes")     << QStringLiteral("yesNo")    << QStringLiteral("Soru") << (yes | no)   << yes    << true  << evetHayir << QString();
    QTest::newRow("no")      << QStringLiteral("yesNo")    << QStringLiteral("Soru") << (yes | no)   << no     << false << evetHayir << QString();
    QTest::newRow("ok")      << QStringLiteral("okCancel") << title                  << (ok | cancel) << ok     << true  << tamamIptal << QString();
    QTest::newRow("cancel")  << QStringLiteral("okCancel") << title                  << (ok | cancel) << cancel << false << tamamIptal << QString();
}

void TestQtUiServices::boxesShowCaptionTextAndButtons()
{
    QFETCH(QString, call);
    QFETCH(QString, caption);
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(bool, answer);
    QFETCH(QString, labels);
    QFETCH(QString, details);
    QtUiServices ui;
    const QString text = QStringLiteral("Kayıt silinsin mi?");

    QString seenCaption, seenText, seenDetails;
    int seenButtons = 0;
    QStringList seenLabels;
    bool pressed = false;
    // The service call blocks in the box's own modal loop, so this timer firing every 20 ms inside
    // that loop is what reads and answers the box.
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, &answerer, [&] {
        // Before the box is up there is no modal widget; the tick returns and tries again 20 ms
        // later.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped first so exactly one box is read and answered per row.
        answerer.stop();
        seenCaption = box->windowTitle();
        seenText = box->text();
        seenDetails = box->detailedText();
        seenButtons = int(box->standardButtons());
        // Labels are gathered in the fixed order Yes, No, Ok, Cancel with mnemonic ampersands
        // removed, so the comparison does not depend on the platform's button layout.
        for (const QMessageBox::StandardButton b : { QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel }) {
            if (box->button(b))
                seenLabels << box->button(b)->text().remove(u'&');
        }
        box->button(QMessageBox::StandardButton(press))->click();
        pressed = true;
    });
    answerer.start();

    // A box without a choice answers by waiting: it returns only once its button was pressed
    // and the box is gone.
    bool result = !answer;
    // True only once the timer has clicked and no modal box is left after the call returns.
    const auto waited = [&] { return pressed && !QApplication::activeModalWidget(); };
    if (call == QLatin1String("info")) {
        if (details.isEmpty())
            ui.info(text);
        else
            ui.info(text, details);
        result = waited();
    } else if (call == QLatin1String("message")) {
        if (details.isEmpty())
            ui.message(text, caption);
        else
            ui.message(text, caption, details);
        result = waited();
    } else if (call == QLatin1String("error")) {
        if (details.isEmpty())
            ui.error(text);
        else
            ui.error(text, details);
        result = waited();
    } else if (call == QLatin1String("yesNo"))
        result = ui.yesNo(text, caption);
    else
        result = ui.okCancel(text, caption);

    // If no box came up, the seen values stay empty and these comparisons fail.
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenText, text);
    QCOMPARE(seenDetails, details);
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(seenLabels.join(u' '), labels);
    QCOMPARE(result, answer);
}

void TestQtUiServices::dialogsStartInTheLastFolderOrHome_data()
{
    QTest::addColumn<QString>("chosenBefore"); // a file the user picked in an earlier dialog
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("expected");
    const QString user = m_user.path(), home = QDir::homePath();
    const QString program = QCoreApplication::applicationDirPath(), started = QDir::currentPath();
    const QString last = user + QStringLiteral("/yedek.sql");
    // An existing user folder is kept; an empty suggestion, the program's folder, the start folder
    // and a missing folder all fall back to home, while a previously chosen file's folder wins
    // over an empty or program-folder suggestion.
    QTest::newRow("the user's folder")    << QString() << user                         << user;
    QTest::newRow("nothing yet")          << QString() << QString()                    << home;
    QTest::newRow("the program's folder") << QString() << program                      << home;
    QTest::newRow("where it was started") << QString() << started                      << home;
    QTest::newRow("a folder that is gone")<< QString() << user + QStringLiteral("/yok") << home;
    QTest::newRow("the last folder")      << last      << QString()                    << user;
    QTest::newRow("last, not the program")<< last      << program                      << user;
}

void TestQtUiServices::dialogsStartInTheLastFolderOrHome()
{
    QFETCH(QString, chosenBefore);
    QFETCH(QString, suggested);
    QFETCH(QString, expected);
    // The remembered folder is shared state, so it is cleared before each row; remember is called
    // even with an empty path for the rows that chose nothing.
    DialogFolder::reset();
    DialogFolder::remember(chosenBefore);
    // The expected folder is made absolute before comparing, so rows can give plain paths.
    QCOMPARE(DialogFolder::start(suggested), QDir(expected).absolutePath());
}

QTEST_MAIN(TestQtUiServices)
#include "tst_qtuiservices.moc"

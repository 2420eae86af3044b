// The caller-ID link on the real main screen: frames written into a pseudo-terminal that the
// screen has opened as its port become rows of cagrilar.
#include "anaekran.h"
#include "calleridlink.h"
#include "kontrol.h"
#include "callid_helper.h"
#include "datamodule.h"
#include "leddisplay.h"
#include "scriptedui.h"
#include "testdb.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

using Satirlar = QList<QPair<QString, QString>>; // (hat, telefon) in the order stored

// Each case opens the main screen on a fresh pseudo-terminal through m_ortam, writes raw bytes
// into it, and then checks the rows stored in cagrilar together with the screen's widgets.
class TestCallidLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Builds one CallidOrtam for the whole run, so every case shares the same database, settings
    // and scripted UI.
    void initTestCase();
    void cleanupTestCase();

    void frames_data();
    void frames();
    void droppedFrameIsShownInTheLog();
    void portStatesAndTexts();
    void unfinishedFrameSurvivesOffAndOn();
    void missingDeviceSaysSo();
    void burstOfAThousandFrames();
    void callsimRingsFromTypedLines();
    void callsimRingsAtARate();

private:
    // Starts the box emulator; its first line of output is the device path.
    bool callsimBaslat(QProcess &p, const QStringList &args, QString &yol);
    // Writes a frame that ends the case and waits until it is stored: everything written
    // before it has then been processed.
    void bitir(Pty &pty);
    Satirlar satirlar(); // without the closing frame

    // Created in initTestCase and released in cleanupTestCase; gives access to the database, the
    // scripted UI, the settings writer and the test folder.
    std::unique_ptr<CallidOrtam> m_ortam;
};

static const QByteArray Son = "99999";

void TestCallidLink::initTestCase()
{
    m_ortam = std::make_unique<CallidOrtam>(QStringLiteral("t_callidlink"));
}

void TestCallidLink::cleanupTestCase()
{
    m_ortam.reset();
}

// The wait asks for exactly one closing row, so the table must hold no earlier 99999 row when a
// case starts; the 20000 ms limit leaves room for large bursts.
void TestCallidLink::bitir(Pty &pty)
{
    pty.write(cerceve("4", Son));
    QTRY_VERIFY_WITH_TIMEOUT(
        TestDb::scalar(m_ortam->db(), QStringLiteral("select count(*) from cagrilar where telefon='99999'"))
                .toInt()
            == 1,
        20000);
}

// Reads rows in storage order by Id and leaves out the closing frame's row.
Satirlar TestCallidLink::satirlar()
{
    Satirlar r;
    QSqlQuery q(m_ortam->db());
    // A null telefon is shown as '<null>', so it never compares equal to an empty number; the
    // ifnull in the filter keeps null rows, which a plain telefon <> '99999' would drop because
    // the comparison yields null.
    q.exec(QStringLiteral("select hat, ifnull(telefon, '<null>') from cagrilar where ifnull(telefon, '') <> "
                          "'99999' order by Id"));
    while (q.next())
        r << qMakePair(q.value(0).toString(), q.value(1).toString());
    return r;
}

void TestCallidLink::frames_data()
{
    // Each element goes to the pty as its own write; frames() pauses 30 ms between writes so they
    // arrive as separate reads.
    QTest::addColumn<QList<QByteArray>>("yazimlar"); // one write each
    QTest::addColumn<Satirlar>("beklenen");
    QTest::addColumn<QString>("ekran"); // number display after the first frame; null: not checked

    // Eleven characters: 0,5,.,0,3, space, 1,4,:,2,2; a frame is the line, these eleven, the
    // number and a CR.
    const QByteArray onbir = "05.03 14:22"; // the eleven characters between line and number
    using P = QPair<QString, QString>;
    const auto s = [](const char *h, const char *t) { return P(QLatin1String(h), QLatin1String(t)); };

    // The frame is split after the line, inside the number and before the CR, so "05321" and
    // "234567" must be joined across reads into 05321234567.
    QTest::newRow("three pieces") << QList<QByteArray> { "L1", onbir + "05321", "234567\r" }
                                  << Satirlar { s("L1", "05321234567") } << QStringLiteral("05321234567");
    QTest::newRow("L2, eleven digits")
        << QList<QByteArray> { cerceve("2", "05321234567") } << Satirlar { s("L2", "05321234567") }
        << QStringLiteral("05321234567");
    QTest::newRow("L5 stored") << QList<QByteArray> { cerceve("5", "05551112233") }
                               << Satirlar { s("L5", "05551112233") } << QString();
    QTest::newRow("LX stored") << QList<QByteArray> { cerceve("X", "05551112233") }
                               << Satirlar { s("LX", "05551112233") } << QString();
    // A frame that starts with X instead of L stores nothing.
    QTest::newRow("starts with X") << QList<QByteArray> { "X1" + onbir + "05321234567\r" } << Satirlar {}
                                   << QString();
    // A lone line feed before the frame is ignored and does not become a row.
    QTest::newRow("left-over line feed")
        << QList<QByteArray> { "\n", cerceve("1", "05321234567") } << Satirlar { s("L1", "05321234567") }
        << QStringLiteral("05321234567");
    QTest::newRow("CR LF") << QList<QByteArray> { cerceve("1", "05321234567") + "\n" }
                           << Satirlar { s("L1", "05321234567") } << QStringLiteral("05321234567");
    QTest::newRow("CR LF twice in one write")
        << QList<QByteArray> { cerceve("1", "05321234567") + "\n" + cerceve("2", "05447654321") + "\n" }
        << Satirlar { s("L1", "05321234567"), s("L2", "05447654321") } << QString();
    // Spaces and tabs around the number are trimmed, but the inner spaces of "0212 444 55 66" are
    // kept.
    QTest::newRow("spaces and tabs around the number")
        << QList<QByteArray> { "L3" + onbir + "  \t0212 444 55 66 \t\r" }
        << Satirlar { s("L3", "0212 444 55 66") } << QStringLiteral("0212 444 55 66");
    // "L1" plus the eleven characters is 13 bytes with nothing after them; the row is stored with
    // an empty number, not a null, because satirlar would report a null as '<null>'.
    QTest::newRow("thirteen characters")
        << QList<QByteArray> { "L1" + onbir + "\r" } << Satirlar { s("L1", "") } << QString();
    // Three bytes "L2\r" still give a row for L2 with an empty number.
    QTest::newRow("fewer than thirteen")
        << QList<QByteArray> { "L2\r" } << Satirlar { s("L2", "") } << QString();
    QTest::newRow("two frames in one write")
        << QList<QByteArray> { cerceve("1", "05321234567") + cerceve("2", "05447654321") }
        << Satirlar { s("L1", "05321234567"), s("L2", "05447654321") } << QString();
    QTest::newRow("three frames in one write")
        << QList<QByteArray> { cerceve("3", "111") + cerceve("1", "222") + cerceve("2", "333") }
        << Satirlar { s("L3", "111"), s("L1", "222"), s("L2", "333") } << QString();
    // The bytes after the first frame's CR stay pending until "333\r" arrives in the next write.
    QTest::newRow("a frame and the start of the next")
        << QList<QByteArray> { cerceve("1", "222") + "L2" + onbir, "333\r" }
        << Satirlar { s("L1", "222"), s("L2", "333") } << QString();
}

void TestCallidLink::frames()
{
    QFETCH(QList<QByteArray>, yazimlar);
    QFETCH(Satirlar, beklenen);
    QFETCH(QString, ekran);

    Pty pty;
    auto f = m_ortam->anaekran(pty);
    // The port must already be open, or the writes below would not reach the screen.
    QCOMPARE(kontrol<QLabel>(*f, "pnlOn")->text(), QStringLiteral("ON"));
    for (const QByteArray &y : yazimlar) {
        pty.write(y);
        QTest::qWait(30); // separate reads
    }
    if (!ekran.isNull()) {
        QTRY_COMPARE(kontrol<LedDisplay>(*f, "RzLEDDisplay1")->text(), ekran);
        // The log is compared with all writes joined together, so a row that sets ekran must
        // contain exactly one frame in total.
        QCOMPARE(kontrol<QPlainTextEdit>(*f, "memLog")->toPlainText().trimmed(), QString::fromLatin1(yazimlar.join()).trimmed());
    }
    // The closing frame is processed after every earlier byte, so the rows can be read right after
    // it.
    bitir(pty);
    QCOMPARE(satirlar(), beklenen);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 0);
    // No partial frame may be left behind once all complete frames are consumed.
    QVERIFY(f->link().buffer().pending().isEmpty());
}

// A frame rejected for its leading X still appears in the log, but it sets no last line and stores
// no row.
void TestCallidLink::droppedFrameIsShownInTheLog()
{
    Pty pty;
    auto f = m_ortam->anaekran(pty);
    pty.write("X1"
              "05.03 14:22"
              "05321234567\r");
    QTRY_VERIFY(kontrol<QPlainTextEdit>(*f, "memLog")->toPlainText().startsWith(QLatin1String("X105.03 14:2205321234567")));
    QCOMPARE(f->desk().sonhat(), QString());
    // The count has no filter and bitir is never called, so zero means nothing at all was stored.
    QCOMPARE(TestDb::scalar(m_ortam->db(), QStringLiteral("select count(*) from cagrilar")).toInt(), 0);
}

void TestCallidLink::portStatesAndTexts()
{
    Pty pty;
    auto f = m_ortam->anaekran(pty);
    const QString ad = pty.path();
    // Reads a panel's colour from the Window role of its palette.
    const auto renk = [](QLabel *p) { return p->palette().color(QPalette::Window); };

    QCOMPARE(kontrol<QComboBox>(*f, "cmbPort")->currentText(), ad);
    QCOMPARE(kontrol<QLabel>(*f, "Label8")->text(), ad + QStringLiteral(" ile bağlantı kuruldu"));
    QCOMPARE(kontrol<QLabel>(*f, "pnlOn")->text(), QStringLiteral("ON"));
    QCOMPARE(renk(kontrol<QLabel>(*f, "pnlOn")), QColor(0, 255, 0));
    QVERIFY(!kontrol<QPushButton>(*f, "btnOpen")->isEnabled());
    QVERIFY(kontrol<QPushButton>(*f, "btnClose")->isEnabled());

    // A pseudo-terminal has no modem lines: after data, CTS and DSR read off.
    pty.write(cerceve("1", "05321234567"));
    // Waiting for the last line to read L1 shows that the data has arrived before the modem panels
    // are checked.
    QTRY_COMPARE(f->desk().sonhat(), QStringLiteral("L1"));
    QCOMPARE(renk(kontrol<QLabel>(*f, "pnlCTS")), QColor(255, 0, 0));
    QCOMPARE(renk(kontrol<QLabel>(*f, "pnlDSR")), QColor(255, 0, 0));

    // "On" again while open: the status line says it failed, the port stays open.
    kontrol<QPushButton>(*f, "btnOpen")->setEnabled(true);
    // btnOpen is disabled while the port is open, so it is enabled by hand to send a second open.
    kontrol<QPushButton>(*f, "btnOpen")->click();
    QCOMPARE(kontrol<QLabel>(*f, "Label8")->text(), ad + QStringLiteral(" ile bağlantı kurulamadı"));
    QCOMPARE(kontrol<QLabel>(*f, "pnlOn")->text(), QStringLiteral("ON"));

    kontrol<QPushButton>(*f, "btnClose")->click();
    QCOMPARE(kontrol<QLabel>(*f, "Label8")->text(), ad + QStringLiteral(" ile bağlantı kesildi"));
    QCOMPARE(kontrol<QLabel>(*f, "pnlOn")->text(), QStringLiteral("OFF"));
    QCOMPARE(renk(kontrol<QLabel>(*f, "pnlOn")), QColor(255, 0, 0));
    QVERIFY(kontrol<QPushButton>(*f, "btnOpen")->isEnabled());
    QVERIFY(!kontrol<QPushButton>(*f, "btnClose")->isEnabled());

    // "Off" when already closed: the text again, no panel changes.
    QPalette onceki = kontrol<QLabel>(*f, "pnlOn")->palette();
    // btnClose is disabled after closing, so it is enabled by hand to close a second time.
    kontrol<QPushButton>(*f, "btnClose")->setEnabled(true);
    kontrol<QPushButton>(*f, "btnClose")->click();
    QCOMPARE(kontrol<QLabel>(*f, "Label8")->text(), ad + QStringLiteral(" ile bağlantı kesildi"));
    QCOMPARE(kontrol<QLabel>(*f, "pnlOn")->palette(), onceki);
    QCOMPARE(kontrol<QLabel>(*f, "pnlOn")->text(), QStringLiteral("OFF"));

    // Closing the main screen closes the port: the box may be opened by another program.
    kontrol<QPushButton>(*f, "btnOpen")->click();
    QCOMPARE(kontrol<QLabel>(*f, "pnlOn")->text(), QStringLiteral("ON"));
    // A ring's blank customer record is open: closing asks first.
    m_ortam->ui().answers.enqueue(true);
    // The queued true answers the question that closing asks about the open blank record.
    f->close();
    QCOMPARE(kontrol<QLabel>(*f, "pnlOn")->text(), QStringLiteral("OFF"));
    QVERIFY(kontrol<QPushButton>(*f, "btnOpen")->isEnabled());
}

void TestCallidLink::unfinishedFrameSurvivesOffAndOn()
{
    Pty pty;
    auto f = m_ortam->anaekran(pty);
    pty.write("L2"
              "05.03 14:22"
              "0532");
    // The pending buffer holds exactly the unfinished bytes, so the frame is known to be
    // incomplete before the port is closed.
    QTRY_COMPARE(f->link().buffer().pending(),
        QByteArray("L2"
                   "05.03 14:22"
                   "0532"));
    kontrol<QPushButton>(*f, "btnClose")->click();
    kontrol<QPushButton>(*f, "btnOpen")->click();
    QCOMPARE(kontrol<QLabel>(*f, "pnlOn")->text(), QStringLiteral("ON"));
    // The rest of the number completes the frame kept across the close and reopen, giving L2 with
    // 05321234567.
    pty.write("1234567\r");
    bitir(pty);
    QCOMPARE(satirlar(), (Satirlar { qMakePair(QStringLiteral("L2"), QStringLiteral("05321234567")) }));
}

void TestCallidLink::missingDeviceSaysSo()
{
    // An empty device setting is written and the environment reset before the form is built
    // directly, without a pty.
    m_ortam->ayarYaz(QString());
    m_ortam->sifirla();
    Tanaekranform f;
    f.show();
    QCOMPARE(kontrol<QComboBox>(f, "cmbPort")->currentText(), QString());
    // The port name is empty, so the status text starts with the space before "ile".
    QCOMPARE(kontrol<QLabel>(f, "Label8")->text(), QStringLiteral(" ile bağlantı kurulamadı"));
    QCOMPARE(kontrol<QLabel>(f, "pnlOn")->text(), QStringLiteral("OFF"));

    // This path does not exist, so opening it fails.
    kontrol<QComboBox>(f, "cmbPort")->setCurrentText(QStringLiteral("/dev/tavlora-yok"));
    kontrol<QPushButton>(f, "btnOpen")->click();
    QCOMPARE(kontrol<QLabel>(f, "Label8")->text(), QStringLiteral("/dev/tavlora-yok ile bağlantı kurulamadı"));
    // The failure shows only on the status line; no dialog is raised.
    QCOMPARE(m_ortam->ui().shown.size(), 0);
}

void TestCallidLink::burstOfAThousandFrames()
{
    Pty pty;
    auto f = m_ortam->anaekran(pty);

    // A thousand frames, CR or CR LF, cut at random places into writes of 1 to 300 bytes, so
    // that frames arrive split and merged.
    QByteArray akis;
    QStringList numaralar;
    for (int i = 0; i < 1000; ++i) {
        // i=0 gives 05300000000 and i=1 gives 05300007919; even i=999 gives 05307911081, so every
        // number is eleven characters long and distinct.
        const QByteArray numara = "05" + QByteArray::number(300000000 + i * 7919);
        numaralar << QString::fromLatin1(numara);
        // Lines cycle through 1, 2, 3 and 4.
        akis += cerceve(QByteArray::number(1 + i % 4), numara);
        // Every third frame, starting with the first, gets a line feed after its CR.
        if (i % 3 == 0)
            akis += '\n';
    }
    // A fixed seed makes the cut points the same on every run.
    QRandomGenerator rng(20240305);
    for (qsizetype at = 0; at < akis.size();) {
        // Each write takes 1 to 300 bytes, capped at what is left of the stream.
        const qsizetype n = qMin<qsizetype>(1 + rng.bounded(300), akis.size() - at);
        pty.write(akis.mid(at, n));
        at += n;
    }
    bitir(pty);

    QStringList kayitli;
    for (const auto &s : satirlar())
        kayitli << s.second;
    QCOMPARE(kayitli.size(), 1000);
    // The numbers must be stored in the same order they were written, with none lost or doubled.
    QCOMPARE(kayitli, numaralar);
    QCOMPARE(m_ortam->ui().count(QStringLiteral("error")), 0);
    // The first call is taken up; the rest wait, unanswered.
    QCOMPARE(TestDb::scalar(
                 m_ortam->db(), QStringLiteral("select count(*) from cagrilar where islemdurumu='CEVAPSIZ'"))
                 .toInt(),
        1001);
    QVERIFY(f->desk().islemde());
}

// Returns false when TAVLORA_BIN_DIR holds no callsim, when it does not start within 5 s, when it
// prints nothing within 5 s, or when its first line is blank; callers then skip the case.
bool TestCallidLink::callsimBaslat(QProcess &p, const QStringList &args, QString &yol)
{
    const QString program = qEnvironmentVariable("TAVLORA_BIN_DIR") + QStringLiteral("/callsim");
    if (!QFile::exists(program))
        return false;
    p.start(program, args);
    if (!p.waitForStarted(5000) || !p.waitForReadyRead(5000))
        return false;
    yol = QString::fromLocal8Bit(p.readLine()).trimmed();
    return !yol.isEmpty();
}

void TestCallidLink::callsimRingsFromTypedLines()
{
    QProcess sim;
    QString yol;
    // The emulator is asked to write its device path into this file as well, and that file must
    // match the printed path.
    const QString yolDosyasi = m_ortam->klasor() + QStringLiteral("cihaz.txt");
    if (!callsimBaslat(sim, { QStringLiteral("--path-file"), yolDosyasi }, yol))
        QSKIP("callsim is not built");
    QFile f(yolDosyasi);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(f.readAll()).trimmed(), yol);

    m_ortam->ayarYaz(yol);
    m_ortam->sifirla();
    Tanaekranform ana;
    ana.show();
    QCOMPARE(kontrol<QLabel>(ana, "pnlOn")->text(), QStringLiteral("ON"));
    // Per the expected rows, "2 05321234567" rings on L2, and a line with only a number rings on
    // L1.
    sim.write("2 05321234567\n05447654321\n");
    QTRY_COMPARE(satirlar(),
        (Satirlar { qMakePair(QStringLiteral("L2"), QStringLiteral("05321234567")),
            qMakePair(QStringLiteral("L1"), QStringLiteral("05447654321")) }));
    // The emulator keeps its terminal after its input ends.
    sim.closeWriteChannel();
    // The emulator must still be running 300 ms after its input is closed, so it has to be stopped
    // with terminate.
    QVERIFY(!sim.waitForFinished(300));
    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
}

void TestCallidLink::callsimRingsAtARate()
{
    QProcess sim;
    QString yol;
    // The emulator rings by itself at the rate given by the argument 600, with no typed input.
    if (!callsimBaslat(sim, { QStringLiteral("--rate"), QStringLiteral("600") }, yol))
        QSKIP("callsim is not built");
    m_ortam->ayarYaz(yol);
    m_ortam->sifirla();
    Tanaekranform ana;
    ana.show();
    // Waits up to 10 s for at least three calls to be stored.
    QTRY_VERIFY_WITH_TIMEOUT(satirlar().size() >= 3, 10000);
    for (const auto &s : satirlar()) {
        QVERIFY2(QStringList({ QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"),
                                 QStringLiteral("L4") })
                     .contains(s.first),
            qPrintable(s.first));
        // Each generated call must use one of lines L1 to L4 and carry an eleven-character number.
        QCOMPARE(s.second.size(), 11);
    }
    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
}

QTEST_MAIN(TestCallidLink)
#include "tst_callidlink.moc"

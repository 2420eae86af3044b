// The caller-ID box's byte stream turned into rings, whatever the line does: pieces of any size,
// several frames in one read, and bytes that are no frame (power-up noise, NUL bytes, stray line
// feeds, frames cut short, runs longer than the buffer) that must never stop the frames after them.
#include "calleridlink.h"
#include "framebuffer.h"
#include "hatakaydi.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace
{
using Halka = QList<QPair<QString, QString>>; // (line, number) per ring, in order

// Builds one frame as the box sends it: "L", the line, a fixed 11-character date and time, the
// number, then CR. For hat "1" and number "05321234567" that is "L105.03 14:22" followed by the
// number and "\r", and the ring it must give is ("L1", "05321234567"), so the number starts after
// the first 13 characters.
QByteArray cerceve(const char *hat, const char *numara)
{
    return QByteArray("L") + hat + "05.03 14:22" + numara + "\r";
}
} // namespace

class TestCerceve : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stream_data();
    void stream();
    void longRunIsDroppedAndLogged();
};

void TestCerceve::stream_data()
{
    // Each element goes to its own feed() call, so a row's list decides how the bytes are split
    // across reads.
    QTest::addColumn<QList<QByteArray>>("parcalar"); // one read each
    QTest::addColumn<Halka>("beklenen");

    const auto h = [](const char *hat, const char *no) { return qMakePair(QString::fromLatin1(hat), QString::fromLatin1(no)); };
    const QByteArray a = cerceve("1", "05321234567");
    const QByteArray b = cerceve("2", "02124445566");

    // Eleven-plus single-byte reads: the link has to keep the partial frame between calls and give
    // one ring only when the CR arrives.
    QTest::newRow("byte by byte") << [&] {
        QList<QByteArray> l;
        for (char c : a)
            l << QByteArray(1, c);
        return l;
    }() << Halka { h("L1", "05321234567") };
    // The first read holds a whole frame and the first 5 bytes of the next, so both the split and
    // the frame boundary inside one read are exercised.
    QTest::newRow("two in one read, then split") << QList<QByteArray> { a + b.left(5), b.mid(5) }
                                                 << Halka { h("L1", "05321234567"), h("L2", "02124445566") };
    QTest::newRow("NUL bytes before a frame") << QList<QByteArray> { QByteArray("\0\0\0", 3) + a }
                                              << Halka { h("L1", "05321234567") };
    QTest::newRow("8-bit noise before a frame") << QList<QByteArray> { QByteArray("\xff\xfe\x80\x9b") + b }
                                                << Halka { h("L2", "02124445566") };
    QTest::newRow("CR LF after each") << QList<QByteArray> { a + "\n" + b + "\n" }
                                      << Halka { h("L1", "05321234567"), h("L2", "02124445566") };
    // chopped(1) removes the CR, so the first frame is ended by the LF alone.
    QTest::newRow("lone LF ends a frame") << QList<QByteArray> { a.chopped(1) + "\n", b }
                                          << Halka { h("L1", "05321234567"), h("L2", "02124445566") };
    // Noise that ends in CR LF is a terminated run, but it is not a frame, so it gives no ring and
    // the frame after it still does.
    QTest::newRow("noise alone is no ring") << QList<QByteArray> { QByteArray("\x01\x02\xff\r\n", 5), a }
                                            << Halka { h("L1", "05321234567") };
    QTest::newRow("text not starting with L") << QList<QByteArray> { "ATZ OK\r", a } << Halka { h("L1", "05321234567") };
    // A frame cut short is still a ring of its line, without a number (as a withheld number is).
    QTest::newRow("cut short, then a whole one") << QList<QByteArray> { "L3 05.0\r", b }
                                                 << Halka { h("L3", ""), h("L2", "02124445566") };
    // 400 bytes with no terminator run past the buffer before the CR arrives; both later frames
    // must still come through whole.
    QTest::newRow("run past the buffer, then frames")
        << QList<QByteArray> { QByteArray(200, 'x'), QByteArray(200, 'y') + "\r", a, b }
        << Halka { h("L1", "05321234567"), h("L2", "02124445566") };
    // The frame without its CR is exactly MaxPending bytes ("L4" plus MaxPending-2 ones), so it
    // still fits. The digits after the 13-character prefix, MaxPending-13 of them, are the number.
    QTest::newRow("exactly the buffer is a frame")
        << QList<QByteArray> { "L4" + QByteArray(FrameBuffer::MaxPending - 2, '1') + "\r" }
        << Halka { h("L4", QString(FrameBuffer::MaxPending - 13, QLatin1Char('1')).toLatin1().constData()) };
}

void TestCerceve::stream()
{
    QFETCH(QList<QByteArray>, parcalar);
    QFETCH(Halka, beklenen);

    CallerIdLink link;
    Halka gelen;
    // Collects each emitted ring as (line, number) in emission order, so the comparison checks
    // both the content and the order.
    connect(&link, &CallerIdLink::ring, this, [&](const CallerIdFrame &f) { gelen << qMakePair(f.hat, f.numara); });
    for (const QByteArray &p : parcalar)
        link.feed(p);
    QCOMPARE(gelen, beklenen);
}

void TestCerceve::longRunIsDroppedAndLogged()
{
    // Removes the error log first, so the text checked at the end can only have been written by
    // this feed.
    QFile::remove(hataKaydiDosyasi());
    CallerIdLink link;
    QSignalSpy atilan(&link, &CallerIdLink::noiseDropped);
    QSignalSpy zil(&link, &CallerIdLink::ring);
    // One read: a 1000-byte run of 0x7f, a CR, then a real frame. The drop has to free the link so
    // the frame after it still rings.
    link.feed(QByteArray(1000, '\x7f') + "\r" + cerceve("1", "05320000000"));
    QCOMPARE(zil.count(), 1);
    QCOMPARE(atilan.count(), 1);
    // The count reported is the whole 1000-byte run, not only the part beyond the buffer, and it
    // comes in a single signal.
    QCOMPARE(atilan.at(0).at(0).value<qsizetype>(), qsizetype(1000));
    QFile log(hataKaydiDosyasi());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString metin = QString::fromUtf8(log.readAll());
    QVERIFY2(metin.contains(QStringLiteral("1000 bayt çerçeve olmadığı için atıldı")), qPrintable(metin));
}

QTEST_GUILESS_MAIN(TestCerceve)
#include "tst_cerceve.moc"

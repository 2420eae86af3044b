// The LED-style display: every letter a name can hold has a glyph of its own, and what is
// painted follows the text and the look.
#include "leddisplay.h"

#include <QImage>
#include <QTest>

namespace
{

// Dots or segments painted in the "on" colour.
int litPixels(LedDisplay &led)
{
    const QImage img = led.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb on = led.onColor().rgb();
    int lit = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            lit += line[x] == on;
    }
    return lit;
}

QImage picture(LedDisplay &led, const QString &text)
{
    led.setText(text);
    return led.grab().toImage();
}

} // namespace

class TestLedDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTurkishLetterHasItsOwnGlyph();
    void accentedCapitalsAreCapitals();
    void paintsWhatItShows_data();
    void paintsWhatItShows();
    void sevenSegmentDigits();
};

void TestLedDisplay::everyTurkishLetterHasItsOwnGlyph()
{
    const QString letters = QStringLiteral("0123456789ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVWXYZ.-:/+()");
    for (const QChar c : letters)
        QVERIFY2(LedDisplay::hasGlyph(c), qPrintable(QString(c)));
    // The accented capitals differ from their plain letters, and no two letters share a glyph.
    for (int i = 0; i < letters.size(); ++i) {
        for (int j = i + 1; j < letters.size(); ++j) {
            const bool same = std::equal(LedDisplay::glyph(letters[i]), LedDisplay::glyph(letters[i]) + 7,
                LedDisplay::glyph(letters[j]));
            QVERIFY2(!same, qPrintable(QString(letters[i]) + QLatin1Char('/') + letters[j]));
        }
    }
}

void TestLedDisplay::accentedCapitalsAreCapitals()
{
    // An accent over a short body reads as a small letter ("öZTüRK"): the accented capitals
    // fill every row of the cell, as tall as their plain letters.
    for (const QChar c : QStringLiteral("ÇĞİÖŞÜ")) {
        const quint8 *g = LedDisplay::glyph(c);
        for (int row = 0; row < 7; ++row)
            QVERIFY2(g[row] != 0, qPrintable(QStringLiteral("%1, row %2").arg(c).arg(row)));
    }
    LedDisplay led;
    led.resize(420, 36);
    QCOMPARE(picture(led, QStringLiteral("öztürk çelik")), picture(led, QStringLiteral("ÖZTÜRK ÇELİK")));
}

void TestLedDisplay::paintsWhatItShows_data()
{
    QTest::addColumn<LedDisplay::Look>("look");
    QTest::newRow("dot matrix") << LedDisplay::Look::DotMatrix;
    QTest::newRow("seven segment") << LedDisplay::Look::SevenSegment;
}

void TestLedDisplay::paintsWhatItShows()
{
    QFETCH(LedDisplay::Look, look);
    LedDisplay led;
    led.setLook(look);
    led.resize(420, 36);

    led.setText(QString());
    QCOMPARE(litPixels(led), 0);
    led.setText(QStringLiteral("1"));
    const int one = litPixels(led);
    led.setText(QStringLiteral("8"));
    const int eight = litPixels(led);
    QVERIFY(one > 0);
    QVERIFY(eight > one);

    // A telephone number changes the picture digit by digit; names show in Turkish capitals.
    QVERIFY(picture(led, QStringLiteral("05321112233")) != picture(led, QStringLiteral("05321112234")));
    QCOMPARE(picture(led, QStringLiteral("ali ışık")), picture(led, QStringLiteral("ALİ IŞIK")));
}

void TestLedDisplay::sevenSegmentDigits()
{
    // Segments a..g as bits 0..6: the ten digits light their classic patterns.
    const quint8 expected[10] = { 0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F };
    for (int d = 0; d < 10; ++d)
        QCOMPARE(LedDisplay::segments(QChar(u'0' + d)), expected[d]);
    QCOMPARE(LedDisplay::segments(QChar(u'-')), quint8(0x40));
    QCOMPARE(LedDisplay::segments(QChar(u'i')), LedDisplay::segments(QChar(u'İ')));
}

QTEST_MAIN(TestLedDisplay)
#include "tst_leddisplay.moc"

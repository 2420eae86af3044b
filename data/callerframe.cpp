/*
 * Turns a frame from the caller-ID box into a CallerIdFrame. Leading noise is skipped, and the
 * frame must then start with 'L'. The line is its first two characters and the number is its
 * trimmed rest from index 13.
 */
#include "callerframe.h"

#include <QStringList>

namespace
{

bool gurultu(char c)
{
    // The cast to unsigned char makes bytes with the eighth bit set compare as 128 and up, not as
    // negative values.
    const auto b = static_cast<unsigned char>(c);
    return b < 32 || b >= 128;
}

// Every byte from 0 to 32 (space and control characters) goes at both ends.
QString kirp(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return b == e ? QString(QLatin1String("")) : s.mid(b, e - b);
}

} // namespace

std::optional<CallerIdFrame> parseCallerIdFrame(const QByteArray &frame, const QDateTime &zaman)
{
    qsizetype bas = 0;
    while (bas < frame.size() && gurultu(frame.at(bas)))
        ++bas;
    if (bas >= frame.size() || frame.at(bas) != 'L')
        return std::nullopt;
    // fromLatin1 gives one character per byte, so string indexes match the byte positions after
    // the noise.
    const QString F = QString::fromLatin1(frame.mid(bas));
    CallerIdFrame f;
    f.hat = F.left(2);
    // Index 13 skips "L", the digit and the eleven unread characters: "L2", then 11 characters,
    // then " 12345\r" gives "12345". A shorter frame gives an empty number.
    f.numara = kirp(F.mid(13));
    f.zaman = zaman;
    return f;
}

bool isDisplayLine(const QString &hat)
{
    static const QStringList hatlar { QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"),
        QStringLiteral("L4") };
    return hatlar.contains(hat);
}

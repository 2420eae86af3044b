#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// One ring as the caller-ID box reports it: "L", the line digit, eleven characters the program
// does not read, the caller's number. The frame's terminator is already gone.
struct CallerIdFrame {
    QString hat; // "L1".."L4" on a four-line box; whatever two characters the box sent
    QString numara; // trimmed of spaces and control characters; empty when the frame has none
    QDateTime zaman; // when the frame arrived
};

// The frame of a line, or none when it is not one (it does not start with "L"). Line noise in
// front of the "L" (NUL bytes, control characters, bytes with the eighth bit set) is skipped:
// it is what a box sends while it powers up, never the start of a frame.
std::optional<CallerIdFrame> parseCallerIdFrame(const QByteArray &frame, const QDateTime &zaman = {});

// Lines whose number the desk's display shows as it rings: "L1" to "L4".
bool isDisplayLine(const QString &hat);

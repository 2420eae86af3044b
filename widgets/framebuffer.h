#pragma once

#include <QByteArray>
#include <QList>

// Receive buffer of the caller-ID link: bytes go in as they arrive, complete frames come out.
// A frame ends with a carriage return; a line feed right behind it belongs to the same frame.
// Bytes after the last terminator wait for the rest of their frame, however many reads it takes.
class FrameBuffer
{
public:
    static constexpr char Terminator = '\r';

    // Appends bytes and returns the frames they complete, in order, each with its terminator.
    QList<QByteArray> append(const QByteArray &bytes);

    // Bytes of an unfinished frame.
    const QByteArray &pending() const { return m_pending; }
    void clear() { m_pending.clear(); }

private:
    QByteArray m_pending;
};

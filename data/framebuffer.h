#pragma once

#include <QByteArray>
#include <QList>

// Receive buffer of the caller-ID link: bytes go in as they arrive, complete frames come out.
// A frame ends with a carriage return or a line feed, so CR LF, a lone LF and a lone CR all end
// one; the empty run between CR and LF is no frame. Bytes after the last terminator wait for the
// rest of their frame, however many reads it takes, but never more than MaxPending of them: a
// longer run without a terminator is line noise and is dropped.
class FrameBuffer
{
public:
    static constexpr char Terminator = '\r';
    static constexpr qsizetype MaxPending = 256;

    // Appends bytes and returns the frames they complete, in order, each without its terminator.
    QList<QByteArray> append(const QByteArray &bytes);

    // Bytes of an unfinished frame.
    const QByteArray &pending() const { return m_pending; }
    void clear() { m_pending.clear(); }
    // Bytes dropped since the last call, because a run grew past MaxPending; then zero again.
    qsizetype takeDropped();

private:
    QByteArray m_pending;
    qsizetype m_dropped = 0;
    bool m_overrun = false; // dropping up to the next terminator
};

/*
 * Splits arriving bytes into CR-terminated frames; an unfinished tail stays in m_pending for the
 * next call.
 */
#include "framebuffer.h"

QList<QByteArray> FrameBuffer::append(const QByteArray &bytes)
{
    m_pending.append(bytes);
    QList<QByteArray> frames;
    qsizetype start = 0;
    for (;;) {
        qsizetype cr = m_pending.indexOf(Terminator, start);
        if (cr < 0)
            break;
        qsizetype end = cr + 1;
        // "A\r\nB" gives frame "A\r\n" and leaves "B" pending; a CR as the last byte closes its
        // frame at once.
        if (end < m_pending.size() && m_pending.at(end) == '\n')
            ++end;
        frames << m_pending.mid(start, end - start);
        start = end;
    }
    if (start > 0)
        m_pending.remove(0, start);
    return frames;
}

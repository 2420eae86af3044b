#include "framebuffer.h"

QList<QByteArray> FrameBuffer::append(const QByteArray &bytes)
{
    QList<QByteArray> frames;
    for (const char c : bytes) {
        if (c == '\r' || c == '\n') {
            if (!m_overrun && !m_pending.isEmpty())
                frames << m_pending;
            m_pending.clear();
            m_overrun = false;
            continue;
        }
        if (m_overrun) {
            ++m_dropped;
            continue;
        }
        if (m_pending.size() >= MaxPending) {
            // The run cannot be a frame any more: it goes, and its tail up to the next
            // terminator with it.
            m_dropped += m_pending.size() + 1;
            m_pending.clear();
            m_overrun = true;
            continue;
        }
        m_pending.append(c);
    }
    return frames;
}

qsizetype FrameBuffer::takeDropped()
{
    const qsizetype n = m_dropped;
    m_dropped = 0;
    return n;
}

/*
 * Joins the serial port's reads to the frame buffer and the parser. Each read announces itself,
 * and the frames the buffer completes join a queue. The queue is drained in order: each frame is
 * reported raw and, when it parses, as a ring stamped with Clock::now().
 */
#include "calleridlink.h"

#include "clock.h"
#include "hatakaydi.h"

CallerIdLink::CallerIdLink(QObject *parent)
    : QObject(parent)
    , m_port(this)
{
    connect(&m_port, &SerialLink::opened, this, &CallerIdLink::opened);
    connect(&m_port, &SerialLink::closed, this, &CallerIdLink::closed);
    connect(&m_port, &SerialLink::rxChar, this, &CallerIdLink::onRead);
}

void CallerIdLink::open(const QString &portName)
{
    m_port.setPortName(portName);
    m_port.open();
}

void CallerIdLink::close()
{
    m_port.close();
}

void CallerIdLink::onRead()
{
    Q_EMIT received();
    feed(m_port.readAll());
}

void CallerIdLink::feed(const QByteArray &bytes)
{
    m_queue.append(m_buffer.append(bytes));
    if (const qsizetype dropped = m_buffer.takeDropped()) {
        // Line noise or a box gone astray: the frames behind it still come through.
        hataKaydet(QStringLiteral("Arayan numara cihazından gelen %1 bayt çerçeve olmadığı için atıldı.").arg(dropped),
            QStringLiteral("%1 bayttan uzun, satır sonu olmayan veri").arg(FrameBuffer::MaxPending));
        Q_EMIT noiseDropped(dropped);
    }
    // A receiver that runs a nested event loop can bring the next read in here. Its frames wait in
    // the queue for the outer loop, which keeps them in order.
    if (m_busy)
        return;
    m_busy = true;
    // Clears m_busy on every exit from the loop, including an exception thrown by a receiver.
    struct Bitir {
        bool &busy;
        ~Bitir() { busy = false; }
    } bitir { m_busy };
    while (!m_queue.isEmpty()) {
        const QByteArray raw = m_queue.takeFirst();
        Q_EMIT frameReceived(raw);
        if (const auto frame = parseCallerIdFrame(raw, Clock::now()))
            Q_EMIT ring(*frame);
    }
}

#pragma once

#include "callerframe.h"
#include "framebuffer.h"
#include "seriallink.h"

#include <QByteArray>
#include <QList>
#include <QObject>

// The caller-ID box on its serial port: the port, the receive buffer and the frame parser. It
// reports every frame it receives, and every well-formed one as a ring with its arrival time.
// Window-free: the desk, the benchmark and the tests use it without a screen.
class CallerIdLink : public QObject
{
    Q_OBJECT

public:
    explicit CallerIdLink(QObject *parent = nullptr);

    // Opens the named port (see SerialLink::open); throws AppError when it cannot.
    void open(const QString &portName);
    void close();
    bool isOpen() const { return m_port.isOpen(); }
    QString portName() const { return m_port.portName(); }
    bool cts() { return m_port.cts(); }
    bool dsr() { return m_port.dsr(); }

    // Bytes of a frame not yet finished; they survive closing and opening the port.
    const FrameBuffer &buffer() const { return m_buffer; }

    // Hands bytes to the parser as if the port had read them (the port's own reads come here).
    void feed(const QByteArray &bytes);

Q_SIGNALS:
    void opened();
    void closed();
    // Bytes arrived from the box (the modem lines may have changed with them).
    void received();
    // Every frame, well-formed or not, as it came (without its terminator).
    void frameReceived(const QByteArray &raw);
    // A well-formed frame.
    void ring(const CallerIdFrame &frame);
    // A run of bytes without a terminator grew too long to be a frame and was dropped.
    void noiseDropped(qsizetype bytes);

private:
    void onRead();

    SerialLink m_port;
    FrameBuffer m_buffer;
    // Frames waiting while one is being handed on: a receiver may open a modal box, in whose
    // loop the next read arrives; its frames go out after the current one, in order.
    QList<QByteArray> m_queue;
    bool m_busy = false;
};

#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QStringList>

// The serial link to the caller-ID box: 38400 baud, 8N1, no flow control, DTR and RTS held low,
// receive only. QSerialPort watches the device through the event loop of the thread that owns
// it, so every notification arrives on the user-interface thread, also inside modal loops.
class SerialLink : public QObject
{
    Q_OBJECT

public:
    static constexpr qint32 BaudRate = 38400;

    explicit SerialLink(QObject *parent = nullptr);
    ~SerialLink() override;

    // A device name ("ttyUSB0", "COM5") or a full path ("/dev/pts/3"). Only while closed:
    // throws AppError when the port is open.
    void setPortName(const QString &name);
    QString portName() const { return m_portName; }

    // Opens for reading with the settings above; throws AppError with the platform's text when
    // the device does not exist, is busy or the port is already open. Emits opened().
    void open();
    bool isOpen() const { return m_port.isOpen(); }
    // Does nothing when closed; otherwise closes and emits closed().
    void close();

    // Every byte waiting in the port.
    QByteArray readAll() { return m_port.readAll(); }

    // The modem lines; false where the port cannot tell (a pseudo-terminal cannot).
    bool cts();
    bool dsr();

    // The serial port names that the system reports.
    static QStringList portNames();

Q_SIGNALS:
    void opened();
    void closed();
    // Bytes are waiting; count is how many.
    void rxChar(qint64 count);

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    QSerialPort::PinoutSignals pinout();

    QSerialPort m_port;
    QString m_portName;
};

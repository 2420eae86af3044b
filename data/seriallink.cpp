#include "seriallink.h"

#include "errors.h"

#include <QSerialPortInfo>

SerialLink::SerialLink(QObject *parent)
    : QObject(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLink::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLink::onError);
}

SerialLink::~SerialLink()
{
    // Closing while being destroyed notifies nobody: the receivers may be half gone.
    QSignalBlocker block(this);
    close();
}

void SerialLink::setPortName(const QString &name)
{
    if (m_port.isOpen())
        throw AppError(QStringLiteral("Cannot change the port name while the port is open"));
    m_portName = name;
    m_port.setPortName(name);
}

void SerialLink::open()
{
    if (m_port.isOpen())
        throw AppError(QStringLiteral("Port %1 is already open").arg(m_portName));
    if (m_portName.isEmpty())
        throw AppError(QStringLiteral("No port name"));

    m_port.setBaudRate(BaudRate);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadOnly)) {
        const QString text = m_port.errorString();
        m_port.clearError();
        throw AppError(QStringLiteral("%1: %2").arg(m_portName, text));
    }
    // The box is powered from the port on some models and must never see DTR or RTS raised.
    // A pseudo-terminal has no modem lines; it refuses both requests, which is harmless.
    m_port.setDataTerminalReady(false);
    m_port.setRequestToSend(false);
    m_port.clearError();
    Q_EMIT opened();
}

void SerialLink::close()
{
    if (!m_port.isOpen())
        return;
    m_port.close();
    m_port.clearError();
    Q_EMIT closed();
}

QSerialPort::PinoutSignals SerialLink::pinout()
{
    if (!m_port.isOpen())
        return QSerialPort::NoSignal;
    const QSerialPort::PinoutSignals s = m_port.pinoutSignals();
    // Where the lines cannot be read the answer is an unsupported-operation error: both off.
    if (m_port.error() != QSerialPort::NoError) {
        m_port.clearError();
        return QSerialPort::NoSignal;
    }
    return s;
}

bool SerialLink::cts()
{
    return pinout().testFlag(QSerialPort::ClearToSendSignal);
}

bool SerialLink::dsr()
{
    return pinout().testFlag(QSerialPort::DataSetReadySignal);
}

QStringList SerialLink::portNames()
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names << info.portName();
    return names;
}

void SerialLink::onReadyRead()
{
    Q_EMIT rxChar(m_port.bytesAvailable());
}

void SerialLink::onError(QSerialPort::SerialPortError error)
{
    // A device that went away (a USB adapter pulled out) cannot be read again: close the port so
    // that the panels say so. Every other error leaves the port as it is.
    if (error == QSerialPort::ResourceError)
        close();
}

#include "link/serialtransport.h"

#include <QSerialPort>

#include <cerrno>
#include <unistd.h>

namespace krv {

namespace {

// Qt reports a device locked by another program and a device this user may not open with the
// same error; the file's own access rights tell them apart.
OpenStatus classify(QSerialPort::SerialPortError e, const QString &device)
{
    switch (e) {
    case QSerialPort::PermissionError: {
        const QByteArray path = device.toLocal8Bit();
        if (::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES)
            return OpenStatus::PermissionDenied;
        return OpenStatus::Busy;
    }
    case QSerialPort::DeviceNotFoundError:
        return OpenStatus::NotFound;
    default:
        return OpenStatus::Failed;
    }
}

bool configure(QSerialPort &port)
{
    return port.setBaudRate(QSerialPort::Baud9600) && port.setDataBits(QSerialPort::Data8)
           && port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::TwoStop)
           && port.setFlowControl(QSerialPort::NoFlowControl);
}

} // namespace

SerialTransport::SerialTransport(const QString &device, QObject *parent)
    : Transport(parent), m_port(new QSerialPort(this)), m_device(device)
{
    connect(m_port, &QSerialPort::readyRead, this, &Transport::bytesArrived);
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { onError(int(e)); });
}

SerialTransport::~SerialTransport() = default;

OpenStatus SerialTransport::open(QString *error)
{
    if (m_port->isOpen())
        m_port->close();
    if (m_device.isEmpty()) {
        if (error)
            *error = QStringLiteral("no device");
        return OpenStatus::NotFound;
    }
    m_port->setPortName(m_device);
    if (!m_port->open(QIODevice::ReadWrite)) {
        if (error)
            *error = m_port->errorString();
        const OpenStatus r = classify(m_port->error(), m_device);
        m_port->clearError();
        return r;
    }
    if (!configure(*m_port)) {
        if (error)
            *error = m_port->errorString();
        m_port->close();
        m_port->clearError();
        return OpenStatus::Failed;
    }
    clearInput();
    return OpenStatus::Ok;
}

void SerialTransport::close()
{
    if (m_port->isOpen())
        m_port->close();
}

bool SerialTransport::isOpen() const
{
    return m_port->isOpen();
}

qint64 SerialTransport::write(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return -1;
    return m_port->write(bytes);
}

QByteArray SerialTransport::readAll()
{
    if (!m_port->isOpen())
        return {};
    return m_port->readAll();
}

void SerialTransport::clearInput()
{
    if (m_port->isOpen()) {
        m_port->clear(QSerialPort::Input);
        m_port->readAll();
    }
}

void SerialTransport::onError(int error)
{
    // A device that was unplugged or hung up either fails outright (resource error) or reads
    // end of file, which Qt reports as a read error and then reports again on every wake-up of
    // the still-armed notifier. Both end the port: close it so nothing spins on a dead device.
    const auto e = QSerialPort::SerialPortError(error);
    if (e != QSerialPort::ResourceError && e != QSerialPort::ReadError)
        return;
    const QString why = e == QSerialPort::ReadError
                            ? QStringLiteral("the device hung up (%1)").arg(m_port->errorString())
                            : m_port->errorString();
    if (m_port->isOpen())
        m_port->close();
    m_port->clearError();
    emit lost(why);
}

OpenStatus SerialTransport::probe(const QString &device)
{
    QSerialPort port;
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite))
        return classify(port.error(), device);
    port.close();
    return OpenStatus::Ok;
}

} // namespace krv

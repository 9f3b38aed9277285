#include "link/serialtransport.h"

#include "link/linklog.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>

#include <cerrno>
#include <termios.h>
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
    beginEpoch();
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
    beginEpoch();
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

bool SerialTransport::isHangUp(int serialPortError, const QString &device, qintptr handle)
{
    const auto e = QSerialPort::SerialPortError(serialPortError);
    if (e != QSerialPort::ResourceError && e != QSerialPort::ReadError)
        return false;
    // A removed adapter takes its device node with it; a hung-up terminal (the far end of a
    // pseudo-terminal closed, a USB adapter pulled) refuses every request on the handle.
    if (!device.isEmpty() && !QFileInfo::exists(device))
        return true;
    if (handle < 0)
        return true;
    termios t{};
    return ::tcgetattr(int(handle), &t) != 0;
}

void SerialTransport::onError(int error)
{
    // Called inside the port's own signal. What the device says decides: a device that is still
    // there (noise on the line, a read that found nothing) keeps its port; the bytes that can be
    // read are read from the event loop. Only a device that went away ends the port.
    const auto e = QSerialPort::SerialPortError(error);
    if (e != QSerialPort::ResourceError && e != QSerialPort::ReadError)
        return;
    const QString text = m_port->errorString();
    if (!isHangUp(error, m_device, m_port->isOpen() ? m_port->handle() : -1)) {
        qCDebug(lcLink).noquote() << "port" << m_device << "read error, device still present:" << text;
        m_port->clearError();
        // Reading again arms the port's read notification, which Qt leaves off after a resource error.
        QTimer::singleShot(0, this, [this] {
            if (m_port->isOpen())
                emit bytesArrived();
        });
        return;
    }
    const QString why = e == QSerialPort::ReadError ? QStringLiteral("the device hung up (%1)").arg(text) : text;
    if (m_port->isOpen())
        m_port->close();
    m_port->clearError();
    beginEpoch();
    reportLost(why);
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

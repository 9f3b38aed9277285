#include "link/modbuslink.h"
#include "link/crc.h"
#include "link/frame.h"

#include <QSerialPort>

namespace krv {

ModbusLink::ModbusLink(QObject *parent)
    : QObject(parent), m_port(new QSerialPort(this))
{
    m_rxdTimer.setSingleShot(true);
    m_rxdTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_rxdTimer, &QTimer::timeout, this, &ModbusLink::onTimeout);
    connect(m_port, &QSerialPort::readyRead, this, &ModbusLink::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ResourceError)
            onPortError();
    });
}

ModbusLink::~ModbusLink()
{
    m_queue.clear();
    m_current.reset();
}

static ModbusLink::OpenResult classify(QSerialPort::SerialPortError e)
{
    // A device locked or opened exclusively by another program.
    if (e == QSerialPort::PermissionError)
        return ModbusLink::OpenResult::Busy;
    return ModbusLink::OpenResult::Failed;
}

static bool configure(QSerialPort &port)
{
    return port.setBaudRate(QSerialPort::Baud9600) && port.setDataBits(QSerialPort::Data8)
           && port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::TwoStop)
           && port.setFlowControl(QSerialPort::NoFlowControl);
}

ModbusLink::OpenResult ModbusLink::open(const QString &device, QString *error)
{
    if (m_port->isOpen())
        close();
    if (device.isEmpty()) {
        if (error)
            *error = QStringLiteral("no device");
        return OpenResult::Failed;
    }
    m_port->setPortName(device);
    if (!m_port->open(QIODevice::ReadWrite)) {
        if (error)
            *error = m_port->errorString();
        const OpenResult r = classify(m_port->error());
        m_port->clearError();
        return r;
    }
    if (!configure(*m_port)) {
        if (error)
            *error = m_port->errorString();
        m_port->close();
        m_port->clearError();
        return OpenResult::Failed;
    }
    m_device = device;
    clearInput();
    return OpenResult::Ok;
}

void ModbusLink::close()
{
    if (m_port->isOpen())
        m_port->close();
    m_device.clear();
}

bool ModbusLink::isOpen() const
{
    return m_port->isOpen();
}

ModbusLink::OpenResult ModbusLink::probe(const QString &device)
{
    QSerialPort port;
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite))
        return classify(port.error());
    port.close();
    return OpenResult::Ok;
}

quint16 ModbusLink::reg(int k) const
{
    return registerAt(m_rx, k);
}

void ModbusLink::Read(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr, qint32 Byte_Count,
                      int ComCount, Done done, QObject *context)
{
    const auto frame = readRequest(Ats_Addr, Ats_Func, Ats_Start_Addr, Byte_Count);
    enqueue(Txn{Kind::Read, frame.value_or(QByteArray()), ComCount, std::move(done), context,
                context != nullptr});
}

void ModbusLink::WriteConfig_Value(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr,
                                   int Byte_Count, Done done, QObject *context)
{
    const quint16 v = quint16(qBound(0, Byte_Count, 65535));
    enqueue(Txn{Kind::Write, writeRequest(Ats_Addr, Ats_Func, Ats_Start_Addr, v), 8, std::move(done),
                context, context != nullptr});
}

void ModbusLink::dropQueued()
{
    m_queue.clear();
}

void ModbusLink::enqueue(Txn t)
{
    m_queue.push_back(std::move(t));
    if (!m_current && !m_starting)
        startNext();
}

void ModbusLink::startNext()
{
    // Runs queued requests in order; a finished callback may queue more, which the
    // loop picks up without recursing.
    m_starting = true;
    while (!m_current && !m_queue.empty()) {
        Txn t = std::move(m_queue.front());
        m_queue.pop_front();
        if (t.hasContext && !t.context)
            continue;
        m_current = std::move(t);
        begin();
    }
    m_starting = false;
}

void ModbusLink::clearInput()
{
    if (m_port->isOpen()) {
        m_port->clear(QSerialPort::Input);
        m_port->readAll();
    }
    m_pending.clear();
    m_overflow = false;
}

void ModbusLink::begin()
{
    Txn &t = *m_current;
    m_rxdTimer.stop();
    clearInput();
    if (t.frame.isEmpty() || !m_port->isOpen()) {
        // Nothing can be sent: a failed transaction, reported from the event loop
        // so that callers always see an asynchronous result.
        if (t.kind == Kind::Read) {
            QTimer::singleShot(0, this, [this] { complete(false); });
        } else {
            QTimer::singleShot(0, this, [this] { finishWrite(false); });
        }
        return;
    }
    const qint64 written = m_port->write(t.frame);
    if (written != t.frame.size()) {
        QTimer::singleShot(0, this, [this, k = t.kind] {
            clearInput();
            if (k == Kind::Read)
                complete(false);
            else
                finishWrite(false);
        });
        return;
    }
    emit requestSent(t.frame);
    m_rxdTimer.start(t.kind == Kind::Read ? m_readTimeout : m_writeTimeout);
}

void ModbusLink::onReadyRead()
{
    const QByteArray in = m_port->readAll();
    if (!m_current || m_awaitingRetryAnswer || !m_rxdTimer.isActive()) {
        // Late or unsolicited bytes: dropped, the next transaction starts clean.
        return;
    }
    if (m_pending.size() + in.size() > MaxReceive) {
        m_overflow = true;
        m_pending = m_pending.left(MaxReceive);
        return;
    }
    m_pending.append(in);
    const int expected = m_current->expected;
    if (m_pending.size() == expected && !m_overflow) {
        if (m_current->kind == Kind::Read)
            finishRead(false);
        else
            finishWrite(true);
    }
}

void ModbusLink::onTimeout()
{
    if (!m_current || m_awaitingRetryAnswer)
        return;
    if (m_current->kind == Kind::Read)
        finishRead(true);
    else
        finishWrite(false);
}

void ModbusLink::finishRead(bool timedOut)
{
    const int expected = m_current->expected;
    if (timedOut || m_overflow || m_pending.size() != expected) {
        // Wrong length: Rx_Buffer keeps the last good-length answer.
        complete(false);
        return;
    }
    m_rx = m_pending;
    m_pending.clear();
    const CrcState crc = crcOf(m_rx, expected - 2);
    const bool ok = crc.VL == quint8(m_rx.at(expected - 2)) && crc.VH == quint8(m_rx.at(expected - 1));
    if (!ok)
        clearInput();
    // The response timer is left running after a success, as on the controller's own tools;
    // it has no effect once the transaction is complete.
    m_rxdTimer.stop();
    complete(ok);
}

void ModbusLink::finishWrite(bool ok)
{
    m_rxdTimer.stop();
    clearInput();
    if (ok) {
        complete(true);
        return;
    }
    if (!m_retryPrompt) {
        complete(false);
        return;
    }
    m_awaitingRetryAnswer = true;
    QPointer<ModbusLink> self(this);
    m_retryPrompt([self](bool retry) {
        if (!self || !self->m_current)
            return;
        self->m_awaitingRetryAnswer = false;
        if (retry) {
            // Fresh request, fresh CRC (the same bytes, computed again).
            Txn &t = *self->m_current;
            const quint16 v = quint16(quint8(t.frame.at(4)) * 256 + quint8(t.frame.at(5)));
            t.frame = writeRequest(quint8(t.frame.at(0)), quint8(t.frame.at(1)),
                                   qint16(quint8(t.frame.at(2)) * 256 + quint8(t.frame.at(3))), v);
            self->begin();
        } else {
            self->complete(false);
        }
    });
}

void ModbusLink::complete(bool ok)
{
    if (!m_current)
        return;
    Txn t = std::move(*m_current);
    m_current.reset();
    m_pending.clear();
    emit transactionFinished(ok);
    if (t.done && (!t.hasContext || t.context))
        t.done(ok);
    if (!m_starting)
        startNext();
}

void ModbusLink::onPortError()
{
    // The device went away: fail what is running and close the port.
    const bool wasOpen = m_port->isOpen();
    m_rxdTimer.stop();
    if (wasOpen)
        m_port->close();
    m_port->clearError();
    m_device.clear();
    emit portLost();
    if (m_current && !m_awaitingRetryAnswer) {
        if (m_current->kind == Kind::Read)
            complete(false);
        else
            finishWrite(false);
    }
}

} // namespace krv

/*
 * Simulates a device in memory. write() records the bytes and asks the responder for an answer,
 * which deliver() schedules as a flight on a clock timer. land() moves a flight's bytes into the
 * inbox and emits bytesArrived(), and readAll() empties the inbox. open() and close() both empty
 * the inbox, close() also stops pending flights, and land() discards bytes while closed.
 */
#include "link/memorytransport.h"

#include <algorithm>

namespace krv {

MemoryTransport::MemoryTransport(Clock *clock, QObject *parent) : Transport(parent), m_clock(clock) {}

MemoryTransport::~MemoryTransport()
{
    dropFlights();
}

OpenStatus MemoryTransport::open(QString *error)
{
    // A configured failure returns with a matching message and leaves the transport closed.
    if (m_openStatus != OpenStatus::Ok) {
        if (error)
            *error = m_openStatus == OpenStatus::Busy ? QStringLiteral("The device is already opened")
                     : m_openStatus == OpenStatus::PermissionDenied ? QStringLiteral("Permission denied")
                                                                    : QStringLiteral("No such device");
        return m_openStatus;
    }
    beginEpoch();
    m_open = true;
    m_inbox.clear();
    return OpenStatus::Ok;
}

void MemoryTransport::close()
{
    beginEpoch();
    m_open = false;
    m_inbox.clear();
    dropFlights();
}

qint64 MemoryTransport::write(const QByteArray &bytes)
{
    if (!m_open)
        return -1;
    // With a limit of 3, a write of 8 bytes records and reports 3, and the responder sees only
    // those 3.
    const QByteArray sent = m_writeLimit >= 0 ? bytes.left(m_writeLimit) : bytes;
    m_written.append(sent);
    if (m_responder) {
        const QByteArray answer = m_responder(sent);
        if (!answer.isEmpty())
            deliver(answer, m_replyDelayUs);
    }
    return sent.size();
}

QByteArray MemoryTransport::readAll()
{
    QByteArray out;
    out.swap(m_inbox);
    return out;
}

void MemoryTransport::deliver(const QByteArray &bytes, qint64 afterUs)
{
    LinkTimer *timer = m_clock->createTimer(this);
    connect(timer, &LinkTimer::timeout, this, [this, timer] { land(timer); });
    m_flights.push_back({timer, bytes});
    timer->start(afterUs);
}

void MemoryTransport::land(LinkTimer *timer)
{
    const auto it = std::find_if(m_flights.begin(), m_flights.end(), [timer](const Flight &f) { return f.timer == timer; });
    // A timer already landed or dropped finds no flight, so a stray timeout does nothing.
    if (it == m_flights.end())
        return;
    const QByteArray bytes = it->bytes;
    m_flights.erase(it);
    timer->deleteLater();
    // Bytes landing on a closed transport are discarded.
    if (!m_open)
        return;
    m_inbox.append(bytes);
    emit bytesArrived();
}

void MemoryTransport::dropFlights()
{
    for (Flight &f : m_flights) {
        f.timer->stop();
        f.timer->deleteLater();
    }
    m_flights.clear();
}

void MemoryTransport::hangUp(const QString &why)
{
    const bool wasOpen = m_open;
    close();
    // lost is reported only when the device was open.
    if (wasOpen)
        reportLost(why);
}

} // namespace krv

#pragma once
// A transport inside the process: each request written is handed to a responder, whose answer
// arrives after a delay on a clock (virtual in tests). Tests and benchmarks use it to talk to a
// controller model without a serial device; they can also put any bytes on the "line".
#include "link/clock.h"
#include "link/transport.h"

#include <QList>
#include <functional>
#include <vector>

namespace krv {

class MemoryTransport : public Transport
{
    Q_OBJECT
public:
    // The answer to one written request (empty: no answer).
    using Responder = std::function<QByteArray(const QByteArray &request)>;

    explicit MemoryTransport(Clock *clock = Clock::system(), QObject *parent = nullptr);
    ~MemoryTransport() override;

    OpenStatus open(QString *error = nullptr) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    qint64 write(const QByteArray &bytes) override;
    QByteArray readAll() override;
    void clearInput() override { m_inbox.clear(); }
    QString name() const override { return m_name; }
    LineSettings lineSettings() const override { return m_settings; }

    void setName(const QString &name) { m_name = name; }
    void setLineSettings(const LineSettings &s) { m_settings = s; }
    void setResponder(Responder r) { m_responder = std::move(r); }
    // Time from the end of a write to the arrival of the responder's answer.
    void setReplyDelayUs(qint64 us) { m_replyDelayUs = us; }
    // What the next open() reports (Ok by default).
    void setOpenStatus(OpenStatus s) { m_openStatus = s; }
    // Accept at most `n` bytes of each write (-1: all); models a driver refusing part of a frame.
    void setWriteLimit(qint64 n) { m_writeLimit = n; }

    // Puts bytes on the line towards the link after `afterUs` (0: from the event loop, at once).
    void deliver(const QByteArray &bytes, qint64 afterUs = 0);
    // Bytes scheduled and not delivered yet.
    int inFlight() const { return int(m_flights.size()); }
    // The device goes away: closed, deliveries dropped, lost() emitted from the event loop.
    void hangUp(const QString &why = QStringLiteral("device removed"));

    // Every write, in order.
    const QList<QByteArray> &written() const { return m_written; }
    void clearWritten() { m_written.clear(); }
    Clock *clock() const { return m_clock; }

private:
    struct Flight {
        LinkTimer *timer;
        QByteArray bytes;
    };
    void land(LinkTimer *timer);
    void dropFlights();

    Clock *m_clock;
    QString m_name = QStringLiteral("memory");
    LineSettings m_settings;
    Responder m_responder;
    qint64 m_replyDelayUs = 0;
    OpenStatus m_openStatus = OpenStatus::Ok;
    qint64 m_writeLimit = -1;
    bool m_open = false;
    QByteArray m_inbox;
    std::vector<Flight> m_flights;
    QList<QByteArray> m_written;
};

} // namespace krv

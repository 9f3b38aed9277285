/*
 * Runs Modbus request and answer transactions over one Transport, one at a time from a queue.
 * begin() waits for a connection or for line silence, send() writes the frame and starts the reply
 * timer, and onBytesArrived() gathers bytes until the expected length or an exception reply, which
 * check() and evaluate() judge. Reads end in complete(). Failed writes go through failTry(), which
 * may ask m_retryPrompt whether to resend. m_serial and m_phase guard each deferred callback, so
 * one that outlives its attempt does nothing.
 */
#include "link/modbuslink.h"
#include "link/crc.h"
#include "link/frame.h"
#include "link/linklog.h"
#include "link/serialtransport.h"

#include <QDateTime>
#include <QTime>
#include <QTimer>

namespace krv {

namespace {

QString stamp()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// Only these single writes get an answer that echoes the request's address and value, which
// check() compares.
bool isWriteFunction(quint8 f)
{
    return f == Func::WriteCoil || f == Func::WriteRegister;
}

} // namespace

ModbusLink::ModbusLink(QObject *parent, Clock *clock)
    : QObject(parent), m_clock(clock ? clock : Clock::system()),
      m_responseTimer(m_clock->createTimer(this)), m_silenceTimer(m_clock->createFineTimer(this))
{
    // Registered so LinkExchange and PortEvent can travel through queued signal connections.
    qRegisterMetaType<krv::LinkExchange>();
    qRegisterMetaType<krv::PortEvent>();
    connect(m_responseTimer, &LinkTimer::timeout, this, &ModbusLink::onResponseTimeout);
    connect(m_silenceTimer, &LinkTimer::timeout, this, &ModbusLink::onSilenceElapsed);
}

ModbusLink::~ModbusLink()
{
    // Queued and running transactions go without callbacks, and the transport is disconnected
    // before it is destroyed, so its signals cannot reach this link.
    m_queue.clear();
    m_current.reset();
    if (m_transport) {
        disconnect(m_transport.get(), nullptr, this, nullptr);
        m_transport.reset();
    }
}

void ModbusLink::retire(std::unique_ptr<Transport> transport)
{
    if (!transport)
        return;
    // Disconnected before closing, so nothing it emits while closing reaches this link; deletion
    // is left to the event loop.
    disconnect(transport.get(), nullptr, this, nullptr);
    transport->close();
    transport.release()->deleteLater();
}

void ModbusLink::reportPortEvent(PortEventKind kind, const QString &port, const QString &detail)
{
    PortEvent e;
    e.kind = kind;
    e.port = port;
    e.detail = detail;
    e.timeMs = QDateTime::currentMSecsSinceEpoch();
    emit portEvent(e);
}

ModbusLink::OpenResult ModbusLink::open(const QString &port, QString *error)
{
    return open(openTransport(port, m_clock), error);
}

ModbusLink::OpenResult ModbusLink::open(std::unique_ptr<Transport> transport, QString *error)
{
    // Closing first clears m_lostPort only if the old port was open, so a port opened again after
    // a loss still reports Reopened below.
    close();
    retire(std::move(m_transport));
    m_transport = std::move(transport);
    m_openResult = LinkResult{};
    // A null transport fails as NotOpen, with a message giving the network port form.
    if (!m_transport) {
        m_openResult.error = LinkError::NotOpen;
        if (error)
            *error = QStringLiteral("a network port is written tcp://HOST:PORT");
        return OpenResult::Failed;
    }
    m_openResult.port = m_transport->name();
    QString why;
    const OpenResult r = m_transport->open(&why);
    if (error)
        *error = why;
    if (r != OpenResult::Ok) {
        // Busy and PermissionDenied get their own errors; any other failure becomes OpenFailed
        // with the transport's reason in detail.
        m_openResult.error = r == OpenResult::Busy               ? LinkError::PortBusy
                             : r == OpenResult::PermissionDenied ? LinkError::PermissionDenied
                                                                 : LinkError::OpenFailed;
        m_openResult.detail = why;
        qCDebug(lcLink).noquote() << stamp() << "open" << m_transport->name() << "failed:"
                                 << LinkResult::kindName(m_openResult.error) << why;
        reportPortEvent(r == OpenResult::Busy ? PortEventKind::Busy : PortEventKind::Refused, m_transport->name(), why);
        return r;
    }
    connect(m_transport.get(), &Transport::bytesArrived, this, &ModbusLink::onBytesArrived);
    connect(m_transport.get(), &Transport::lost, this, &ModbusLink::onTransportLost);
    connect(m_transport.get(), &Transport::ready, this, &ModbusLink::onTransportReady);
    connect(m_transport.get(), &Transport::connectFailed, this, &ModbusLink::onConnectFailed);
    m_device = m_transport->name();
    // With no receive time the first request goes out without waiting for silence, and any learned
    // station is forgotten.
    m_lastRxUs = m_lastTxEndUs = -1;
    m_knownStation = 0;
    clearInput();
    qCDebug(lcLink).noquote() << stamp() << "opened" << m_device << "frame silence" << frameSilenceUs() << "us";
    // A port that is ready at once reports Reopened here; one still connecting reports it from
    // onTransportReady().
    if (m_transport->isReady() && m_device == m_lostPort) {
        m_lostPort.clear();
        reportPortEvent(PortEventKind::Reopened, m_device);
    }
    return OpenResult::Ok;
}

void ModbusLink::close()
{
    if (m_transport && m_transport->isOpen()) {
        m_transport->close();
        m_lostPort.clear(); // closed on purpose: opening it again is no reopening
        qCDebug(lcLink).noquote() << stamp() << "closed" << m_device;
    }
    m_device.clear();
}

bool ModbusLink::isOpen() const
{
    return m_transport && m_transport->isOpen();
}

ModbusLink::OpenResult ModbusLink::probe(const QString &device)
{
    return SerialTransport::probe(device);
}

qint64 ModbusLink::frameSilenceUs() const
{
    // A non-negative setting overrides; otherwise the gap is 3.5 character times of the port's
    // line settings, or of defaults with no transport.
    if (m_silenceSetting >= 0)
        return m_silenceSetting;
    const LineSettings line = m_transport ? m_transport->lineSettings() : LineSettings{};
    return line.characterTimeUs(3.5);
}

// m_rx holds the last read answer of the expected length, stored even when it failed its checks.
quint16 ModbusLink::reg(int k) const
{
    return registerAt(m_rx, k);
}

void ModbusLink::read(quint8 station, quint8 function, qint16 startRegister, qint32 count,
                      int replyLength, Done done, QObject *context, int timeoutMs)
{
    // A request that cannot be built becomes an empty frame, which begin() fails as BadRequest;
    // the address is kept unsigned, so -1 is stored as 65535.
    const auto frame = readRequest(station, function, startRegister, count);
    enqueue(Txn{Kind::Read, frame.value_or(QByteArray()), replyLength, std::move(done), context,
                context != nullptr, station, function, int(quint16(startRegister)), timeoutMs});
}

void ModbusLink::ReadAhead(quint8 station, quint8 function, qint16 startRegister, qint32 count,
                           int replyLength, Done done, QObject *context)
{
    // As read(), but with the default time-out and queued before every ordinary transaction.
    const auto frame = readRequest(station, function, startRegister, count);
    enqueue(Txn{Kind::Read, frame.value_or(QByteArray()), replyLength, std::move(done), context,
                context != nullptr, station, function, int(quint16(startRegister)), 0, true});
}

void ModbusLink::writeRegister(quint8 station, quint8 function, qint16 startRegister,
                                   int count, Done done, QObject *context)
{
    // The value is clamped: -5 is written as 0 and 70000 as 65535; the echo answer is 8 bytes.
    const quint16 v = quint16(qBound(0, count, 65535));
    enqueue(Txn{Kind::Write, writeRequest(station, function, startRegister, v), 8, std::move(done),
                context, context != nullptr, station, function, int(quint16(startRegister)), 0});
}

void ModbusLink::dropQueued()
{
    m_queue.clear();
}

void ModbusLink::enqueue(Txn t)
{
    // Ahead entries go before the first ordinary one and keep their own order: A1, N1 plus A2
    // gives A1, A2, N1.
    if (t.ahead)
        m_queue.insert(std::find_if(m_queue.begin(), m_queue.end(), [](const Txn &q) { return !q.ahead; }), std::move(t));
    else
        m_queue.push_back(std::move(t));
    // Inside startNext() the running loop picks the new entry up itself.
    if (!m_current && !m_starting)
        startNext();
}

void ModbusLink::startNext()
{
    // Runs queued requests in order; a finished callback may queue more, which the
    // loop picks up without recursing.
    m_starting = true;
    // The loop moves on only when the transaction just begun has already finished; one left
    // waiting or failing later stops it.
    while (!m_current && !m_queue.empty()) {
        Txn t = std::move(m_queue.front());
        m_queue.pop_front();
        // A transaction whose context object was destroyed is dropped without a callback.
        if (t.hasContext && !t.context)
            continue;
        m_current = std::move(t);
        begin();
    }
    m_starting = false;
}

void ModbusLink::clearInput()
{
    if (m_transport && m_transport->isOpen()) {
        // Buffered bytes are logged before being discarded, and the partial answer and overflow
        // state are reset.
        const QByteArray stale = m_transport->readAll();
        m_transport->clearInput();
        if (!stale.isEmpty())
            qCDebug(lcLink).noquote() << stamp() << "RX" << hex(stale) << "dropped (stale)";
    }
    m_pending.clear();
    m_overflow = false;
}

LinkResult ModbusLink::resultFor(LinkError e) const
{
    LinkResult r;
    r.error = e;
    r.port = m_transport ? m_transport->name() : m_device;
    if (m_current) {
        r.station = m_current->station;
        r.function = m_current->function;
        r.address = m_current->address;
        r.expected = m_current->expected;
        r.timeoutMs = replyTimeoutMs(m_current->kind, m_current->timeoutMs);
    }
    r.received = int(m_pending.size());
    return r;
}

void ModbusLink::begin()
{
    // A new serial makes every deferred failLater or retry callback of an earlier attempt do
    // nothing.
    ++m_serial;
    m_sentFrame.clear();
    m_responseTimer->stop();
    m_silenceTimer->stop();
    // These failures are reported through failLater(), never from inside begin().
    if (m_current->frame.isEmpty())
        return failLater(resultFor(LinkError::BadRequest));
    if (!isOpen())
        return failLater(resultFor(LinkError::NotOpen));
    if (!m_transport->isReady()) {
        // Still connecting: ready() or connectFailed() moves on.
        m_phase = Phase::Connecting;
        return;
    }
    clearInput();
    const qint64 now = m_clock->nowUs();
    // Silence counts from the last byte received. A request that got no answer has been followed
    // by its whole time-out, so the line is quiet after it anyway.
    const qint64 quietSince = m_lastRxUs;
    // With the last byte at 1 000 000 us, a 4 000 us gap and now at 1 002 000, sendAt is 1 004 000
    // and the timer waits 2 000 us; a later retry bar wins.
    const qint64 sendAt = qMax(quietSince >= 0 ? quietSince + frameSilenceUs() : now, m_retryNotBeforeUs);
    if (sendAt > now) {
        m_phase = Phase::Silence;
        const int timeout = replyTimeoutMs(m_current->kind, m_current->timeoutMs);
        // The deadline allows one reply time-out past sendAt; noise still arriving after it ends
        // the attempt as LineNoise.
        m_silenceDeadlineUs = sendAt + qint64(timeout) * 1000;
        m_silenceTimer->start(sendAt - now);
        return;
    }
    send();
}

void ModbusLink::onSilenceElapsed()
{
    if (m_phase == Phase::Silence && m_current)
        send();
}

void ModbusLink::send()
{
    const Txn &t = *m_current;
    clearInput();
    const qint64 written = m_transport->write(t.frame);
    // A partial write, or -1 from a closed transport, fails as SendFailed.
    if (written != t.frame.size()) {
        qCDebug(lcLink).noquote() << stamp() << "TX" << hex(t.frame) << "failed: written" << written;
        return failLater(resultFor(LinkError::SendFailed));
    }
    // Estimates when the last character leaves the line: one character time per byte after now.
    m_lastTxEndUs = m_clock->nowUs() + m_transport->lineSettings().characterTimeUs(t.frame.size());
    m_phase = Phase::Waiting;
    m_sentFrame = t.frame;
    m_sentUs = m_clock->nowUs();
    m_sentAtMs = QDateTime::currentMSecsSinceEpoch();
    qCDebug(lcLink).noquote() << stamp() << "TX" << hex(t.frame);
    emit requestSent(t.frame);
    // requestSent may have run code that finished or replaced this transaction.
    if (m_phase == Phase::Waiting && m_current)
        m_responseTimer->start(qint64(replyTimeoutMs(t.kind, t.timeoutMs)) * 1000);
}

void ModbusLink::onBytesArrived()
{
    if (!m_transport)
        return;
    const QByteArray in = m_transport->readAll();
    if (in.isEmpty())
        return;
    const qint64 now = m_clock->nowUs();
    // Every received byte restarts the silence count, even bytes dropped below.
    m_lastRxUs = now;
    switch (m_phase) {
    case Phase::Waiting:
        break;
    case Phase::Silence:
        qCDebug(lcLink).noquote() << stamp() << "RX" << hex(in) << "dropped (waiting for silence)";
        if (now >= m_silenceDeadlineUs) {
            m_silenceTimer->stop();
            const LinkResult r = resultFor(LinkError::LineNoise);
            if (m_current->kind == Kind::Read)
                complete(r);
            else
                failTry(r);
        } else {
            // Before the deadline, noise restarts the silence wait, never shorter than what is
            // left of the retry bar.
            m_silenceTimer->start(qMax(frameSilenceUs(), m_retryNotBeforeUs - now));
        }
        return;
    default:
        // Late or unsolicited bytes: dropped, the next transaction starts clean.
        qCDebug(lcLink).noquote() << stamp() << "RX" << hex(in) << "dropped (no request waiting)";
        return;
    }
    // Past MaxReceive the answer cannot be judged; later bytes are ignored and the time-out
    // reports WrongLength.
    if (m_overflow)
        return;
    if (m_pending.size() + in.size() > MaxReceive) {
        m_overflow = true;
        m_pending.append(in.left(MaxReceive - m_pending.size()));
        return;
    }
    m_pending.append(in);
    const Txn &t = *m_current;
    // A 5-byte reply with the function's high bit set and a valid CRC is an exception and ends the
    // wait early; when 5 bytes are expected, the length test already catches it.
    const bool exceptionAnswer = m_pending.size() == 5 && t.expected != 5
                                 && quint8(m_pending.at(1)) == quint8(t.function | 0x80) && hasValidCrc(m_pending);
    // A count that passes the expected length without meeting it, say 5 then 9 of 7, is never
    // evaluated; the time-out reports WrongLength.
    if (m_pending.size() == t.expected || exceptionAnswer)
        evaluate();
}

LinkResult ModbusLink::check(const QByteArray &answer) const
{
    const Txn &t = *m_current;
    const bool exceptionAnswer = answer.size() == 5 && quint8(answer.at(1)) == quint8(t.function | 0x80);
    // CRC comes first, so a garbled station or function byte reports BadCrc.
    if (!hasValidCrc(answer))
        return resultFor(LinkError::BadCrc);
    const quint8 station = quint8(answer.at(0));
    // Station 0 accepts any station until one is known; after a request to station 7 succeeds, it
    // accepts only 7.
    const bool stationOk = station == t.station
                           || (t.station == 0 && (m_knownStation == 0 || station == m_knownStation));
    if (!stationOk) {
        LinkResult r = resultFor(LinkError::WrongStation);
        r.answered = station;
        return r;
    }
    // Station is checked before the exception, so another station's refusal reports WrongStation.
    if (exceptionAnswer) {
        LinkResult r = resultFor(LinkError::Exception);
        r.exceptionCode = quint8(answer.at(2));
        return r;
    }
    if (quint8(answer.at(1)) != t.function) {
        LinkResult r = resultFor(LinkError::WrongFunction);
        r.answered = quint8(answer.at(1));
        return r;
    }
    // Bytes 2 to 5, address and value, must repeat the request.
    if (isWriteFunction(t.function) && answer.mid(2, 4) != t.frame.mid(2, 4))
        return resultFor(LinkError::WrongEcho);
    return resultFor(LinkError::None);
}

void ModbusLink::evaluate()
{
    m_responseTimer->stop();
    const Txn &t = *m_current;
    const LinkResult r = check(m_pending);
    if (t.kind == Kind::Read && m_pending.size() == t.expected)
        m_rx = m_pending; // a right-length answer replaces the buffer even when it fails
    qCDebug(lcLink).noquote() << stamp() << "RX" << hex(m_pending)
                              << (r ? QStringLiteral("ok") : LinkResult::kindName(r.error));
    reportExchange(r);
    // Only answers to an addressed request teach the station.
    if (r && t.station != 0)
        m_knownStation = quint8(m_pending.at(0));
    // After a bad CRC any further input on the line is flushed too.
    if (r.error == LinkError::BadCrc)
        clearInput();
    // Reads always end here; a failed write goes to failTry(), which may retry it.
    if (t.kind == Kind::Read || r)
        complete(r);
    else
        failTry(r);
}

void ModbusLink::onResponseTimeout()
{
    if (m_phase != Phase::Waiting || !m_current)
        return;
    // Nothing received gives TimedOut; a partial or overflowing answer gives WrongLength, e.g. 3
    // of 7 bytes.
    const LinkResult r = resultFor(m_pending.isEmpty() && !m_overflow ? LinkError::TimedOut : LinkError::WrongLength);
    qCDebug(lcLink).noquote() << stamp() << "time-out after" << r.timeoutMs << "ms:" << r.received << "of"
                              << r.expected << "bytes" << hex(m_pending);
    reportExchange(r);
    if (m_current->kind == Kind::Read)
        complete(r);
    else
        failTry(r);
}

void ModbusLink::reportExchange(const LinkResult &r)
{
    // Only a frame actually sent is reported, and clearing it limits each send to one report.
    if (m_sentFrame.isEmpty())
        return;
    LinkExchange x;
    x.request = m_sentFrame;
    x.response = m_pending;
    x.result = r;
    x.sentMs = m_sentAtMs;
    // Rounded from the last received byte: 12 600 us after sending gives 13 ms; -1 when nothing
    // came.
    x.responseMs = m_pending.isEmpty() ? -1 : qMax<qint64>(0, (m_lastRxUs - m_sentUs + 500) / 1000);
    m_sentFrame.clear();
    emit exchanged(x);
}

void ModbusLink::failLater(LinkResult r)
{
    // Reported from the event loop so that callers always see an asynchronous result.
    m_phase = Phase::Failing;
    // The serial and phase checks drop this callback if the attempt ended or moved on meanwhile.
    QTimer::singleShot(0, this, [this, serial = m_serial, r] {
        if (!m_current || m_serial != serial || m_phase != Phase::Failing)
            return;
        clearInput();
        if (m_current->kind == Kind::Read)
            complete(r);
        else
            failTry(r);
    });
}

void ModbusLink::failTry(const LinkResult &r)
{
    m_responseTimer->stop();
    m_silenceTimer->stop();
    clearInput();
    m_last = r;
    // An answer may still be on its way after a time-out: the retry waits one write time-out
    // more (dropping what arrives) so that a late echo of this try cannot acknowledge the next.
    if (r.error == LinkError::TimedOut || r.error == LinkError::WrongLength)
        m_retryNotBeforeUs = m_clock->nowUs() + qint64(replyTimeoutMs(Kind::Write)) * 1000;
    // Without a prompt a failed write ends at once, like a read.
    if (!m_retryPrompt) {
        complete(r);
        return;
    }
    m_phase = Phase::Prompting;
    QPointer<ModbusLink> self(this);
    const quint64 serial = m_serial;
    m_retryPrompt([self, serial, r](bool retry) {
        // The prompt may answer late or after the link is gone; these checks then drop the answer.
        if (!self || !self->m_current || self->m_serial != serial || self->m_phase != Phase::Prompting)
            return;
        if (retry) {
            // Fresh request, fresh CRC (the same bytes, computed again), sent from the event loop:
            // the answer may come from inside the failed try's own notification.
            Txn &t = *self->m_current;
            // The value is read back from bytes 4 and 5 of the old frame, high byte first, and
            // rebuilt with the stored address.
            const quint16 v = quint16(quint8(t.frame.at(4)) * 256 + quint8(t.frame.at(5)));
            t.frame = writeRequest(t.station, t.function, qint16(t.address), v);
            self->m_phase = Phase::Idle;
            // Idle with m_current still set marks the retry as scheduled; only this begin() moves
            // it on.
            QTimer::singleShot(0, self, [self, serial] {
                if (self && self->m_current && self->m_serial == serial && self->m_phase == Phase::Idle)
                    self->begin();
            });
        } else {
            self->complete(r);
        }
    });
}

void ModbusLink::complete(const LinkResult &r)
{
    if (!m_current)
        return;
    m_responseTimer->stop();
    m_silenceTimer->stop();
    // The transaction is taken out and state reset before signals and callbacks run, so they see
    // an idle link and may queue more.
    Txn t = std::move(*m_current);
    m_current.reset();
    m_pending.clear();
    m_phase = Phase::Idle;
    // Clearing the retry bar here limits it to retries of the same write.
    m_retryNotBeforeUs = -1;
    m_last = r;
    if (!r)
        qCDebug(lcLink).noquote() << stamp() << "failed:" << r.diagnosis();
    emit transactionFinished(r.ok());
    emit transactionResult(r);
    // done is skipped when its context object has been destroyed.
    if (t.done && (!t.hasContext || t.context))
        t.done(r);
    if (!m_starting)
        startNext();
}

void ModbusLink::onTransportLost(const QString &why)
{
    // The device went away: fail what is running; the transport has closed itself.
    // Heard from the event loop (Transport::lost), so a retry started from here may reopen or
    // replace the transport.
    qCDebug(lcLink).noquote() << stamp() << "port" << m_device << "lost:" << why;
    m_responseTimer->stop();
    m_silenceTimer->stop();
    const QString port = m_transport ? m_transport->name() : m_device;
    // closedAsBusy() chooses between a Busy and a Closed event; m_lostPort lets a later open or
    // ready of this port report Reopened.
    const bool busy = m_transport && m_transport->closedAsBusy();
    m_lostPort = port;
    m_device.clear();
    reportPortEvent(busy ? PortEventKind::Busy : PortEventKind::Closed, port, why);
    emit portLost();
    if (!m_current)
        return;
    // A transaction in Prompting or Idle is left alone: the prompt's answer or the scheduled
    // begin() meets the closed port later.
    if (m_phase == Phase::Silence || m_phase == Phase::Waiting || m_phase == Phase::Failing
        || m_phase == Phase::Connecting) {
        LinkResult r = resultFor(LinkError::PortLost);
        if (m_transport && m_transport->isNetwork())
            r.detail = why;
        // Only a sent frame still waiting for its answer is reported as an exchange.
        if (m_phase == Phase::Waiting)
            reportExchange(r);
        if (m_current->kind == Kind::Read)
            complete(r);
        else
            failTry(r);
    }
}

int ModbusLink::replyTimeoutMs(Kind kind, int ownMs) const
{
    // A positive per-transaction time-out wins over the read or write default; the transport's
    // allowance is added either way, e.g. 200 + 50 = 250 ms.
    const int base = ownMs > 0 ? ownMs : kind == Kind::Read ? m_readTimeout : m_writeTimeout;
    return base + (m_transport ? m_transport->replyAllowanceMs() : 0);
}

void ModbusLink::onTransportReady()
{
    qCDebug(lcLink).noquote() << stamp() << "connected" << m_device;
    if (!m_lostPort.isEmpty() && m_device == m_lostPort) {
        m_lostPort.clear();
        reportPortEvent(PortEventKind::Reopened, m_device);
    }
    // A transaction that found the port still connecting starts now.
    if (m_phase == Phase::Connecting && m_current)
        begin();
}

void ModbusLink::onConnectFailed(const QString &why)
{
    qCDebug(lcLink).noquote() << stamp() << "connecting to" << m_device << "failed:" << why;
    reportPortEvent(PortEventKind::Refused, m_transport ? m_transport->name() : m_device, why);
    m_device.clear();
    emit portLost();
    if (!m_current)
        return;
    // A failed connection ends the transaction, a write too, without a retry prompt.
    LinkResult r = resultFor(LinkError::ConnectFailed);
    r.detail = why;
    complete(r);
}

} // namespace krv

#pragma once
// The one owner of the line to the controller. Runs Modbus RTU transactions one at a time:
// a request made while another waits is queued behind it, never interleaved.
// Waiting is event driven (bytes-arrived notifications and one-shot timers on the link's clock),
// so the event loop keeps running and no CPU is spent while the line is quiet.
//
// Before every request the line must have been silent for the frame silence (3.5 character
// times by default: 4.0 ms at 9600 8N2); bytes arriving meanwhile are dropped and restart it.
// A line that never falls silent fails the request after its time-out (LineNoise).
// The retry of a write whose try timed out waits one write time-out more, so that a late echo
// of the failed try is dropped instead of acknowledging the retry.
//
// An answer counts only when it has the expected length, a good CRC, the function asked and
// the station asked. A write (function 5 or 6) must be echoed with the same register and value.
// Requests to station 0 (the controller accepts writes there) are answered by some controllers
// with 0 and by others with their own station: the link accepts 0 or the station it last had a
// good answer from; before any such answer it accepts any station, the echo of function,
// register and value being checked all the same.
#include "link/clock.h"
#include "link/exchange.h"
#include "link/linkresult.h"
#include "link/portevent.h"
#include "link/transport.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace krv {

class ModbusLink : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const LinkResult &result)>;
    // Asked after a failed writeRegister attempt; answer(true) retries, answer(false) cancels.
    using RetryPrompt = std::function<void(std::function<void(bool retry)> answer)>;

    static constexpr int ReadTimeoutMs = 1000;
    static constexpr int WriteTimeoutMs = 400;
    // Bytes kept from the line at most; anything beyond is dropped (the answer fails anyway).
    static constexpr int MaxReceive = 512;

    using OpenResult = OpenStatus;

    explicit ModbusLink(QObject *parent = nullptr, Clock *clock = Clock::system());
    ~ModbusLink() override;

    // Opens the port the user named (a device path), 9600 8N2, with a cleared receive buffer.
    OpenResult open(const QString &port, QString *error = nullptr);
    // Opens over the given transport (in-memory line, another kind of port).
    OpenResult open(std::unique_ptr<Transport> transport, QString *error = nullptr);
    void close();
    bool isOpen() const;
    QString device() const { return m_device; }
    Transport *transport() const { return m_transport.get(); }
    Clock *clock() const { return m_clock; }
    // The last open() as a result: PortBusy, PermissionDenied or NotOpen with the port's name.
    const LinkResult &openResult() const { return m_openResult; }
    // Opens and closes a device to see whether it is usable (Busy: held open elsewhere).
    static OpenResult probe(const QString &device);

    // Exact-length, CRC-checked transaction. `done` gets success when `replyLength` bytes with a
    // good CRC, the function and station asked arrived within 1000 ms; receiveBuffer then holds them.
    // `timeoutMs` > 0 replaces the read time-out for this request only (station scan).
    void read(quint8 station, quint8 function, qint16 startRegister, qint32 count, int replyLength,
              Done done, QObject *context = nullptr, int timeoutMs = 0);
    // The same read queued ahead of the waiting requests (behind other reads queued ahead): the
    // next on the line once the transaction in progress ends. For short reads that must not wait
    // behind a busy line's long ones (the edge node's status reads).
    void ReadAhead(quint8 station, quint8 function, qint16 startRegister, qint32 count, int replyLength,
                   Done done, QObject *context = nullptr);
    // Write that waits 400 ms for its 8-byte echo; on failure asks the retry prompt.
    void writeRegister(quint8 station, quint8 function, qint16 startRegister, int count,
                           Done done, QObject *context = nullptr);

    void setRetryPrompt(RetryPrompt prompt) { m_retryPrompt = std::move(prompt); }
    const RetryPrompt &retryPrompt() const { return m_retryPrompt; }
    void setTimeouts(int readMs, int writeMs) { m_readTimeout = readMs; m_writeTimeout = writeMs; }
    // Reply time-outs without the transport's allowance.
    int readTimeoutMs() const { return m_readTimeout; }
    int writeTimeoutMs() const { return m_writeTimeout; }

    // Silence before each request; negative: 3.5 character times of the line (the default).
    void setFrameSilenceUs(qint64 us) { m_silenceSetting = us; }
    qint64 frameSilenceUs() const;

    const QByteArray &receiveBuffer() const { return m_rx; }
    // The configuration read and file load place an assembled image here.
    void setReceiveBuffer(const QByteArray &image) { m_rx = image; }
    quint16 reg(int k) const;

    bool busy() const { return m_current.has_value(); }
    int queued() const { return int(m_queue.size()); }
    // Drops requests that have not started yet; their callbacks are not called.
    void dropQueued();
    // The result of the last finished transaction.
    const LinkResult &lastResult() const { return m_last; }
    // The station the controller last answered from (0: none yet).
    quint8 knownStation() const { return m_knownStation; }

signals:
    void requestSent(const QByteArray &frame);
    void transactionFinished(bool ok);
    void transactionResult(const krv::LinkResult &result);
    // Every request put on the line, with what came back and the link's verdict on it
    // (traffic monitor, trace). Requests that never left (line noise, send failure) are not reported.
    void exchanged(const krv::LinkExchange &exchange);
    void portLost();
    // The connection refused, busy, closed by the far end, or open again after it was lost.
    void portEvent(const krv::PortEvent &event);

private:
    enum class Kind { Read, Write };
    enum class Phase { Idle, Connecting, Silence, Waiting, Failing, Prompting };
    struct Txn {
        Kind kind;
        QByteArray frame; // empty when the frame could not be built
        int expected;
        Done done;
        QPointer<QObject> context;
        bool hasContext;
        quint8 station;
        quint8 function;
        int address;
        int timeoutMs = 0; // > 0: this request's own reply time-out
        bool ahead = false; // queued ahead of the others
    };

    void enqueue(Txn t);
    void startNext();
    void begin();
    void send();
    void onBytesArrived();
    void onResponseTimeout();
    void onSilenceElapsed();
    void onTransportLost(const QString &why);
    void onTransportReady();
    void onConnectFailed(const QString &why);
    // The reply time-out of a request of this kind, with the transport's allowance.
    int replyTimeoutMs(Kind kind, int ownMs = 0) const;
    void evaluate();
    LinkResult check(const QByteArray &answer) const;
    void failLater(LinkResult r);
    void failTry(const LinkResult &r);
    void complete(const LinkResult &r);
    void clearInput();
    LinkResult resultFor(LinkError e) const;
    void reportExchange(const LinkResult &r);
    void reportPortEvent(PortEventKind kind, const QString &port, const QString &detail = {});
    // A transport taken out of use: closed, disconnected and deleted from the event loop (it may
    // be the one whose signal is running).
    void retire(std::unique_ptr<Transport> transport);

    Clock *m_clock;
    std::unique_ptr<Transport> m_transport;
    QString m_device;
    LinkResult m_openResult;
    LinkTimer *m_responseTimer;
    LinkTimer *m_silenceTimer;
    QByteArray m_rx;
    QByteArray m_pending; // bytes received for the running transaction
    bool m_overflow = false;
    std::deque<Txn> m_queue;
    std::optional<Txn> m_current;
    Phase m_phase = Phase::Idle;
    quint64 m_serial = 0; // of the running transaction's current try
    RetryPrompt m_retryPrompt;
    int m_readTimeout = ReadTimeoutMs;
    int m_writeTimeout = WriteTimeoutMs;
    qint64 m_silenceSetting = -1;
    qint64 m_lastRxUs = -1;      // when bytes last arrived
    qint64 m_lastTxEndUs = -1;   // when the last request finished leaving
    qint64 m_silenceDeadlineUs = 0;
    qint64 m_retryNotBeforeUs = -1; // a write retry waits for a late echo of the failed try to pass
    quint8 m_knownStation = 0;
    LinkResult m_last;
    bool m_starting = false;
    // The port whose connection was lost and not yet open again (for the Reopened event).
    QString m_lostPort;
    // The request on the line for the traffic report; empty once reported.
    QByteArray m_sentFrame;
    qint64 m_sentUs = 0;
    qint64 m_sentAtMs = 0; // wall-clock time of sending, ms since the epoch
};

} // namespace krv

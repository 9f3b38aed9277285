#pragma once
// The one owner of the serial port. Runs Modbus RTU transactions one at a time:
// a request made while another waits is queued behind it, never interleaved.
// Waiting is event driven (readyRead and a one-shot response timer), so the
// event loop keeps running and no CPU is spent while the line is quiet.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

class QSerialPort;

namespace krv {

class ModbusLink : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(bool ok)>;
    // Asked after a failed WriteConfig_Value attempt; answer(true) retries, answer(false) cancels.
    using RetryPrompt = std::function<void(std::function<void(bool retry)> answer)>;

    static constexpr int ReadTimeoutMs = 1000;
    static constexpr int WriteTimeoutMs = 400;
    // Bytes kept from the line at most; anything beyond is dropped (the answer fails anyway).
    static constexpr int MaxReceive = 512;

    enum class OpenResult { Ok, Busy, Failed };

    explicit ModbusLink(QObject *parent = nullptr);
    ~ModbusLink() override;

    // Opens `device` with 9600 baud, 8 data bits, no parity, 2 stop bits and a cleared receive buffer.
    OpenResult open(const QString &device, QString *error = nullptr);
    void close();
    bool isOpen() const;
    QString device() const { return m_device; }
    // Opens and closes a device to see whether it is usable (Busy: held open elsewhere).
    static OpenResult probe(const QString &device);

    // Exact-length, CRC-checked transaction. `done(true)` when `comCount` bytes with a
    // good CRC arrived within 1000 ms; Rx_Buffer then holds them.
    void Read(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr, qint32 Byte_Count, int ComCount,
              Done done, QObject *context = nullptr);
    // Write that waits 400 ms for any 8-byte reply; on failure asks the retry prompt.
    void WriteConfig_Value(quint8 Ats_Addr, quint8 Ats_Func, qint16 Ats_Start_Addr, int Byte_Count,
                           Done done, QObject *context = nullptr);

    void setRetryPrompt(RetryPrompt prompt) { m_retryPrompt = std::move(prompt); }
    const RetryPrompt &retryPrompt() const { return m_retryPrompt; }
    void setTimeouts(int readMs, int writeMs) { m_readTimeout = readMs; m_writeTimeout = writeMs; }

    const QByteArray &Rx_Buffer() const { return m_rx; }
    // The configuration read and file load place an assembled image here.
    void setRx_Buffer(const QByteArray &image) { m_rx = image; }
    quint16 reg(int k) const;

    bool busy() const { return m_current.has_value(); }
    int queued() const { return int(m_queue.size()); }
    // Drops requests that have not started yet; their callbacks are not called.
    void dropQueued();

signals:
    void requestSent(const QByteArray &frame);
    void transactionFinished(bool ok);
    void portLost();

private:
    enum class Kind { Read, Write };
    struct Txn {
        Kind kind;
        QByteArray frame; // empty when the frame could not be built
        int expected;
        Done done;
        QPointer<QObject> context;
        bool hasContext;
    };

    void enqueue(Txn t);
    void startNext();
    void begin();
    void onReadyRead();
    void onTimeout();
    void finishRead(bool timedOut);
    void finishWrite(bool ok);
    void complete(bool ok);
    void clearInput();
    void onPortError();

    QSerialPort *m_port;
    QString m_device;
    QTimer m_rxdTimer;
    QByteArray m_rx;
    QByteArray m_pending; // bytes received for the running transaction
    bool m_overflow = false;
    std::deque<Txn> m_queue;
    std::optional<Txn> m_current;
    bool m_awaitingRetryAnswer = false;
    RetryPrompt m_retryPrompt;
    int m_readTimeout = ReadTimeoutMs;
    int m_writeTimeout = WriteTimeoutMs;
    bool m_starting = false;
};

} // namespace krv

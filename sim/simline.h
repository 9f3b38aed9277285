#pragma once
// The simulator's side of the serial line: a pseudo-terminal (or a given device) and/or a
// TCP port as a serial device server offers it (one client at a time), request framing,
// optional 9600 8N2 wire timing, fault injection and a frame log. Several controllers can
// share the line as stations of a multi-drop bus; each answers the requests for its station.
#include "simfaults.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <memory>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

namespace krv::sim {

class SimController;

struct LoggedFrame {
    qint64 ms;     // since the line was opened
    bool received; // true: request from the master, false: our answer
    QByteArray bytes;
};

class SimLine : public QObject
{
    Q_OBJECT
public:
    static constexpr double BitsPerByte = 11.0;
    static constexpr double Baud = 9600.0;

    explicit SimLine(SimController *controller, QObject *parent = nullptr);
    ~SimLine() override;

    // Creates a pseudo-terminal; its device path is then devicePath().
    bool openPty(QString *error = nullptr);
    // Uses an existing serial device (opened raw 9600 8N2).
    bool openDevice(const QString &path, QString *error = nullptr);
    QString devicePath() const { return m_path; }
    // Listens for one TCP client at a time on `host` (an address) and `port` (0: any free one).
    // A client beyond the number let in is told it is refused in one line of text and closed.
    bool listenTcp(const QString &host, quint16 port, QString *error = nullptr);
    // Clients let in at once (1 by default), as a device server that lets several hosts share
    // its line: each request is answered to the client that sent it.
    void setMaxTcpClients(int n) { m_maxClients = qMax(1, n); }
    // tcp://HOST:PORT of the listening socket; empty when not listening.
    QString tcpAddress() const;
    // Another controller on the same line (not owned).
    void addController(SimController *controller) { m_controllers.push_back(controller); }

    void setWireTiming(bool on) { m_wireTiming = on; }
    void setResponseDelayMs(int ms) { m_delayMs = ms; }
    // Fault on every n-th request (n >= 1); n = 0 switches the periodic fault off.
    void setFaultEvery(Fault f, int n) { m_faults.periodic = f; m_faults.every = n; m_faults.count = 0; }
    // Fault on the next request only.
    void injectOnce(Fault f) { m_faults.once = f; }
    // No more faults: neither the one still to come nor a repeating one.
    void clearFaults() { setFaultEvery(Fault::None, 0); injectOnce(Fault::None); }
    const FaultPlan &faults() const { return m_faults; }
    // A silent controller answers nothing until switched back.
    void setSilent(bool on) { m_faults.silent = on; }
    bool silent() const { return m_faults.silent; }

    // Logs every frame to `path`, never emptying it: an existing file is appended to (a cut-off
    // last line ended first); a target that is not a regular file (a FIFO, a device, a folder)
    // is refused before it is opened. False with the reason. A write that fails stops the log
    // with a message on standard error.
    bool setLogFile(const QString &path, QString *error = nullptr);
    // Whether the frames are kept in memory for log() and requests() (tests read them; the
    // program switches it off, so that its memory stays flat however long it serves).
    void setKeepFrames(bool keep) { m_keepFrames = keep; if (!keep) m_log = {}; }
    const std::vector<LoggedFrame> &log() const { return m_log; }
    void clearLog() { m_log.clear(); }
    // Requests received so far (also those not answered).
    QList<QByteArray> requests() const;

    // Puts bytes on the line as they are (noise, stray answers); for tests.
    void injectRaw(const QByteArray &bytes) { writeRaw(bytes); }
    // Closes the line as if the device went away.
    void hangUp();

    static qint64 wireMicros(double characters) { return qint64(characters * BitsPerByte * 1e6 / Baud); }
    // The silence a compliant slave leaves after a request before it answers: 3.5 characters.
    static qint64 frameSilenceMicros() { return wireMicros(3.5) + 1; }

signals:
    void frameLogged(const LoggedFrame &frame);

private:
    void onReadable();
    struct Inbox {
        QByteArray bytes;
        qint64 firstByteUs = -1;
        qint64 lastByteUs = -1;
    };
    // `from`: the TCP client the bytes came from, null for the serial side.
    void receive(const char *bytes, int n, QTcpSocket *from = nullptr);
    void onTcpConnection();
    void process(const QByteArray &request, qint64 requestEndUs, QTcpSocket *from);
    void sendAnswer(QByteArray answer, qint64 startUs, QTcpSocket *to);
    void flushDue();
    void writeRaw(const QByteArray &bytes);
    void writeTo(const QByteArray &bytes, bool toClient, QTcpSocket *client);
    void logFrame(bool received, const QByteArray &bytes);
    qint64 nowUs() const { return m_clock.nsecsElapsed() / 1000; }

    std::vector<SimController *> m_controllers;
    QTcpServer *m_server = nullptr;
    std::vector<QTcpSocket *> m_clients;
    int m_maxClients = 1;
    QHash<QTcpSocket *, Inbox> m_tcpInboxes;
    int m_fd = -1;
    int m_slaveFd = -1; // kept open so the master never reads EIO while no one is attached
    QString m_path;
    QSocketNotifier *m_notifier = nullptr;
    QElapsedTimer m_clock;
    Inbox m_ptyInbox;

    struct Scheduled {
        qint64 dueUs;
        QByteArray bytes;
        bool toClient = false; // to `client`, else to the serial side
        QPointer<QTcpSocket> client;
    };
    std::deque<Scheduled> m_outbox;
    QTimer m_sendTimer;
    QByteArray m_currentAnswer;

    bool m_wireTiming = false;
    int m_delayMs = 0;
    FaultPlan m_faults;
    std::vector<LoggedFrame> m_log;
    bool m_keepFrames = true;
    std::unique_ptr<QFile> m_logFile;
};

} // namespace krv::sim

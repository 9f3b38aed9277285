// RTU frames over TCP: the link on a tcp:// port against the simulator's TCP side, against a
// plain TCP-to-pseudo-terminal relay, and against small servers that refuse, drop or stay silent.
#include "config/transfer.h"
#include "link/frame.h"
#include "link/modbuslink.h"
#include "link/tcptransport.h"
#include "session/controllersession.h"
#include "simharness.h"

#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace krv;
using namespace krv::test;

namespace {

struct Result {
    bool finished = false;
    LinkResult r;
};

Result read(ModbusLink &link, quint8 station, qint16 start, int count)
{
    Result o;
    // The callback captures `o` by reference and fills it in. The expected answer length comes
    // from `readResponseLength(count)`, so the link knows how many bytes end the reply.
    link.read(station, Func::ReadHolding, start, count, readResponseLength(count), [&](const LinkResult &r) {
        o.finished = true;
        o.r = r;
    });
    // The return value of `waitFor` is not checked here. Callers look at `finished` to tell an
    // answer from a 10 s wait that ran out.
    waitFor([&] { return o.finished; }, 10000);
    return o;
}

Result write(ModbusLink &link, quint8 station, qint16 reg, int value)
{
    Result o;
    // Same pattern as `read`: the callback marks completion and keeps the `LinkResult`, then the
    // event loop runs for up to 10 s.
    link.writeRegister(station, Func::WriteRegister, reg, value, [&](const LinkResult &r) {
        o.finished = true;
        o.r = r;
    });
    waitFor([&] { return o.finished; }, 10000);
    return o;
}

QString address(const QTcpServer &server)
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort());
}

// A simulated controller served on TCP, in this process.
struct TcpSim {
    sim::SimController controller;
    sim::SimLine line{&controller};
    // Members initialise in declaration order. `controller` exists before `line` takes its
    // address, and `line` exists before `listenTcp` is called on it. Port 0 lets the system pick a
    // free port, and `ok` records whether listening worked.
    bool ok = line.listenTcp(QStringLiteral("127.0.0.1"), 0);
};

// Accepts connections and hands every client's bytes to `onBytes`.
struct FakeServer {
    QTcpServer server;
    // Only connections that stay open are kept here. Those closed on accept are not added.
    QList<QTcpSocket *> clients;
    std::function<void(QTcpSocket *, const QByteArray &)> onBytes;
    bool closeOnAccept = false; // every connection closed as soon as it is made
    // Counts every accepted connection, including those closed at once, so a test can compare it
    // with the number of connect attempts.
    int accepted = 0;
    FakeServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // One `newConnection` signal can stand for several queued connections, so the loop
            // drains them all.
            while (QTcpSocket *s = server.nextPendingConnection()) {
                ++accepted;
                if (closeOnAccept) {
                    s->close();
                    s->deleteLater();
                    continue;
                }
                clients << s;
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                    // Everything that has arrived is read in one go. `onBytes` may be unset, in
                    // which case the bytes are simply dropped.
                    const QByteArray in = s->readAll();
                    if (onBytes)
                        onBytes(s, in);
                });
            }
        });
    }
};

// A serial device server in miniature: every byte from the TCP client to a serial device and back.
struct Relay {
    QTcpServer server;
    QSerialPort serial;
    // A `QPointer` turns null once the socket is deleted, which the serial handler relies on. Only
    // the latest client is kept.
    QPointer<QTcpSocket> client;
    explicit Relay(const QString &device)
    {
        serial.setPortName(device);
        // The result of `open` is not checked here. The test asserts `serial.isOpen()` itself.
        serial.open(QIODevice::ReadWrite);
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            client = server.nextPendingConnection();
            // Bytes from the TCP client go to the serial device unchanged, with no framing.
            QObject::connect(client, &QTcpSocket::readyRead, [this] { serial.write(client->readAll()); });
        });
        QObject::connect(&serial, &QSerialPort::readyRead, [this] {
            const QByteArray in = serial.readAll();
            // Serial bytes that arrive while no client is connected are discarded.
            if (client)
                client->write(in);
        });
    }
};

} // namespace

class TstTcpTransport : public QObject
{
    Q_OBJECT
private slots:
    void parsesNetworkPorts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // The rows cover the accepted forms: the scheme in any case, a host name, and an IPv6
        // address in brackets, which `parse` returns without the brackets. The rejected forms are
        // a missing port, port 0, a port above 65535, an empty host, a trailing path and a device
        // path with no scheme.
        QTest::newRow("address") << "tcp://192.168.1.20:4001" << true << "192.168.1.20" << 4001;
        QTest::newRow("name") << "tcp://gateway.local:502" << true << "gateway.local" << 502;
        QTest::newRow("upper-case scheme") << "TCP://10.0.0.1:1" << true << "10.0.0.1" << 1;
        QTest::newRow("ipv6") << "tcp://[::1]:5020" << true << "::1" << 5020;
        QTest::newRow("no port") << "tcp://10.0.0.1" << false << "" << 0;
        QTest::newRow("port 0") << "tcp://10.0.0.1:0" << false << "" << 0;
        QTest::newRow("port too big") << "tcp://10.0.0.1:70000" << false << "" << 0;
        QTest::newRow("no host") << "tcp://:502" << false << "" << 0;
        QTest::newRow("path") << "tcp://10.0.0.1:502/x" << false << "" << 0;
        QTest::newRow("device path") << "/dev/ttyUSB0" << false << "" << 0;
    }
    void parsesNetworkPorts()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, host);
        QFETCH(int, port);
        QString parsedHost;
        quint16 parsedPort = 0;
        QCOMPARE(TcpTransport::parse(text, &parsedHost, &parsedPort), valid);
        // For invalid text only the return value is checked, because the expected host and port
        // are placeholders.
        if (valid) {
            QCOMPARE(parsedHost, host);
            QCOMPARE(int(parsedPort), port);
        }
    }

    void malformedNetworkPortFailsToOpen()
    {
        ModbusLink link;
        QString why;
        QCOMPARE(link.open(QStringLiteral("tcp://nohost"), &why), ModbusLink::OpenResult::Failed);
        QVERIFY(why.contains(QLatin1String("tcp://HOST:PORT")));
    }

    void rtuOverTcpAgainstSimulator()
    {
        TcpSim sim;
        QVERIFY(sim.ok);
        // The read of register 50 below must return this value, 31, through `link.reg(0)`, the
        // first register of the last read.
        sim.controller.setVersion(31);
        ModbusLink link;
        QCOMPARE(link.open(sim.line.tcpAddress()), ModbusLink::OpenResult::Ok);
        const Result v = read(link, 1, 50, 1);
        QVERIFY2(v.r.ok(), qPrintable(v.r.diagnosis()));
        QCOMPARE(link.reg(0), quint16(31));
        const Result w = write(link, 1, 10, 1234);
        QVERIFY2(w.r.ok(), qPrintable(w.r.diagnosis()));
        // A write of 1234 to register 10 must show up in the simulator's configuration at index
        // 10.
        QCOMPARE(sim.controller.config(10), quint16(1234));
        // The exact frame went over the connection, CRC included.
        QCOMPARE(sim.line.requests().last(), writeRequest(1, Func::WriteRegister, 10, 1234));
    }

    void rtuThroughRelayToPseudoTerminal()
    {
        sim::SimController controller;
        sim::SimLine line(&controller);
        // The simulator serves a pseudo-terminal here instead of TCP, so the bytes pass TCP, the
        // `Relay`, the serial port and the pty in turn.
        QVERIFY(line.openPty());
        controller.setVersion(44);
        Relay relay(line.devicePath());
        QVERIFY(relay.serial.isOpen());
        ModbusLink link;
        // The link sees only a TCP address. Nothing tells it a serial device sits behind the
        // relay.
        QCOMPARE(link.open(address(relay.server)), ModbusLink::OpenResult::Ok);
        const Result v = read(link, 1, 50, 1);
        QVERIFY2(v.r.ok(), qPrintable(v.r.diagnosis()));
        QCOMPARE(link.reg(0), quint16(44));
    }

    void connectionRefused()
    {
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        ModbusLink link;
        QSignalSpy lost(&link, &ModbusLink::portLost);
        // `open` still reports `Ok`. The failed connection only shows up on the first exchange, as
        // `ConnectFailed`.
        QCOMPARE(link.open(QStringLiteral("tcp://127.0.0.1:%1").arg(port)), ModbusLink::OpenResult::Ok);
        const Result v = read(link, 1, 50, 1);
        QVERIFY(v.finished);
        QCOMPARE(v.r.error, LinkError::ConnectFailed);
        QVERIFY2(v.r.diagnosis().contains(QLatin1String("connection refused")), qPrintable(v.r.diagnosis()));
        // `diagnosis(true)` gives the Chinese-language text of the same diagnosis.
        QVERIFY(v.r.diagnosis(true).contains(QStringLiteral("无法连接")));
        // A refused connection also counts as losing the port: `portLost` fires exactly once and
        // the link ends up closed.
        QCOMPARE(lost.count(), 1);
        QVERIFY(!link.isOpen());
    }

    void droppedMidRead()
    {
        FakeServer fake;
        QVERIFY(fake.server.isListening());
        // Half an answer, then the connection closes.
        fake.onBytes = [](QTcpSocket *s, const QByteArray &) {
            // Under the Modbus RTU frame layout this is a read-holding answer header (station 1,
            // function 3, byte count 2), with the data and CRC never sent.
            s->write(QByteArray::fromHex("010302"));
            s->flush();
            s->disconnectFromHost();
        };
        ModbusLink link;
        QSignalSpy lost(&link, &ModbusLink::portLost);
        QCOMPARE(link.open(address(fake.server)), ModbusLink::OpenResult::Ok);
        const Result v = read(link, 1, 50, 1);
        QVERIFY(v.finished);
        QCOMPARE(v.r.error, LinkError::PortLost);
        QVERIFY2(v.r.diagnosis().contains(QLatin1String("connection dropped")), qPrintable(v.r.diagnosis()));
        QCOMPARE(lost.count(), 1);
        QVERIFY(!link.isOpen());
    }

    // A configuration read retried by its caller against a server that closes the connection,
    // at once or half-way through an answer: each attempt connects afresh from the event loop
    // (never from inside the socket's own signal, which crashed), and the read fails cleanly.
    void retriedReadAgainstClosingServer_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("accept and close") << true;
        QTest::newRow("close mid-answer") << false;
    }
    void retriedReadAgainstClosingServer()
    {
        QFETCH(bool, atOnce);
        FakeServer fake;
        // With `closeOnAccept` set, no `readyRead` handler is attached, so `onBytes` is never
        // called in that row.
        fake.closeOnAccept = atOnce;
        fake.onBytes = [](QTcpSocket *s, const QByteArray &) {
            s->write(QByteArray::fromHex("010302"));
            s->flush();
            // `abort` drops the connection at once, without the graceful close that
            // `disconnectFromHost` in `droppedMidRead` does.
            s->abort();
        };
        ControllerSession controller;
        QSignalSpy events(&controller.link(), &ModbusLink::portEvent);
        QCOMPARE(controller.openPort(address(fake.server)), OpenStatus::Ok);
        Session values;
        ConfigReader reader(sessionTransfer(controller, nullptr, &values));
        // The prompt answers yes while fewer than 3 attempts were made. Attempts 1 and 2 are
        // retried and the third ends the read, so there are 3 attempts and 3 connections.
        reader.setFailurePrompt([&](std::function<void(bool)> answer) { answer(reader.attempts() < 3); });
        QSignalSpy finished(&reader, &ConfigReader::finished);
        QVERIFY(reader.read());
        QVERIFY(finished.wait(10000));
        // The first argument of the first `finished` signal is the overall outcome, and false
        // means the read failed.
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(reader.attempts(), 3);
        QCOMPARE(fake.accepted, 3);
        QCOMPARE(controller.link().lastResult().error, LinkError::PortLost);
        // The traffic monitor hears of each closing, and of the reopening after it.
        int closed = 0, reopened = 0;
        for (const QList<QVariant> &e : std::as_const(events)) {
            const auto kind = e.first().value<PortEvent>().kind;
            closed += kind == PortEventKind::Closed;
            reopened += kind == PortEventKind::Reopened;
        }
        QCOMPARE(closed, 3);
        // Each of the 3 connections ends in a closing. Only the first two are followed by a
        // reopening, because no retry follows the third.
        QCOMPARE(reopened, 2);
    }

    void replyTimeOutGetsTheNetworkAllowance()
    {
        FakeServer silent; // accepts, never answers
        auto transport = std::make_unique<TcpTransport>(QStringLiteral("127.0.0.1"), silent.server.serverPort());
        // The link's 100 ms reply timeout plus the transport's 150 gives the 250 ms reported
        // below.
        transport->setTiming({3000, 150});
        ModbusLink link;
        link.setTimeouts(100, 100);
        QCOMPARE(link.open(std::move(transport)), ModbusLink::OpenResult::Ok);
        const Result v = read(link, 1, 50, 1);
        QCOMPARE(v.r.error, LinkError::TimedOut);
        // `timeoutMs` reports the time actually allowed for the reply, not the link's base setting
        // alone.
        QCOMPARE(v.r.timeoutMs, 250);
    }

    void secondClientIsRefused()
    {
        TcpSim sim;
        QVERIFY(sim.ok);
        ModbusLink first;
        QCOMPARE(first.open(sim.line.tcpAddress()), ModbusLink::OpenResult::Ok);
        // The first client must hold the simulator's only TCP slot before the second one tries.
        QVERIFY(read(first, 1, 50, 1).r.ok());

        ModbusLink second;
        QCOMPARE(second.open(sim.line.tcpAddress()), ModbusLink::OpenResult::Ok);
        const Result v = read(second, 1, 50, 1);
        // `open` succeeds, but the simulator turns the second connection away, which reaches the
        // caller as a lost port with its own diagnosis.
        QVERIFY(v.finished);
        QCOMPARE(v.r.error, LinkError::PortLost);
        QVERIFY2(v.r.diagnosis().contains(QLatin1String("another client is connected")), qPrintable(v.r.diagnosis()));
        // The first client is not disturbed.
        QVERIFY(read(first, 1, 50, 1).r.ok());
        // Once it leaves, the next one gets in.
        first.close();
        // The short wait gives the simulator time to see the first client's disconnect and free
        // its slot.
        QTest::qWait(100);
        ModbusLink third;
        QCOMPARE(third.open(sim.line.tcpAddress()), ModbusLink::OpenResult::Ok);
        const Result t = read(third, 1, 50, 1);
        QVERIFY2(t.r.ok(), qPrintable(t.r.diagnosis()));
    }

    // A server that lets two hosts share its line: each one's requests, sent at the same time,
    // answered to it alone; a third is refused.
    void sharedLineAnswersEachClient()
    {
        TcpSim sim;
        QVERIFY(sim.ok);
        // Two connections are allowed at once, so `a` and `b` both get in and `c` is the one
        // turned away.
        sim.line.setMaxTcpClients(2);
        sim.controller.setVersion(21);
        ModbusLink a, b, c;
        QCOMPARE(a.open(sim.line.tcpAddress()), ModbusLink::OpenResult::Ok);
        QCOMPARE(b.open(sim.line.tcpAddress()), ModbusLink::OpenResult::Ok);
        Result ra, rb;
        for (int i = 0; i < 5; ++i) {
            // Both results are reset each round, so `waitFor` waits for this round's answers and
            // not the last one's.
            ra = {};
            rb = {};
            // Answers of different lengths: one taken by the other client would fail.
            a.read(1, Func::ReadHolding, 50, 1, readResponseLength(1), [&](const LinkResult &r) { ra = {true, r}; });
            // Reading 2 registers gives a 9-byte answer against 7 bytes for 1 register, so an
            // answer delivered to the wrong client would fail its length check.
            b.read(1, Func::ReadHolding, 0, 2, readResponseLength(2), [&](const LinkResult &r) { rb = {true, r}; });
            QVERIFY(waitFor([&] { return ra.finished && rb.finished; }, 10000));
            QVERIFY2(ra.r.ok(), qPrintable(ra.r.diagnosis()));
            QVERIFY2(rb.r.ok(), qPrintable(rb.r.diagnosis()));
            QCOMPARE(a.reg(0), quint16(21));
        }
        QCOMPARE(c.open(sim.line.tcpAddress()), ModbusLink::OpenResult::Ok);
        const Result rc = read(c, 1, 50, 1);
        // The third client is refused in the same way as in `secondClientIsRefused`.
        QCOMPARE(rc.r.error, LinkError::PortLost);
    }
};

QTEST_GUILESS_MAIN(TstTcpTransport)
#include "tst_tcptransport.moc"

// Frames, CRC and transactions of the serial link. Protocol rules run against the simulated
// controller on an in-memory line with a virtual clock (time-outs take no real time); a few
// end-to-end cases run over a real pseudo-terminal.
#include "link/crc.h"
#include "link/frame.h"
#include "link/linklog.h"
#include "link/modbuslink.h"
#include "link/portmap.h"
#include "memharness.h"
#include "simharness.h"

#include <QtTest>

using namespace krv;
using namespace krv::test;
using krv::sim::Fault;

namespace {

// Result of one link call on the in-memory line, with the virtual time it finished at.
struct Result {
    bool finished = false;
    LinkResult r;
    qint64 atMs = -1; // virtual ms since the call
};

// Each virtual-clock harness owns its own clock.
struct VirtualRig {
    VirtualClock clock;
    MemoryHarness h;
    explicit VirtualRig(const sim::SimOptions &opt = {}) : h(opt, &clock) {}
};

Result read(MemoryHarness &h, quint8 addr, quint8 func, qint16 start, qint32 count, int len)
{
    Result o;
    const qint64 t0 = h.clock->nowUs();
    h.link.read(addr, func, start, count, len, [&](const LinkResult &r) {
        o.finished = true;
        o.r = r;
        o.atMs = (h.clock->nowUs() - t0) / 1000;
    });
    h.run([&] { return o.finished; });
    return o;
}

Result write(MemoryHarness &h, quint8 addr, quint8 func, qint16 start, int value)
{
    Result o;
    const qint64 t0 = h.clock->nowUs();
    h.link.writeRegister(addr, func, start, value, [&](const LinkResult &r) {
        o.finished = true;
        o.r = r;
        o.atMs = (h.clock->nowUs() - t0) / 1000;
    });
    h.run([&] { return o.finished; });
    return o;
}

QByteArray withCrc(const char *hexBytes)
{
    QByteArray b = QByteArray::fromHex(hexBytes);
    appendCrc(b);
    return b;
}

} // namespace

Q_DECLARE_METATYPE(krv::LinkError)

class TstLink : public QObject
{
    Q_OBJECT
private slots:
    void requestFrames_data();
    void requestFrames();
    void outOfRangeCountFailsBeforeSending();
    void crcBitByBitMatchesTable();
    void goodRead();
    void lineFaults_data();
    void lineFaults();
    void badCrcLeavesBytesInRxBuffer();
    void answerValidation_data();
    void answerValidation();
    void stationZeroWrites_data();
    void stationZeroWrites();
    void lateAnswerIsNotTakenByNextRead();
    void lateEchoDoesNotAcknowledgeRetry();
    void noiseIsBoundedAndFails();
    void frameSilenceBeforeEveryRequest();
    void noiseDuringSilencePostponesThenFails();
    void writeRetryAndCancel();
    void portErrors();
    void openStatusesAsResults_data();
    void openStatusesAsResults();
    void diagnosisTexts();
    void framesAreLogged();
    void fineSystemTimerFiresOnceWhenArmed();
    void concurrentRequestsNeverInterleave();
    void readsAheadGoNext();
    void vanishingPortFails();
    void portEntries();
};

void TstLink::requestFrames_data()
{
    QTest::addColumn<int>("addr");
    QTest::addColumn<int>("func");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("version read") << 1 << 3 << 50 << 1 << QByteArray::fromHex("01030032000125c5");
    QTest::newRow("minus one") << 0 << 6 << 84 << -1 << QByteArray::fromHex("00060054ffff");
    QTest::newRow("minus 300") << 0 << 6 << 93 << -300 << QByteArray::fromHex("0006005dfed4");
    QTest::newRow("coils") << 1 << 1 << 0 << 80 << QByteArray::fromHex("010100000050");
}

void TstLink::requestFrames()
{
    QFETCH(int, addr);
    QFETCH(int, func);
    QFETCH(int, start);
    QFETCH(int, value);
    QFETCH(QByteArray, frame);
    const auto f = readRequest(quint8(addr), quint8(func), qint16(start), value);
    QVERIFY(f.has_value());
    QCOMPARE(f->size(), 8);
    QCOMPARE(f->left(frame.size()), frame);
    QVERIFY(hasValidCrc(*f));
}

void TstLink::outOfRangeCountFailsBeforeSending()
{
    QVERIFY(!readRequest(1, 3, 0, 32768).has_value());
    QVERIFY(!readRequest(1, 3, 0, -32769).has_value());
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    QVERIFY2(h.ok, qPrintable(h.error));
    const Result o = read(h, 1, 3, 0, 40000, 7);
    QVERIFY(o.finished);
    QCOMPARE(o.r.error, LinkError::BadRequest);
    QCOMPARE(o.atMs, 0);
    QVERIFY(h.transport->written().isEmpty());
}

void TstLink::crcBitByBitMatchesTable()
{
    // The bytewise register form must equal the textbook reflected 0xA001 CRC.
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data.append(char(i * 37 + 11));
    for (int n = 0; n <= data.size(); n += 17) {
        quint16 ref = 0xFFFF;
        for (int i = 0; i < n; ++i) {
            ref ^= quint8(data.at(i));
            for (int b = 0; b < 8; ++b)
                ref = (ref & 1) ? quint16((ref >> 1) ^ 0xA001) : quint16(ref >> 1);
        }
        const CrcState c = crcOf(data, n);
        QCOMPARE(quint16(c.high << 8 | c.low), ref);
    }
}

void TstLink::goodRead()
{
    // End to end over a pseudo-terminal.
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    h.controller.setLive(50, 20);
    h.controller.setLive(0, 0x1234);
    Outcome o = runRead(h.link, 1, 3, 50, 1, 7);
    QVERIFY(o.ok);
    QCOMPARE(h.link.reg(0), quint16(20));
    QCOMPARE(h.link.receiveBuffer(), QByteArray::fromHex("0103020014b84b"));
    o = runRead(h.link, 1, 3, 0, 52, 109);
    QVERIFY(o.ok);
    QCOMPARE(h.link.receiveBuffer().size(), 109);
    QCOMPARE(h.link.reg(0), quint16(0x1234));
    h.controller.setCoil(9, true);
    o = runRead(h.link, 1, 1, 0, 80, 15);
    QVERIFY(o.ok);
    QVERIFY(coilAt(h.link.receiveBuffer(), 9));
    QVERIFY(!coilAt(h.link.receiveBuffer(), 8));
}

void TstLink::lineFaults_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<LinkError>("error");
    QTest::addColumn<int>("failsAtMs"); // virtual time from the call
    QTest::addColumn<int>("received");
    QTest::newRow("no answer") << int(Fault::NoAnswer) << LinkError::TimedOut << 1000 << 0;
    QTest::newRow("one extra byte") << int(Fault::ExtraByte) << LinkError::WrongLength << 1000 << 8;
    QTest::newRow("short answer") << int(Fault::ShortAnswer) << LinkError::WrongLength << 1000 << 6;
    QTest::newRow("exception answer") << int(Fault::Exception) << LinkError::Exception << 0 << 5;
    QTest::newRow("bad crc") << int(Fault::BadCrc) << LinkError::BadCrc << 0 << 7;
}

void TstLink::lineFaults()
{
    QFETCH(int, fault);
    QFETCH(LinkError, error);
    QFETCH(int, failsAtMs);
    QFETCH(int, received);
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    QVERIFY2(h.ok, qPrintable(h.error));
    h.line.injectOnce(Fault(fault));
    const Result o = read(h, 1, 3, 50, 1, 7);
    QVERIFY(o.finished);
    QCOMPARE(o.r.error, error);
    QVERIFY(!o.r);
    QCOMPARE(o.atMs, failsAtMs);
    QCOMPARE(o.r.received, received);
    QCOMPARE(o.r.station, quint8(1));
    QCOMPARE(o.r.function, quint8(3));
    QCOMPARE(o.r.address, 50);
    if (error == LinkError::Exception)
        QCOMPARE(o.r.exceptionCode, quint8(4));
    // The link recovers at once.
    QVERIFY(read(h, 1, 3, 50, 1, 7).r);
}

void TstLink::badCrcLeavesBytesInRxBuffer()
{
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    h.controller.setLive(50, 19);
    h.line.injectOnce(Fault::BadCrc);
    QVERIFY(!read(h, 1, 3, 50, 1, 7).r);
    const QByteArray rx = h.link.receiveBuffer();
    QCOMPARE(rx.size(), 7);
    QCOMPARE(rx.left(5), QByteArray::fromHex("0103020013"));
    QVERIFY(!hasValidCrc(rx));
    // A failed wrong-length answer keeps the previous buffer.
    h.line.injectOnce(Fault::ShortAnswer);
    QVERIFY(!read(h, 1, 3, 50, 1, 7).r);
    QCOMPARE(h.link.receiveBuffer(), rx);
}

void TstLink::answerValidation_data()
{
    // Request, answer put on the line, and the verdict. Reads expect 7 bytes, writes 8.
    QTest::addColumn<bool>("isWrite");
    QTest::addColumn<int>("station");
    QTest::addColumn<int>("func");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<LinkError>("error");
    QTest::addColumn<int>("answered");

    QTest::newRow("read ok") << false << 1 << 3 << 50 << 1 << withCrc("0103020014") << LinkError::None << -1;
    QTest::newRow("read from another station") << false << 1 << 3 << 50 << 1 << withCrc("0203020014")
                                               << LinkError::WrongStation << 2;
    QTest::newRow("read answered by another function") << false << 1 << 3 << 50 << 1 << withCrc("0104020014")
                                                       << LinkError::WrongFunction << 4;
    QTest::newRow("read exception 2") << false << 1 << 3 << 50 << 1 << withCrc("018302") << LinkError::Exception << -1;
    QTest::newRow("exception from another station") << false << 1 << 3 << 50 << 1 << withCrc("058302")
                                                    << LinkError::WrongStation << 5;
    QTest::newRow("write echo ok") << true << 0 << 6 << 12 << 345 << withCrc("0006000c0159") << LinkError::None << -1;
    QTest::newRow("write echo of another register") << true << 0 << 6 << 12 << 345 << withCrc("0006000d0159")
                                                    << LinkError::WrongEcho << -1;
    QTest::newRow("write echo of another value") << true << 0 << 6 << 12 << 345 << withCrc("0006000c0158")
                                                 << LinkError::WrongEcho << -1;
    QTest::newRow("write echo with a bad crc") << true << 0 << 6 << 12 << 345
                                               << QByteArray::fromHex("0006000c01590000") << LinkError::BadCrc << -1;
    QTest::newRow("write answered by a read") << true << 0 << 6 << 12 << 345 << withCrc("0003000c0159")
                                              << LinkError::WrongFunction << 3;
    QTest::newRow("write exception 2") << true << 0 << 6 << 300 << 1 << withCrc("008602") << LinkError::Exception << -1;
    QTest::newRow("coil write echo ok") << true << 1 << 5 << 2 << 255 << withCrc("0105000200ff") << LinkError::None << -1;
    QTest::newRow("coil write echo ff 00") << true << 1 << 5 << 2 << 255 << withCrc("01050002ff00")
                                           << LinkError::WrongEcho << -1;
    QTest::newRow("calibration write through Read, echo ok")
        << false << 0 << 6 << 84 << 1000 << withCrc("0006005403e8") << LinkError::None << -1;
    QTest::newRow("calibration write through Read, other value")
        << false << 0 << 6 << 84 << 1000 << withCrc("0006005403e9") << LinkError::WrongEcho << -1;
}

void TstLink::answerValidation()
{
    QFETCH(bool, isWrite);
    QFETCH(int, station);
    QFETCH(int, func);
    QFETCH(int, start);
    QFETCH(int, value);
    QFETCH(QByteArray, answer);
    QFETCH(LinkError, error);
    QFETCH(int, answered);
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    h.transport->setResponder([&](const QByteArray &) { return answer; });
    int asked = 0;
    h.link.setRetryPrompt([&](std::function<void(bool)> a) {
        ++asked;
        a(false);
    });
    const Result o = isWrite ? write(h, quint8(station), quint8(func), qint16(start), value)
                             : read(h, quint8(station), quint8(func), qint16(start), value, isWrite || func >= 5 ? 8 : 7);
    QVERIFY(o.finished);
    QCOMPARE(o.r.error, error);
    QCOMPARE(o.r.answered, answered);
    if (error == LinkError::Exception)
        QCOMPARE(o.r.exceptionCode, quint8(2));
    // A refused write answer is a failed try: the retry question is asked.
    QCOMPARE(asked, isWrite && error != LinkError::None ? 1 : 0);
    // Whatever the verdict, it comes when the answer is complete, not at the time-out.
    QCOMPARE(o.atMs, 0);
}

void TstLink::stationZeroWrites_data()
{
    // Writes to station 0 are answered with 0 or the controller's own station. Before any
    // answer from the controller the link cannot know its station and takes any.
    QTest::addColumn<int>("knownStation"); // 0: no read before the write
    QTest::addColumn<int>("echoStation");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("echo 0, station unknown") << 0 << 0 << true;
    QTest::newRow("echo 7, station unknown") << 0 << 7 << true;
    QTest::newRow("echo 0, station 7 known") << 7 << 0 << true;
    QTest::newRow("echo 7, station 7 known") << 7 << 7 << true;
    QTest::newRow("echo 8, station 7 known") << 7 << 8 << false;
}

void TstLink::stationZeroWrites()
{
    QFETCH(int, knownStation);
    QFETCH(int, echoStation);
    QFETCH(bool, accepted);
    VirtualRig rig(sim::SimOptions{quint8(knownStation ? knownStation : 1), 20, false});
    MemoryHarness &h = rig.h;
    if (knownStation) {
        QVERIFY(read(h, quint8(knownStation), 3, 50, 1, 7).r);
        QCOMPARE(h.link.knownStation(), quint8(knownStation));
    }
    h.transport->setResponder([&](const QByteArray &request) {
        QByteArray echo = request.left(6);
        echo[0] = char(echoStation);
        appendCrc(echo);
        return echo;
    });
    const Result o = write(h, 0, 6, 40, 1234);
    QCOMPARE(bool(o.r), accepted);
    if (!accepted) {
        QCOMPARE(o.r.error, LinkError::WrongStation);
        QCOMPARE(o.r.answered, echoStation);
    }
}

void TstLink::lateAnswerIsNotTakenByNextRead()
{
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    h.controller.setLive(50, 20);
    h.line.setResponseDelayMs(1100);
    Result o = read(h, 1, 3, 50, 1, 7);
    QCOMPARE(o.r.error, LinkError::TimedOut);
    QCOMPARE(h.transport->inFlight(), 1); // the version answer is still on its way
    h.line.setResponseDelayMs(0);
    h.controller.setLive(0, 777);
    // The late answer lands between the two reads; the next read must not take it.
    h.pass(150);
    QCOMPARE(h.transport->inFlight(), 0);
    o = read(h, 1, 3, 0, 1, 7);
    QVERIFY(o.r);
    QCOMPARE(h.link.reg(0), quint16(777));
}

void TstLink::lateEchoDoesNotAcknowledgeRetry()
{
    // The echo of the first try comes 450 ms after it, when the retry has been asked for at
    // once; the retry itself is never answered. The late echo must not count for the retry.
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    h.line.setResponseDelayMs(450);
    int asked = 0;
    h.link.setRetryPrompt([&](std::function<void(bool)> answer) {
        ++asked;
        h.line.setSilent(true);
        answer(asked == 1);
    });
    const Result o = write(h, 0, 6, 20, 99);
    QCOMPARE(asked, 2);
    QCOMPARE(o.r.error, LinkError::TimedOut);
    QCOMPARE(h.line.requests().size(), 2);
}

void TstLink::noiseIsBoundedAndFails()
{
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    h.line.setSilent(true);
    Result o;
    h.link.read(1, 3, 0, 52, 109, [&](const LinkResult &r) { o.finished = true; o.r = r; });
    // 4000 bytes of noise while the read waits.
    for (int i = 0; i < 20; ++i)
        h.line.injectRaw(QByteArray(200, char(0x55)), qint64(i) * 10000);
    QVERIFY(h.run([&] { return o.finished; }));
    QCOMPARE(o.r.error, LinkError::WrongLength);
    // What the link kept of it stays within its bound.
    QVERIFY(o.r.received > 109);
    QCOMPARE(o.r.received, ModbusLink::MaxReceive);
    h.line.setSilent(false);
    h.pass(300); // the noise ends
    QVERIFY(read(h, 1, 3, 0, 52, 109).r);
}

void TstLink::frameSilenceBeforeEveryRequest()
{
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    // 3.5 characters of 11 bits at 9600 baud, rounded up to the microsecond.
    QCOMPARE(h.link.frameSilenceUs(), 4011);
    h.line.setWireTiming(true);
    std::vector<qint64> sentAt;
    QObject::connect(&h.link, &ModbusLink::requestSent, [&] { sentAt.push_back(h.clock->nowUs()); });
    std::vector<qint64> answeredAt;
    int finished = 0;
    const auto done = [&](const LinkResult &r) {
        QVERIFY(r);
        answeredAt.push_back(h.clock->nowUs());
        ++finished;
    };
    h.link.read(1, 3, 0, 52, 109, done);
    h.link.read(1, 1, 0, 80, 15, done);
    QVERIFY(h.run([&] { return finished == 2; }));
    QCOMPARE(sentAt.size(), size_t(2));
    // The second request leaves exactly the frame silence after the first answer.
    QCOMPARE(sentAt[1] - answeredAt[0], 4011);

    // Settable for slow converters; the next request after an idle line goes at once.
    h.link.setFrameSilenceUs(20000);
    h.link.read(1, 3, 50, 1, 7, done);
    h.link.read(1, 3, 50, 1, 7, done);
    QVERIFY(h.run([&] { return finished == 4; }));
    QCOMPARE(sentAt[3] - answeredAt[2], 20000);
    h.pass(100);
    const qint64 before = h.clock->nowUs();
    h.link.read(1, 3, 50, 1, 7, done);
    QVERIFY(h.run([&] { return finished == 5; }));
    QCOMPARE(sentAt[4], before);
}

void TstLink::noiseDuringSilencePostponesThenFails()
{
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    QVERIFY(read(h, 1, 3, 50, 1, 7).r);
    std::vector<qint64> sentAt;
    QObject::connect(&h.link, &ModbusLink::requestSent, [&] { sentAt.push_back(h.clock->nowUs()); });
    // A stray byte 2 ms into the silence restarts it.
    const qint64 t0 = h.clock->nowUs();
    h.line.injectRaw(QByteArray(1, char(0xAA)), 2000);
    QVERIFY(read(h, 1, 3, 50, 1, 7).r);
    QCOMPARE(sentAt.size(), size_t(1));
    QCOMPARE(sentAt[0] - t0, 2000 + 4011);
    // A line that never falls silent: the request is never sent and fails after its time-out.
    h.pass(10);
    for (int i = 0; i < 400; ++i)
        h.line.injectRaw(QByteArray(1, char(0xAA)), qint64(i) * 3000);
    h.pass(1); // the noise has begun
    const Result o = read(h, 1, 3, 50, 1, 7);
    QCOMPARE(o.r.error, LinkError::LineNoise);
    QCOMPARE(sentAt.size(), size_t(1));
    QVERIFY2(o.atMs >= 1000 && o.atMs < 1100, qPrintable(QString::number(o.atMs)));
}

void TstLink::writeRetryAndCancel()
{
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    int asked = 0;
    bool retry = true;
    LinkResult seen;
    h.link.setRetryPrompt([&](std::function<void(bool)> answer) {
        ++asked;
        seen = h.link.lastResult();
        QTimer::singleShot(0, [answer, retry] { answer(retry); });
    });
    h.line.injectOnce(Fault::NoAnswer);
    Result o = write(h, 0, 6, 192, 7);
    QVERIFY(o.r);
    QCOMPARE(asked, 1);
    QCOMPARE(seen.error, LinkError::TimedOut); // the prompt can say why
    QCOMPARE(h.controller.counter(0), quint16(7));
    const auto reqs = h.line.requests();
    QCOMPARE(reqs.size(), 2);
    QCOMPARE(reqs.at(0), reqs.at(1));
    QCOMPARE(reqs.at(1), QByteArray::fromHex("000600c00007") + reqs.at(1).right(2));
    QVERIFY(hasValidCrc(reqs.at(1)));
    // Time-out, then the retry after one more write time-out: the echo at once.
    QCOMPARE(o.atMs, 800);

    retry = false;
    asked = 0;
    h.line.setSilent(true);
    h.pass(100);
    o = write(h, 0, 6, 193, 8);
    QCOMPARE(o.r.error, LinkError::TimedOut);
    QCOMPARE(o.r.timeoutMs, 400);
    QCOMPARE(asked, 1);
    QCOMPARE(o.atMs, 400);
}

void TstLink::portErrors()
{
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    // A device lost while a read waits fails it with PortLost at once, not at the time-out.
    h.line.setSilent(true);
    QSignalSpy lost(&h.link, &ModbusLink::portLost);
    Result o;
    const qint64 t0 = h.clock->nowUs();
    h.link.read(1, 3, 0, 52, 109, [&](const LinkResult &r) {
        o.finished = true;
        o.r = r;
        o.atMs = (h.clock->nowUs() - t0) / 1000;
    });
    h.pass(50);
    h.line.hangUp();
    QVERIFY(h.run([&] { return o.finished; }));
    QCOMPARE(o.r.error, LinkError::PortLost);
    QCOMPARE(o.atMs, 50);
    QCOMPARE(lost.count(), 1);
    QVERIFY(!h.link.isOpen());
    // Further requests fail cleanly instead of hanging.
    QCOMPARE(read(h, 1, 3, 0, 1, 7).r.error, LinkError::NotOpen);

    // A driver that takes only part of the request.
    VirtualRig rig2;
    rig2.h.transport->setWriteLimit(5);
    const Result s = read(rig2.h, 1, 3, 50, 1, 7);
    QCOMPARE(s.r.error, LinkError::SendFailed);
    QCOMPARE(s.atMs, 0);

    // A write losing its device asks the retry question; cancelling gives PortLost.
    VirtualRig rig3;
    rig3.h.line.setSilent(true);
    int asked = 0;
    rig3.h.link.setRetryPrompt([&](std::function<void(bool)> answer) {
        ++asked;
        answer(false);
    });
    Result w;
    rig3.h.link.writeRegister(0, 6, 5, 5, [&](const LinkResult &r) { w.finished = true; w.r = r; });
    rig3.h.pass(10);
    rig3.h.line.hangUp();
    QVERIFY(rig3.h.run([&] { return w.finished; }));
    QCOMPARE(w.r.error, LinkError::PortLost);
    QCOMPARE(asked, 1);
}

void TstLink::openStatusesAsResults_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<LinkError>("error");
    QTest::newRow("busy") << int(OpenStatus::Busy) << LinkError::PortBusy;
    QTest::newRow("permission denied") << int(OpenStatus::PermissionDenied) << LinkError::PermissionDenied;
    QTest::newRow("not found") << int(OpenStatus::NotFound) << LinkError::OpenFailed;
}

void TstLink::openStatusesAsResults()
{
    QFETCH(int, status);
    QFETCH(LinkError, error);
    ModbusLink link;
    auto t = std::make_unique<MemoryTransport>();
    t->setName(QStringLiteral("/dev/ttyUSB0"));
    t->setOpenStatus(OpenStatus(status));
    QCOMPARE(link.open(std::move(t)), OpenStatus(status));
    QVERIFY(!link.isOpen());
    QCOMPARE(link.openResult().error, error);
    QCOMPARE(link.openResult().port, QStringLiteral("/dev/ttyUSB0"));
}

void TstLink::diagnosisTexts()
{
    LinkResult r;
    QCOMPARE(r.diagnosis(), QString());
    r.port = QStringLiteral("/dev/ttyUSB0");
    r.station = 1;
    r.function = 3;
    r.address = 50;
    r.error = LinkError::TimedOut;
    r.timeoutMs = 1000;
    QCOMPARE(r.diagnosis(), QStringLiteral("Port /dev/ttyUSB0, station 1, function 3 at register 50: no answer within 1000 ms"));
    QCOMPARE(r.diagnosis(true), QStringLiteral("端口 /dev/ttyUSB0，站号 1，功能码 3，寄存器 50：1000 毫秒内无应答"));
    r.error = LinkError::Exception;
    r.exceptionCode = 2;
    r.function = 5;
    r.address = 4;
    QCOMPARE(r.diagnosis(), QStringLiteral("Port /dev/ttyUSB0, station 1, function 5 at coil 4: the controller refused the request: exception 2 (illegal data address)"));
    r.error = LinkError::PermissionDenied;
    QCOMPARE(r.diagnosis(), QStringLiteral("Port /dev/ttyUSB0: permission denied: add the user to the dialout group (sudo usermod -aG dialout $USER), then log in again"));
    QVERIFY(r.diagnosis(true).contains(QStringLiteral("dialout")));
    QVERIFY(r.diagnosis(true).startsWith(QStringLiteral("端口 /dev/ttyUSB0：没有权限")));
    // Converts to bool for callers that only ask whether it worked.
    const std::function<void(const LinkResult &)> done = [](bool ok) { QVERIFY(!ok); };
    done(r);
}

namespace {
QStringList *captured = nullptr;
QtMessageHandler previousHandler = nullptr;
void capture(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (captured && ctx.category && QByteArray(ctx.category) == "krv740.link")
        captured->append(msg);
    else if (previousHandler)
        previousHandler(type, ctx, msg);
}

// Collects the link's debug lines while it lives. Ending with the scope, it also stops when a
// check fails and returns early, so no later test logs into a list that is gone.
class LinkLogCapture
{
public:
    explicit LinkLogCapture(QStringList *lines)
    {
        captured = lines;
        previousHandler = qInstallMessageHandler(capture);
        QLoggingCategory::setFilterRules(QStringLiteral("krv740.link.debug=true"));
    }
    ~LinkLogCapture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("krv740.link.debug=false"));
        qInstallMessageHandler(previousHandler);
        captured = nullptr;
    }
    LinkLogCapture(const LinkLogCapture &) = delete;
    LinkLogCapture &operator=(const LinkLogCapture &) = delete;
};
} // namespace

void TstLink::framesAreLogged()
{
    QStringList lines;
    {
        const LinkLogCapture capturing(&lines);
        VirtualRig rig;
        MemoryHarness &h = rig.h;
        h.controller.setLive(50, 20);
        QVERIFY(read(h, 1, 3, 50, 1, 7).r);
        h.line.injectOnce(Fault::BadCrc);
        QVERIFY(!read(h, 1, 3, 50, 1, 7).r);
    }
    const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d "));
    const QString all = lines.join(QLatin1Char('\n'));
    QVERIFY2(lines.size() >= 4, qPrintable(all));
    for (const QString &l : lines)
        QVERIFY2(stamp.match(l).hasMatch(), qPrintable(l));
    QVERIFY2(all.contains(QStringLiteral("TX 01 03 00 32 00 01 25 c5")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("RX 01 03 02 00 14 b8 4b ok")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("bad CRC")), qPrintable(all));
}

void TstLink::fineSystemTimerFiresOnceWhenArmed()
{
    // The system clock's fine timer (it times the silence before a request): one timeout per
    // start, none after a stop, and a restart replaces the earlier time instead of adding one.
    QObject owner;
    LinkTimer *timer = Clock::system()->createFineTimer(&owner);
    int fired = 0;
    connect(timer, &LinkTimer::timeout, &owner, [&] { ++fired; });
    const auto settle = [] { QTest::qWait(30); }; // long enough for any forgotten expiry to show

    timer->start(1500);
    QVERIFY(timer->isActive());
    QVERIFY(waitFor([&] { return fired == 1; }));
    QVERIFY(!timer->isActive());
    settle();
    QCOMPARE(fired, 1);

    timer->start(1000);
    timer->stop();
    QVERIFY(!timer->isActive());
    settle();
    QCOMPARE(fired, 1);

    timer->start(20000);
    timer->start(0); // due at once
    QVERIFY(waitFor([&] { return fired == 2; }));
    settle();
    QCOMPARE(fired, 2);
}

void TstLink::concurrentRequestsNeverInterleave()
{
    // End to end over a pseudo-terminal with 9600 8N2 wire timing.
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    h.line.setWireTiming(true);
    int finished = 0;
    h.link.read(1, 3, 0, 52, 109, [&](bool ok) { QVERIFY(ok); ++finished; });
    h.link.read(1, 1, 0, 80, 15, [&](bool ok) { QVERIFY(ok); ++finished; });
    h.link.writeRegister(1, 5, 0, 255, [&](bool ok) { QVERIFY(ok); ++finished; });
    QCOMPARE(h.link.queued(), 2);
    QVERIFY(waitFor([&] { return finished == 3; }));
    const auto &log = h.line.log();
    QCOMPARE(int(log.size()), 6);
    for (size_t i = 0; i < log.size(); ++i)
        QCOMPARE(log[i].received, i % 2 == 0);
    QCOMPARE(quint8(log[0].bytes.at(1)), quint8(3));
    QCOMPARE(quint8(log[2].bytes.at(1)), quint8(1));
    QCOMPARE(log[4].bytes.mid(1, 5), QByteArray::fromHex("05000000ff"));
}

void TstLink::readsAheadGoNext()
{
    // Reads queued ahead go on the line right after the transaction in progress, in the order
    // they were asked, before the requests that were waiting.
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    std::vector<int> starts; // start address of every request in line order
    QObject::connect(&h.link, &ModbusLink::requestSent,
                     [&](const QByteArray &f) { starts.push_back(quint8(f.at(2)) << 8 | quint8(f.at(3))); });
    int finished = 0;
    auto done = [&](const LinkResult &r) {
        QVERIFY(r.ok());
        ++finished;
    };
    h.link.read(1, 3, 0, 10, 25, done);   // on the line at once
    h.link.read(1, 3, 20, 10, 25, done);  // waits
    h.link.writeRegister(1, 6, 100, 1, done);
    h.link.ReadAhead(1, 1, 0, 80, 15, done);
    h.link.ReadAhead(1, 1, 8, 8, 6, done);
    h.run([&] { return finished == 5; });
    QCOMPARE(finished, 5);
    QCOMPARE(starts, (std::vector<int>{0, 0, 8, 20, 100}));
}

void TstLink::vanishingPortFails()
{
    // End to end: the pseudo-terminal goes away under a waiting read.
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    h.line.setSilent(true);
    QSignalSpy lost(&h.link, &ModbusLink::portLost);
    Outcome o;
    LinkResult result;
    int lostBeforeDone = -1;
    h.link.read(1, 3, 0, 52, 109, [&](const LinkResult &r) {
        o.finished = true;
        result = r;
        lostBeforeDone = int(lost.count());
    });
    QVERIFY(waitFor([&] { return !h.line.requests().isEmpty(); }));
    h.line.hangUp();
    QVERIFY(waitFor([&] { return o.finished; }));
    // The loss itself fails the read (not its time-out), and the link says so first.
    QCOMPARE(result.error, LinkError::PortLost);
    QCOMPARE(lostBeforeDone, 1);
    QVERIFY(!h.link.isOpen());
    // Further requests fail cleanly instead of hanging.
    LinkResult again;
    bool againDone = false;
    h.link.read(1, 3, 0, 1, 7, [&](const LinkResult &r) { againDone = true; again = r; });
    QVERIFY(waitFor([&] { return againDone; }));
    QCOMPARE(again.error, LinkError::NotOpen);
}

void TstLink::portEntries()
{
    QCOMPARE(PortMap::entryText(12), QStringLiteral("COM12"));
    QCOMPARE(PortMap::entryNumber(QStringLiteral("COM3")), 3);
    QCOMPARE(PortMap::entryNumber(QStringLiteral("COM12")), 12);
    QCOMPARE(PortMap::entryNumber(QString()), 0);
    const PortMap m = PortMap::fromDevices({QStringLiteral("/dev/a"), QStringLiteral("/dev/b")});
    QCOMPARE(m.device(2), QStringLiteral("/dev/b"));
    QVERIFY(m.device(3).isEmpty());
    QVERIFY(m.device(0).isEmpty());

    // A running simulator's advertisement is listed first; a dead one is ignored.
    QTemporaryDir dir;
    qputenv("KRV740_SIM_DIR", dir.path().toLocal8Bit());
    SimHarness h;
    QVERIFY(h.ok);
    {
        PortAdvertisement ad(h.line.devicePath());
        QFile stale(dir.path() + QStringLiteral("/999999.port"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("/dev/null\n");
        stale.close();
        QCOMPARE(PortMap::discover().device(1), h.line.devicePath());
        QCOMPARE(PortMap::advertisedDevices(), QStringList{h.line.devicePath()});
    }
    QVERIFY(PortMap::advertisedDevices().isEmpty());
    // A port held open by the link is reported busy to a second opener, not as permission denied.
    QCOMPARE(ModbusLink::probe(h.line.devicePath()), ModbusLink::OpenResult::Busy);
    ModbusLink second;
    QCOMPARE(second.open(h.line.devicePath()), ModbusLink::OpenResult::Busy);
    QCOMPARE(second.openResult().error, LinkError::PortBusy);
    // A device that does not exist.
    QCOMPARE(second.open(dir.path() + QStringLiteral("/ttyNONE")), ModbusLink::OpenResult::NotFound);
}

QTEST_GUILESS_MAIN(TstLink)
#include "tst_link.moc"

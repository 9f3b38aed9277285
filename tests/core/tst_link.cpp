// Frames, CRC and transactions of the serial link, against a simulated controller on a pseudo-terminal.
#include "link/crc.h"
#include "link/frame.h"
#include "link/modbuslink.h"
#include "link/portmap.h"
#include "simharness.h"

#include <QtTest>

using namespace krv;
using namespace krv::test;
using krv::sim::Fault;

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
    void lateAnswerIsNotTakenByNextRead();
    void noiseIsBoundedAndFails();
    void writeAcceptsAnyEightBytes();
    void writeRetryAndCancel();
    void concurrentRequestsNeverInterleave();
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
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    const Outcome o = runRead(h.link, 1, 3, 0, 40000, 7);
    QVERIFY(o.finished);
    QVERIFY(!o.ok);
    QTest::qWait(50);
    QVERIFY(h.line.requests().isEmpty());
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
        QCOMPARE(quint16(c.VH << 8 | c.VL), ref);
    }
}

void TstLink::goodRead()
{
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    h.controller.setLive(50, 20);
    h.controller.setLive(0, 0x1234);
    Outcome o = runRead(h.link, 1, 3, 50, 1, 7);
    QVERIFY(o.ok);
    QCOMPARE(h.link.reg(0), quint16(20));
    o = runRead(h.link, 1, 3, 0, 52, 109);
    QVERIFY(o.ok);
    QCOMPARE(h.link.Rx_Buffer().size(), 109);
    QCOMPARE(h.link.reg(0), quint16(0x1234));
    h.controller.setCoil(9, true);
    o = runRead(h.link, 1, 1, 0, 80, 15);
    QVERIFY(o.ok);
    QVERIFY(coilAt(h.link.Rx_Buffer(), 9));
    QVERIFY(!coilAt(h.link.Rx_Buffer(), 8));
}

void TstLink::lineFaults_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("waitsFullTimeout");
    QTest::newRow("no answer") << int(Fault::NoAnswer) << true;
    QTest::newRow("one extra byte") << int(Fault::ExtraByte) << true;
    QTest::newRow("short answer") << int(Fault::ShortAnswer) << true;
    QTest::newRow("exception answer") << int(Fault::Exception) << true;
    QTest::newRow("bad crc") << int(Fault::BadCrc) << false;
}

void TstLink::lineFaults()
{
    QFETCH(int, fault);
    QFETCH(bool, waitsFullTimeout);
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    h.line.injectOnce(Fault(fault));
    const Outcome o = runRead(h.link, 1, 3, 50, 1, 7);
    QVERIFY(o.finished);
    QVERIFY(!o.ok);
    if (waitsFullTimeout)
        QVERIFY2(o.ms >= 990, qPrintable(QString::number(o.ms)));
    else
        QVERIFY2(o.ms < 500, qPrintable(QString::number(o.ms)));
    // The link recovers at once.
    QVERIFY(runRead(h.link, 1, 3, 50, 1, 7).ok);
}

void TstLink::badCrcLeavesBytesInRxBuffer()
{
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    h.controller.setLive(50, 19);
    h.line.injectOnce(Fault::BadCrc);
    QVERIFY(!runRead(h.link, 1, 3, 50, 1, 7).ok);
    const QByteArray rx = h.link.Rx_Buffer();
    QCOMPARE(rx.size(), 7);
    QCOMPARE(rx.left(5), QByteArray::fromHex("0103020013"));
    QVERIFY(!hasValidCrc(rx));
    // A failed wrong-length answer keeps the previous buffer.
    h.line.injectOnce(Fault::ShortAnswer);
    QVERIFY(!runRead(h.link, 1, 3, 50, 1, 7).ok);
    QCOMPARE(h.link.Rx_Buffer(), rx);
}

void TstLink::lateAnswerIsNotTakenByNextRead()
{
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    h.line.setResponseDelayMs(1150);
    h.controller.setLive(50, 20);
    QVERIFY(!runRead(h.link, 1, 3, 50, 1, 7).ok);
    h.line.setResponseDelayMs(0);
    h.controller.setLive(0, 777);
    // The late version answer arrives while this read waits; it must not be taken as its answer.
    const Outcome o = runRead(h.link, 1, 3, 0, 1, 7);
    QVERIFY(o.ok);
    QCOMPARE(h.link.reg(0), quint16(777));
}

void TstLink::noiseIsBoundedAndFails()
{
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    h.line.setSilent(true);
    Outcome o;
    h.link.Read(1, 3, 0, 52, 109, [&](bool ok) { o.finished = true; o.ok = ok; });
    for (int i = 0; i < 20; ++i) {
        h.line.injectRaw(QByteArray(200, char(0x55)));
        QTest::qWait(10);
    }
    QVERIFY(waitFor([&] { return o.finished; }));
    QVERIFY(!o.ok);
    h.line.setSilent(false);
    QVERIFY(runRead(h.link, 1, 3, 0, 52, 109).ok);
}

void TstLink::writeAcceptsAnyEightBytes()
{
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    h.line.injectOnce(Fault::BadCrc); // an 8-byte reply that is not the echo
    bool done = false, result = false;
    h.link.WriteConfig_Value(0, 6, 12, 345, [&](bool ok) { done = true; result = ok; });
    QVERIFY(waitFor([&] { return done; }));
    QVERIFY(result);
    QCOMPARE(h.controller.config(12), quint16(345));
    QCOMPARE(h.line.requests().last(), writeRequest(0, 6, 12, 345));
}

void TstLink::writeRetryAndCancel()
{
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    int asked = 0;
    bool retry = true;
    h.link.setRetryPrompt([&](std::function<void(bool)> answer) {
        ++asked;
        QTimer::singleShot(0, [answer, retry] { answer(retry); });
    });
    h.line.injectOnce(Fault::NoAnswer);
    bool done = false, result = false;
    QElapsedTimer t;
    t.start();
    h.link.WriteConfig_Value(0, 6, 192, 7, [&](bool ok) { done = true; result = ok; });
    QVERIFY(waitFor([&] { return done; }));
    QVERIFY(result);
    QCOMPARE(asked, 1);
    QVERIFY(t.elapsed() >= 390);
    const auto reqs = h.line.requests();
    QCOMPARE(reqs.size(), 2);
    QCOMPARE(reqs.at(0), reqs.at(1));
    QVERIFY(hasValidCrc(reqs.at(1)));

    retry = false;
    asked = 0;
    done = false;
    h.line.setSilent(true);
    h.link.WriteConfig_Value(0, 6, 193, 8, [&](bool ok) { done = true; result = ok; });
    QVERIFY(waitFor([&] { return done; }));
    QVERIFY(!result);
    QCOMPARE(asked, 1);
}

void TstLink::concurrentRequestsNeverInterleave()
{
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    h.line.setWireTiming(true);
    int finished = 0;
    h.link.Read(1, 3, 0, 52, 109, [&](bool ok) { QVERIFY(ok); ++finished; });
    h.link.Read(1, 1, 0, 80, 15, [&](bool ok) { QVERIFY(ok); ++finished; });
    h.link.WriteConfig_Value(1, 5, 0, 255, [&](bool ok) { QVERIFY(ok); ++finished; });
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

void TstLink::vanishingPortFails()
{
    SimHarness h;
    QVERIFY2(h.ok, qPrintable(h.error));
    h.line.setSilent(true);
    Outcome o;
    h.link.Read(1, 3, 0, 52, 109, [&](bool ok) { o.finished = true; o.ok = ok; });
    QTest::qWait(50);
    h.line.hangUp();
    QVERIFY(waitFor([&] { return o.finished; }));
    QVERIFY(!o.ok);
    // Further requests fail cleanly instead of hanging.
    const Outcome again = runRead(h.link, 1, 3, 0, 1, 7);
    QVERIFY(again.finished);
    QVERIFY(!again.ok);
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
    // A port held open by the link is reported busy to a second opener.
    QCOMPARE(ModbusLink::probe(h.line.devicePath()), ModbusLink::OpenResult::Busy);
}

QTEST_GUILESS_MAIN(TstLink)
#include "tst_link.moc"

// The traffic monitor against the simulated controller's line faults: the frames each exchange
// leaves in the list, their outcome (the link's verdict), CRC and response time, the text lines,
// the counters and the bound of the list.
#include "history/trafficlog.h"
#include "history/trafficmodel.h"
#include "link/crc.h"
#include "link/frame.h"
#include "link/memorytransport.h"
#include "link/modbuslink.h"
#include "memharness.h"
#include "simtime.h"

#include <QtTest>

using namespace krv;
using namespace krv::test;
using sim::Fault;

namespace {

// Each virtual-clock harness owns its own clock.
struct VirtualRig {
    VirtualClock clock;
    MemoryHarness h;
    // `clock` is declared before `h`, so it already exists when its address is passed to the
    // harness.
    VirtualRig() : h({}, &clock) { h.line.setWireTiming(true); }
};

bool read(MemoryHarness &h, quint8 station, qint16 start)
{
    bool finished = false;
    // The call uses function 3 and one register starting at `start`. The expected answer is 7
    // bytes: station, function, byte count, two data bytes and a 2-byte CRC.
    h.link.read(station, 3, start, 1, 7, [&](const LinkResult &) { finished = true; });
    // `h.run` reports whether `finished` became true, so the read counts as done only when its
    // callback ran.
    return h.run([&] { return finished; });
}

LinkExchange exchange(const QByteArray &request, const QByteArray &response, LinkError verdict, qint64 sentMs,
                      qint64 responseMs)
{
    // The positional fields are request, response, a default result, the time sent and the
    // response time. Only the result's error is then set to the verdict under test.
    LinkExchange x{request, response, {}, sentMs, responseMs};
    x.result.error = verdict;
    return x;
}

// A good answer to a one-register read from `station`.
QByteArray answerFrom(quint8 station)
{
    QByteArray a = QByteArray::fromHex("0003020014");
    // The first byte is overwritten with the station before the CRC is appended, so the CRC covers
    // the real station number and the frame is 7 bytes.
    a[0] = char(station);
    appendCrc(a);
    return a;
}

} // namespace

class TstTraffic : public QObject
{
    Q_OBJECT
private slots:
    void outcomeOfEachLineFault_data();
    void outcomeOfEachLineFault();
    void writeExchange();
    void countersAndResponseTimes();
    void keepsTheLastFramesOnly();
    void pausedAndFiltered();
    void portEventsAreListed();
};

void TstTraffic::outcomeOfEachLineFault_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("answerLength"); // 0: no answer frame
    QTest::addColumn<int>("answerCrcOk"); // -1: either (a byte too many may end in a valid CRC)
    // Expected answer lengths: 7 for a normal answer, 6 short, 8 with one extra byte, and 5 for an
    // exception (station, function, code and CRC). The TimeOut row has no answer frame at all.
    QTest::newRow("answered") << int(Fault::None) << int(TrafficOutcome::Answered) << 7 << 1;
    QTest::newRow("no answer") << int(Fault::NoAnswer) << int(TrafficOutcome::TimeOut) << 0 << 0;
    QTest::newRow("bad crc") << int(Fault::BadCrc) << int(TrafficOutcome::BadCrc) << 7 << 0;
    QTest::newRow("short answer") << int(Fault::ShortAnswer) << int(TrafficOutcome::WrongLength) << 6 << 0;
    QTest::newRow("extra byte") << int(Fault::ExtraByte) << int(TrafficOutcome::WrongLength) << 8 << -1;
    QTest::newRow("exception") << int(Fault::Exception) << int(TrafficOutcome::Exception) << 5 << 1;
    // -1: the controller stays silent and another station answers.
    QTest::newRow("other station") << -1 << int(TrafficOutcome::WrongAnswer) << 7 << 1;
}

void TstTraffic::outcomeOfEachLineFault()
{
    QFETCH(int, fault);
    QFETCH(int, outcome);
    QFETCH(int, answerLength);
    QFETCH(int, answerCrcOk);
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    QVERIFY2(h.ok, qPrintable(h.error));
    TrafficLog log;
    connect(&h.link, &ModbusLink::exchanged, &log, &TrafficLog::add);
    if (fault < 0) {
        // The controller is silenced, and a valid answer from station 2 is injected instead, so
        // the link receives a well-formed frame from the wrong station.
        h.line.setSilent(true);
        h.line.injectRaw(answerFrom(2), 20000);
    } else if (fault != int(Fault::None)) {
        h.line.injectOnce(Fault(fault));
    }
    QVERIFY(read(h, 1, 50));
    // Silence is lifted so the follow-up read at the end of this test can be answered.
    h.line.setSilent(false);

    // The log holds the request alone when nothing came back, and the request plus the response
    // otherwise.
    QCOMPARE(log.size(), answerLength ? 2 : 1);
    const TrafficFrame &req = log.frame(0);
    QCOMPARE(req.direction, TrafficDirection::Request);
    QCOMPARE(req.bytes, *readRequest(1, 3, 50, 1));
    QVERIFY(req.crcOk);
    // The request frame carries the exchange's outcome too, not only the response.
    QCOMPARE(int(req.outcome), outcome);
    QCOMPARE(req.station(), quint8(1));
    QCOMPARE(req.function(), quint8(3));
    if (answerLength) {
        const TrafficFrame &ans = log.frame(1);
        QCOMPARE(ans.direction, TrafficDirection::Response);
        QCOMPARE(int(ans.bytes.size()), answerLength);
        if (answerCrcOk >= 0)
            QCOMPARE(ans.crcOk, answerCrcOk == 1);
        QCOMPARE(int(ans.outcome), outcome);
        QVERIFY2(ans.responseMs > 0 && ans.responseMs < 1100, qPrintable(QString::number(ans.responseMs)));
        QVERIFY(ans.timeMs >= req.timeMs);
    } else {
        // Without an answer the request keeps -1 as its response time.
        QCOMPARE(req.responseMs, -1);
    }
    // `counts` is indexed by the outcome's integer value, and exactly one exchange was logged so
    // far.
    QCOMPARE(log.stats().counts[outcome], 1);

    // The text line carries every column.
    const QString line = trafficLine(log.frame(log.size() - 1));
    const QString name = trafficOutcomeName(TrafficOutcome(outcome)).text(Language::English);
    QVERIFY2(trafficLine(req).contains(QStringLiteral(" TX st 1 fn 03 ")), qPrintable(trafficLine(req)));
    QVERIFY2(line.contains(name), qPrintable(line));
    QVERIFY(line.contains(QStringLiteral(" len %1 ").arg(answerLength ? answerLength : 8)));
    QVERIFY(line.contains(log.frame(log.size() - 1).crcOk ? QStringLiteral("CRC ok") : QStringLiteral("CRC bad")));
    // The first space-separated field of a text line is an ISO timestamp with milliseconds.
    QVERIFY(QDateTime::fromString(line.section(QLatin1Char(' '), 0, 0), Qt::ISODateWithMs).isValid());
    QVERIFY(line.endsWith(hexBytes(log.frame(log.size() - 1).bytes)));

    // The exchange after the fault is answered again.
    h.pass(1000);
    QVERIFY(read(h, 1, 50));
    // Answered has index 0, as the `counts[0]` checks elsewhere show. So when the first exchange
    // was already answered the count reaches 2, and otherwise 1.
    QCOMPARE(log.stats().counts[int(TrafficOutcome::Answered)], qint64(outcome == 0 ? 2 : 1));
}

void TstTraffic::writeExchange()
{
    VirtualRig rig;
    MemoryHarness &h = rig.h;
    QVERIFY(h.ok);
    TrafficLog log;
    connect(&h.link, &ModbusLink::exchanged, &log, &TrafficLog::add);
    bool done = false;
    // The write uses function 5, register 1 and value 255, so the request begins 01 05 00 01 00
    // FF.
    h.link.writeRegister(1, 5, 1, 255, [&](bool) { done = true; });
    QVERIFY(h.run([&] { return done; }));
    QCOMPARE(log.size(), 2);
    // 17 characters are six bytes in hex with the five spaces between them.
    QCOMPARE(hexBytes(log.frame(0).bytes).left(17), QStringLiteral("01 05 00 01 00 FF"));
    QCOMPARE(log.frame(1).outcome, TrafficOutcome::Answered);
    // Fields 1 to 5 of the line, the ones after the timestamp, must read exactly "TX st 1 fn 05".
    QCOMPARE(trafficLine(log.frame(0)).section(QLatin1Char(' '), 1, 5), QStringLiteral("TX st 1 fn 05"));
}

void TstTraffic::countersAndResponseTimes()
{
    TrafficLog log;
    const QByteArray req = *readRequest(1, 3, 50, 1);
    QByteArray ok = QByteArray::fromHex("0103020014");
    appendCrc(ok);
    const struct {
        QByteArray response;
        LinkError verdict;
        int ms;
    } exchanges[] = {{ok, LinkError::None, 40},
                     {ok, LinkError::None, 20},
                     {{}, LinkError::TimedOut, -1},
                     {ok, LinkError::None, 90},
                     {ok.left(6), LinkError::WrongLength, 1000}};
    // Every exchange is logged with a sent time of 1000, so only the response times and verdicts
    // differ.
    for (const auto &e : exchanges)
        log.add(exchange(req, e.response, e.verdict, 1000, e.ms));
    const TrafficStats &s = log.stats();
    QCOMPARE(s.counts[int(TrafficOutcome::Answered)], 3);
    QCOMPARE(s.counts[int(TrafficOutcome::TimeOut)], 1);
    QCOMPARE(s.counts[int(TrafficOutcome::WrongLength)], 1);
    // The time-out has no response and is left out of the response statistics, while the
    // wrong-length answer counts. That makes 4 responses: minimum 20, maximum 1000 and mean 1150 /
    // 4 = 287.5.
    QCOMPARE(s.responses, 4);
    QCOMPARE(s.minMs, 20);
    QCOMPARE(s.maxMs, 1000);
    QCOMPARE(s.meanMs, (40 + 20 + 90 + 1000) / 4.0);
    log.clear();
    QCOMPARE(log.size(), 0);
    QCOMPARE(log.stats().responses, 0);
    // After `clear` the minimum goes back to -1, meaning no response has been seen.
    QCOMPARE(log.stats().minMs, -1);
}

void TstTraffic::keepsTheLastFramesOnly()
{
    TrafficLog log;
    TrafficModel model(log, Language::English);
    QCOMPARE(log.capacity(), 10000);
    QByteArray ok = QByteArray::fromHex("0103020014");
    appendCrc(ok);
    // 6000 exchanges make 12000 frames, 2000 more than the capacity of 10000.
    for (int i = 0; i < 6000; ++i)
        log.add(exchange(*readRequest(1, 3, qint16(i % 1000), 1), ok, LinkError::None, 1000LL + i, 30));
    QCOMPARE(log.size(), 10000);
    QCOMPARE(model.rowCount(), 10000);
    // The oldest 1,000 exchanges went; the list starts with a request.
    QCOMPARE(log.frame(0).direction, TrafficDirection::Request);
    // Dropping the oldest 2000 frames removes whole exchanges 0 to 999, so the list starts with
    // the request of exchange 1000, sent at 1000 + 1000.
    QCOMPARE(log.frame(0).timeMs, 1000LL + 1000);
    // The last frame is the response to exchange 5999. Its time is the sent time plus the 30 ms
    // response time.
    QCOMPARE(log.frame(9999).timeMs, 1000LL + 5999 + 30);
    QCOMPARE(log.stats().counts[0], 6000); // counters count everything seen
    QCOMPARE(model.data(model.index(9999, TrafficModel::Bytes)).toString(), hexBytes(ok));
}

void TstTraffic::pausedAndFiltered()
{
    TrafficLog log;
    TrafficModel model(log, Language::Chinese);
    TrafficFilter filter;
    filter.setSourceModel(&model);
    const QByteArray req = *readRequest(1, 3, 0, 1);
    QByteArray ok = QByteArray::fromHex("0103020014");
    appendCrc(ok);
    log.add(exchange(req, ok, LinkError::None, 1, 10));
    log.add(exchange(req, {}, LinkError::TimedOut, 2, -1));
    log.setPaused(true);
    // While paused, this exchange updates the counters but adds no rows.
    log.add(exchange(req, ok, LinkError::None, 3, 10));
    // The 3 rows are the answered exchange (2 frames) and the time-out (its request only).
    QCOMPARE(model.rowCount(), 3);               // paused: not listed
    QCOMPARE(log.stats().counts[0], 2);          // but counted
    log.setPaused(false);
    filter.setOutcomeShown(TrafficOutcome::Answered, false);
    // With Answered hidden, only the time-out's request row is left.
    QCOMPARE(filter.rowCount(), 1);
    QCOMPARE(filter.data(filter.index(0, TrafficModel::Outcome)).toString(), QStringLiteral("超时"));
    QCOMPARE(model.headerData(TrafficModel::Station, Qt::Horizontal).toString(), QStringLiteral("站号"));
}

// What happens to the port is listed among the frames: busy, refused, closed by the far end and
// reopened, each a row with its reason, in the chosen language, counted and filtered as a kind of
// its own.
void TstTraffic::portEventsAreListed()
{
    VirtualClock clock;
    ModbusLink link(nullptr, &clock);
    TrafficLog log;
    connect(&link, &ModbusLink::portEvent, &log, &TrafficLog::addEvent);
    const QString port = QStringLiteral("/dev/ttyUSB0");
    // Each call makes a fresh memory transport with the same port name and a scripted result for
    // `open`.
    auto transport = [&](OpenStatus status) {
        auto t = std::make_unique<MemoryTransport>(&clock);
        t->setName(port);
        t->setOpenStatus(status);
        return t;
    };
    // The Busy and NotFound opens each add one event row, the second one listed as Refused.
    QCOMPARE(link.open(transport(OpenStatus::Busy)), OpenStatus::Busy);
    QCOMPARE(link.open(transport(OpenStatus::NotFound)), OpenStatus::NotFound);
    auto first = transport(OpenStatus::Ok);
    // A raw pointer is kept before ownership moves to the link, so the test can still hang up the
    // line.
    MemoryTransport *line = first.get();
    QCOMPARE(link.open(std::move(first)), OpenStatus::Ok);
    // A successful first open adds no row, so the log still holds only the two failed opens.
    QCOMPARE(log.size(), 2);
    line->hangUp(QStringLiteral("device removed"));
    // The hang-up is reported through the virtual clock's event processing, so the test waits on
    // that clock for the Closed row.
    QVERIFY(runOn(&clock, [&] { return log.size() == 3; }));
    // Opening after the far end closed the port adds the Reopened row.
    QCOMPARE(link.open(transport(OpenStatus::Ok)), OpenStatus::Ok);
    // Opened again on purpose after closing it: no reopening.
    link.close();
    QCOMPARE(link.open(transport(OpenStatus::Ok)), OpenStatus::Ok);
    // Closing and opening again on purpose adds no event, so the log stays at 4 rows.
    QCOMPARE(log.size(), 4);

    const QList<PortEventKind> kinds{PortEventKind::Busy, PortEventKind::Refused, PortEventKind::Closed, PortEventKind::Reopened};
    for (int i = 0; i < kinds.size(); ++i) {
        QCOMPARE(log.frame(i).direction, TrafficDirection::Event);
        QCOMPARE(log.frame(i).event, kinds.at(i));
        QCOMPARE(log.frame(i).outcome, TrafficOutcome::Connection);
    }
    // Every port event is counted under the Connection outcome, apart from the exchange outcomes.
    QCOMPARE(log.stats().counts[int(TrafficOutcome::Connection)], 4);
    QVERIFY2(trafficLine(log.frame(2)).contains(QLatin1String("connection closed: /dev/ttyUSB0: device removed")),
             qPrintable(trafficLine(log.frame(2))));
    TrafficModel english(log, Language::English);
    TrafficModel chinese(log, Language::Chinese);
    QCOMPARE(english.data(english.index(0, TrafficModel::Outcome)).toString(), QStringLiteral("port busy"));
    QCOMPARE(chinese.data(chinese.index(0, TrafficModel::Outcome)).toString(), QStringLiteral("通讯口被占用"));
    QCOMPARE(chinese.data(chinese.index(3, TrafficModel::Outcome)).toString(), QStringLiteral("通讯口已重新打开"));
    // A refused open is flagged as a fault, while a reopening is not.
    QVERIFY(english.data(english.index(1, TrafficModel::Outcome), TrafficModel::FaultRole).toBool());
    QVERIFY(!english.data(english.index(3, TrafficModel::Outcome), TrafficModel::FaultRole).toBool());
    QVERIFY(english.data(english.index(1, TrafficModel::Bytes)).toString().startsWith(QLatin1String("connection refused: /dev/ttyUSB0")));
    TrafficFilter filter;
    filter.setSourceModel(&english);
    filter.setOutcomeShown(TrafficOutcome::Connection, false);
    // Hiding the Connection outcome hides every row, since the log holds port events only.
    QCOMPARE(filter.rowCount(), 0);
}

QTEST_GUILESS_MAIN(TstTraffic)
#include "tst_traffic.moc"

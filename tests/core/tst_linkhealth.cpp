// The link-state rule of the polling on simulated time: one failure is told with its cause but
// is no lost link; failures count as lost only over two polls and two poll periods without an
// answer between them; one answer ends it; the cause stays on show for a while after.
#include "link/clock.h"
#include "monitor/linkhealth.h"

#include <QtTest>

using namespace krv;

namespace {

LinkResult failure(LinkError e, int address = 0)
{
    LinkResult r;
    r.error = e;
    r.port = QStringLiteral("tcp://10.0.0.5:4001");
    r.station = 1;
    r.function = 3;
    r.address = address;
    r.expected = 109;
    r.received = 5;
    r.timeoutMs = 1200;
    r.exceptionCode = 4;
    return r;
}

// One step of a run: time passes, maybe a new poll begins, then a transaction ends.
struct Step {
    int afterMs;
    bool newPoll;
    LinkError outcome; // None: answered
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(LinkHealth::State)

class TstLinkHealth : public QObject
{
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void causeAndBannerTexts();
    void causeStaysOnShowAWhile();
};

void TstLinkHealth::rule_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<LinkHealth::State>("state");
    using S = LinkHealth::State;
    constexpr LinkError Ok = LinkError::None;
    constexpr LinkError Crc = LinkError::BadCrc;
    constexpr LinkError Silent = LinkError::TimedOut;
    // Polls of 1 s: a live read and a status read each.
    QTest::newRow("answers") << QList<Step>{{0, true, Ok}, {100, false, Ok}, {900, true, Ok}} << S::Good;
    QTest::newRow("one bad CRC") << QList<Step>{{0, true, Ok}, {100, false, Crc}} << S::Failing;
    QTest::newRow("both reads of one poll fail, long time-outs")
        << QList<Step>{{0, true, Ok}, {1000, true, Silent}, {1000, false, Silent}, {1000, false, Silent}} << S::Failing;
    QTest::newRow("two polls fail within one period")
        << QList<Step>{{0, true, Crc}, {400, true, Crc}, {400, true, Crc}} << S::Failing;
    QTest::newRow("silent for two polls and two periods")
        << QList<Step>{{0, true, Ok}, {1000, true, Silent}, {1000, false, Silent}, {1000, true, Silent}} << S::Lost;
    QTest::newRow("port gone, failing at once, three polls")
        << QList<Step>{{0, true, LinkError::NotOpen}, {1000, true, LinkError::NotOpen}, {1000, true, LinkError::NotOpen}}
        << S::Lost;
    QTest::newRow("an answer between the failures")
        << QList<Step>{{0, true, Crc}, {1000, true, Ok}, {0, false, Crc}, {1000, true, Crc}} << S::Failing;
    QTest::newRow("bad CRC on every fourth answer")
        << QList<Step>{{0, true, Ok},    {100, false, Ok}, {900, true, Ok},    {100, false, Crc},
                       {900, true, Ok},  {100, false, Ok}, {900, true, Ok},    {100, false, Crc},
                       {900, true, Ok},  {100, false, Ok}, {900, true, Ok},    {100, false, Crc}}
        << S::Failing;
    QTest::newRow("recovery after lost")
        << QList<Step>{{0, true, Silent}, {1000, true, Silent}, {1000, true, Silent}, {1000, true, Ok}} << S::Good;
}

void TstLinkHealth::rule()
{
    QFETCH(QList<Step>, steps);
    QFETCH(LinkHealth::State, state);
    VirtualClock clock;
    LinkHealth health(&clock, 1000);
    bool everLost = false;
    for (const Step &s : steps) {
        clock.advance(qint64(s.afterMs) * 1000);
        if (s.newPoll)
            health.pollStarted();
        health.record(s.outcome == LinkError::None ? LinkResult() : failure(s.outcome));
        everLost = everLost || health.lost();
    }
    QCOMPARE(health.state(), state);
    // Lost only where the case says so, never on the way of the others.
    if (state == LinkHealth::State::Failing)
        QVERIFY(!everLost);
}

void TstLinkHealth::causeAndBannerTexts()
{
    VirtualClock clock;
    LinkHealth health(&clock, 1000);
    QCOMPARE(health.faultLine(Language::English), QString());
    health.pollStarted();
    const QDateTime first(QDate(2026, 12, 13), QTime(14, 2, 37));
    QVERIFY(health.record(failure(LinkError::BadCrc), first));
    // At once: the cause with its time, no banner.
    QCOMPARE(health.faultLine(Language::English),
             QStringLiteral("14:02:37 Port tcp://10.0.0.5:4001, station 1, function 3 at register 0: "
                            "answer with a bad CRC (noise on the line?)"));
    QVERIFY(health.faultLine(Language::Chinese).endsWith(QStringLiteral("应答校验码（CRC）错误（线路干扰？）")));
    QCOMPARE(health.bannerText(Language::English), QString());

    for (int i = 1; i <= 2; ++i) {
        clock.advance(1000 * 1000);
        health.pollStarted();
        health.record(failure(LinkError::Exception), first.addSecs(i));
    }
    QVERIFY(health.lost());
    // Since the first failure; what the last one was on the second line.
    const QStringList en = health.bannerText(Language::English).split(QLatin1Char('\n'));
    QCOMPARE(en.size(), 2);
    QCOMPARE(en[0], QStringLiteral("Link lost since 14:02:37 \u2014 the values shown are the last ones received"));
    QVERIFY2(en[1].endsWith(QStringLiteral("the controller refused the request: exception 4 (device failure)")),
             qPrintable(en[1]));
    const QStringList zh = health.bannerText(Language::Chinese).split(QLatin1Char('\n'));
    QCOMPARE(zh[0], QStringLiteral("通讯中断，始于 14:02:37 —— 显示的是最后收到的数值"));
    QVERIFY2(zh[1].contains(QStringLiteral("控制器拒绝请求")), qPrintable(zh[1]));
    QVERIFY(health.faultLine(Language::English).startsWith(QStringLiteral("14:02:39 ")));
}

void TstLinkHealth::causeStaysOnShowAWhile()
{
    VirtualClock clock;
    LinkHealth health(&clock, 1000);
    health.pollStarted();
    health.record(failure(LinkError::WrongLength));
    clock.advance(1000 * 1000);
    health.pollStarted();
    QVERIFY(health.record(LinkResult())); // back to good: shown differently
    QCOMPARE(health.state(), LinkHealth::State::Good);
    QVERIFY(health.faultShown());
    QVERIFY(health.faultLine(Language::English).contains(QStringLiteral("answer of 5 bytes where 109 were expected")));
    // Answers go on: the failure stays until it is FaultShownMs old, then goes.
    int seconds = 1;
    while (health.faultShown() && seconds < 100) {
        clock.advance(1000 * 1000);
        ++seconds;
        health.record(LinkResult());
    }
    QCOMPARE(seconds, LinkHealth::FaultShownMs / 1000);
    QCOMPARE(health.faultLine(Language::English), QString());
}

QTEST_GUILESS_MAIN(TstLinkHealth)
#include "tst_linkhealth.moc"

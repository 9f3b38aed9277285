// The trend ring: its bound, the order of times, the search by time and the thinning of long
// stretches for plotting.
#include "history/trendring.h"

#include <QtTest>

using namespace krv;

namespace {
std::array<double, ReadingCount> valuesOf(double v)
{
    std::array<double, ReadingCount> a;
    a.fill(v);
    return a;
}

// `n` samples a second apart from `fromS`, the ones in [gapFrom, gapTo) without values (polls
// that got no answer).
QList<QPointF> polls(int fromS, int n, int gapFrom = -1, int gapTo = -1)
{
    QList<QPointF> out;
    for (int i = 0; i < n; ++i)
        out << QPointF(1000.0 * (fromS + i), i >= gapFrom && i < gapTo ? noValue() : 200.0 + i % 7);
    return out;
}
} // namespace

Q_DECLARE_METATYPE(QList<QPointF>)

class TstTrendRing : public QObject
{
    Q_OBJECT
private slots:
    void keepsNewestWithinCapacity_data();
    void keepsNewestWithinCapacity();
    void clockSetBackKeepsOrder();
    void nearestAndBounds();
    void thinningKeepsSpikesAndSkipsGaps();
    void runsBreakWhereNothingWasMeasured_data();
    void runsBreakWhereNothingWasMeasured();
    void fullDayFitsItsBudget();
};

void TstTrendRing::keepsNewestWithinCapacity_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("appended");
    QTest::newRow("not yet full") << 10 << 7;
    QTest::newRow("exactly full") << 10 << 10;
    QTest::newRow("one over") << 10 << 11;
    QTest::newRow("wrapped several times") << 10 << 37;
    QTest::newRow("capacity one") << 1 << 5;
}

void TstTrendRing::keepsNewestWithinCapacity()
{
    QFETCH(int, capacity);
    QFETCH(int, appended);
    TrendRing ring(capacity);
    for (int i = 0; i < appended; ++i)
        ring.append(1000LL * i, valuesOf(i));
    const int kept = qMin(capacity, appended);
    QCOMPARE(ring.size(), kept);
    for (int i = 0; i < kept; ++i) {
        const int n = appended - kept + i; // the sample's number
        QCOMPARE(ring.time(i), 1000LL * n);
        QCOMPARE(ring.value(i, 0), float(n));
        QCOMPARE(ring.value(i, ReadingCount - 1), float(n));
    }
    QCOMPARE(ring.firstTime(), 1000LL * (appended - kept));
    QCOMPARE(ring.lastTime(), 1000LL * (appended - 1));
}

void TstTrendRing::clockSetBackKeepsOrder()
{
    TrendRing ring(8);
    ring.append(5000, valuesOf(1));
    ring.append(3000, valuesOf(2)); // the PC's clock went back
    ring.append(6000, valuesOf(3));
    QCOMPARE(ring.time(1), 5000LL);
    QCOMPARE(ring.lowerBound(5001), 2);
    QCOMPARE(ring.value(1, 3), 2.0f);
}

void TstTrendRing::nearestAndBounds()
{
    TrendRing ring(4);
    QCOMPARE(ring.nearest(100), -1);
    QVERIFY(ring.points(0, 0, 100000, 100).isEmpty());
    for (int i = 0; i < 6; ++i) // keeps times 2000..5000
        ring.append(1000LL * i, valuesOf(i));
    QCOMPARE(ring.lowerBound(0), 0);
    QCOMPARE(ring.lowerBound(2500), 1);
    QCOMPARE(ring.lowerBound(9000), 4);
    QCOMPARE(ring.nearest(0), 0);
    QCOMPARE(ring.nearest(3400), 1);
    QCOMPARE(ring.nearest(3600), 2);
    QCOMPARE(ring.nearest(99999), 3);
    const QList<QPointF> p = ring.points(5, 3000, 4000, 100);
    QCOMPARE(p.size(), 2);
    QCOMPARE(p.first(), QPointF(3000, 3));
}

void TstTrendRing::thinningKeepsSpikesAndSkipsGaps()
{
    TrendRing ring(10000);
    for (int i = 0; i < 10000; ++i) {
        auto v = valuesOf(50);
        if (i == 4321)
            v[2] = 400; // one spike
        if (i == 777)
            v[2] = -5;
        if (i >= 9000)
            v[2] = noValue(); // the reading went away
        ring.append(1000LL * i, v);
    }
    const QList<QPointF> p = ring.points(2, 0, 1000LL * 10000, 200);
    QVERIFY(p.size() <= 200);
    QVERIFY(p.size() > 50);
    double hi = -1e9, lo = 1e9;
    for (const QPointF &pt : p) {
        hi = qMax(hi, pt.y());
        lo = qMin(lo, pt.y());
        QVERIFY(!std::isnan(pt.y()));
        QVERIFY(pt.x() < 9000000.0);
    }
    QCOMPARE(hi, 400.0);
    QCOMPARE(lo, -5.0);
    for (int i = 1; i < p.size(); ++i)
        QVERIFY(p[i].x() >= p[i - 1].x());
}

void TstTrendRing::runsBreakWhereNothingWasMeasured_data()
{
    QTest::addColumn<QList<QPointF>>("samples"); // time in ms, value (NaN: no value)
    QTest::addColumn<int>("maxPoints");
    QTest::addColumn<QList<int>>("runs");       // points per run
    QTest::newRow("answered polls") << polls(0, 5) << 100 << QList<int>{5};
    QTest::newRow("one poll without an answer") << polls(0, 5, 2, 3) << 100 << QList<int>{2, 2};
    QTest::newRow("forty polls without an answer") << polls(0, 60, 10, 50) << 100 << QList<int>{10, 10};
    QTest::newRow("a lone answer between failures") << polls(0, 7, 1, 6) << 100 << QList<int>{1, 1};
    QTest::newRow("polling stopped for a minute") << polls(0, 3) + polls(63, 2) << 100 << QList<int>{3, 2};
    QTest::newRow("a late poll is joined") << polls(0, 3) + polls(6, 2) << 100 << QList<int>{5};
    // Thinned to three buckets of 30 samples: a failure inside a bucket is no gap at that
    // scale, a bucket without any value is.
    QTest::newRow("thinned, one failure") << polls(0, 90, 40, 41) << 6 << QList<int>{6};
    QTest::newRow("thinned, a bucket of failures") << polls(0, 90, 30, 60) << 6 << QList<int>{2, 2};
    // (The bucket that holds the stop starts the second run.)
    QTest::newRow("thinned, polling stopped") << polls(0, 45) + polls(1000, 45) << 6 << QList<int>{2, 4};
}

// A line is never drawn across values that were not measured.
void TstTrendRing::runsBreakWhereNothingWasMeasured()
{
    QFETCH(QList<QPointF>, samples);
    QFETCH(int, maxPoints);
    QFETCH(QList<int>, runs);
    TrendRing ring(1000);
    for (const QPointF &p : samples)
        ring.append(qint64(p.x()), valuesOf(p.y()));
    const QList<QList<QPointF>> got = ring.runs(3, 0, 10000000, maxPoints);
    QList<int> sizes;
    for (const QList<QPointF> &run : got)
        sizes << int(run.size());
    QCOMPARE(sizes, runs);
    // No run reaches over a sample without a value.
    for (const QList<QPointF> &run : got)
        for (int i = 1; i < run.size(); ++i) {
            const int a = ring.lowerBound(qint64(run[i - 1].x())), b = ring.lowerBound(qint64(run[i].x()));
            if (b - a > 1 && maxPoints >= samples.size())
                QFAIL("a run joins two samples that are not neighbours");
        }
}

void TstTrendRing::fullDayFitsItsBudget()
{
    // A day at one sample per second for every reading, and not a byte more as it wraps.
    TrendRing ring;
    QCOMPARE(ring.capacity(), 86400);
    const size_t before = ring.memoryBytes();
    for (int i = 0; i < 90000; ++i)
        ring.append(1000LL * i, valuesOf(i % 500));
    QCOMPARE(ring.size(), 86400);
    QCOMPARE(ring.memoryBytes(), before);
    QVERIFY(before < size_t(16) * 1024 * 1024);
}

QTEST_GUILESS_MAIN(TstTrendRing)
#include "tst_trendring.moc"

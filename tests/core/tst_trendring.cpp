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
} // namespace

class TstTrendRing : public QObject
{
    Q_OBJECT
private slots:
    void keepsNewestWithinCapacity_data();
    void keepsNewestWithinCapacity();
    void clockSetBackKeepsOrder();
    void nearestAndBounds();
    void thinningKeepsSpikesAndSkipsGaps();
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

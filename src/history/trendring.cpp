/*
 * Keeps samples in storage allocated once. m_times holds one time per slot and m_values one float
 * per slot per reading. A logical index i (0 the oldest) maps to a slot through m_start, which
 * moves on when a full ring overwrites its oldest sample. Because append never lets times
 * decrease, lowerBound can binary-search the logical order, and nearest and runs build on it.
 */
#include "history/trendring.h"

#include <algorithm>

namespace krv {

// Capacity is clamped to at least 1 so slot()'s modulo never divides by zero; capacity 0 or -5
// gives a one-sample ring. Both vectors are sized here and never resized.
TrendRing::TrendRing(int capacity)
    : m_capacity(qMax(1, capacity)), m_times(size_t(m_capacity)), m_values(size_t(m_capacity) * ReadingCount)
{
}

void TrendRing::append(qint64 timeMs, const std::array<double, ReadingCount> &values)
{
    // Sorted times are what lowerBound's binary search needs; with newest 1000 and incoming 900,
    // the sample is stored at 1000.
    if (m_size > 0)
        timeMs = qMax(timeMs, lastTime());
    int s;
    // While not full, the sample takes the slot after the newest. Once full, it overwrites the
    // oldest slot and m_start advances, so the former second-oldest becomes index 0. With capacity
    // 3, start 0 and full, the write goes to slot 0 and start becomes 1.
    if (m_size < m_capacity) {
        s = slot(m_size);
        ++m_size;
    } else {
        s = m_start;
        m_start = (m_start + 1) % m_capacity;
    }
    m_times[size_t(s)] = timeMs;
    // Values are narrowed to float; a NaN input stays NaN and so still marks a missing reading.
    for (int r = 0; r < ReadingCount; ++r)
        m_values[size_t(r) * m_capacity + s] = float(values[r]);
}

// Only the indices reset; old values stay in the vectors, unreachable until overwritten.
void TrendRing::clear()
{
    m_start = 0;
    m_size = 0;
}

bool TrendRing::hasValues(int i) const
{
    for (int r = 0; r < ReadingCount; ++r)
        if (!std::isnan(value(i, r)))
            return true;
    return false;
}

int TrendRing::lowerBound(qint64 timeMs) const
{
    // Half-open search over [0, size): with times 10, 20, 30, timeMs 20 gives 1 and timeMs 35
    // gives 3.
    int lo = 0, hi = m_size;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (time(mid) < timeMs)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int TrendRing::nearest(qint64 timeMs) const
{
    if (m_size == 0)
        return -1;
    const int i = lowerBound(timeMs);
    if (i >= m_size)
        return m_size - 1;
    // A tie goes to the earlier sample; with times 10 and 20, timeMs 15 gives the sample at 10.
    if (i > 0 && timeMs - time(i - 1) <= time(i) - timeMs)
        return i - 1;
    return i;
}

QList<QList<QPointF>> TrendRing::runs(int reading, qint64 fromMs, qint64 toMs, int maxPoints) const
{
    QList<QList<QPointF>> out;
    if (reading < 0 || reading >= ReadingCount || m_size == 0 || toMs < fromMs)
        return out;
    const int first = lowerBound(fromMs);
    // toMs + 1 makes the range include samples stamped exactly at toMs.
    const int end = lowerBound(toMs + 1);
    const int n = end - first;
    if (n <= 0)
        return out;
    QList<QPointF> run;
    const auto endRun = [&] {
        if (!run.isEmpty())
            out.append(std::move(run));
        run = QList<QPointF>();
    };
    const auto point = [&](int i) { return QPointF(double(time(i)), double(value(i, reading))); };
    // At least 2, so that buckets below is at least 1.
    maxPoints = qMax(2, maxPoints);
    if (n <= maxPoints) {
        for (int i = first; i < end; ++i) {
            if (std::isnan(value(i, reading))) {
                endRun();
                continue;
            }
            // The gap is measured from the last point kept in the run, which is the previous
            // sample here since NaNs end the run.
            if (!run.isEmpty() && time(i) - qint64(run.last().x()) > MaxJoinGapMs)
                endRun();
            run.append(point(i));
        }
        endRun();
        return out;
    }
    // Buckets of samples: the lowest and the highest of each, in the order they came.
    const int buckets = maxPoints / 2;
    // Each bucket adds at most two points, keeping the output near maxPoints; the bounds use
    // 64-bit products. With n = 10 and 4 buckets, the ranges are [0,2), [2,5), [5,7), [7,10) after
    // first.
    for (int b = 0; b < buckets; ++b) {
        const int lo = first + int(qint64(n) * b / buckets);
        const int hi = first + int(qint64(n) * (b + 1) / buckets);
        int iMin = -1, iMax = -1;
        // A gap just before the bucket's first sample also counts, so no line joins across a
        // bucket boundary.
        bool unpolled = lo > first && time(lo) - time(lo - 1) > MaxJoinGapMs;
        for (int i = lo; i < hi; ++i) {
            if (i > lo && time(i) - time(i - 1) > MaxJoinGapMs)
                unpolled = true;
            const float v = value(i, reading);
            if (std::isnan(v))
                continue;
            if (iMin < 0 || v < value(iMin, reading))
                iMin = i;
            if (iMax < 0 || v > value(iMax, reading))
                iMax = i;
        }
        // Ending the run before appending makes this bucket's points start a new run.
        if (iMin < 0 || unpolled)
            endRun();
        if (iMin < 0)
            continue;
        // Minimum and maximum are emitted in time order, so the line passes them as they occurred.
        const int a = std::min(iMin, iMax), c = std::max(iMin, iMax);
        run.append(point(a));
        if (c != a)
            run.append(point(c));
    }
    endRun();
    return out;
}

QList<QPointF> TrendRing::points(int reading, qint64 fromMs, qint64 toMs, int maxPoints) const
{
    QList<QPointF> out;
    for (const QList<QPointF> &run : runs(reading, fromMs, toMs, maxPoints))
        out += run;
    return out;
}

size_t TrendRing::memoryBytes() const
{
    // Counts allocated capacity, not the filled size, so the result is the same for an empty and a
    // full ring.
    return m_times.capacity() * sizeof(qint64) + m_values.capacity() * sizeof(float);
}

} // namespace krv

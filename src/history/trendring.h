#pragma once
// Bounded memory of the live readings for the trend plots: a ring of samples (time and one
// value per reading) that keeps the newest `capacity` samples, by default 24 h at one sample
// per second. Values are kept as float; a missing reading is NaN.
#include "monitor/readings.h"

#include <QList>
#include <QPointF>
#include <vector>

namespace krv {

class TrendRing
{
public:
    static constexpr int DefaultCapacity = 24 * 3600;

    explicit TrendRing(int capacity = DefaultCapacity);

    // Adds a sample; the oldest goes once the ring is full. Times never go backwards in the
    // ring: a sample older than the newest (the clock was set back) takes the newest time.
    void append(qint64 timeMs, const std::array<double, ReadingCount> &values);
    void clear();

    int size() const { return m_size; }
    int capacity() const { return m_capacity; }
    bool isEmpty() const { return m_size == 0; }
    // Sample i, 0 the oldest.
    qint64 time(int i) const { return m_times[slot(i)]; }
    float value(int i, int reading) const { return m_values[size_t(reading) * m_capacity + slot(i)]; }
    qint64 firstTime() const { return m_size ? time(0) : 0; }
    qint64 lastTime() const { return m_size ? time(m_size - 1) : 0; }
    // First sample at or after `timeMs` (size() when none).
    int lowerBound(qint64 timeMs) const;
    // Sample nearest to `timeMs`, -1 when the ring is empty.
    int nearest(qint64 timeMs) const;

    // Points (x = ms since the epoch, y = value) of one reading between two times, at most
    // about `maxPoints`: longer stretches keep the lowest and highest value of each bucket so
    // that spikes stay visible. Missing values are left out.
    QList<QPointF> points(int reading, qint64 fromMs, qint64 toMs, int maxPoints) const;

    // Bytes held by the ring's storage.
    size_t memoryBytes() const;

private:
    int slot(int i) const { return (m_start + i) % m_capacity; }

    int m_capacity;
    int m_start = 0;
    int m_size = 0;
    std::vector<qint64> m_times;
    std::vector<float> m_values; // reading-major: all samples of reading 0, then reading 1...
};

} // namespace krv

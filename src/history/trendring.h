#pragma once
// Bounded memory of the live readings for the trend plots: a ring of samples (time and one
// value per reading) that keeps the newest `capacity` samples, by default 24 h at one sample
// per second. Values are kept as float; a missing reading is NaN, and a poll that got no
// answer is a sample with every reading missing.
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
    // Sample i holds a value of some reading (false: a poll that got no live values).
    bool hasValues(int i) const;
    qint64 firstTime() const { return m_size ? time(0) : 0; }
    qint64 lastTime() const { return m_size ? time(m_size - 1) : 0; }
    // First sample at or after `timeMs` (size() when none).
    int lowerBound(qint64 timeMs) const;
    // Sample nearest to `timeMs`, -1 when the ring is empty.
    int nearest(qint64 timeMs) const;

    // Samples further apart than this were not polled in between (the monitoring had stopped):
    // a plot does not join them.
    static constexpr qint64 MaxJoinGapMs = 5000;

    // Points (x = ms since the epoch, y = value) of one reading between two times, at most
    // about `maxPoints`, as runs that a plot joins by lines: a run ends at a missing value and
    // before a stretch of more than MaxJoinGapMs without samples, so that no line is drawn
    // across values never measured. Longer stretches than `maxPoints` samples keep the lowest
    // and highest value of each bucket of samples so that spikes stay visible; a bucket ends a
    // run when none of its samples has a value or when such a stretch lies in it.
    QList<QList<QPointF>> runs(int reading, qint64 fromMs, qint64 toMs, int maxPoints) const;
    // The points of runs() one after another.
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

#pragma once
// Collects what one polling cycle read into a LiveSample and hands it on when the cycle ends:
// the readings of a good live read, the state line, the four lists of a good status read and
// whether the link is lost. It listens to the cycle; it makes no transaction of its own.
#include "monitor/readings.h"

#include <QObject>

namespace krv {

class PollingCycle;
struct LiveReadings;

class LiveSampler : public QObject
{
    Q_OBJECT
public:
    explicit LiveSampler(PollingCycle &cycle, QObject *parent = nullptr);

    // The sample of the last finished cycle.
    const LiveSample &last() const { return m_last; }

signals:
    void sampled(const krv::LiveSample &sample);

private:
    void onLive(const LiveReadings &r);
    void onStatus();
    void onFinished();

    PollingCycle &m_cycle;
    LiveSample m_current;
    LiveSample m_last;
    QString m_stateLine; // kept when the controller reports a state the line does not show
    QString m_stateName;
};

} // namespace krv

Q_DECLARE_METATYPE(krv::LiveSample)

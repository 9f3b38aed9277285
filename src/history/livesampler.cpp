/*
 * Builds one sample per polling cycle. liveDecoded and statusDecoded fill m_current as their reads
 * succeed; cycleFinished stamps the sample, stores it as the last one, clears m_current for the
 * next cycle and emits it.
 */
#include "history/livesampler.h"
#include "monitor/livedecode.h"
#include "monitor/pollingcycle.h"

#include <QDateTime>

namespace krv {

LiveSampler::LiveSampler(PollingCycle &cycle, QObject *parent)
    : QObject(parent), m_cycle(cycle)
{
    // Registration lets LiveSample travel through queued signal connections.
    qRegisterMetaType<krv::LiveSample>();
    connect(&cycle, &PollingCycle::liveDecoded, this, &LiveSampler::onLive);
    connect(&cycle, &PollingCycle::statusDecoded, this, [this] { onStatus(); });
    connect(&cycle, &PollingCycle::cycleFinished, this, [this] { onFinished(); });
}

void LiveSampler::onLive(const LiveReadings &r)
{
    m_current.live = true;
    m_current.timeMs = QDateTime::currentMSecsSinceEpoch();
    m_current.values = r.values;
    // Without a state line in this read, the line and name from the last read that had one are
    // kept.
    if (r.has(Readout::StateLine)) {
        m_stateLine = r.text(Readout::StateLine);
        m_stateName = r.stateName;
    }
    m_current.stateLine = m_stateLine;
    m_current.stateName = m_stateName;
}

void LiveSampler::onStatus()
{
    m_current.status = true;
    for (int l = 0; l < 4; ++l)
        m_current.lists[l] = m_cycle.status().list(StateList(l));
}

void LiveSampler::onFinished()
{
    // The time comes from the live read when there was one, otherwise from the end of the cycle.
    if (!m_current.live)
        m_current.timeMs = QDateTime::currentMSecsSinceEpoch();
    m_current.linkLost = m_cycle.health().lost();
    m_last = m_current;
    // Clearing here stops a cycle without a good read from carrying the previous cycle's values.
    m_current = LiveSample();
    emit sampled(m_last);
}

} // namespace krv

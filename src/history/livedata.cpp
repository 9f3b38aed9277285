/*
 * Wires the polling cycle to the history side. The sampler's samples go to takeSample, the link's
 * exchanges and port events go to the traffic log when the cycle has a link, and remote commands
 * and counter writes go to the event recorder. takeSample fans each sample out in order: trend
 * ring, CSV recording, watcher events, then the sampled signal.
 */
#include "history/livedata.h"
#include "history/eventrecorder.h"
#include "link/modbuslink.h"
#include "monitor/pollingcycle.h"

namespace krv {

LiveData::LiveData(PollingCycle &cycle, EventRecorder *events, QObject *parent)
    : QObject(parent), m_cycle(cycle), m_events(events), m_sampler(cycle)
{
    connect(&m_sampler, &LiveSampler::sampled, this, &LiveData::takeSample);
    if (ModbusLink *link = cycle.link()) {
        connect(link, &ModbusLink::exchanged, &m_traffic, &TrafficLog::add);
        connect(link, &ModbusLink::portEvent, &m_traffic, &TrafficLog::addEvent);
    }
    // The recorder pointer may be null, so each handler checks it before recording.
    connect(&cycle, &PollingCycle::remoteCommandSent, this, [this](int index, bool ok) {
        if (m_events)
            m_events->record(EventKind::Command, QString::fromLatin1(remoteCommand(index).verb), outcomeWord(ok));
    });
    connect(&cycle, &PollingCycle::countersWritten, this,
            [this](int request, const QList<CounterWrite> &writes, bool ok) {
                if (m_events)
                    m_events->record(EventKind::CounterSet, counterEventText(request),
                                     counterEventDetail(request, writes, ok));
            });
}

void LiveData::takeSample(const LiveSample &s)
{
    // A cycle without a good live read goes in too, with no values: the plots break there
    // instead of joining the values around it.
    m_ring.append(s.timeMs, s.values);
    // A failed write stops the recording, so listeners are told both that it is off and that it
    // failed.
    if (m_recorder.active() && !m_recorder.write(s)) {
        emit recordingChanged(false);
        emit recordingFailed();
    }
    if (m_events)
        for (const HistoryEvent &e : m_watcher.update(s))
            m_events->record(e);
    emit sampled(s);
}

int LiveData::sensorTypeIndex() const
{
    return m_cycle.sensorTypeIndex();
}

bool LiveData::startRecording(const QString &dir, QString *error)
{
    // Gives the recorder the current sensor type before it starts, so the new file carries the
    // current unit of the configurable sensor.
    m_recorder.setSensorTypeIndex(m_cycle.sensorTypeIndex());
    const bool ok = m_recorder.startInDirectory(dir, error);
    // Emitted even when starting failed, with the recorder's actual state.
    emit recordingChanged(m_recorder.active());
    return ok;
}

void LiveData::stopRecording()
{
    m_recorder.stop();
    emit recordingChanged(false);
}

} // namespace krv

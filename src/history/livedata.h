#pragma once
// Live data over time for the monitoring page: samples of the polling cycle go into the trend
// ring, into the CSV recording when it runs and, as events, into the history; the link's
// exchanges go into the traffic log. Nothing here talks to the controller.
#include "history/csvrecorder.h"
#include "history/eventwatcher.h"
#include "history/livesampler.h"
#include "history/trafficlog.h"
#include "history/trendring.h"

#include <QObject>

namespace krv {

class EventRecorder;
class ModbusLink;
class PollingCycle;

class LiveData : public QObject
{
    Q_OBJECT
public:
    // `events` may be null (no history); it must outlive this object.
    LiveData(PollingCycle &cycle, EventRecorder *events, QObject *parent = nullptr);

    TrendRing &ring() { return m_ring; }
    TrafficLog &traffic() { return m_traffic; }
    CsvRecorder &recorder() { return m_recorder; }
    EventRecorder *events() { return m_events; }
    const LiveSample &lastSample() const { return m_sampler.last(); }
    // `Comb_Sensor_Type` index: the unit of the configurable sensor.
    int sensorTypeIndex() const;

    // Recording into the folder `dir`, a new file each day and at the size limit.
    bool startRecording(const QString &dir, QString *error = nullptr);
    void stopRecording();
    bool recording() const { return m_recorder.active(); }

    // Takes the samples of a cycle as if it had polled (also used by benchmarks).
    void takeSample(const LiveSample &sample);

signals:
    void sampled(const krv::LiveSample &sample);
    void recordingChanged(bool on);
    // A line could not be written: the recording has stopped (the recorder tells why).
    void recordingFailed();

private:
    PollingCycle &m_cycle;
    EventRecorder *m_events;
    LiveSampler m_sampler;
    TrendRing m_ring;
    TrafficLog m_traffic;
    CsvRecorder m_recorder;
    EventWatcher m_watcher;
};

} // namespace krv

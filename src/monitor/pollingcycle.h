#pragma once
// The monitoring page's polling cycle: every sampleTimer tick either re-identifies a lost
// controller or runs, in this order, a pending remote command, the live read, the status read
// and a pending counter write, all through the one ModbusLink, one transaction at a time.
// A tick that falls due while the previous cycle still waits is skipped, not queued.
#include "domain/moduletype.h"
#include "domain/session.h"
#include "link/clocktimer.h"
#include "monitor/linkhealth.h"
#include "monitor/displayupdate.h"
#include "monitor/livedecode.h"
#include "monitor/remotecommands.h"
#include "monitor/statusdisplay.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace krv {

struct DisplayCaptions;
struct Identification;
class ModbusLink;

// What the cycle needs from the controller session that runs it.
struct PollingEnv {
    ModbusLink *link = nullptr;           // the session's link; valid while the cycle lives
    Clock *clock = nullptr;               // the timers' time (null: the link's clock)
    Session *values = nullptr;            // language, register counts, moduleVersion, input types
    std::function<quint8()> station;      // the station address of every read and remote command
    std::function<bool()> linkLost;       // the link-lost state
    std::function<void(bool)> setLinkLost;
    std::function<ModuleType()> moduleType;
};

class PollingCycle : public QObject
{
    Q_OBJECT
public:
    static constexpr int SampleIntervalMs = 1000;
    static constexpr int AlarmsIntervalMs = 500;

    explicit PollingCycle(PollingEnv env, QObject *parent = nullptr);

    // The timers; the tab handling starts and stops them.
    ClockTimer &sampleTimer() { return m_sampleTimer; }
    ClockTimer &alarmsTimer() { return m_alarmsTimer; }

    // One sampleTimer tick. Ignored (counted in skippedTicks) while a cycle still runs.
    void tick();
    bool cycleRunning() const { return m_running; }
    int skippedTicks() const { return m_skipped; }
    // A status read outside the cycle, queued ahead of what waits on the link (a busy line's
    // alarms read at every interval while its read-outs wait): decoded and told by
    // statusDecoded as the cycle's own; `done` gets whether it was answered.
    void readStatusAhead(std::function<void(bool ok)> done);
    // Abandons the cycle in progress (the page was left): its remaining steps are not made;
    // a transaction already on the line finishes on the link and is ignored.
    void cancel();

    // `Remote_Command(index)` click: only records the request; the next normal cycle sends it.
    void requestRemoteCommand(int index);
    int pendingRemoteCommand() const { return m_remotePending; }
    // `RuntimeSet_Command` (1), `RunNumSet_Command` (2), `RunEnergySet_Command` (3).
    void setCounterRequest(int request);
    int pendingCounterSet() const { return m_counterRequest; }
    // Where the counter write takes the texts of `RunText(0..3)` when it is made.
    void setCounterInputs(std::function<CounterInputs()> source) { m_counterSource = std::move(source); }
    void setCounterInputs(const CounterInputs &in)
    {
        m_counterSource = [in] { return in; };
    }

    // List indexes of the input-type lists of input 3 (fuel level) and of the configurable
    // sensor, as the editor shows them.
    void setTypeListIndexes(int fuelTypeIndex, int sensorTypeIndex);
    int fuelTypeIndex() const { return m_fuelTypeIndex; }
    int sensorTypeIndex() const { return m_sensorTypeIndex; }

    VoltageViews &views() { return m_views; }
    StatusDisplay &status() { return m_status; }
    Session &values() { return *m_env.values; }
    ModbusLink *link() const { return m_env.link; }
    bool linkLost() const { return m_env.linkLost(); }
    ModuleType moduleType() const { return m_env.moduleType(); }

    // Whether the controller answers the polls and why not: every transaction of the cycle and
    // of the identification reports to it. When it finds the link lost, the link-lost state is set and the
    // next tick re-identifies the controller.
    const LinkHealth &health() const { return m_health; }
    // The outcome of a transaction made for the polling outside the cycle (the identification).
    void recordOutcome(const LinkResult &result);

    // A click on the L-N / L-L toggle of view i: toggles the view; the next live read shows it.
    void toggleVoltageView(int i);

    // Re-identification after a lost link: the controller session's identification (in the
    // window, through its tab handling). It is handed a function to call once it has finished,
    // whatever the outcome.
    using Reidentify = std::function<void(std::function<void()> finished)>;
    void setReidentify(Reidentify r) { m_reidentify = std::move(r); }

    // What an identification shows on a monitoring page: the controls it enables, the version
    // gate and, when the caption read was answered, the input/output captions (which also set
    // the fuel and sensor input types).
    void applyIdentification(const Identification &result);

    // Shows a display update of the rules below on the pages (through display()): the
    // monitoring page's steps of the tab handling show theirs this way, so that every page
    // showing one of its items gets it.
    void show(const DisplayUpdate &update) { emit display(update); }

    // Pure rules, also used by the configuration transfers.
    static DisplayUpdate versionGate(int version);
    static DisplayUpdate sensorDisplayRules(int version, quint8 sensorInputType, quint8 fuelInputType,
                                            Language lang);
    // Enabled state of the controls a successful identification enables.
    static DisplayUpdate identificationControls(bool identified);
    // Captions of the monitoring page from the input/output configuration, and the voltage
    // display adapted to the AC wiring code (updates `views`).
    static DisplayUpdate captionDisplay(const DisplayCaptions &c, ModuleType module, VoltageViews &views);
    // The AC-system display rule of the tab handling (code 3 "3 phase,3 wire": both views L-L).
    static DisplayUpdate acSystemRule(int acSystemIndex, ModuleType module, VoltageViews &views);

signals:
    // What changes in the layout of the pages, by display item (visibility, captions, list
    // indexes, heading colours): the cycle's rules and those shown with show().
    void display(const krv::DisplayUpdate &update);
    // The read-outs of a good live read.
    void liveDecoded(const krv::LiveReadings &readings);
    // Lamps, indicators and lists of a good status read.
    void statusDecoded(const krv::StatusReading &status);
    // The transmit and receive lamps.
    void lampsChanged(const krv::LampFills &lamps);
    void versionRead(int version);
    void moduleIdentified(krv::ModuleType type);
    void linkLostChanged(bool lost);
    // What health() says changed: its state, or the failure on show.
    void linkHealthChanged();
    // A cycle (normal or re-identification) has ended.
    void cycleFinished(bool reidentification);
    // The cycle asked the tab handling to re-identify the controller.
    void reidentifying();
    // A remote command (button index) was sent; `ok`: the controller confirmed it.
    void remoteCommandSent(int index, bool ok);
    // A counter request was carried out: the writes made, `ok` when all of them succeeded.
    void countersWritten(int request, const QList<krv::CounterWrite> &writes, bool ok);

private:
    void runReidentification(quint64 gen);
    void afterCommand(quint64 gen);
    void afterLive(quint64 gen);
    void afterStatus(quint64 gen);
    void decodeStatus();
    void writeCounters(quint64 gen, int request, QList<CounterWrite> writes, QList<CounterWrite> done);
    void finish(quint64 gen, bool reidentification);
    void onAlarmsTick();
    void readVersion(std::function<void()> done);
    quint8 station() const { return m_env.station ? m_env.station() : quint8(1); }
    void setLinkLost(bool lost);

    PollingEnv m_env;
    ClockTimer m_sampleTimer;
    ClockTimer m_alarmsTimer;
    bool m_running = false;
    quint64 m_gen = 0;
    int m_skipped = 0;
    int m_remotePending = 0;
    int m_counterRequest = 0;
    std::function<CounterInputs()> m_counterSource;
    int m_fuelTypeIndex = 0;
    int m_sensorTypeIndex = 0;
    VoltageViews m_views;
    StatusDisplay m_status;
    Reidentify m_reidentify;
    LinkHealth m_health;
};

} // namespace krv

Q_DECLARE_METATYPE(krv::DisplayUpdate)
Q_DECLARE_METATYPE(krv::LiveReadings)

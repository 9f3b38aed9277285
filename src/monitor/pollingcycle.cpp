/*
 * Runs one poll per sample-timer tick as a chain of asynchronous link transactions: a pending
 * remote command write, the live block read, the status coil read, any counter writes, then
 * finish(). Each tick takes a new generation from m_gen, and every callback of a cycle that was
 * cancelled or superseded returns early; m_running keeps ticks from overlapping. While the link is
 * marked lost, a tick re-identifies and reads the version instead. Outcomes feed m_health, and
 * results leave as signals carrying decoded readings and DisplayUpdates built by the static
 * display rules below.
 */
#include "monitor/pollingcycle.h"
#include "link/controller.h"
#include "link/frame.h"
#include "link/modbuslink.h"
#include "presentation/vocabulary.h"
#include "domain/controllerstate.h"

namespace krv {

namespace {
// 80 coils pack into 10 data bytes; with station, function, byte count and two CRC bytes the reply
// is 15 bytes long.
constexpr int StatusCoils = 80;
constexpr int StatusLength = 15;

// An explicit clock wins, then the link's, then the system clock; both timers and the health
// tracker use the same one, so one test clock drives them all.
Clock *timeOf(const PollingEnv &env)
{
    return env.clock ? env.clock : env.link ? env.link->clock() : Clock::system();
}
} // namespace

PollingCycle::PollingCycle(PollingEnv env, QObject *parent)
    : QObject(parent), m_env(std::move(env)), m_sampleTimer(timeOf(m_env)), m_alarmsTimer(timeOf(m_env)),
      m_health(timeOf(m_env), SampleIntervalMs)
{
    // Registered so the signals carrying these types can cross queued connections.
    qRegisterMetaType<krv::DisplayUpdate>();
    qRegisterMetaType<krv::LiveReadings>();
    qRegisterMetaType<krv::StatusReading>();
    m_sampleTimer.setInterval(SampleIntervalMs);
    m_alarmsTimer.setInterval(AlarmsIntervalMs);
    connect(&m_sampleTimer, &ClockTimer::timeout, this, &PollingCycle::tick);
    connect(&m_alarmsTimer, &ClockTimer::timeout, this, &PollingCycle::onAlarmsTick);
}

void PollingCycle::setTypeListIndexes(int fuelTypeIndex, int sensorTypeIndex)
{
    m_fuelTypeIndex = fuelTypeIndex;
    m_sensorTypeIndex = sensorTypeIndex;
}

void PollingCycle::requestRemoteCommand(int index)
{
    // Stored one-based so that 0 means nothing pending; a later request before the next tick
    // replaces an earlier one, and an out-of-range index is ignored.
    if (index >= 0 && index < RemoteCommandCount)
        m_remotePending = index + 1;
}

void PollingCycle::setCounterRequest(int request)
{
    // Values outside RunTime..Energy are ignored; afterStatus takes and clears the request.
    if (request >= CounterRequest::RunTime && request <= CounterRequest::Energy)
        m_counterRequest = request;
}

void PollingCycle::toggleVoltageView(int i)
{
    // Only the mains (0) and generator (1) views exist.
    if (i < 0 || i > 1)
        return;
    m_views.toggle(i);
    emit display(m_views.captions());
}

void PollingCycle::setLinkLost(bool lost)
{
    // Only an actual change is stored and announced.
    if (m_env.linkLost() == lost)
        return;
    m_env.setLinkLost(lost);
    emit linkLostChanged(lost);
}

void PollingCycle::recordOutcome(const LinkResult &result)
{
    // linkHealthChanged goes out only when the shown state, failure or its time changed.
    if (m_health.record(result))
        emit linkHealthChanged();
    // Only a link found lost is re-identified; a single failure is told and the next tick polls.
    if (m_health.lost())
        setLinkLost(true);
}

void PollingCycle::cancel()
{
    // Bumping the generation makes every callback still under way for the current cycle return
    // without effect; clearing m_running lets the next tick start at once.
    ++m_gen;
    m_running = false;
}

void PollingCycle::tick()
{
    // A tick that arrives while a cycle is still waiting on the link is dropped and counted, not
    // queued.
    if (m_running) {
        ++m_skipped;
        return;
    }
    m_running = true;
    const quint64 gen = ++m_gen;
    // The health tracker's two-period rule follows the timer's real interval; a zero or negative
    // interval falls back to SampleIntervalMs.
    m_health.setPollPeriodMs(m_sampleTimer.interval() > 0 ? m_sampleTimer.interval() : SampleIntervalMs);
    // Starts a new poll before any transaction, so this cycle's failures count toward it.
    m_health.pollStarted();
    emit lampsChanged({{Lamp::Transmit, Fill::Green}, {Lamp::Receive, Fill::White}});

    if (m_env.linkLost()) {
        runReidentification(gen);
        return;
    }
    // Normal cycle. The pending command is taken now: a press while it is on the line
    // becomes the next tick's command.
    const int cmd = m_remotePending;
    m_remotePending = 0;
    if (cmd > 0) {
        m_env.link->writeRegister(station(), Func::WriteCoil, qint16(remoteCommand(cmd - 1).coil),
                                      RemoteCommandValue,
                                      [this, gen, cmd](const LinkResult &r) {
                                          // remoteCommandSent is still emitted for a stale cycle,
                                          // and afterCommand then drops it by its own generation
                                          // check.
                                          if (gen == m_gen)
                                              recordOutcome(r);
                                          emit remoteCommandSent(cmd - 1, r.ok());
                                          afterCommand(gen);
                                      },
                                      this);
        return;
    }
    afterCommand(gen);
}

void PollingCycle::runReidentification(quint64 gen)
{
    emit reidentifying();
    // finished runs when the reidentify hook calls it, or at once when no hook is set; finish(gen,
    // true) leaves the receive lamp alone.
    auto finished = [this, gen] {
        if (gen != m_gen)
            return;
        readVersion([this, gen] { finish(gen, true); });
    };
    if (m_reidentify)
        m_reidentify(finished);
    else
        finished();
}

void PollingCycle::readVersion(std::function<void()> done)
{
    m_env.link->read(station(), Func::ReadHolding, Ident::VersionRegister, 1, readResponseLength(1),
                     [this, done](const LinkResult &r) {
                         recordOutcome(r);
                         if (r) {
                             m_env.values->moduleVersion = qint16(m_env.link->reg(0));
                             emit versionRead(m_env.values->moduleVersion);
                             const DisplayUpdate gate = versionGate(m_env.values->moduleVersion);
                             // Below version 20 both type lists are forced to index 0, as
                             // versionGate does on the page.
                             if (m_env.values->moduleVersion < 20)
                                 setTypeListIndexes(0, 0);
                             emit display(gate);
                         }
                         done();
                     },
                     this);
}

void PollingCycle::afterCommand(quint64 gen)
{
    if (gen != m_gen)
        return;
    // The read covers registers 0 to n-1, with n from m_env.values.
    const int n = m_env.values->liveRegisterCount;
    m_env.link->read(station(), Func::ReadHolding, 0, n, readResponseLength(n),
                     [this, gen](const LinkResult &r) {
                         if (gen != m_gen)
                             return;
                         recordOutcome(r);
                         if (r) {
                             LiveContext lc{m_env.values->language, m_sensorTypeIndex};
                             emit liveDecoded(decodeLiveReadings(m_env.link->receiveBuffer(), m_views, lc));
                             emit display(sensorDisplayRules(m_env.values->moduleVersion,
                                                             m_env.values->sensorInputType,
                                                             m_env.values->fuelInputType,
                                                             m_env.values->language));
                         }
                         // Runs whether or not the read succeeded, so a failed live read still
                         // tries the status coils.
                         afterLive(gen);
                     },
                     this);
}

void PollingCycle::afterLive(quint64 gen)
{
    m_env.link->read(station(), Func::ReadCoils, 0, StatusCoils, StatusLength,
                     [this, gen](const LinkResult &r) {
                         if (gen != m_gen)
                             return;
                         recordOutcome(r);
                         if (r)
                             decodeStatus();
                         afterStatus(gen);
                     },
                     this);
}

void PollingCycle::readStatusAhead(std::function<void(bool)> done)
{
    // Not tied to a generation and does not continue the cycle; done may be empty.
    m_env.link->ReadAhead(station(), Func::ReadCoils, 0, StatusCoils, StatusLength,
                          [this, done](const LinkResult &r) {
                              recordOutcome(r);
                              if (r)
                                  decodeStatus();
                              if (done)
                                  done(r.ok());
                          },
                          this);
}

void PollingCycle::decodeStatus()
{
    StatusDisplay::Context sc{m_env.values->language, m_env.values->sensorInputType, m_fuelTypeIndex,
                              m_sensorTypeIndex};
    emit statusDecoded(m_status.decodeStatus(m_env.link->receiveBuffer(), sc));
}

void PollingCycle::afterStatus(quint64 gen)
{
    // Taken and cleared before the writes start, so a request made meanwhile waits for the next
    // cycle.
    const int request = m_counterRequest;
    m_counterRequest = 0;
    if (request == CounterRequest::None) {
        finish(gen, false);
        return;
    }
    // Without a counter source the writes are built from default inputs.
    const CounterInputs in = m_counterSource ? m_counterSource() : CounterInputs{};
    writeCounters(gen, request, counterWrites(request, in), {});
}

// Writes one register per call and recurses from its callback, moving each success into done.
// Example: three writes where the second fails give countersWritten(request, [first], false).
void PollingCycle::writeCounters(quint64 gen, int request, QList<CounterWrite> writes, QList<CounterWrite> done)
{
    if (writes.isEmpty()) {
        emit countersWritten(request, done, true);
        finish(gen, false);
        return;
    }
    const CounterWrite w = writes.takeFirst();
    m_env.link->writeRegister(0, Func::WriteRegister, qint16(w.reg), w.value,
                                  [this, gen, request, w, writes, done](const LinkResult &r) mutable {
                                      if (gen != m_gen)
                                          return;
                                      recordOutcome(r);
                                      // A write given up (Cancel in the retry question) abandons the rest.
                                      if (r) {
                                          done.append(w);
                                          writeCounters(gen, request, writes, done);
                                      } else {
                                          emit countersWritten(request, done, false);
                                          finish(gen, false);
                                      }
                                  },
                                  this);
}

void PollingCycle::finish(quint64 gen, bool reidentification)
{
    if (gen != m_gen)
        return;
    LampFills lamps;
    // The receive lamp turns green only after a normal cycle.
    if (!reidentification)
        lamps[Lamp::Receive] = Fill::Green;
    lamps[Lamp::Transmit] = Fill::White;
    emit lampsChanged(lamps);
    // Cleared before cycleFinished, so a handler may start the next tick at once.
    m_running = false;
    emit cycleFinished(reidentification);
}

void PollingCycle::onAlarmsTick()
{
    // Runs on its own timer, whether or not a cycle is under way.
    emit display(m_status.alarmsTick(moduleType()));
}

void PollingCycle::applyIdentification(const Identification &r)
{
    // The controls are set first even when identification failed, which disables them.
    emit display(identificationControls(r.identified));
    if (!r.identified)
        return;
    emit moduleIdentified(r.type);
    if (r.versionRead) {
        emit versionRead(r.version);
        if (r.version < 20)
            setTypeListIndexes(0, 0);
        emit display(versionGate(r.version));
    }
    if (r.captionsRead) {
        // The decoded input types are stored in m_env.values, where the sensor rules and status
        // decoding read them.
        const DisplayCaptions c = decodeDisplayCaptions(r.captions, m_env.values->language, r.type);
        m_env.values->fuelInputType = c.fuelInputType;
        m_env.values->sensorInputType = c.sensorInputType;
        emit display(captionDisplay(c, r.type, m_views));
    }
}

DisplayUpdate PollingCycle::versionGate(int version)
{
    using D = DisplayItem;
    DisplayUpdate u;
    // Version 20 and above shows both input frames and leaves the list indexes as they are; below
    // it hides them and resets both lists to index 0.
    const bool show = version >= 20;
    u.showAll({D::FuelInputFrame, D::SensorInputFrame}, show);
    if (!show) {
        u.indexes[D::FuelInputTypeList] = 0;
        u.indexes[D::SensorInputTypeList] = 0;
    }
    return u;
}

DisplayUpdate PollingCycle::sensorDisplayRules(int version, quint8 sensorInputType, quint8 fuelInputType,
                                               Language lang)
{
    using D = DisplayItem;
    DisplayUpdate u;
    static const std::initializer_list<DisplayItem> sensorReading = {D::SensorCaption, D::SensorValue,
                                                                     D::SensorFrame, D::SensorUnit};
    // Fuel level: shown only with a fuel-level sender on input 3, whatever the version (a
    // controller below 20 has none, and must not show a fuel reading of another input).
    u.showAll({D::FuelLevelCaption, D::FuelLevelValue, D::FuelLevelFrame, D::FuelLevelUnit}, fuelInputType == 3);
    // Below version 20 the threshold caption is left untouched.
    if (version < 20) {
        u.showAll(sensorReading, false);
        return u;
    }
    struct SensorCaption {
        BiText caption;
        BiText threshold;
    };
    static const SensorCaption kinds[] = {
        {{QT_TRANSLATE_NOOP("krv740", "Temperature2")}, {QT_TRANSLATE_NOOP("krv740", "High Temperature2")}},
        {{QT_TRANSLATE_NOOP("krv740", "Oil pressure2")}, {QT_TRANSLATE_NOOP("krv740", "Low pressure2")}},
        {{QT_TRANSLATE_NOOP("krv740", "Coolant level")}, {QT_TRANSLATE_NOOP("krv740", "Low Coolant level")}},
    };
    // Types 1, 2 and 3 pick temperature, oil pressure and coolant level; anything else hides the
    // reading.
    if (sensorInputType >= 1 && sensorInputType <= 3) {
        const SensorCaption &k = kinds[sensorInputType - 1];
        u.showAll(sensorReading, true);
        u.texts[D::SensorCaption] = k.caption.text(lang);
        u.texts[D::SensorThresholdCaption] = k.threshold.text(lang);
    } else {
        // The threshold keeps its row in the editor: no rule would ever show it again.
        u.showAll(sensorReading, false);
        u.texts[D::SensorThresholdCaption] = pick(lang, QT_TRANSLATE_NOOP("krv740", "Congfig Sensor"));
    }
    return u;
}

DisplayUpdate PollingCycle::identificationControls(bool identified)
{
    DisplayUpdate u;
    // The command frame is enabled here but never disabled.
    if (identified)
        u.enabled[DisplayItem::CommandFrame] = true;
    u.enabled[DisplayItem::MainsViewButton] = identified;
    u.enabled[DisplayItem::GensViewButton] = identified;
    for (int i = 0; i < RemoteCommandCount; ++i)
        u.enabled[remoteCommandButton(i)] = identified;
    return u;
}

namespace {
using D = DisplayItem;

// Value, frame and unit of the voltage read-outs of the second and third phases.
struct PhaseGroup {
    DisplayItem value;
    DisplayItem frame;
    DisplayItem unit;
};
constexpr PhaseGroup G2{D::GensPhase2Value, D::GensPhase2Frame, D::GensPhase2Unit};
constexpr PhaseGroup G3{D::GensPhase3Value, D::GensPhase3Frame, D::GensPhase3Unit};
constexpr PhaseGroup M2{D::MainsPhase2Value, D::MainsPhase2Frame, D::MainsPhase2Unit};
constexpr PhaseGroup M3{D::MainsPhase3Value, D::MainsPhase3Frame, D::MainsPhase3Unit};

void showGroup(DisplayUpdate &u, const PhaseGroup &g, bool on)
{
    u.showAll({g.value, g.frame, g.unit}, on);
}

// Sets both sides alike.
void setViews(VoltageViews &views, const char *button, const char *label, bool enabled)
{
    for (int i = 0; i < 2; ++i) {
        views.setButtonCaption(i, QString::fromLatin1(button));
        views.setLabelCaption(i, QString::fromLatin1(label));
    }
    views.setButtonsEnabled(enabled);
}
} // namespace

DisplayUpdate PollingCycle::captionDisplay(const DisplayCaptions &c, ModuleType module, VoltageViews &views)
{
    DisplayUpdate u;
    // outLabels[0] is output 5, outLabels[i] output i.
    u.texts[outputCaption(5)] = c.outLabels[0];
    for (int i = 1; i <= 4; ++i)
        u.texts[outputCaption(i)] = c.outLabels[i];
    for (int i = 1; i <= 4; ++i)
        u.texts[inputCaption(i)] = c.inputLabels[i];

    // Any module except AutoStart also shows the mains read-outs.
    const bool amf = module != ModuleType::AutoStart;
    switch (c.acSystem) {
    // For an AutoStart module the mains read-outs are left as they were, neither shown nor hidden.
    case 0: // 3 phase,4 wire
        if (amf) {
            showGroup(u, M2, true);
            showGroup(u, M3, true);
            u.showAll({G2.value, G3.value, D::MainsViewButton}, true);
        }
        u.show(D::GensPhase1Value, true);
        showGroup(u, G2, true);
        showGroup(u, G3, true);
        u.show(D::GensViewButton, true);
        break;
    case 1: { // 2 phase,3 wire
        // Phase 2 is shown only while the mains label reads L-N; the generator side follows the
        // mains label too.
        const bool ln = views.labelCaption(VoltageViews::Mains) == QLatin1String("L-N");
        if (!amf) {
            u.showAll({G2.frame, G2.unit}, ln);
        } else {
            u.showAll({G2.frame, G2.unit, M2.frame, M2.unit}, ln);
            if (ln)
                u.show(D::MainsViewButton, true);
            u.showAll({M2.value, G2.value}, ln);
        }
        showGroup(u, G3, false);
        showGroup(u, M3, false);
        views.setButtonsEnabled(true);
        break;
    }
    case 2: // Single phase,2 wire
        // Back to the L-N view on both sides with the toggle buttons disabled; phases 2 and 3 are
        // hidden.
        setViews(views, "L-L", "L-N", false);
        showGroup(u, G2, false);
        showGroup(u, M2, false);
        showGroup(u, G3, false);
        showGroup(u, M3, false);
        break;
    case 3: // 3 phase,3 wire
        if (amf) {
            showGroup(u, M2, true);
            showGroup(u, M3, true);
            u.showAll({G2.value, G3.value}, true);
        }
        u.show(D::GensPhase1Value, true);
        showGroup(u, G2, true);
        showGroup(u, G3, true);
        // Both labels read L-L and the buttons are disabled.
        setViews(views, "L-L", "L-L", false);
        break;
    default:
        // Returns before the view captions are merged; the views are untouched.
        return u; // unknown code: nothing changes
    }
    // View captions and their enabled state are added for every known code.
    u.merge(views.captions());
    return u;
}

DisplayUpdate PollingCycle::acSystemRule(int acSystemIndex, ModuleType module, VoltageViews &views)
{
    DisplayUpdate u;
    // Index 3 shows what captionDisplay shows for a 3 phase, 3 wire system and fixes both labels
    // at L-L; any other index only re-enables the toggle buttons.
    if (acSystemIndex == 3) {
        if (module != ModuleType::AutoStart)
            u.showAll({G2.value, G3.value, M2.value, M3.value, M2.frame, M3.frame, M3.unit, M2.unit}, true);
        u.showAll({D::GensPhase1Value, G2.value, G3.value, G2.frame, G3.frame, G2.unit, G3.unit}, true);
        setViews(views, "L-L", "L-L", false);
    } else {
        views.setButtonsEnabled(true);
    }
    u.merge(views.captions());
    return u;
}

} // namespace krv

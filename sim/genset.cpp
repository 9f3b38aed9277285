/*
 * Simulates a generator set that drives a SimController's live registers and status coils.
 * Commands arrive through the controller's remoteCommand and counterWritten signals, and through
 * text words passed to runCommand. Simulated time advances only in step(), in slices of at most
 * 100 ms. Each slice counts down the pending delays, then runs advanceMains, advanceSequence and
 * advanceLoad in that order, and then updates engine speed, temperature, fuel and energy.
 * publish() turns the resulting state into register values, skipping any register or coil pinned
 * by a text command.
 */
#include "genset.h"
#include "simcontroller.h"
#include "simcalibration.h"
#include "presentation/outputfunction.h"

#include <QtMath>
#include <cmath>

namespace krv::sim {

namespace {

// Coils 8..23, 44..47, 54 and 55 count as shutdowns; the set is disjoint from the warning coils,
// so setAlarm accepts a coil only if it belongs to exactly one of the two.
bool isShutdownCoil(int c)
{
    return (c >= 8 && c <= 23) || (c >= 44 && c <= 47) || c == 54 || c == 55;
}

bool isWarningCoil(int c)
{
    return (c >= 24 && c <= 39) || c == 63 || c == 70 || c == 71;
}

// Coil 17 lies inside the shutdown range 8..23, so a failed start also makes shutdownActive() true
// and lights the common alarm; starts stay blocked until a stop command clears it.
constexpr int FailedToStartCoil = 17;
// 1500 rpm gives 50 Hz through measure()'s rpm / 30.
constexpr double RatedRpm = 1500;
constexpr double IdleRpm = 800;
constexpr double CrankRpm = 220;

// Rounds, then clamps into the 16-bit register range: 229.6 gives 230, -3 gives 0, 70000 gives
// 65535.
quint16 reg(double v)
{
    return quint16(qBound(0.0, std::round(v), 65535.0));
}

// The states of the controller a relay output can follow.
struct OutputStates {
    bool alarm = false;       // a warning or shutdown is active
    bool stopping = false;    // the stop solenoid is held while the engine runs down
    bool idle = false;        // start idle or stop idle
    bool preheat = false;
    bool gensOnLoad = false;
    bool mainsOnLoad = false;
    bool transfer = false;    // both breakers open between the two sides
    bool running = false;     // the engine fires (safe time to stop idle)
    bool fuelPump = false;
    bool highSpeed = false;   // rated speed between the two idle periods
    bool autoMode = false;
    bool fuelRelay = false;
    bool excited = false;     // running at speed: the generator is excited
    bool cooler = false;
    bool louver = false;
};

// Which state lights an output configured for each function. Functions without an entry (not
// used, the governor's raise and drop pulses, which the set has no governor for, and the
// codes beyond the list) never light.
struct OutputDrive {
    OutputFunction function;
    // Pointer to member that selects which flag of an OutputStates lights the output.
    bool OutputStates::*state;
};
// Searched linearly by outputLit; if a function appeared twice, only its first entry would count.
constexpr OutputDrive OutputDrives[] = {
    {OutputFunction::CommonAlarm, &OutputStates::alarm},
    {OutputFunction::EnergizedToStop, &OutputStates::stopping},
    {OutputFunction::IdleControl, &OutputStates::idle},
    {OutputFunction::PreheatControl, &OutputStates::preheat},
    {OutputFunction::CloseGenerator, &OutputStates::gensOnLoad},
    {OutputFunction::CloseMains, &OutputStates::mainsOnLoad},
    {OutputFunction::OpenAts, &OutputStates::transfer},
    {OutputFunction::GeneratorRun, &OutputStates::running},
    {OutputFunction::FuelPump, &OutputStates::fuelPump},
    {OutputFunction::HighSpeed, &OutputStates::highSpeed},
    {OutputFunction::InAutoMode, &OutputStates::autoMode},
    {OutputFunction::FuelRelay, &OutputStates::fuelRelay},
    {OutputFunction::ExciteGenerator, &OutputStates::excited},
    {OutputFunction::Cooler, &OutputStates::cooler},
    {OutputFunction::Louver, &OutputStates::louver},
};

// Returns the flag chosen by the first entry matching the configured function code; unknown codes
// give false.
bool outputLit(int function, const OutputStates &states)
{
    for (const OutputDrive &d : OutputDrives)
        if (int(d.function) == function)
            return states.*d.state;
    return false;
}

constexpr int FirstOutputFunctionRegister = 52; // outputs 1..5: configuration registers 52..56
constexpr int FirstOutputCoil = 58;             // outputs 1..5: status coils 58..62
constexpr int OutputCount = 5;

} // namespace

// Defaults the parent to the controller, so the controller owns the set. Config 99 bit 0 set means
// there is no mains side, so the load starts disconnected rather than on mains. The final
// publish() makes the registers valid before any step.
GenSet::GenSet(SimController &controller, QObject *parent)
    : QObject(parent ? parent : &controller), m_c(controller)
{
    connect(&m_c, &SimController::remoteCommand, this, &GenSet::onCommandCoil);
    connect(&m_c, &SimController::counterWritten, this, &GenSet::onCounterWritten);
    // Each tick advances set time by period × speed, rounded: period 100 at speed 2.5 steps 250
    // ms.
    connect(&m_timer, &QTimer::timeout, this, [this] { step(int(std::lround(m_periodMs * m_speed))); });
    m_load = (m_c.config(99) & 1) ? Load::None : Load::Mains;
    publish();
}

// The period is never below 10 ms; a speed of zero or less stops the timer instead of stepping
// backwards.
void GenSet::run(int periodMs, double speed)
{
    m_periodMs = qMax(10, periodMs);
    m_speed = speed;
    if (speed > 0)
        m_timer.start(m_periodMs);
    else
        m_timer.stop();
}

// Starts from default Timings on every call, so a configuration value outside 1..600 falls back to
// the default, not to the previous value. fuelOutput and crankFiresAfterMs are never read from the
// configuration. After setTimings() the configuration is ignored.
void GenSet::loadTimings()
{
    if (m_fixedTimings)
        return;
    const auto cfg = [this](int k, int &field) {
        const int v = m_c.config(k);
        if (v >= 1 && v <= 600)
            field = v;
    };
    Timings t;
    cfg(6, t.startDelay);
    cfg(7, t.stopDelay);
    cfg(9, t.preheat);
    cfg(10, t.cranking);
    cfg(11, t.crankRest);
    cfg(12, t.safeTime);
    cfg(13, t.startIdle);
    cfg(14, t.warmUp);
    cfg(15, t.cooling);
    cfg(16, t.stopIdle);
    cfg(18, t.waitStop);
    cfg(0, t.mainsNormal);
    cfg(1, t.mainsAbnormal);
    cfg(4, t.transferRest);
    // Start attempts use a narrower range, 1..10.
    const int attempts = m_c.config(8);
    if (attempts >= 1 && attempts <= 10)
        t.startAttempts = attempts;
    m_timings = t;
}

bool GenSet::shutdownActive() const
{
    for (int c = 0; c < SimController::CoilCount; ++c)
        if (isShutdownCoil(c) && m_c.coil(c))
            return true;
    return false;
}

// The publish makes a remote command's mode change visible at once, without waiting for a step.
void GenSet::onCommandCoil(int coil)
{
    command(coil);
    publish();
}

// Coil numbers follow the remote command order: 0 start, 1 stop, 2 test, 3 auto, 4 manual. Start
// and test only begin a sequence from Standby with no controller delay pending. Auto and manual
// only change the mode; advanceSequence acts on the new mode at the next step.
void GenSet::command(int coil)
{
    switch (coil) {
    case 0: // start
        // A manual start is ignored in auto mode, and while any shutdown (including a failed
        // start) is active.
        if (m_mode == Mode::Auto || shutdownActive())
            return;
        if (m_mode == Mode::Stop)
            m_mode = Mode::Manual;
        if (m_seq == Standby && m_ctl == CtlNormal)
            beginStart();
        break;
    case 1: // stop (also resets a failed start)
        m_mode = Mode::Stop;
        m_c.setCoil(FailedToStartCoil, false);
        if (m_ctl != CtlNormal) {
            m_ctl = CtlNormal;
            m_ctlLeftMs = 0;
        }
        // A running set cools down first. A set still starting goes straight to WaitStop. A set
        // already stopping keeps its current stop sequence.
        if (m_seq == Running || m_seq == WaitingLoad)
            beginStop(true);
        else if (m_seq != Standby && m_seq != Cooling && m_seq != StopIdle && m_seq != WaitStop)
            beginStop(false);
        break;
    case 2: // test: start and take the load
        m_mode = Mode::Test;
        if (m_seq == Standby && m_ctl == CtlNormal && !shutdownActive())
            beginStart();
        break;
    case 3:
        m_mode = Mode::Auto;
        break;
    case 4:
        m_mode = Mode::Manual;
        break;
    default:
        break;
    }
}

// Only the start delay is armed here; when it runs out, advanceSequence enters Preheat. For
// example, startDelay 3 gives 3000 ms.
void GenSet::beginStart()
{
    loadTimings();
    m_attempt = 0;
    m_ctl = CtlStartDelay;
    m_ctlLeftMs = qint64(m_timings.startDelay) * 1000;
}

// Cancels any pending start or stop delay. Cooling passes through Cooling and StopIdle; otherwise
// the stop solenoid is held in WaitStop straight away.
void GenSet::beginStop(bool cooling)
{
    loadTimings();
    m_ctl = CtlNormal;
    m_ctlLeftMs = 0;
    if (cooling)
        setSeq(Cooling, m_timings.cooling);
    else
        setSeq(WaitStop, m_timings.waitStop);
}

// States that wait on a condition (Standby, WaitingLoad, Running) are given 0 seconds.
void GenSet::setSeq(int seq, int seconds)
{
    m_seq = seq;
    m_seqLeftMs = qint64(seconds) * 1000;
}

// An AMF set in auto wants the load only after its mains delay has confirmed the failure, not at
// the moment of the physical failure.
bool GenSet::wantsLoad() const
{
    if (m_seq != WaitingLoad && m_seq != Running)
        return false;
    if (m_c.config(99) & 1)
        return true; // an auto start module always feeds its load
    return m_mode == Mode::Manual || m_mode == Mode::Test || (m_mode == Mode::Auto && m_mainsSeenFailed);
}

// Only the physical state changes here; the controller's view follows later through advanceMains.
void GenSet::setMainsFailed(bool failed)
{
    m_mainsFailed = failed;
    publish();
}

// Coils in neither set are refused without being touched. A shutdown raised while the set is
// starting, running or in a delay cancels the delay and forces WaitStop. Clearing an alarm never
// restarts the set.
bool GenSet::setAlarm(int coil, bool on)
{
    if (!isShutdownCoil(coil) && !isWarningCoil(coil))
        return false;
    m_c.setCoil(coil, on);
    if (on && isShutdownCoil(coil) && (m_seq != Standby || m_ctl != CtlNormal)) {
        // A shutdown stops the engine at once, without cooling.
        m_ctl = CtlNormal;
        m_ctlLeftMs = 0;
        if (m_seq != WaitStop)
            beginStop(false);
    }
    publish();
    return true;
}

// Inputs 1..4 map to coils 49..52; other numbers change nothing but still republish.
void GenSet::setInput(int input, bool closed)
{
    if (input >= 1 && input <= 4)
        m_c.setCoil(48 + input, closed);
    publish();
}

// Debounces the mains for an AMF module. While the physical state equals the seen state, the
// machine stays settled (2), so a flicker shorter than its delay is never seen. A change arms
// state 1 (failed) with mainsAbnormal, or state 0 (returned) with mainsNormal. With mainsAbnormal
// 3, the failure becomes seen 3000 ms of slices after it is noticed.
void GenSet::advanceMains()
{
    const bool amf = !(m_c.config(99) & 1);
    if (!amf) {
        m_mainsState = 2;
        m_mainsSeenFailed = false;
        return;
    }
    if (m_mainsFailed == m_mainsSeenFailed) {
        m_mainsState = 2;
        return;
    }
    if (m_mainsState == 2) {
        loadTimings();
        m_mainsState = m_mainsFailed ? 1 : 0;
        m_mainsLeftMs = qint64(m_mainsFailed ? m_timings.mainsAbnormal : m_timings.mainsNormal) * 1000;
        return;
    }
    if (m_mainsLeftMs <= 0) {
        m_mainsSeenFailed = m_mainsFailed;
        m_mainsState = 2;
    }
}

// The prelude ends the controller's start or stop delay. The switch then acts on the state as it
// stands, and each case moves on by at most one state per slice.
void GenSet::advanceSequence()
{
    // Start and stop delays of the controller.
    if (m_ctl == CtlStartDelay && m_ctlLeftMs <= 0) {
        m_ctl = CtlNormal;
        setSeq(Preheat, m_timings.preheat);
    } else if (m_ctl == CtlStopDelay && m_ctlLeftMs <= 0) {
        m_ctl = CtlNormal;
        beginStop(true);
    }
    // Re-applied on every slice while a shutdown is active. Standby and WaitStop are excluded so
    // the wait-stop delay is not restarted each time.
    if (shutdownActive() && m_seq != Standby && m_seq != WaitStop)
        beginStop(false);

    switch (m_seq) {
    case Preheat:
        if (m_seqLeftMs <= 0)
            setSeq(FuelOutput, m_timings.fuelOutput);
        break;
    case FuelOutput:
        // Each cranking attempt is counted when it begins, and the crank time is reset.
        if (m_seqLeftMs <= 0) {
            ++m_attempt;
            m_crankMs = 0;
            setSeq(Cranking, m_timings.cranking);
        }
        break;
    case Cranking:
        // With the defaults, the engine fires after 2 s of a 5 s crank. If cranking fails, three
        // attempts with 5 s rests end in Standby with the failed-start coil raised.
        if (!m_crankFails && m_crankMs >= m_timings.crankFiresAfterMs) {
            ++m_starts;
            setSeq(SafeTime, m_timings.safeTime);
        } else if (m_seqLeftMs <= 0) {
            if (m_attempt >= m_timings.startAttempts) {
                m_c.setCoil(FailedToStartCoil, true);
                setSeq(Standby, 0);
            } else {
                setSeq(CrankRest, m_timings.crankRest);
            }
        }
        break;
    case CrankRest:
        if (m_seqLeftMs <= 0) {
            ++m_attempt;
            m_crankMs = 0;
            setSeq(Cranking, m_timings.cranking);
        }
        break;
    case SafeTime:
        if (m_seqLeftMs <= 0)
            setSeq(StartIdle, m_timings.startIdle);
        break;
    case StartIdle:
        if (m_seqLeftMs <= 0)
            setSeq(WarmUp, m_timings.warmUp);
        break;
    case WarmUp:
        if (m_seqLeftMs <= 0)
            setSeq(WaitingLoad, 0);
        break;
    case WaitingLoad:
        // Leaves WaitingLoad once the load is not wanted or has already been transferred to the
        // generator.
        if (!wantsLoad() || m_load == Load::Gens)
            setSeq(Running, 0);
        break;
    case Running:
        // In auto the set runs while the mains is seen failed; its return starts the stop delay.
        if (m_mode == Mode::Auto && !(m_c.config(99) & 1) && !m_mainsSeenFailed && m_ctl == CtlNormal) {
            loadTimings();
            m_ctl = CtlStopDelay;
            m_ctlLeftMs = qint64(m_timings.stopDelay) * 1000;
        }
        break;
    case Cooling:
        if (m_seqLeftMs <= 0)
            setSeq(StopIdle, m_timings.stopIdle);
        break;
    case StopIdle:
        if (m_seqLeftMs <= 0)
            setSeq(WaitStop, m_timings.waitStop);
        break;
    case EtsHold:
        if (m_seqLeftMs <= 0)
            setSeq(WaitStop, m_timings.waitStop);
        break;
    case WaitStop:
        // The delay alone is not enough: the engine must also have run down, which step()'s snap
        // to zero below 5 rpm makes possible.
        if (m_seqLeftMs <= 0 && m_rpm < 1)
            setSeq(Standby, 0);
        break;
    default:
        break;
    }

    // Auto mode starts the set when the controller has seen the mains fail.
    if (m_mode == Mode::Auto && m_seq == Standby && m_ctl == CtlNormal && m_mainsSeenFailed && !shutdownActive())
        beginStart();
}

// Mains is chosen from the physical mains state, not the debounced one. Changing sides first opens
// the breaker in use. The other breaker closes after transferRest; with transferRest 2, about 2000
// ms later. Going to no load opens the breaker at once with no rest.
void GenSet::advanceLoad()
{
    const bool amf = !(m_c.config(99) & 1);
    Load target = Load::None;
    if (wantsLoad())
        target = Load::Gens;
    else if (amf && !m_mainsFailed)
        target = Load::Mains;
    if (target == m_load) {
        m_transferLeftMs = 0;
        return;
    }
    if (m_load != Load::None) {
        // Open the breaker in use; the other one closes after the transfer rest.
        m_load = Load::None;
        loadTimings();
        m_transferLeftMs = target == Load::None ? 0 : qint64(m_timings.transferRest) * 1000;
        return;
    }
    if (m_transferLeftMs <= 0)
        m_load = target;
}

// A non-positive step does nothing and does not publish. step(250) runs slices of 100, 100 and 50
// ms, then publishes once. Countdowns are decremented only while positive, so a countdown can end
// slightly negative; every test uses <= 0.
void GenSet::step(int ms)
{
    if (ms <= 0)
        return;
    // Small slices keep the sequence exact whatever the caller's step.
    while (ms > 0) {
        const int dt = qMin(ms, 100);
        ms -= dt;
        m_clockMs += dt;
        if (m_ctlLeftMs > 0)
            m_ctlLeftMs -= dt;
        if (m_seqLeftMs > 0)
            m_seqLeftMs -= dt;
        if (m_mainsLeftMs > 0)
            m_mainsLeftMs -= dt;
        if (m_transferLeftMs > 0)
            m_transferLeftMs -= dt;
        if (m_seq == Cranking)
            m_crankMs += dt;

        advanceMains();
        advanceSequence();
        advanceLoad();

        // Engine speed follows its target with a short lag.
        double target = 0;
        if (m_seq == Cranking)
            target = m_crankMs >= m_timings.crankFiresAfterMs && !m_crankFails ? RatedRpm : CrankRpm;
        else if (m_seq == StartIdle || m_seq == StopIdle)
            target = IdleRpm;
        else if (m_seq >= SafeTime && m_seq <= Cooling)
            target = RatedRpm;
        // This is a first-order lag with a 400 ms constant. In one 100 ms slice from standstill
        // toward 1500 rpm, speed reaches 375, then 656 in the next.
        m_rpm += (target - m_rpm) * qMin(1.0, dt / 400.0);
        if (target == 0 && m_rpm < 5)
            m_rpm = 0;

        // Cooling and StopIdle still count as firing for run time and fuel.
        const bool firing = m_seq >= SafeTime && m_seq <= StopIdle;
        const double loadFraction = m_load == Load::Gens ? 1.0 : 0.0;
        const double hot = firing ? 80 + 6 * loadFraction : 25;
        // Moves 1/900 of the gap per 100 ms slice toward 80 °C idling, 86 °C on load, or 25 °C
        // stopped.
        m_tempC += (hot - m_tempC) * (dt / 90000.0);
        if (firing) {
            m_runMs += dt;
            // Fuel burns at 0.2 % a minute off load and 1 % a minute on load, and never drops
            // below zero.
            m_fuelPct = qMax(0.0, m_fuelPct - dt * (0.2 + 0.8 * loadFraction) / 60000.0);
            if (m_load == Load::Gens)
                m_energyKWh += measure().kW * dt / 3600000.0;
        }
        advanceAuxiliaries(dt);
    }
    publish();
}

// Config 101 holds the blower's on-temperature in its high byte and off-temperature in its low
// byte. A high byte of zero keeps the blower off. Between the two levels, the blower and the pump
// keep their previous state. Config 42 and config 33 are the pump's on and off fuel levels.
void GenSet::advanceAuxiliaries(int dt)
{
    // The cooling blower switches on at its temperature and off at the lower one.
    const int blowerOn = m_c.config(101) >> 8, blowerOff = m_c.config(101) & 0xFF;
    if (blowerOn > 0 && m_tempC >= blowerOn)
        m_blower = true;
    else if (blowerOn == 0 || m_tempC <= blowerOff)
        m_blower = false;
    // The fuel pump fills the tank from the "on" level up to the "off" level.
    const int pumpOn = m_c.config(42), pumpOff = m_c.config(33);
    if (m_fuelPct < pumpOn)
        m_fuelPump = true;
    else if (m_fuelPct >= pumpOff)
        m_fuelPump = false;
    if (m_fuelPump)
        m_fuelPct = qMin(100.0, m_fuelPct + dt / 1000.0); // 1 % a second
}

// Depends only on the state and the simulated clock, so the same steps always give the same
// readings. On load at rated speed, about 228 V × (118+122+126) A gives roughly 83 kVA, 71 kW at
// pf 0.85 and 44 kvar. Off load the amps and pf are 0, so all three powers are 0.
GenSet::Readings GenSet::measure() const
{
    Readings r{};
    const double t = m_clockMs / 1000.0;
    const bool amf = !(m_c.config(99) & 1);
    const double sqrt3 = std::sqrt(3.0);
    for (int i = 0; i < 3; ++i) {
        // Phases differ by a volt or two and wander slowly.
        const double wander = std::sin(t / 7.0 + i * 2.1);
        r.mainsV[i] = amf && !m_mainsFailed ? 229 + i + wander : 0;
        r.mainsVLL[i] = r.mainsV[i] * sqrt3;
    }
    r.mainsHz = amf && !m_mainsFailed ? 50.0 + 0.05 * std::sin(t / 11.0) : 0;

    const bool onLoad = m_load == Load::Gens;
    // The generator produces no voltage below 1000 rpm.
    const double excitation = m_rpm > 1000 ? qMin(1.0, m_rpm / RatedRpm) : 0.0;
    r.pf = onLoad ? 0.85 + 0.01 * std::sin(t / 13.0) : 0;
    for (int i = 0; i < 3; ++i) {
        const double wander = std::sin(t / 5.0 + i * 1.7);
        r.gensV[i] = excitation * (231 + 0.7 * wander - (onLoad ? 3 : 0));
        r.gensVLL[i] = r.gensV[i] * sqrt3;
        r.amps[i] = onLoad ? 118 + 4 * i + 3 * std::sin(t / 9.0 + i) : 0;
        r.kVA += r.gensV[i] * r.amps[i] / 1000.0;
    }
    r.gensHz = m_rpm / 30.0; // four poles: 1500 rpm is 50 Hz
    r.kW = r.kVA * r.pf;
    r.kvar = std::sqrt(qMax(0.0, r.kVA * r.kVA - r.kW * r.kW));
    r.rpm = m_rpm;
    r.tempC = m_tempC;
    // About 350 kPa at rated speed, with a small wobble; zero below 100 rpm.
    r.oilKPa = m_rpm > 100 ? 120 + 230 * qMin(1.0, m_rpm / RatedRpm) + 4 * std::sin(t / 3.0) : 0;
    r.fuelPct = m_fuelPct;
    // The battery sags while the starter turns, and the charger lifts it above 1000 rpm.
    if (m_seq == Cranking && m_rpm < 1000)
        r.batteryV = 20.6;
    else
        r.batteryV = m_rpm > 1000 ? 27.4 : 24.6;
    r.chargeV = m_rpm > 1000 ? 27.5 : (m_rpm > 100 ? 2.1 : 0);
    // The low byte of config 79 selects the sensor source; any other value means there is no
    // sensor.
    switch (m_c.config(79) & 0xFF) {
    case 1:
        r.sensor = m_tempC - 4;
        break;
    case 2:
        r.sensor = r.oilKPa * 0.9;
        break;
    case 3:
        r.sensor = 85;
        break;
    default:
        r.sensor = -1; // no sensor: no reading
        break;
    }
    return r;
}

// Pinned registers keep the value set by the text command. Every other value is passed through
// calibratedLive before it is stored.
void GenSet::setLive(int reg, quint16 v)
{
    if (!m_pinnedLive.contains(reg))
        m_c.setLive(reg, calibratedLive(m_c, reg, v));
}

void GenSet::setCoil(int coil, bool on)
{
    if (!m_pinnedCoils.contains(coil))
        m_c.setCoil(coil, on);
}

// Tenths registers store value × 10, e.g. 50.02 Hz becomes 500. The power factor is stored × 100.
void GenSet::publish()
{
    const Readings r = measure();
    for (int i = 0; i < 3; ++i) {
        setLive(i, reg(r.mainsV[i]));
        setLive(3 + i, reg(r.mainsVLL[i]));
        setLive(7 + i, reg(r.gensV[i]));
        setLive(10 + i, reg(r.gensVLL[i]));
        setLive(14 + i, reg(r.amps[i]));
    }
    setLive(6, reg(r.mainsHz * 10));
    setLive(13, reg(r.gensHz * 10));
    setLive(17, reg(r.tempC));
    setLive(18, reg(r.tempC * 10));
    setLive(19, reg(r.oilKPa));
    setLive(20, reg(r.oilKPa * 10));
    setLive(21, reg(r.fuelPct));
    setLive(22, reg(r.fuelPct * 10));
    setLive(23, reg(r.rpm));
    setLive(24, reg(r.batteryV * 10));
    setLive(25, reg(r.chargeV * 10));
    setLive(26, reg(r.kW));
    setLive(27, reg(r.kvar));
    setLive(28, reg(r.kVA));
    setLive(29, reg(r.pf * 100));
    // A negative sensor value marks a missing sensor and is written as 32766.
    setLive(30, r.sensor < 0 ? 32766 : reg(r.sensor));
    setLive(31, r.sensor < 0 ? 32766 : reg(r.sensor * 10));
    setLive(32, reg(r.batteryV * 10));

    // State registers: sequence, controller, transfer and mains states with their delays.
    setLive(34, quint16(m_seq));
    // Rounds up: 2001 ms shows as 3 s, and a small negative residue shows as 0.
    setLive(35, quint16(remainingSeconds(m_seqLeftMs)));
    // Register 37 shows the transfer rest only while the controller is in its normal state;
    // register 38 tells which delay register 37 holds.
    const bool transferRest = m_transferLeftMs > 0 && m_ctl == CtlNormal;
    setLive(36, quint16(m_ctl));
    setLive(37, quint16(remainingSeconds(transferRest ? m_transferLeftMs : m_ctlLeftMs)));
    setLive(38, transferRest ? 1 : 0);
    setLive(40, quint16(m_mainsState));
    setLive(41, quint16(m_mainsState == 2 ? 0 : remainingSeconds(m_mainsLeftMs)));

    // Run time is split into hours (base 10000, over two registers), minutes and seconds. For
    // example, 45296 s gives 0, 12, 34, 56.
    const qint64 s = m_runMs / 1000;
    const qint64 hours = s / 3600;
    setLive(42, quint16(hours / 10000));
    setLive(43, quint16(hours % 10000));
    setLive(44, quint16((s / 60) % 60));
    setLive(45, quint16(s % 60));
    setLive(46, quint16(m_starts / 10000));
    setLive(47, quint16(m_starts % 10000));
    // Energy is truncated to whole kWh and split in base 10000: 123456 kWh gives 12 and 3456.
    const qint64 e = qint64(m_energyKWh);
    setLive(48, quint16(e / 10000));
    setLive(49, quint16(e % 10000));

    // Status coils the set drives; warning and shutdown coils are raised on demand.
    const bool amf = !(m_c.config(99) & 1);
    setCoil(6, m_load == Load::Mains);
    setCoil(7, m_load == Load::Gens);
    setCoil(40, m_mode == Mode::Test);
    setCoil(41, m_mode == Mode::Auto);
    setCoil(42, m_mode == Mode::Manual);
    setCoil(43, m_mode == Mode::Stop);
    // The fuel relay is energised from FuelOutput through StopIdle, except during the rest between
    // cranks.
    const bool fuelRelay = m_seq >= FuelOutput && m_seq <= StopIdle && m_seq != CrankRest;
    setCoil(56, m_seq == Cranking && m_rpm < 1000);
    setCoil(57, fuelRelay);
    // Coils 64 and 65 show the debounced mains state, coil 67 the physical one. All three stay off
    // without an AMF module.
    setCoil(64, amf && m_mainsSeenFailed);
    setCoil(65, amf && !m_mainsSeenFailed);
    setCoil(67, amf && m_mainsFailed);
    // Generator available needs phase 1 above 200 V and above 47 Hz, that is, above 1410 rpm.
    setCoil(72, r.gensV[0] > 200 && r.gensHz > 47);
    bool alarm = false;
    // Any raised shutdown or warning coil, including the failed-start coil, lights the common
    // alarm.
    for (int c = 0; c < SimController::CoilCount; ++c)
        alarm = alarm || ((isShutdownCoil(c) || isWarningCoil(c)) && m_c.coil(c));
    setCoil(0, alarm);

    // The five relay outputs follow the functions they are configured for.
    OutputStates states;
    states.alarm = alarm;
    states.stopping = m_seq == WaitStop || m_seq == EtsHold;
    states.idle = m_seq == StartIdle || m_seq == StopIdle;
    states.preheat = m_seq == Preheat;
    states.gensOnLoad = m_load == Load::Gens;
    states.mainsOnLoad = m_load == Load::Mains;
    states.transfer = m_transferLeftMs > 0;
    states.running = m_seq >= SafeTime && m_seq <= StopIdle;
    states.fuelPump = m_fuelPump;
    states.highSpeed = m_seq >= WarmUp && m_seq <= Cooling;
    states.autoMode = m_mode == Mode::Auto;
    states.fuelRelay = fuelRelay;
    states.excited = states.running && m_rpm > 1000;
    states.cooler = m_blower;
    states.louver = states.running;
    // The low byte of configs 52..56 selects each output's function; the result drives coils
    // 58..62.
    for (int i = 0; i < OutputCount; ++i)
        setCoil(FirstOutputCoil + i, outputLit(m_c.config(FirstOutputFunctionRegister + i) & 0xFF, states));
}

// Indices 0..3 rebuild the run time from its current split parts with one part replaced. Minutes
// and seconds are capped at 59. Indices 4..7 replace the high or low base-10000 half of the starts
// or energy count; a replaced energy count loses its fraction of a kWh. For example, hours 20005
// and index 0 with value 3 gives 30005. Other indices are ignored without publishing.
void GenSet::onCounterWritten(int index, quint16 value)
{
    qint64 s = m_runMs / 1000;
    qint64 hours = s / 3600, minutes = (s / 60) % 60, seconds = s % 60;
    switch (index) {
    case 0:
        hours = qint64(value) * 10000 + hours % 10000;
        break;
    case 1:
        hours = hours / 10000 * 10000 + value;
        break;
    case 2:
        minutes = qMin<qint64>(value, 59);
        break;
    case 3:
        seconds = qMin<qint64>(value, 59);
        break;
    case 4:
        m_starts = qint64(value) * 10000 + m_starts % 10000;
        break;
    case 5:
        m_starts = m_starts / 10000 * 10000 + value;
        break;
    case 6:
        m_energyKWh = double(qint64(value) * 10000 + qint64(m_energyKWh) % 10000);
        break;
    case 7:
        m_energyKWh = double(qint64(m_energyKWh) / 10000 * 10000 + value);
        break;
    default:
        return;
    }
    if (index <= 3)
        m_runMs = ((hours * 60 + minutes) * 60 + seconds) * 1000;
    publish();
}

QString GenSet::commandHelp()
{
    return QStringLiteral(
        "  press start|stop|test|auto|manual   as the remote command would\n"
        "  alarm N on|off         raise or clear warning / shutdown coil N (a shutdown stops the set)\n"
        "  mains fail|ok          mains failure and return (AMF module)\n"
        "  input N on|off         digital input 1..4 closed or open\n"
        "  crank fail|ok          the engine does not fire / fires when cranked\n"
        "  advance MS             advance the set's time by MS milliseconds\n"
        "  release                let the set drive the registers and coils pinned by live / coil again\n"
        "  set                    print mode, sequence state, run time, starts and energy\n");
}

// Verbs and arguments are matched without regard to case. A known verb with the wrong number of
// words falls through to the empty result, the same as an unknown verb.
QString GenSet::runCommand(const QStringList &w)
{
    const QString verb = w.value(0).toLower();
    const QString arg = w.value(1).toLower();
    bool ok = false;
    if (verb == QLatin1String("press") && w.size() == 2) {
        static const QStringList names = {QStringLiteral("start"), QStringLiteral("stop"), QStringLiteral("test"),
                                          QStringLiteral("auto"), QStringLiteral("manual")};
        // The list position is the command coil number that command() expects.
        const int i = int(names.indexOf(arg));
        if (i < 0)
            return QStringLiteral("error: press start|stop|test|auto|manual");
        command(i);
        publish();
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("alarm") && w.size() == 3) {
        const int n = w.at(1).toInt(&ok);
        const QString v = w.at(2).toLower();
        if (!ok || (v != QLatin1String("on") && v != QLatin1String("off")))
            return QStringLiteral("error: alarm N on|off");
        if (!setAlarm(n, v == QLatin1String("on")))
            return QStringLiteral("error: coil %1 is no warning or shutdown").arg(n);
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("mains") && w.size() == 2) {
        if (arg != QLatin1String("fail") && arg != QLatin1String("ok"))
            return QStringLiteral("error: mains fail|ok");
        setMainsFailed(arg == QLatin1String("fail"));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("input") && w.size() == 3) {
        const int n = w.at(1).toInt(&ok);
        const QString v = w.at(2).toLower();
        if (!ok || n < 1 || n > 4 || (v != QLatin1String("on") && v != QLatin1String("off")))
            return QStringLiteral("error: input 1..4 on|off");
        setInput(n, v == QLatin1String("on"));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("crank") && w.size() == 2) {
        if (arg != QLatin1String("fail") && arg != QLatin1String("ok"))
            return QStringLiteral("error: crank fail|ok");
        setCrankFails(arg == QLatin1String("fail"));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("advance") && w.size() == 2) {
        const int ms = w.at(1).toInt(&ok);
        // Zero is accepted but advances nothing, since step() ignores it.
        if (!ok || ms < 0)
            return QStringLiteral("error: advance MS");
        step(ms);
        return QStringLiteral("ok");
    }
    if ((verb == QLatin1String("live") || verb == QLatin1String("coil")) && w.size() == 3) {
        const int n = w.at(1).toInt(&ok);
        if (ok)
            verb == QLatin1String("live") ? pinLive(n) : pinCoil(n);
        // The register or coil is pinned only when its number parses.
        return {}; // the simulator sets the value itself
    }
    if (verb == QLatin1String("release") && w.size() == 1) {
        release();
        publish();
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("set") && w.size() == 1) {
        // The array order matches the Mode enum, so the cast indexes it directly.
        static const char *modes[] = {"stop", "manual", "auto", "test"};
        return QStringLiteral("mode: %1\nsequence: %2\ncontroller: %3\nrun seconds: %4\nstarts: %5\nenergy: %6")
            .arg(QLatin1String(modes[int(m_mode)]))
            .arg(m_seq)
            .arg(m_ctl)
            .arg(runSeconds())
            .arg(m_starts)
            .arg(energyKWh());
    }
    return {};
}

} // namespace krv::sim

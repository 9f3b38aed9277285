#pragma once
// A simulated diesel generator set behind the simulated controller: the controller's own
// sequence (start delay, preheat, cranking, safe time, warm up, running; cooling, stop idle,
// wait stop), its modes (stop, manual, auto, test), mains failure and return for an AMF module,
// the measurements it reports in the live registers and status coils, and the five relay
// outputs, each following the function configured for it.
//
// Time advances only through step(): main() drives it from a timer (optionally faster than
// real time); tests call step() directly, so a test sees the same sequence every run.
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

namespace krv::sim {

class SimController;

class GenSet : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Stop, Manual, Auto, Test };
    // Generator sequence states as the controller reports them in live register 34.
    enum Seq {
        Standby = 0, Preheat = 1, FuelOutput = 2, Cranking = 3, CrankRest = 4, SafeTime = 5, StartIdle = 6,
        WarmUp = 7, WaitingLoad = 8, Running = 9, Cooling = 10, StopIdle = 11, EtsHold = 12, WaitStop = 13,
    };
    // Controller states (live register 36).
    enum Ctl { CtlStartDelay = 0, CtlStopDelay = 1, CtlNormal = 2 };

    // Durations in seconds. Taken from the controller's configuration where it holds a
    // plausible value (1..600 s), otherwise these defaults.
    struct Timings {
        int startDelay = 3;
        int stopDelay = 3;
        int preheat = 3;
        int fuelOutput = 1;
        int cranking = 5;
        int crankRest = 5;
        int safeTime = 5;
        int startIdle = 2;
        int warmUp = 5;
        int cooling = 10;
        int stopIdle = 3;
        int waitStop = 5;
        int mainsNormal = 5;
        int mainsAbnormal = 3;
        int transferRest = 2;
        int startAttempts = 3;
        int crankFiresAfterMs = 2000; // the engine fires after this much cranking
    };

    // Attaches itself to the controller (as its child): remote commands and counter writes
    // reach it through the controller's signals.
    explicit GenSet(SimController &controller, QObject *parent = nullptr);

    // Advances simulated time by `ms` and publishes the new readings.
    void step(int ms);
    // Drives step() from a timer: every `periodMs` of real time, `periodMs × speed` of set time.
    void run(int periodMs, double speed);
    void stopRunning() { m_timer.stop(); }

    // Remote command coil 0..4: start, stop, test, auto, manual.
    void command(int coil);
    void setMainsFailed(bool failed);
    bool mainsFailed() const { return m_mainsFailed; }
    // Raises or clears the warning / shutdown coil `coil` (a shutdown stops the engine).
    bool setAlarm(int coil, bool on);
    void setInput(int input, bool closed); // digital inputs 1..4
    void setCrankFails(bool fails) { m_crankFails = fails; }
    void setTimings(const Timings &t) { m_timings = t; m_fixedTimings = true; }

    Mode mode() const { return m_mode; }
    int sequence() const { return m_seq; }
    int controllerState() const { return m_ctl; }
    bool engineTurning() const { return m_rpm > 0.5; }
    bool gensOnLoad() const { return m_load == Load::Gens; }
    qint64 runSeconds() const { return m_runMs / 1000; }
    qint64 starts() const { return m_starts; }
    qint64 energyKWh() const { return qint64(m_energyKWh); }
    qint64 elapsedMs() const { return m_clockMs; }

    // Text command of the simulator's standard input; empty when `words` is not one of ours
    // (or when the simulator's own handling must run as well: "live" and "coil" pin the
    // register or coil they set, so the set no longer overwrites it, until "release").
    QString runCommand(const QStringList &words);
    void pinLive(int reg) { m_pinnedLive.insert(reg); }
    void pinCoil(int coil) { m_pinnedCoils.insert(coil); }
    void release() { m_pinnedLive.clear(); m_pinnedCoils.clear(); }
    static QString commandHelp();

    // The physical quantities the controller measures at this moment.
    struct Readings {
        double mainsV[3]; double mainsVLL[3]; double mainsHz;
        double gensV[3]; double gensVLL[3]; double gensHz;
        double amps[3];
        double tempC; double oilKPa; double fuelPct; double rpm;
        double batteryV; double chargeV;
        double kW; double kvar; double kVA; double pf;
        double sensor; // configurable sensor in its own unit
    };
    Readings measure() const;
    // Writes the readings, the counters and the state registers into the live block and the
    // status coils. The one place where measurements become register values.
    void publish();

private:
    enum class Load { Mains, None, Gens };
    void onCommandCoil(int coil);
    void onCounterWritten(int index, quint16 value);
    void loadTimings();
    void beginStart();
    void beginStop(bool cooling);
    void setSeq(int seq, int seconds);
    bool wantsLoad() const;
    bool shutdownActive() const;
    int remainingSeconds(qint64 ms) const { return int((ms + 999) / 1000); }
    void advanceSequence();
    void advanceLoad();
    void advanceMains();
    void advanceAuxiliaries(int dt); // cooling blower and fuel pump

    void setLive(int reg, quint16 v);
    void setCoil(int coil, bool on);

    SimController &m_c;
    QSet<int> m_pinnedLive;
    QSet<int> m_pinnedCoils;
    QTimer m_timer;
    double m_speed = 1.0;
    int m_periodMs = 100;
    Timings m_timings;
    bool m_fixedTimings = false;

    Mode m_mode = Mode::Manual;
    int m_seq = Standby;
    int m_ctl = CtlNormal;
    int m_mainsState = 2;     // live register 40: 0 normal delay, 1 abnormal delay, 2 settled
    qint64 m_seqLeftMs = 0;   // delay of the sequence state
    qint64 m_ctlLeftMs = 0;   // start / stop delay, transfer rest
    qint64 m_mainsLeftMs = 0; // mains normal / abnormal delay
    qint64 m_transferLeftMs = 0; // transfer rest between the two breakers
    Load m_load = Load::Mains;
    Load m_loadTarget = Load::Mains;
    int m_attempt = 0;
    qint64 m_crankMs = 0;
    bool m_crankFails = false;
    bool m_mainsFailed = false;
    bool m_mainsSeenFailed = false; // the controller's view after its delays

    double m_rpm = 0;
    double m_tempC = 25;
    double m_fuelPct = 78;
    bool m_blower = false;
    bool m_fuelPump = false;
    qint64 m_clockMs = 0;
    qint64 m_runMs = 0;
    qint64 m_starts = 0;
    double m_energyKWh = 0;
};

} // namespace krv::sim

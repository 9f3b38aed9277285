#pragma once
// The one conversation with the controller.
//
// ControllerSession owns the Modbus link and everything the tool knows about the controller at
// the other end: its module type, its software version, the station address the reads go to and
// whether the link holds. It runs the identification (the module-type read, the version read and
// the input/output caption read), and the window, its pages and the command line drive the
// controller only through it. Every exchange is one transaction on the link, one at a time.
#include "domain/controllerstate.h"
#include "domain/moduletype.h"
#include "domain/session.h"
#include "link/clock.h"
#include "link/linkresult.h"
#include "link/transport.h"
#include "session/stationaddress.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace krv {

class ClockTimer;
class ModbusLink;
class PollingCycle;

// Where a session's ports come from and the time its link and timers run on: by default the
// machine's ports (openTransport) and the event loop's clock. Tests and demonstrations hand
// in transports of their own (a simulated controller in memory) and a clock they advance.
struct SessionEnv {
    using TransportFactory = std::function<std::unique_ptr<Transport>(const QString &port)>;
    Clock *clock = Clock::system();
    TransportFactory openTransport; // empty: krv::openTransport
};

class ControllerSession : public QObject
{
    Q_OBJECT
public:
    // Configuration registers 52..80 (input and output functions) read after an identification.
    static constexpr int CaptionOffset = 52;
    static constexpr int CaptionRegisters = 29;

    // A session with a link of its own. `values` (register counts, moduleVersion) is shared
    // with the program around it; without one the session keeps its own.
    explicit ControllerSession(Session *values = nullptr, QObject *parent = nullptr, SessionEnv env = {});
    // A session that drives a link kept alive by the caller (test harnesses, benchmarks).
    explicit ControllerSession(ModbusLink &link, Session *values = nullptr, QObject *parent = nullptr);
    ~ControllerSession() override;

    ModbusLink &link() { return *m_link; }
    const ModbusLink &link() const { return *m_link; }
    Session &values() { return *m_values; }
    const Session &values() const { return *m_values; }
    // The time of the link, the polling cycle and the reopening back-off.
    Clock *clock() const { return m_env.clock; }

    // ---- the port -------------------------------------------------------------------------
    // Opens `device` (9600 8N2) at once, whatever happened before, and remembers it: a port
    // that vanishes afterwards (an adapter pulled out) is reopened with a back-off.
    OpenStatus openPort(const QString &device, QString *error = nullptr);
    // Makes sure `device` is open without hurrying a reopening that waits for its back-off:
    // true when the port is open (whichever it is) or could be opened now.
    bool ensurePortOpen(const QString &device);
    // Opens and closes `device` to see whether it is usable (Busy: held open elsewhere).
    OpenStatus probePort(const QString &device) const;
    // Closes the port; a closed port is not reopened.
    void closePort();
    // A vanished port is tried again after 1 s, then after twice the previous wait, at most
    // every 16 s, until it opens or another port is opened.
    static constexpr int FirstReopenDelayMs = 1000;
    static constexpr int MaxReopenDelayMs = 16000;
    void setReopenDelays(int firstMs, int maxMs);
    bool reopenPending() const;
    int nextReopenDelayMs() const { return m_reopenDelay; }

    // ---- what is known about the controller ------------------------------------------------
    StationAddress &stationAddress() { return m_station; }
    quint8 station() const { return m_station.station(); }

    ModuleType moduleType() const { return m_type; }
    QString moduleTypeName() const { return krv::moduleTypeName(m_type); }
    QString moduleShortCaption() const { return krv::moduleShortCaption(m_type); }
    // The module type selected in the editor, or learnt by an identification.
    void setModuleType(ModuleType type);

    qint16 moduleVersion() const { return m_values->moduleVersion; }
    // A version read (here, or by a transfer) sets it.
    void setModuleVersion(int version);

    LinkStatus linkStatus() const { return m_linkStatus; }
    bool linkLost() const { return m_linkStatus.state == LinkState::Lost; }
    void setLinkState(LinkState state);

    // ---- identification -------------------------------------------------------------------
    // the identification (three registers from configuration index 99), then, when answered, the
    // version read and, with `withCaptions`, the input/output caption read. `done` gets the
    // outcome. Link state: Connected after an answered module-type read, Lost when it or the
    // caption read fails. identified() and versionRead() are emitted on the way, in that order.
    void identify(std::function<void(const Identification &)> done, bool withCaptions = true);
    // Abandons an identification on its way: its remaining reads are not made and its `done`
    // is not called (a read already on the line finishes on the link and is ignored).
    void abandonIdentification();
    bool identifying() const { return m_identifying; }

    // The version read alone (register 50); sets moduleVersion when answered.
    void readVersion(std::function<void(bool ok)> done);

    // ---- polling --------------------------------------------------------------------------
    // The one polling cycle, with its sample and alarm timers; the window and the command line
    // start and stop them. Its re-identification after a lost link is identifyForPolling()
    // unless a window installs its tab handling instead (PollingCycle::setReidentify).
    PollingCycle &polling() { return *m_polling; }
    // Identification with the caption read, shown on the monitoring display.
    void identifyForPolling(std::function<void(const Identification &)> done);
    // Makes identifyForPolling() the cycle's re-identification again (a window's page that had
    // installed its own is going away).
    void usePollingIdentification();

signals:
    void moduleTypeChanged(krv::ModuleType type);
    // An answered module-type read (ok) or an unanswered one.
    void identified(bool ok, krv::ModuleType type);
    void versionRead(int version);
    void identificationFinished(const krv::Identification &result);
    void linkStateChanged(krv::LinkStatus status);
    // The port went away; reopening is tried after `retryMs`.
    void portVanished(const QString &device, int retryMs);
    void portReopened(const QString &device);

private:
    void init();
    std::unique_ptr<Transport> transportFor(const QString &device) const;
    void readVersionAt(quint8 addr, std::function<void(const LinkResult &)> done);
    void onPortLost();
    void tryReopen();

    SessionEnv m_env;
    ModbusLink *m_link;
    bool m_ownsLink;
    Session m_ownValues;
    Session *m_values;
    StationAddress m_station;
    PollingCycle *m_polling = nullptr;
    ModuleType m_type = ModuleType::AMF;
    LinkStatus m_linkStatus;
    bool m_identifying = false;
    QString m_device; // the port to keep open; empty once closed on purpose
    ClockTimer *m_reopenTimer = nullptr;
    int m_firstReopenDelay = FirstReopenDelayMs;
    int m_maxReopenDelay = MaxReopenDelayMs;
    int m_reopenDelay = FirstReopenDelayMs;
    quint64 m_identGen = 0;
};

} // namespace krv


/*
 * Runs the port, the reopening back-off and the identification for one controller conversation.
 * Every read is queued on the one ModbusLink, and its callback is tied to this session.
 * Identification chains the module-type, version and caption reads. A generation counter,
 * m_identGen, lets the destructor or abandonIdentification() turn every pending step into a no-op.
 * The polling cycle gets lambdas rather than copies, so it always sees the current station, link
 * state and module type.
 */
#include "session/controllersession.h"
#include "link/clocktimer.h"
#include "link/controller.h"
#include "link/frame.h"
#include "link/modbuslink.h"
#include "monitor/pollingcycle.h"

namespace krv {

// Creates and owns a link on the environment's clock. Without `values`, the register counts and
// version live in m_ownValues.
ControllerSession::ControllerSession(Session *values, QObject *parent, SessionEnv env)
    : QObject(parent), m_env(std::move(env)), m_link(new ModbusLink(this, m_env.clock)), m_ownsLink(true),
      m_values(values ? values : &m_ownValues)
{
    init();
}

ControllerSession::ControllerSession(ModbusLink &link, Session *values, QObject *parent)
    : QObject(parent), m_link(&link), m_ownsLink(false), m_values(values ? values : &m_ownValues)
{
    // A borrowed link keeps its own clock, and the session's timers follow it.
    m_env.clock = link.clock();
    init();
}

ControllerSession::~ControllerSession()
{
    // Bumping the generation makes every identification callback still queued return at once.
    ++m_identGen;
    m_polling->sampleTimer().stop();
    m_polling->alarmsTimer().stop();
    m_polling->cancel();
    // A borrowed link outlives this session, so its queued transactions, whose callbacks capture
    // this session, are dropped.
    if (!m_ownsLink)
        m_link->dropQueued();
}

void ControllerSession::init()
{
    qRegisterMetaType<krv::LinkStatus>();
    qRegisterMetaType<krv::Identification>();
    m_link->setObjectName(QStringLiteral("Com1"));
    // Single shot: each failed tryReopen() restarts it with a longer delay.
    m_reopenTimer = new ClockTimer(m_env.clock, this);
    m_reopenTimer->setSingleShot(true);
    connect(m_reopenTimer, &ClockTimer::timeout, this, &ControllerSession::tryReopen);
    connect(m_link, &ModbusLink::portLost, this, &ControllerSession::onPortLost);
    PollingEnv env;
    env.link = m_link;
    env.clock = m_env.clock;
    env.values = m_values;
    // Functions, not values, so a later change of station or link state reaches the cycle.
    env.station = [this] { return station(); };
    env.linkLost = [this] { return linkLost(); };
    env.setLinkLost = [this](bool lost) { setLinkState(lost ? LinkState::Lost : LinkState::Connected); };
    env.moduleType = [this] { return m_type; };
    m_polling = new PollingCycle(std::move(env), this);
    usePollingIdentification();
}

void ControllerSession::usePollingIdentification()
{
    m_polling->setReidentify([this](std::function<void()> finished) {
        identifyForPolling([finished = std::move(finished)](const Identification &) { finished(); });
    });
}

void ControllerSession::identifyForPolling(std::function<void(const Identification &)> done)
{
    identify([this, done = std::move(done)](const Identification &r) {
        m_polling->applyIdentification(r);
        if (done)
            done(r);
    });
}

// An explicit open cancels any back-off and restarts the delay at its first value. m_device is
// cleared on failure, so a port that never opened is never reopened.
OpenStatus ControllerSession::openPort(const QString &device, QString *error)
{
    m_reopenTimer->stop();
    m_reopenDelay = m_firstReopenDelay;
    if (m_link->isOpen())
        m_link->close();
    const ModbusLink::OpenResult r = m_link->open(transportFor(device), error);
    m_device = r == ModbusLink::OpenResult::Ok ? device : QString();
    return r;
}

bool ControllerSession::ensurePortOpen(const QString &device)
{
    if (m_link->isOpen())
        return true;
    // Only the same port waits for the back-off. Asking for a different port opens it now.
    if (reopenPending() && device == m_device)
        return false; // the back-off decides when it is tried again
    return openPort(device) == OpenStatus::Ok;
}

std::unique_ptr<Transport> ControllerSession::transportFor(const QString &device) const
{
    // An empty factory falls back to the machine's transport on the session clock.
    return m_env.openTransport ? m_env.openTransport(device) : openTransport(device, m_env.clock);
}

OpenStatus ControllerSession::probePort(const QString &device) const
{
    // With a test factory the probe opens and closes that transport; a null transport counts as
    // Failed.
    if (!m_env.openTransport)
        return ModbusLink::probe(device);
    std::unique_ptr<Transport> t = m_env.openTransport(device);
    if (!t)
        return OpenStatus::Failed;
    const OpenStatus r = t->open();
    t->close();
    return r;
}

bool ControllerSession::reopenPending() const
{
    return m_reopenTimer->isActive();
}

void ControllerSession::closePort()
{
    m_reopenTimer->stop();
    m_reopenDelay = m_firstReopenDelay;
    m_device.clear();
    if (m_link->isOpen())
        m_link->close();
}

void ControllerSession::setReopenDelays(int firstMs, int maxMs)
{
    // Clamped so the first delay is at least 1 ms and the maximum is never below it.
    m_firstReopenDelay = qMax(1, firstMs);
    m_maxReopenDelay = qMax(m_firstReopenDelay, maxMs);
    m_reopenDelay = m_firstReopenDelay;
}

void ControllerSession::onPortLost()
{
    // An empty m_device means the port was closed on purpose, and an active timer means a back-off
    // is already running.
    if (m_device.isEmpty() || m_reopenTimer->isActive())
        return;
    m_reopenDelay = m_firstReopenDelay;
    emit portVanished(m_device, m_reopenDelay);
    m_reopenTimer->start(m_reopenDelay);
}

void ControllerSession::tryReopen()
{
    if (m_device.isEmpty() || m_link->isOpen())
        return;
    // The first attempt is made after the first delay, not immediately.
    if (m_link->open(transportFor(m_device)) == ModbusLink::OpenResult::Ok) {
        m_reopenDelay = m_firstReopenDelay;
        emit portReopened(m_device);
        return;
    }
    // With the defaults, the waits run 1000, 2000, 4000, 8000, 16000 ms, and then stay at 16000
    // until an open succeeds.
    m_reopenDelay = qMin(m_reopenDelay * 2, m_maxReopenDelay);
    m_reopenTimer->start(m_reopenDelay);
}

void ControllerSession::setModuleType(ModuleType type)
{
    // Emits only on a real change, so selecting the same type again is silent.
    if (type == m_type)
        return;
    m_type = type;
    emit moduleTypeChanged(type);
}

void ControllerSession::setModuleVersion(int version)
{
    m_values->moduleVersion = qint16(version);
}

void ControllerSession::setLinkState(LinkState state)
{
    // `since` moves only when the state changes, so it dates the current state.
    if (state == m_linkStatus.state)
        return;
    m_linkStatus.state = state;
    m_linkStatus.since = QDateTime::currentDateTime();
    emit linkStateChanged(m_linkStatus);
}

void ControllerSession::abandonIdentification()
{
    // Pending steps compare their captured generation with this one and stop, so `done` is never
    // called.
    ++m_identGen;
    m_identifying = false;
}

void ControllerSession::readVersion(std::function<void(bool)> done)
{
    readVersionAt(station(), [done = std::move(done)](const LinkResult &r) { done(r.ok()); });
}

void ControllerSession::readVersionAt(quint8 addr, std::function<void(const LinkResult &)> done)
{
    m_link->read(addr, Func::ReadHolding, Ident::VersionRegister, 1, readResponseLength(1),
                 [this, done = std::move(done)](const LinkResult &r) {
                     if (r) {
                         setModuleVersion(qint16(m_link->reg(0)));
                         emit versionRead(moduleVersion());
                     }
                     done(r);
                 },
                 this);
}

void ControllerSession::identify(std::function<void(const Identification &)> done, bool withCaptions)
{
    const quint64 gen = ++m_identGen;
    m_identifying = true;
    const quint8 addr = station();
    // Identification registers follow the live registers, so the read address shifts with
    // liveRegisterCount.
    const int live = m_values->liveRegisterCount;
    // Captured by every step, so a later identify() or abandonment silences the steps of this one.
    auto stale = [this, gen] { return gen != m_identGen; };
    auto finish = [this, done](const Identification &r) {
        m_identifying = false;
        emit identificationFinished(r);
        if (done)
            done(r);
    };

    m_link->read(addr, Func::ReadHolding, qint16(live + Ident::ModuleTypeIndex), 3, readResponseLength(3),
                 [=, this](const LinkResult &result) {
                     if (stale())
                         return;
                     // Every answered or failed read is reported to the polling cycle.
                     m_polling->recordOutcome(result);
                     Identification r;
                     if (!result) {
                         setLinkState(LinkState::Lost);
                         // On failure the signal carries the type known before the read, and
                         // `done` gets a default Identification.
                         emit identified(false, m_type);
                         finish(r);
                         return;
                     }
                     r.identified = true;
                     r.type = moduleTypeFromIdent(m_link->receiveBuffer());
                     setModuleType(r.type);
                     setLinkState(LinkState::Connected);
                     emit identified(true, r.type);
                     // Checked again because handlers of the signals just emitted may have
                     // abandoned this identification.
                     if (stale())
                         return;
                     readVersionAt(addr, [=, this](const LinkResult &result) {
                         if (stale())
                             return;
                         m_polling->recordOutcome(result);
                         // A failed version read does not mark the link lost. v.version is then
                         // whatever version was stored before.
                         const bool ok = result.ok();
                         Identification v = r;
                         v.versionRead = ok;
                         v.version = moduleVersion();
                         // Without captions, `done` is called after the version read.
                         if (!withCaptions) {
                             finish(v);
                             return;
                         }
                         m_link->read(addr, Func::ReadHolding, qint16(live + CaptionOffset), CaptionRegisters,
                                      readResponseLength(CaptionRegisters),
                                      [=, this](const LinkResult &result) {
                                          if (stale())
                                              return;
                                          m_polling->recordOutcome(result);
                                          const bool ok = result.ok();
                                          Identification c = v;
                                          // A failed caption read marks the link lost, unlike a
                                          // failed version read; `done` is still called with the
                                          // earlier results.
                                          c.captionsRead = ok;
                                          if (ok)
                                              c.captions = m_link->receiveBuffer();
                                          else
                                              setLinkState(LinkState::Lost);
                                          finish(c);
                                      },
                                      this);
                     });
                 },
                 this);
}

} // namespace krv

/*
 * Scans a range of stations one request at a time. askNext reads three identification registers
 * from the next station, and an answer leads to askVersion, which reads the version register
 * before the station is recorded as found. Each step ends in stepDone, which reports progress and
 * asks the next station, so the reply callbacks drive the scan rather than a loop. A port failure
 * ends the scan at once and sets m_failure, while wrong answers are collected as faults. finish()
 * checks m_running, so finished() is emitted once per scan.
 */
#include "session/stationscanner.h"
#include "link/controller.h"
#include "link/frame.h"

namespace krv {

namespace {
constexpr int LiveRegisters = 52; // configuration index k is read at register 52 + k

// Errors after which no station of the line can answer: the scan stops with them.
bool isPortFailure(LinkError e)
{
    return e == LinkError::PortLost || e == LinkError::ConnectFailed || e == LinkError::NotOpen
           || e == LinkError::PortBusy || e == LinkError::PermissionDenied || e == LinkError::OpenFailed
           || e == LinkError::SendFailed;
}
} // namespace

bool StationScanner::isStationFault(LinkError e)
{
    switch (e) {
    case LinkError::BadCrc:
    case LinkError::WrongLength:
    case LinkError::Exception:
    case LinkError::WrongStation:
    case LinkError::WrongFunction:
    case LinkError::WrongEcho:
    case LinkError::LineNoise:
        return true;
    default:
        return false;
    }
}

StationScanner::StationScanner(ModbusLink *link, QObject *parent) : QObject(parent), m_link(link)
{
    qRegisterMetaType<krv::FoundStation>();
    qRegisterMetaType<krv::FaultyStation>();
}

StationScanner::~StationScanner() = default;

bool StationScanner::start(int from, int to, int timeoutMs)
{
    from = qMax(1, from);
    to = qMin(254, to);
    if (m_running || !m_link || from > to || timeoutMs < 1)
        return false;
    m_from = from;
    m_to = to;
    m_next = from;
    m_timeoutMs = timeoutMs;
    m_found.clear();
    m_faulty.clear();
    m_failure = LinkResult{};
    m_cancelled = false;
    m_running = true;
    askNext();
    return true;
}

void StationScanner::cancel()
{
    if (m_running)
        m_cancelled = true;
}

void StationScanner::askNext()
{
    // Cancellation is seen here, between requests, so the request already on the line completes
    // first; m_next passes m_to after the last station.
    if (!m_link || m_cancelled || m_next > m_to) {
        finish();
        return;
    }
    // Post-increment: m_next already names the following station while this reply is awaited,
    // which the progress figures in stepDone rely on.
    const int station = m_next++;
    m_link->read(quint8(station), Func::ReadHolding, qint16(LiveRegisters + Ident::ModuleTypeIndex), 3,
                 readResponseLength(3),
                 [this, station](const LinkResult &r) {
                     if (!r) {
                         // No station can answer after a port failure, so the remaining range is
                         // skipped; an error that is neither this nor a station fault just moves
                         // on to the next station.
                         if (isPortFailure(r.error)) {
                             m_failure = r;
                             finish();
                             return;
                         }
                         noteFault(station, r);
                         stepDone();
                         return;
                     }
                     FoundStation s;
                     s.station = station;
                     // The module type is decoded from this read's receive buffer before any other
                     // request can reuse it.
                     s.type = moduleTypeFromIdent(m_link->receiveBuffer());
                     askVersion(s);
                 },
                 this, m_timeoutMs);
}

void StationScanner::askVersion(FoundStation s)
{
    m_link->read(quint8(s.station), Func::ReadHolding, Ident::VersionRegister, 1, readResponseLength(1),
                 [this, s](const LinkResult &r) mutable {
                     // m_link is a QPointer and is null once the link is gone; nothing more is
                     // done in that case.
                     if (!m_link)
                         return;
                     // An unanswered version read leaves version at -1, but the station still
                     // counts as found.
                     if (r)
                         s.version = m_link->reg(0);
                     m_found.push_back(s);
                     emit stationFound(s);
                     // noteFault records only wrong answers, so a found station whose version
                     // reply was garbled also lands in the faulty list.
                     noteFault(s.station, r);
                     stepDone();
                 },
                 this, m_timeoutMs);
}

void StationScanner::noteFault(int station, const LinkResult &r)
{
    if (!isStationFault(r.error))
        return;
    const FaultyStation f{station, r};
    m_faulty.push_back(f);
    emit stationFaulty(f);
}

void StationScanner::stepDone()
{
    // With from 10 and to 20, after station 12 m_next is 13, which gives done 3, total 11 and
    // station 12.
    emit progress(m_next - m_from, m_to - m_from + 1, m_next - 1);
    askNext();
}

void StationScanner::finish()
{
    // The guard prevents finished() from being emitted twice.
    if (!m_running)
        return;
    m_running = false;
    emit finished(m_cancelled);
}

} // namespace krv

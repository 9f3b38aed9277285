#pragma once
// Finds the controllers on a line: asks each station of a range for its identification (the
// module-type read, then the software version) with a short reply time-out and reports those
// that answer. Reads only, one request at a time through the link's queue; the short time-out
// is the scan's requests' own, other requests keep the link's.
#include "domain/moduletype.h"
#include "link/modbuslink.h"

#include <QObject>
#include <QPointer>
#include <QVector>

namespace krv {

struct FoundStation {
    int station = 0;
    ModuleType type = ModuleType::AMF;
    int version = -1; // -1: the version read was not answered
};

// A station whose answer was wrong (bad CRC, wrong length, an exception, another station's or
// function's answer), or that could not be asked for noise on the line: something is there, or
// the line is in trouble, and the scan cannot tell what.
struct FaultyStation {
    int station = 0;
    LinkResult fault;
    // The fault was an answer (false: the request could not be sent, the line never fell silent).
    bool answered() const { return fault.error != LinkError::LineNoise; }
};

class StationScanner : public QObject
{
    Q_OBJECT
public:
    // A reply time-out long enough for the identification answer at 9600 baud (11 bytes plus
    // the controller's turnaround), short enough to pass 254 silent stations in well under 20 s.
    static constexpr int DefaultTimeoutMs = 60;

    explicit StationScanner(ModbusLink *link, QObject *parent = nullptr);
    ~StationScanner() override;

    // Scans stations from..to (within 1..254); false when the range is empty or a scan runs.
    bool start(int from, int to, int timeoutMs = DefaultTimeoutMs);
    // Stops after the request on the line; finished() follows with cancelled set.
    void cancel();
    bool running() const { return m_running; }
    const QVector<FoundStation> &found() const { return m_found; }
    // Stations that answered wrongly, in the order asked. A station found whose version read
    // was answered wrongly is in both lists.
    const QVector<FaultyStation> &faulty() const { return m_faulty; }
    // A failure of a station's read that is a wrong answer (or line noise), not silence or a
    // port that went away.
    static bool isStationFault(LinkError e);
    // Why the scan stopped early (the port went away, no connection); success otherwise.
    const LinkResult &failure() const { return m_failure; }

signals:
    // `done` stations of `total` asked so far.
    void progress(int done, int total, int station);
    void stationFound(const krv::FoundStation &station);
    void stationFaulty(const krv::FaultyStation &station);
    void finished(bool cancelled);

private:
    void askNext();
    void askVersion(FoundStation s);
    void stepDone();
    void noteFault(int station, const LinkResult &r);
    void finish();

    QPointer<ModbusLink> m_link;
    int m_next = 0;
    int m_from = 0;
    int m_to = 0;
    int m_timeoutMs = DefaultTimeoutMs;
    bool m_running = false;
    bool m_cancelled = false;
    QVector<FoundStation> m_found;
    QVector<FaultyStation> m_faulty;
    LinkResult m_failure;
};

} // namespace krv

Q_DECLARE_METATYPE(krv::FoundStation)
Q_DECLARE_METATYPE(krv::FaultyStation)

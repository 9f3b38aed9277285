#pragma once
// The traffic monitor's memory: every frame on the line (requests and answers) as the link
// reports its exchanges, the last 10,000 of them, with counters per outcome and the lowest,
// mean and highest response time. Also the one text form of a frame, shared by the window's
// "save as text" and the command line's trace.
#include "link/exchange.h"
#include "link/portevent.h"
#include "domain/language.h"

#include <QObject>
#include <array>
#include <deque>

namespace krv {

// WrongAnswer: a well-formed answer the link refused (another station or function, a write
// echo that does not repeat the request). PortLost: the device went away while waiting.
// Connection: not a frame but something that happened to the port (PortEvent).
enum class TrafficOutcome { Answered, TimeOut, BadCrc, WrongLength, Exception, WrongAnswer, PortLost, Connection };
constexpr int TrafficOutcomeCount = 8;
BiText trafficOutcomeName(TrafficOutcome o);
// "connection refused", "port busy", "connection closed", "port reopened".
BiText portEventName(PortEventKind k);

enum class TrafficDirection { Request, Response, Event };

struct TrafficFrame {
    qint64 timeMs = 0;          // ms since the epoch: sent, or the last byte received
    TrafficDirection direction = TrafficDirection::Request;
    QByteArray bytes;
    bool crcOk = false;
    int responseMs = -1;        // the exchange's response time; -1 when nothing came back
    TrafficOutcome outcome = TrafficOutcome::Answered; // of the whole exchange
    // Direction Event: what happened to the port, and the reason given (bytes stay empty).
    PortEventKind event = PortEventKind::Closed;
    QString port;
    QString detail;
    quint8 station() const { return bytes.size() > 0 ? quint8(bytes.at(0)) : 0; }
    quint8 function() const { return bytes.size() > 1 ? quint8(bytes.at(1)) : 0; }
};

// Outcome of an exchange: the link's own verdict on it.
TrafficOutcome trafficOutcome(LinkError e);
inline TrafficOutcome classifyExchange(const LinkExchange &x) { return trafficOutcome(x.result.error); }
// True when the last two bytes are the CRC-16 of the others.
bool frameCrcOk(const QByteArray &bytes);

// The frames of one exchange: the request and, when bytes came back, the answer.
QList<TrafficFrame> trafficFrames(const LinkExchange &x);
// The row of a port event.
TrafficFrame trafficEvent(const PortEvent &e);
// What the Bytes column and the text form show for an event: "connection refused: tcp://...: why".
QString portEventText(const TrafficFrame &f, Language lang = Language::English);

// "2026-12-13T01:50:00.123+01:00 TX st 1 fn 03 len 8 CRC ok - answered | 01 03 00 00 00 34 C4 1F"
QString trafficLine(const TrafficFrame &f, Language lang = Language::English);
QString hexBytes(const QByteArray &bytes);

struct TrafficStats {
    std::array<qint64, TrafficOutcomeCount> counts{};
    qint64 responses = 0;       // exchanges with an answer of any kind
    int minMs = -1;
    int maxMs = -1;
    double meanMs = 0;
};

class TrafficLog : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultCapacity = 10000;

    explicit TrafficLog(int capacity = DefaultCapacity, QObject *parent = nullptr);

    // Takes an exchange: one request frame and, when bytes came back, one answer frame.
    void add(const LinkExchange &x);
    // Takes a port event: one row of its own.
    void addEvent(const PortEvent &e);
    // Empties the list and the counters.
    void clear();
    // A paused log keeps counting but lists no new frames.
    void setPaused(bool paused) { m_paused = paused; }
    bool paused() const { return m_paused; }

    int size() const { return int(m_frames.size()); }
    int capacity() const { return m_capacity; }
    const TrafficFrame &frame(int i) const { return m_frames[size_t(i)]; }
    const TrafficStats &stats() const { return m_stats; }

signals:
    // `removed` frames went from the front, then `added` frames were appended.
    void framesChanged(int removed, int added);
    void cleared();
    void statsChanged();

private:
    void append(const QList<TrafficFrame> &frames);

    int m_capacity;
    bool m_paused = false;
    std::deque<TrafficFrame> m_frames;
    TrafficStats m_stats;
};

} // namespace krv

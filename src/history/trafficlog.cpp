/*
 * Turns link exchanges and port events into rows for the traffic monitor and keeps them in a deque
 * capped at the capacity, dropping the oldest rows first. add and addEvent always update the
 * statistics and emit statsChanged, but they append rows only while the log is not paused. append
 * reports each change as a count of rows removed from the front and rows added at the end, which
 * TrafficModel mirrors. The free functions give the single text form of a row.
 */
#include "history/trafficlog.h"
#include "history/csvrecorder.h"
#include "link/crc.h"

namespace krv {

BiText trafficOutcomeName(TrafficOutcome o)
{
    switch (o) {
    case TrafficOutcome::Answered:
        return {QT_TRANSLATE_NOOP("krv740", "answered")};
    case TrafficOutcome::TimeOut:
        return {QT_TRANSLATE_NOOP("krv740", "time-out")};
    case TrafficOutcome::BadCrc:
        return {QT_TRANSLATE_NOOP("krv740", "bad CRC")};
    case TrafficOutcome::WrongLength:
        return {QT_TRANSLATE_NOOP("krv740", "wrong length")};
    case TrafficOutcome::Exception:
        return {QT_TRANSLATE_NOOP("krv740", "exception code")};
    case TrafficOutcome::WrongAnswer:
        return {QT_TRANSLATE_NOOP("krv740", "wrong answer")};
    case TrafficOutcome::PortLost:
        return {QT_TRANSLATE_NOOP("krv740", "port lost")};
    case TrafficOutcome::Connection:
        return {QT_TRANSLATE_NOOP("krv740", "connection")};
    }
    // Reached only with a value outside the enum, which gives an empty name.
    return {};
}

BiText portEventName(PortEventKind k)
{
    switch (k) {
    case PortEventKind::Refused:
        return {QT_TRANSLATE_NOOP("krv740", "connection refused")};
    case PortEventKind::Busy:
        return {QT_TRANSLATE_NOOP("krv740", "port busy")};
    case PortEventKind::Closed:
        return {QT_TRANSLATE_NOOP("krv740", "connection closed")};
    case PortEventKind::Reopened:
        return {QT_TRANSLATE_NOOP("krv740", "port reopened")};
    }
    return {};
}

TrafficFrame trafficEvent(const PortEvent &e)
{
    TrafficFrame f;
    f.timeMs = e.timeMs;
    f.direction = TrafficDirection::Event;
    f.outcome = TrafficOutcome::Connection;
    f.event = e.kind;
    f.port = e.port;
    f.detail = e.detail;
    return f;
}

// Joins the event name, port and reason with ": ", leaving out empty parts, as in "port busy:
// COM3".
QString portEventText(const TrafficFrame &f, Language lang)
{
    QString text = portEventName(f.event).text(lang);
    if (!f.port.isEmpty())
        text += QStringLiteral(": ") + f.port;
    if (!f.detail.isEmpty())
        text += QStringLiteral(": ") + f.detail;
    return text;
}

// The CRC covers every byte but the last two and is compared low byte first. For an 8-byte
// request, bytes 0 to 5 are checked against byte 6 (low) and byte 7 (high). Frames shorter than 3
// bytes are never valid.
bool frameCrcOk(const QByteArray &bytes)
{
    if (bytes.size() < 3)
        return false;
    const int n = int(bytes.size()) - 2;
    const CrcState crc = crcOf(bytes, n);
    return crc.low == quint8(bytes.at(n)) && crc.high == quint8(bytes.at(n + 1));
}

// Errors that refuse a well-formed answer all fold into WrongAnswer.
TrafficOutcome trafficOutcome(LinkError e)
{
    switch (e) {
    case LinkError::None:
        return TrafficOutcome::Answered;
    case LinkError::TimedOut:
        return TrafficOutcome::TimeOut;
    case LinkError::BadCrc:
        return TrafficOutcome::BadCrc;
    case LinkError::WrongLength:
        return TrafficOutcome::WrongLength;
    case LinkError::Exception:
        return TrafficOutcome::Exception;
    case LinkError::WrongStation:
    case LinkError::WrongFunction:
    case LinkError::WrongEcho:
        return TrafficOutcome::WrongAnswer;
    default:
        // The line went away under the request (the other errors stop a request before it is sent).
        return TrafficOutcome::PortLost;
    }
}

QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// An event row becomes "time -- text". A frame row shows the function as two zero-padded hex
// digits, and "-" when there was no response time.
QString trafficLine(const TrafficFrame &f, Language lang)
{
    if (f.direction == TrafficDirection::Event)
        return QStringLiteral("%1 -- %2").arg(CsvRecorder::timestamp(f.timeMs), portEventText(f, lang));
    const bool tx = f.direction == TrafficDirection::Request;
    return QStringLiteral("%1 %2 st %3 fn %4 len %5 CRC %6 %7 %8 | %9")
        .arg(CsvRecorder::timestamp(f.timeMs), tx ? QStringLiteral("TX") : QStringLiteral("RX"))
        .arg(f.station())
        .arg(f.function(), 2, 16, QLatin1Char('0'))
        .arg(f.bytes.size())
        .arg(f.crcOk ? QStringLiteral("ok") : QStringLiteral("bad"),
             f.responseMs >= 0 ? QStringLiteral("%1ms").arg(f.responseMs) : QStringLiteral("-"),
             trafficOutcomeName(f.outcome).text(lang), hexBytes(f.bytes));
}

// Both frames of an exchange share its outcome and response time. The answer is stamped at the
// send time plus the response time, with a negative time counted as 0: sent at 1000 with a
// response time of 35 gives 1035.
QList<TrafficFrame> trafficFrames(const LinkExchange &x)
{
    const TrafficOutcome outcome = classifyExchange(x);
    const int responseMs = int(x.responseMs);
    auto frame = [&](qint64 timeMs, TrafficDirection direction, const QByteArray &bytes) {
        TrafficFrame f;
        f.timeMs = timeMs;
        f.direction = direction;
        f.bytes = bytes;
        f.crcOk = frameCrcOk(bytes);
        f.responseMs = responseMs;
        f.outcome = outcome;
        return f;
    };
    QList<TrafficFrame> out{frame(x.sentMs, TrafficDirection::Request, x.request)};
    if (!x.response.isEmpty())
        out.append(frame(x.sentMs + qMax<qint64>(0, x.responseMs), TrafficDirection::Response, x.response));
    return out;
}

// The capacity is at least 2, so the request and answer of one exchange always fit together.
TrafficLog::TrafficLog(int capacity, QObject *parent)
    : QObject(parent), m_capacity(qMax(2, capacity))
{
}

// Statistics count every exchange, even while the log is paused.
void TrafficLog::add(const LinkExchange &x)
{
    const TrafficOutcome outcome = classifyExchange(x);
    m_stats.counts[int(outcome)]++;
    if (x.responseMs >= 0) {
        const int ms = int(x.responseMs);
        ++m_stats.responses;
        // A minimum of -1 means no response has been counted yet.
        m_stats.minMs = m_stats.minMs < 0 ? ms : qMin(m_stats.minMs, ms);
        m_stats.maxMs = qMax(m_stats.maxMs, ms);
        // Running mean: responses of 10 and 20 ms give 10, then 10 + (20 - 10) / 2 = 15.
        m_stats.meanMs += (ms - m_stats.meanMs) / double(m_stats.responses);
    }
    emit statsChanged();
    if (m_paused)
        return;
    append(trafficFrames(x));
}

// Port events count as Connection outcomes.
void TrafficLog::addEvent(const PortEvent &e)
{
    m_stats.counts[int(TrafficOutcome::Connection)]++;
    emit statsChanged();
    if (!m_paused)
        append({trafficEvent(e)});
}

// Appends first, then trims the oldest rows until the size is within capacity. The signal gives
// both counts, so a model can drop that many rows at the front and add rows at the end.
void TrafficLog::append(const QList<TrafficFrame> &frames)
{
    for (const TrafficFrame &f : frames)
        m_frames.push_back(f);
    const int added = int(frames.size());
    int removed = 0;
    while (int(m_frames.size()) > m_capacity) {
        m_frames.pop_front();
        ++removed;
    }
    emit framesChanged(removed, added);
}

// cleared comes before statsChanged, so views reset their rows before showing the zeroed counters.
void TrafficLog::clear()
{
    m_frames.clear();
    m_stats = TrafficStats();
    emit cleared();
    emit statsChanged();
}

} // namespace krv

/*
 * Stamps events with a time and the current source before adding them to the history store, and
 * builds the text and detail of counter-setting events from the register writes that were made.
 */
#include "history/eventrecorder.h"
#include "link/modbuslink.h"

#include <QDateTime>

namespace krv {

EventRecorder::EventRecorder(SourceFn source)
    : m_source(std::move(source))
{
}

bool EventRecorder::open(const QString &path)
{
    return m_store.open(path);
}

bool EventRecorder::record(EventKind kind, const QString &text, const QString &detail, qint64 timeMs)
{
    return record(HistoryEvent{0, timeMs, kind, text, detail, {}});
}

bool EventRecorder::record(HistoryEvent e)
{
    if (!m_store.isOpen())
        return false;
    // A time of 0 means "now", so no event can be recorded at the epoch itself.
    if (!e.timeMs)
        e.timeMs = QDateTime::currentMSecsSinceEpoch();
    e.source = source();
    // The store's add() returning 0 is read as the event not being stored.
    return m_store.add(e) != 0;
}

QString outcomeWord(bool ok)
{
    return ok ? QStringLiteral("ok") : QStringLiteral("failed");
}

QString counterEventText(int request)
{
    switch (request) {
    case CounterRequest::RunTime:
        return QStringLiteral("run time");
    case CounterRequest::Starts:
        return QStringLiteral("number of starts");
    case CounterRequest::Energy:
        return QStringLiteral("generator energy");
    }
    // Any other request gets a generic word; its detail below then has an empty value part.
    return QStringLiteral("counter");
}

QString counterEventDetail(int request, const QList<CounterWrite> &writes, bool ok)
{
    QMap<int, quint16> v;
    for (const CounterWrite &w : writes)
        v[w.reg] = w.value;
    // Two registers form one number as high * 10000 + low: 192 = 1 and 193 = 2345 give 12345.
    // Registers that were not written count as 0.
    const auto pair = [&](int hi) { return qint64(v.value(hi)) * 10000 + v.value(hi + 1); };
    QString what;
    switch (request) {
    case CounterRequest::RunTime:
        what = QStringLiteral("%1 h %2 min").arg(pair(192)).arg(v.value(194));
        break;
    case CounterRequest::Starts:
        what = QString::number(pair(196));
        break;
    case CounterRequest::Energy:
        what = QStringLiteral("%1 kWh").arg(pair(198));
        break;
    }
    QStringList regs;
    for (const CounterWrite &w : writes)
        regs << QStringLiteral("%1=%2").arg(w.reg).arg(w.value);
    // Example: "12345 h 30 min (192=1 193=2345 194=30; ok)".
    return QStringLiteral("%1 (%2; %3)").arg(what, regs.join(QLatin1Char(' ')), outcomeWord(ok));
}

} // namespace krv

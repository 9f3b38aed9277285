#pragma once
// Records events into the history database with the controller and user they concern.
// The window and the command line each make one; a failed database is reported once and the
// program goes on without history.
#include "history/historystore.h"
#include "monitor/remotecommands.h"

#include <functional>

namespace krv {

class EventRecorder
{
public:
    using SourceFn = std::function<EventSource()>;

    explicit EventRecorder(SourceFn source);

    bool open(const QString &path);
    bool isOpen() const { return m_store.isOpen(); }
    HistoryStore &store() { return m_store; }
    QString errorString() const { return m_store.errorString(); }

    // Adds an event now (or at `timeMs`) with the current source; false when not recorded.
    bool record(EventKind kind, const QString &text, const QString &detail = {}, qint64 timeMs = 0);
    bool record(HistoryEvent e);

    EventSource source() const { return m_source ? m_source() : EventSource(); }

private:
    SourceFn m_source;
    HistoryStore m_store;
};

// Text and detail of a counter setting from the writes that were made ("run time",
// "12345 h 30 min").
QString counterEventText(int request);
QString counterEventDetail(int request, const QList<CounterWrite> &writes, bool ok);
// "ok" or "failed".
QString outcomeWord(bool ok);

} // namespace krv

/*
 * Compares each sample with those seen before and returns the history events for the changes: link
 * lost or restored, a new controller state, and warnings or shutdowns that appeared or cleared.
 * The watcher keeps its last view across calls, so samples must come in order; reset() starts
 * again as if nothing had been seen.
 */
#include "history/eventwatcher.h"
#include "monitor/statusdisplay.h"

namespace krv {

namespace {
void diffList(const QStringList &before, const QStringList &now, const QString &detail, qint64 t,
              QList<HistoryEvent> &out)
{
    for (const QString &s : now)
        if (!before.contains(s))
            out.append(HistoryEvent{0, t, EventKind::AlarmOn, s, detail, {}});
    for (const QString &s : before)
        if (!now.contains(s))
            out.append(HistoryEvent{0, t, EventKind::AlarmOff, s, detail, {}});
}
} // namespace

QList<HistoryEvent> EventWatcher::update(const LiveSample &s)
{
    QList<HistoryEvent> out;
    // On the first sample only a lost link is reported; after that, any change either way is.
    if (!m_seenLink ? s.linkLost : s.linkLost != m_linkLost)
        out.append(HistoryEvent{0, s.timeMs, s.linkLost ? EventKind::LinkLost : EventKind::LinkRestored, {}, {}, {}});
    m_seenLink = true;
    m_linkLost = s.linkLost;

    // The state is taken only from live samples that carry a name, so a sample without one keeps
    // the old state and reports nothing.
    if (s.live && !s.stateName.isEmpty() && s.stateName != m_state) {
        out.append(HistoryEvent{0, s.timeMs, EventKind::State, s.stateName, s.stateLine.trimmed(), {}});
        m_state = s.stateName;
    }
    if (s.status) {
        const QStringList &warn = s.lists[int(StateList::Warn)];
        const QStringList &shutdown = s.lists[int(StateList::Shutdown)];
        // Before the first status sample the earlier lists count as empty, so every alarm already
        // present is reported as switched on. A sample without status leaves the lists untouched,
        // which keeps a gap from producing off/on pairs.
        diffList(m_seenStatus ? m_warn : QStringList(), warn, QStringLiteral("warning"), s.timeMs, out);
        diffList(m_seenStatus ? m_shutdown : QStringList(), shutdown, QStringLiteral("shutdown"), s.timeMs, out);
        m_warn = warn;
        m_shutdown = shutdown;
        m_seenStatus = true;
    }
    return out;
}

void EventWatcher::reset()
{
    *this = EventWatcher();
}

} // namespace krv

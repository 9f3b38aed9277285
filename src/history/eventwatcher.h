#pragma once
// Turns successive polling cycles into history events: a warning or shutdown appearing or
// clearing, the controller's state changing (by its name, not the counting delay), the link
// lost and restored. Events carry the sample's time; the source is filled in by the caller.
#include "history/historyevent.h"
#include "monitor/readings.h"

namespace krv {

class EventWatcher
{
public:
    QList<HistoryEvent> update(const LiveSample &sample);
    void reset();

private:
    bool m_seenStatus = false;
    bool m_seenLink = false;
    bool m_linkLost = false;
    QStringList m_warn;
    QStringList m_shutdown;
    QString m_state;
};

} // namespace krv

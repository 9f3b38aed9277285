#pragma once
// One entry of the event history: what happened, when, on which controller and by whom.
#include "domain/language.h"

#include <QList>
#include <QString>

namespace krv {

enum class EventKind {
    AlarmOn,
    AlarmOff,
    State,
    LinkLost,
    LinkRestored,
    Command,
    CounterSet,
    ConfigRead,
    ConfigWrite,
    ConfigLoad,
    ConfigSave,
    CalibrationSet,
};
constexpr int EventKindCount = 12;

// Stored and command-line name of a kind ("alarm_on"), and the shown name.
QString eventKindKey(EventKind k);
BiText eventKindName(EventKind k);
// Kind from its key; false when unknown.
bool eventKindFromKey(const QString &key, EventKind *kind);

// The controller and user an event concerns.
struct EventSource {
    QString module;       // "AMF Module" / "Auto Start Module", empty when unknown
    int station = 0;      // station address, 0 when none
    QString port;         // device
    int accessLevel = 0;  // access level of the user, 0 for the command line without login
    QString program;      // "krv740" or "krv740ctl"
};

struct HistoryEvent {
    qint64 id = 0;        // given by the store
    qint64 timeMs = 0;    // ms since the epoch
    EventKind kind = EventKind::State;
    QString text;         // alarm or state text, command name, file or snapshot name...
    QString detail;       // "warning"/"shutdown", outcome, values...
    EventSource source;
};

} // namespace krv

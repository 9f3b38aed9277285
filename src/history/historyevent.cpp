/*
 * Maps each event kind to the key stored in the database and to its translatable shown name
 * through one table indexed by the enum value, and maps a stored key back to its kind by scanning
 * that same table.
 */
#include "history/historyevent.h"

namespace krv {

namespace {
struct KindRow {
    EventKind kind;
    const char *key;
    BiText name;
};
// Rows must stay in the enum's order, because eventKindKey and eventKindName index this table by
// int(k); a row out of place would hand one kind another kind's key. The keys are what the
// database holds, so renaming one would leave older rows unreadable.
const KindRow kKinds[EventKindCount] = {
    {EventKind::AlarmOn, "alarm_on", {QT_TRANSLATE_NOOP("krv740", "Alarm on")}},
    {EventKind::AlarmOff, "alarm_off", {QT_TRANSLATE_NOOP("krv740", "Alarm off")}},
    {EventKind::State, "state", {QT_TRANSLATE_NOOP3("krv740", "State", "historyevent")}},
    {EventKind::LinkLost, "link_lost", {QT_TRANSLATE_NOOP("krv740", "Link lost")}},
    {EventKind::LinkRestored, "link_restored", {QT_TRANSLATE_NOOP("krv740", "Link restored")}},
    {EventKind::Command, "command", {QT_TRANSLATE_NOOP("krv740", "Remote command")}},
    {EventKind::CounterSet, "counter_set", {QT_TRANSLATE_NOOP("krv740", "Counter set")}},
    {EventKind::ConfigRead, "config_read", {QT_TRANSLATE_NOOP("krv740", "Configuration read")}},
    {EventKind::ConfigWrite, "config_write", {QT_TRANSLATE_NOOP("krv740", "Configuration write")}},
    {EventKind::ConfigLoad, "config_load", {QT_TRANSLATE_NOOP("krv740", "Configuration loaded")}},
    {EventKind::ConfigSave, "config_save", {QT_TRANSLATE_NOOP("krv740", "Configuration saved")}},
    {EventKind::CalibrationSet, "calibration_set", {QT_TRANSLATE_NOOP("krv740", "Calibration set")}},
};
} // namespace

QString eventKindKey(EventKind k)
{
    return QString::fromLatin1(kKinds[int(k)].key);
}

BiText eventKindName(EventKind k)
{
    return kKinds[int(k)].name;
}

// Linear scan over the twelve rows; an unknown or empty key leaves *kind untouched and returns
// false.
bool eventKindFromKey(const QString &key, EventKind *kind)
{
    for (const KindRow &r : kKinds)
        if (key == QLatin1String(r.key)) {
            *kind = r.kind;
            return true;
        }
    return false;
}

} // namespace krv

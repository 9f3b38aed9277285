#include "history/historyevent.h"

namespace krv {

namespace {
struct KindRow {
    EventKind kind;
    const char *key;
    BiText name;
};
const KindRow kKinds[EventKindCount] = {
    {EventKind::AlarmOn, "alarm_on", {"Alarm on", "报警出现"}},
    {EventKind::AlarmOff, "alarm_off", {"Alarm off", "报警消除"}},
    {EventKind::State, "state", {"State", "状态"}},
    {EventKind::LinkLost, "link_lost", {"Link lost", "通讯中断"}},
    {EventKind::LinkRestored, "link_restored", {"Link restored", "通讯恢复"}},
    {EventKind::Command, "command", {"Remote command", "遥控命令"}},
    {EventKind::CounterSet, "counter_set", {"Counter set", "计数器设置"}},
    {EventKind::ConfigRead, "config_read", {"Configuration read", "读取配置"}},
    {EventKind::ConfigWrite, "config_write", {"Configuration write", "写入配置"}},
    {EventKind::ConfigLoad, "config_load", {"Configuration loaded", "打开配置文件"}},
    {EventKind::ConfigSave, "config_save", {"Configuration saved", "保存配置文件"}},
    {EventKind::CalibrationSet, "calibration_set", {"Calibration set", "校准设置"}},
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

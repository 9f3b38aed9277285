#pragma once
// Remote commands (coils 0..4, function 5) and the counter settings of the engine-run page
// (registers 192..199, function 6 at station 0): the requests and the rules of the entry boxes.
#include "domain/language.h"

#include <QList>
#include <QString>

namespace krv {

// `Remote_Command(index)`: caption and the coil the command writes.
struct RemoteCommandInfo {
    BiText caption;
    int coil;
    const char *verb; // command-line name
};
constexpr int RemoteCommandCount = 5;
const RemoteCommandInfo &remoteCommand(int index);
// Index of a command by its command-line name ("start", ...), -1 when unknown.
int remoteCommandIndex(const QString &verb);
// The value bytes 00 FF of the command write.
constexpr int RemoteCommandValue = 255;

// `pendingCounterSet` values.
namespace CounterRequest {
constexpr int None = 0;
constexpr int RunTime = 1;
constexpr int Starts = 2;
constexpr int Energy = 3;
}

constexpr int CounterRegisterBase = 192;

// Texts of the entry boxes `RunText(0..3)`: hours, minutes, starts, energy.
struct CounterInputs {
    QString hours;
    QString minutes;
    QString starts;
    QString energy;
};

struct CounterWrite {
    int reg;
    quint16 value;
    bool operator==(const CounterWrite &o) const { return reg == o.reg && value == o.value; }
};

// The writes of one counter request, in order (each made only if the previous one succeeded).
QList<CounterWrite> counterWrites(int request, const CounterInputs &in);

// Whole value of an entry box: its leading number ("12ab" → 12, "" or "abc" → 0).
qint64 runTextValue(const QString &text);

// `RunText` key filter: digits and backspace pass; any other character is discarded.
// Keys that type no character (arrows, Delete) are not characters and pass.
bool runTextKeyAccepted(int key, const QString &keyText);
// `RunText` change: the minutes box `RunText(1)` never reads more than 59. Returns the
// text the box should hold.
QString runMinutesText(const QString &text);

// Questions asked before the actions that cannot be taken back: a stop while the generator
// supplies the load, and a counter setting (the old count is lost).
inline constexpr BiText StopOnLoadTitle{QT_TRANSLATE_NOOP("krv740", "Stop")};
inline constexpr BiText StopOnLoadText{QT_TRANSLATE_NOOP("krv740", "The generator set is supplying the load.\nStop it now?")};
inline constexpr BiText CounterSetTitle{QT_TRANSLATE_NOOP("krv740", "Set counter")};
// "Set the controller's counter "Hours run" to 120:05 (hours:minutes)?", with the value the
// write would send; empty for an unknown request.
QString counterSetQuestion(int request, const CounterInputs &in, Language lang);

// Spinner maxima of `UpDown14(0..3)`.
constexpr qint64 RunTextMaximum[4] = {999999, 59, 999999, 10000000};

} // namespace krv

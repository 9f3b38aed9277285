/*
 * Holds the five remote commands (caption, coil, command-line verb) and turns the engine-run
 * page's entry boxes into counter register writes and a confirmation question. The entry boxes are
 * read only through runTextValue, so the values that are written and the values that are quoted in
 * the question are parsed the same way. The key filter and the minutes clamp keep those boxes to
 * digits and to at most 59 minutes.
 */
#include "monitor/remotecommands.h"

#include <Qt>

namespace krv {

namespace {
const RemoteCommandInfo kCommands[RemoteCommandCount] = {
    {{QT_TRANSLATE_NOOP("krv740", "Start")}, 0, "start"},
    {{QT_TRANSLATE_NOOP("krv740", "Stop")}, 1, "stop"},
    {{QT_TRANSLATE_NOOP("krv740", "Test")}, 2, "test"},
    {{QT_TRANSLATE_NOOP("krv740", "Auto")}, 3, "auto"},
    {{QT_TRANSLATE_NOOP("krv740", "Manual")}, 4, "manual"},
};
}

const RemoteCommandInfo &remoteCommand(int index)
{
    // Out-of-range indexes are clamped rather than rejected: -3 gives Start and 9 gives Manual.
    return kCommands[qBound(0, index, RemoteCommandCount - 1)];
}

int remoteCommandIndex(const QString &verb)
{
    // Matching ignores case, so "STOP" and "Stop" both give 1.
    for (int i = 0; i < RemoteCommandCount; ++i)
        if (verb.compare(QLatin1String(kCommands[i].verb), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qint64 runTextValue(const QString &text)
{
    // The boxes take digits only; a pasted text counts up to its first non-digit.
    qint64 v = 0;
    for (const QChar c : text.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        v = v * 10 + (c.unicode() - '0');
        // Stopping at this bound keeps v below 10^13, so a long pasted run of digits cannot
        // overflow qint64.
        if (v >= 1000000000000LL) // far beyond any counter
            break;
    }
    return v;
}

QList<CounterWrite> counterWrites(int request, const CounterInputs &in)
{
    // Splits a value into a high word (v / 10000, capped at 65535) and a low word (v % 10000). For
    // example, 123456 hours gives register 192 = 12 and register 193 = 3456.
    const auto split = [](int reg, qint64 v) {
        return QList<CounterWrite>{{reg, quint16(qMin<qint64>(v / 10000, 65535))}, {reg + 1, quint16(v % 10000)}};
    };
    switch (request) {
    case CounterRequest::RunTime: {
        QList<CounterWrite> w = split(CounterRegisterBase, runTextValue(in.hours));
        // Minutes go whole into register 194, capped at 65535, and register 195 is written as 0.
        w << CounterWrite{CounterRegisterBase + 2, quint16(qMin<qint64>(runTextValue(in.minutes), 65535))};
        w << CounterWrite{CounterRegisterBase + 3, 0};
        return w;
    }
    case CounterRequest::Starts:
        return split(CounterRegisterBase + 4, runTextValue(in.starts));
    case CounterRequest::Energy:
        return split(CounterRegisterBase + 6, runTextValue(in.energy));
    default:
        // An unknown request, including None, gives no writes.
        return {};
    }
}

QString counterSetQuestion(int request, const CounterInputs &in, Language lang)
{
    QString name, value;
    switch (request) {
    case CounterRequest::RunTime:
        name = pick(lang, QT_TRANSLATE_NOOP("krv740", "Hours run"));
        // Minutes are padded to two digits, so hours "120" and minutes "5" read 120:05.
        value = QStringLiteral("%1:%2 %3")
                    .arg(runTextValue(in.hours))
                    .arg(runTextValue(in.minutes), 2, 10, QLatin1Char('0'))
                    .arg(pick(lang, QT_TRANSLATE_NOOP("krv740", "(hours:minutes)")));
        break;
    case CounterRequest::Starts:
        name = pick(lang, QT_TRANSLATE_NOOP("krv740", "Number of starts"));
        value = QString::number(runTextValue(in.starts));
        break;
    case CounterRequest::Energy:
        name = pick(lang, QT_TRANSLATE_NOOP("krv740", "Generator energy"));
        value = QString::number(runTextValue(in.energy)) + QStringLiteral(" kWh");
        break;
    default:
        return {};
    }
    return pick(lang, QT_TRANSLATE_NOOP("krv740", "Set the controller's counter \"%1\" to %2?\nThe count it holds now is overwritten."))
        .arg(name, value);
}

bool runTextKeyAccepted(int key, const QString &keyText)
{
    if (key == Qt::Key_Backspace)
        return true;
    // Keys that type no character (arrows, Delete) have empty text and pass.
    if (keyText.isEmpty())
        return true;
    if (keyText.size() == 1) {
        const QChar c = keyText.at(0);
        // A single character passes only as a digit or a backspace character; texts of two or more
        // characters are refused below.
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('\b');
    }
    return false;
}

QString runMinutesText(const QString &text)
{
    // Only a value above 59 is replaced: "75" becomes "59", while "7x" or "" are returned as they
    // are.
    return runTextValue(text) > 59 ? QStringLiteral("59") : text;
}

} // namespace krv

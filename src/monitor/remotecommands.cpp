#include "monitor/remotecommands.h"

#include <Qt>

namespace krv {

namespace {
const RemoteCommandInfo kCommands[RemoteCommandCount] = {
    {{"Start", "起动"}, 0, "start"},
    {{"Stop", "停机"}, 1, "stop"},
    {{"Test", "试机"}, 2, "test"},
    {{"Auto", "自动"}, 3, "auto"},
    {{"Manual", "手动"}, 4, "manual"},
};
}

const RemoteCommandInfo &remoteCommand(int index)
{
    return kCommands[qBound(0, index, RemoteCommandCount - 1)];
}

int remoteCommandIndex(const QString &verb)
{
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
        if (v >= 1000000000000LL) // far beyond any counter
            break;
    }
    return v;
}

QList<CounterWrite> counterWrites(int request, const CounterInputs &in)
{
    const auto split = [](int reg, qint64 v) {
        return QList<CounterWrite>{{reg, quint16(qMin<qint64>(v / 10000, 65535))}, {reg + 1, quint16(v % 10000)}};
    };
    switch (request) {
    case CounterRequest::RunTime: {
        QList<CounterWrite> w = split(CounterRegisterBase, runTextValue(in.hours));
        w << CounterWrite{CounterRegisterBase + 2, quint16(qMin<qint64>(runTextValue(in.minutes), 65535))};
        w << CounterWrite{CounterRegisterBase + 3, 0};
        return w;
    }
    case CounterRequest::Starts:
        return split(CounterRegisterBase + 4, runTextValue(in.starts));
    case CounterRequest::Energy:
        return split(CounterRegisterBase + 6, runTextValue(in.energy));
    default:
        return {};
    }
}

bool runTextKeyAccepted(int key, const QString &keyText)
{
    if (key == Qt::Key_Backspace)
        return true;
    if (keyText.isEmpty())
        return true;
    if (keyText.size() == 1) {
        const QChar c = keyText.at(0);
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('\b');
    }
    return false;
}

QString runMinutesText(const QString &text)
{
    return runTextValue(text) > 59 ? QStringLiteral("59") : text;
}

} // namespace krv

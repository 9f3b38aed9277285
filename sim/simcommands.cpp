/*
 * Parses and runs the text commands that steer a running simulator, and maps fault names to
 * numbers. runCommand splits a command into words and answers help itself. It then gives a
 * generator set behind the controller the first chance to claim the words, and otherwise handles
 * fault, silence, coil, register and status commands. The reply is "ok", an "error: ..." text or
 * the requested values. parseFault returns a list index that its callers cast to Fault.
 */
#include "simcommands.h"
#include "genset.h"
#include "simcontroller.h"
#include "simline.h"

#include <QStringList>

namespace krv::sim {

bool parseFault(const QString &name, int *fault)
{
    // A name's position here is the value cast to Fault. "none" therefore stays at 0 to match the
    // Fault::None test in runCommand.
    static const QStringList names = {QStringLiteral("none"), QStringLiteral("noanswer"),
                                      QStringLiteral("badcrc"), QStringLiteral("extra"),
                                      QStringLiteral("short"), QStringLiteral("exception")};
    // The lookup is case-insensitive: "BadCRC" gives 2.
    const int i = int(names.indexOf(name.toLower()));
    if (i < 0)
        return false;
    *fault = i;
    return true;
}

QString commandHelp()
{
    return QStringLiteral(
        "commands:\n"
        "  fault NAME [every N]   noanswer|badcrc|extra|short|exception, once or every N-th request;\n"
        "                         fault none ends every fault\n"
        "  silent on|off          stop or resume answering\n"
        "  coil N 0|1             set status coil N\n"
        "  live N VALUE           set live register N\n"
        "  config K VALUE         set configuration register K\n"
        "  status                 print station, version and module type\n"
        "  help\n")
        + GenSet::commandHelp();
}

QString runCommand(SimController &c, SimLine &line, const QString &command)
{
    // simplified() collapses runs of whitespace, so "coil   5 1" splits into exactly three words.
    const QStringList w = command.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (w.isEmpty())
        return {};
    const QString verb = w.at(0).toLower();
    // Base 0 reads a leading 0x as hexadecimal, so "0x1F" is 31. A missing word sets ok false and
    // yields 0.
    auto num = [&](int i, bool *ok) { return i < w.size() ? w.at(i).toInt(ok, 0) : (*ok = false, 0); };
    bool ok1 = false, ok2 = false;
    if (verb == QLatin1String("help"))
        return commandHelp();
    // The generator set (when one runs behind the controller) takes its own commands first.
    if (auto *set = c.findChild<GenSet *>()) {
        // A non-empty reply from the set ends processing; an empty reply lets the commands below
        // try.
        const QString reply = set->runCommand(w);
        if (!reply.isEmpty())
            return reply;
    }
    if (verb == QLatin1String("fault") && w.size() >= 2) {
        int f = 0;
        if (!parseFault(w.at(1), &f))
            return QStringLiteral("error: unknown fault %1").arg(w.at(1));
        if (Fault(f) == Fault::None) {
            line.clearFaults(); // "fault none" ends a repeating fault too
        } else if (w.size() >= 4 && w.at(2) == QLatin1String("every")) {
            const int n = num(3, &ok1);
            if (!ok1 || n < 0)
                return QStringLiteral("error: bad count");
            line.setFaultEvery(Fault(f), n);
        } else {
            line.injectOnce(Fault(f));
        }
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("silent") && w.size() == 2) {
        // Any word other than "on" resumes answering, e.g. "silent off".
        line.setSilent(w.at(1) == QLatin1String("on"));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("coil") && w.size() == 3) {
        const int n = num(1, &ok1), v = num(2, &ok2);
        if (!ok1 || !ok2 || n < 0 || n >= SimController::CoilCount)
            return QStringLiteral("error: coil 0..79 and 0|1");
        // Any nonzero value turns the coil on, so "coil 5 2" behaves like "coil 5 1".
        c.setCoil(n, v != 0);
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("live") && w.size() == 3) {
        const int n = num(1, &ok1), v = num(2, &ok2);
        if (!ok1 || !ok2 || n < 0 || n >= SimController::LiveCount || v < 0 || v > 65535)
            return QStringLiteral("error: live 0..51 and 0..65535");
        c.setLive(n, quint16(v));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("config") && w.size() == 3) {
        const int n = num(1, &ok1), v = num(2, &ok2);
        if (!ok1 || !ok2 || n < 0 || n >= SimController::ConfigCount || v < 0 || v > 65535)
            return QStringLiteral("error: config 0..189 and 0..65535");
        c.setConfig(n, quint16(v));
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("status")) {
        // Only bit 0 of register 99 is tested: 21 reads as Auto Start and 20 as AMF. It shows the
        // register as it stands, which a file or a config command may have changed.
        return QStringLiteral("station: %1\nversion: %2\nmodule: %3")
            .arg(c.station())
            .arg(c.version())
            .arg((c.config(99) & 1) ? QStringLiteral("Auto Start Module") : QStringLiteral("AMF Module"));
    }
    return QStringLiteral("error: unknown command (try help)");
}

} // namespace krv::sim

/*
 * Sends one remote command to the controller. The single argument selects an entry of the remote
 * command table, and that entry's coil is written with RemoteCommandValue. The verb then waits for
 * the link's answer, records the outcome in the history and prints ok or exits with 1.
 */
#include "clicommon.h"
#include "link/frame.h"
#include "monitor/remotecommands.h"

namespace krv::cli {

namespace {

int command(Context &ctx)
{
    // A usage error exits with 2; a link that does not answer exits with 1 below.
    if (ctx.args.size() != 1 || remoteCommandIndex(ctx.args.at(0)) < 0) {
        ctx.err << "krv740ctl: command takes one of start, stop, test, auto, manual\n";
        return 2;
    }
    const RemoteCommandInfo &cmd = remoteCommand(remoteCommandIndex(ctx.args.at(0)));
    auto session = ctx.openSession();
    if (!session)
        return 1;
    bool finished = false;
    bool ok = false;
    session->link().writeRegister(quint8(ctx.station), Func::WriteCoil, qint16(cmd.coil), RemoteCommandValue,
                                      [&](const LinkResult &r) {
                                          ok = bool(r);
                                          finished = true;
                                      });
    // Blocks until the write callback has set finished, whatever the outcome.
    ctx.waitUntil([&] { return finished; });
    // The history is recorded before the outcome is checked, so refused commands are logged too.
    ctx.recordHistory(EventKind::Command, QString::fromLatin1(cmd.verb), ok ? QStringLiteral("ok") : QStringLiteral("failed"),
                      session->link().device());
    if (!ok) {
        ctx.err << "krv740ctl: the controller did not confirm the " << cmd.verb << " command\n";
        ctx.linkFailure(session->link());
        return 1;
    }
    if (ctx.json)
        ctx.printJson({{QStringLiteral("command"), QString::fromLatin1(cmd.verb)}, {QStringLiteral("ok"), true}});
    else
        ctx.out << cmd.verb << ": ok\n";
    return 0;
}

const Registrar reg(QStringLiteral("command"),
                    QStringLiteral("command start|stop|test|auto|manual   send a remote command"), command);

} // namespace
} // namespace krv::cli

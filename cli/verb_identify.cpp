/*
 * Asks one station for its module type and software version through a session from
 * ctx.openSession, then waits for the identify callback. The pair is printed as JSON or as two
 * "key: value" lines. A failed identification or a missing version read returns 1.
 */
#include "clicommon.h"
#include "domain/controllerstate.h"
#include "link/crc.h"


namespace krv::cli {

namespace {

// The session's identification without the caption read; explains a failure from what the
// line delivered.
int identify(Context &ctx)
{
    auto session = ctx.openSession();
    if (!session)
        return 1;
    ModbusLink &link = session->link();
    bool finished = false;
    Identification r;
    session->identify(
        [&](const Identification &result) {
            r = result;
            finished = true;
        },
        false);
    // The callback only sets r and finished; waitUntil keeps the verb here until it has run, so r
    // is filled before it is read.
    ctx.waitUntil([&] { return finished; });
    if (!r.identified) {
        // The link's last result tells a corrupted reply apart from silence, so the message names
        // which of the two happened. In both cases linkFailure then adds the link's own account.
        if (link.lastResult().error == LinkError::BadCrc)
            ctx.err << "krv740ctl: " << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "the controller's answer has a bad CRC")) << "\n";
        else
            ctx.err << "krv740ctl: "
                    << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "no answer from station %1 on %2")).arg(ctx.station).arg(link.device())
                    << "\n";
        ctx.linkFailure(link);
        return 1;
    }
    if (!r.versionRead) {
        ctx.err << "krv740ctl: " << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "the controller did not answer the version read"))
                << "\n";
        ctx.linkFailure(link);
        return 1;
    }
    if (ctx.json) {
        ctx.printJson({{QStringLiteral("module_type"), moduleTypeName(r.type)}, {QStringLiteral("software_version"), r.version}});
    } else {
        ctx.out << "module_type: " << moduleTypeName(r.type) << "\n";
        ctx.out << "software_version: " << r.version << "\n";
    }
    return 0;
}

const Registrar reg(QStringLiteral("identify"), QStringLiteral("identify                 module type and software version"), identify);

} // namespace
} // namespace krv::cli

#include "clicommon.h"
#include "link/blocking.h"
#include "link/controller.h"
#include "link/frame.h"
#include "link/crc.h"

namespace krv::cli {

namespace {

// Explains why a read failed, from what the line delivered.
int identify(Context &ctx)
{
    auto link = ctx.openLink();
    if (!link)
        return 1;
    const quint8 st = quint8(ctx.station);
    if (!readBlocking(*link, st, Func::ReadHolding, 52 + Ident::ModuleTypeIndex, 3, 11)) {
        const QByteArray rx = link->Rx_Buffer();
        if (rx.size() == 11 && !hasValidCrc(rx))
            ctx.err << "krv740ctl: the controller's answer has a bad CRC\n";
        else
            ctx.err << "krv740ctl: no answer from station " << ctx.station << " on " << link->device() << "\n";
        return 1;
    }
    const ModuleType type = moduleTypeFromIdent(link->Rx_Buffer());
    if (!readBlocking(*link, st, Func::ReadHolding, Ident::VersionRegister, 1, 7)) {
        ctx.err << "krv740ctl: the controller did not answer the version read\n";
        return 1;
    }
    const int version = link->reg(0);
    if (ctx.json) {
        ctx.printJson({{QStringLiteral("module_type"), moduleTypeName(type)}, {QStringLiteral("software_version"), version}});
    } else {
        ctx.out << "module_type: " << moduleTypeName(type) << "\n";
        ctx.out << "software_version: " << version << "\n";
    }
    return 0;
}

const Registrar reg(QStringLiteral("identify"), QStringLiteral("identify                 module type and software version"), identify);

} // namespace
} // namespace krv::cli

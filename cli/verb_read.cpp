// krv740ctl read -o FILE.Krv: reads the whole configuration and saves it as a configuration file.
#include "clicommon.h"
#include "config/configfile.h"
#include "config/parametermodel.h"
#include "config/transfer.h"
#include "link/controller.h"

#include <QFileInfo>

namespace krv::cli {

namespace {

QString stepName(ConfigReader::Step s)
{
    // Names the step the reader failed at, for use in messages. None, or any value outside the
    // listed cases, falls back to "the read".
    switch (s) {
    case ConfigReader::Step::Port: return QStringLiteral("opening the port");
    case ConfigReader::Step::Version: return QStringLiteral("the version read");
    case ConfigReader::Step::FirstPart: return QStringLiteral("the first part of the configuration (100 registers)");
    case ConfigReader::Step::SecondPart: return QStringLiteral("the second part of the configuration");
    case ConfigReader::Step::None: break;
    }
    return QStringLiteral("the read");
}

int readVerb(Context &ctx)
{
    QString path;
    // -o and --output are both accepted; when -o is present, --output is not tried.
    if (!ctx.takeOption(QStringLiteral("-o"), &path) && !ctx.takeOption(QStringLiteral("--output"), &path)) {
        ctx.err << "krv740ctl: read needs -o FILE.Krv\n";
        return 2;
    }
    ConfigTransfer transfer(ctx);
    // Exit 1 when ConfigTransfer did not get a controller.
    if (!transfer.controller)
        return 1;
    ModbusLink *link = &transfer.link();
    // The device name is kept for the messages below.
    const QString device = link->device();
    ConfigReader reader(transfer.env());
    // The callback runs after each failed attempt, and retry says whether another attempt follows,
    // giving for example "(attempt 1 of N), retrying".
    const bool ok = readConfiguration(ctx, reader, [&](bool retry) {
        ctx.err << "krv740ctl: " << stepName(reader.failedStep()) << " failed (attempt " << reader.attempts() << " of "
                << ConfigReadAttempts << ")" << (retry ? ", retrying" : "") << "\n";
        ctx.err.flush();
    });
    if (!ok) {
        ctx.err << "krv740ctl: cannot read the configuration from station " << ctx.station << " on " << device
                << ": no valid answer to " << stepName(reader.failedStep()) << "\n";
        ctx.linkFailure(*link);
        return 1;
    }
    const configfile::SaveResult saved = configfile::saveFile(transfer.model, path);
    // Only Saved goes on. CannotWrite is reported through fileError, and any other status reports
    // saved.k as the register that could not be stored.
    switch (saved.status) {
    case configfile::SaveStatus::Saved:
        break;
    case configfile::SaveStatus::CannotWrite:
        ctx.fileError(path, saved.file);
        return 1;
    default:
        ctx.err << "krv740ctl: register " << saved.k << " cannot be written to a configuration file\n";
        return 1;
    }
    const int version = transfer.session.moduleVersion;
    // The register count depends on the module's software version through blockRegisters. Only the
    // file name, not the full path, is printed.
    ctx.out << "read " << ConfigReader::blockRegisters(version) << " configuration registers from station "
            << ctx.station << " on " << device << " (" << transfer.model.moduleTypeName() << ", software version " << version
            << "), saved to " << QFileInfo(path).fileName() << "\n";
    return 0;
}

const Registrar reg(QStringLiteral("read"),
                    QStringLiteral("read -o FILE.Krv         read the configuration and save it to a file"), readVerb,
                    {{{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("Configuration file to save the read to."), QStringLiteral("FILE.Krv")}});

} // namespace
} // namespace krv::cli

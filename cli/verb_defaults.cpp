#include "clicommon.h"
#include "config/configfile.h"
#include "config/parametermodel.h"

namespace krv::cli {

namespace {

// The factory default configuration, as the editor shows it after start-up, saved as a file.
int defaults(Context &ctx)
{
    QString path;
    if (!ctx.takeOption(QStringLiteral("-o"), &path) && !ctx.takeOption(QStringLiteral("--output"), &path)) {
        ctx.err << "krv740ctl: defaults needs -o FILE.Krv\n";
        return 2;
    }
    if (!ctx.args.isEmpty()) {
        ctx.err << "krv740ctl: defaults takes no other arguments\n";
        return 2;
    }
    ParameterModel model(ctx.lang);
    const configfile::SaveResult r = configfile::saveFile(model, path);
    switch (r.status) {
    case configfile::SaveStatus::Saved:
        if (ctx.json)
            ctx.printJson({{QStringLiteral("file"), path}, {QStringLiteral("bytes"), r.line.size() + 2}});
        else
            ctx.out << "wrote " << path << " (" << (r.line.size() + 2) << " bytes)\n";
        return 0;
    case configfile::SaveStatus::CannotWrite:
        ctx.fileError(path, r.file);
        return 1;
    case configfile::SaveStatus::NotCollected:
    case configfile::SaveStatus::DoesNotFit:
        ctx.err << "krv740ctl: register " << r.k << " has no value to save\n";
        return 1;
    }
    return 1;
}

const Registrar reg(QStringLiteral("defaults"),
                    QStringLiteral("defaults -o FILE.Krv     write the factory default configuration as a file"), defaults,
                    {{{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("Configuration file to write."), QStringLiteral("FILE.Krv")}});

} // namespace
} // namespace krv::cli

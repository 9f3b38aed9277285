/*
 * Writes the factory default configuration to the file named by -o or --output. The content is the
 * single line factoryFileLine returns, ended with CR LF and saved atomically. On success the path
 * and byte count are reported.
 */
#include "clicommon.h"
#include "config/factorydefaults.h"
#include "io/safefile.h"

namespace krv::cli {

namespace {

// The factory default configuration as a file: the registers a fresh editor shows.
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
    // The printed byte count includes the two line-end bytes.
    const QByteArray text = factoryFileLine() + "\r\n";
    const safefile::Result r = safefile::saveFileAtomically(path, text);
    if (!r.ok()) {
        ctx.fileError(path, r);
        // A failed write exits with 1, while the usage errors above exit with 2.
        return 1;
    }
    if (ctx.json)
        ctx.printJson({{QStringLiteral("file"), path}, {QStringLiteral("bytes"), text.size()}});
    else
        ctx.out << "wrote " << path << " (" << text.size() << " bytes)\n";
    return 0;
}

const Registrar reg(QStringLiteral("defaults"),
                    QStringLiteral("defaults -o FILE.Krv     write the factory default configuration as a file"), defaults,
                    {{{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("Configuration file to write."), QStringLiteral("FILE.Krv")}});

} // namespace
} // namespace krv::cli

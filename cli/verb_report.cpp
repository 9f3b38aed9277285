// krv740ctl report FILE.Krv -o FILE.pdf [--lang zh]: the configuration report of a file as PDF.
#include "clicommon.h"
#include "config/configfile.h"
#include "config/parametertext.h"
#include "config/registermap.h"
#include "report/configreport.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace krv::cli {

namespace {

int reportVerb(Context &ctx)
{
    QString out;
    // -o and --output both name the PDF to write.
    if (!ctx.takeOption(QStringLiteral("-o"), &out) && !ctx.takeOption(QStringLiteral("--output"), &out)) {
        ctx.err << "krv740ctl: report needs -o FILE.pdf\n";
        return 2;
    }
    QString versionText;
    // Without --software-version the file is parsed for cfg::CurveVersion, and that same number
    // goes into the report input.
    int version = cfg::CurveVersion;
    if (ctx.takeOption(QStringLiteral("--software-version"), &versionText))
        version = versionText.toInt();
    // Exactly one positional FILE.Krv must remain once the options are taken out.
    if (ctx.args.size() != 1) {
        ctx.err << "krv740ctl: report needs one FILE.Krv\n";
        return 2;
    }
    // The PDF needs a QGuiApplication, so a plain QCoreApplication is refused with a hint to use
    // the offscreen platform.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        ctx.err << "krv740ctl: report needs a graphics platform (QT_QPA_PLATFORM=offscreen will do)\n";
        return 2;
    }
    const QString path = ctx.args.at(0);
    QByteArray text;
    if (!ctx.readConfigText(path, &text))
        return 1;
    // Any status other than Loaded is reported the same way, as not a configuration file.
    const configfile::LoadResult file = configfile::parse(text, version);
    if (file.status != configfile::LoadStatus::Loaded) {
        ctx.err << "krv740ctl: " << path << " is not a configuration file\n";
        return 1;
    }
    ReportInput input;
    input.registers = imageRegisters(file.image);
    input.version = version;
    input.lang = ctx.lang;
    // Only the file name, without its directory, is shown as the source.
    input.source = QFileInfo(path).fileName();
    // The report is dated from the file's last-modified time, not from the current time.
    input.when = QFileInfo(path).lastModified();
    QString error;
    if (!writeReportPdf(input, out, &error)) {
        ctx.err << "krv740ctl: " << error << "\n";
        return 1;
    }
    ctx.out << "report of " << QFileInfo(path).fileName() << " written to " << out << "\n";
    return 0;
}

const Registrar reg(QStringLiteral("report"),
                    QStringLiteral("report FILE.Krv -o FILE.pdf [--software-version N]\n"
                                   "                           the configuration report of a file as PDF (--lang zh:"
                                   " in Chinese)"),
                    reportVerb,
                    {{{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("PDF file to write."), QStringLiteral("FILE.pdf")},
                     {QStringLiteral("software-version"), QStringLiteral("Controller version the file is for (default 20)."), QStringLiteral("N")}});

} // namespace
} // namespace krv::cli

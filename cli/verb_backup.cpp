// krv740ctl backup --inventory sites.csv -o DIR: saves the configuration of every controller
// of an inventory as DIR/NAME_DATE.Krv, the same file read -o saves for it.
#include "config/configfile.h"
#include "fleettable.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace krv::cli {

namespace {

int backupVerb(Context &ctx)
{
    QString dir;
    // The folder can be given as -o or --output; without either the verb stops with exit 2.
    if (!ctx.takeOption(QStringLiteral("-o"), &dir) && !ctx.takeOption(QStringLiteral("--output"), &dir)) {
        ctx.err << "krv740ctl: " << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "backup needs -o DIR")) << "\n";
        return 2;
    }
    // The controllers come only from the inventory, so leftover positional arguments are refused.
    if (!ctx.args.isEmpty()) {
        ctx.err << "krv740ctl: " << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "backup takes no file; the controllers come from --inventory"))
                << "\n";
        return 2;
    }
    Inventory inv;
    if (!loadInventory(ctx, &inv))
        return 2;
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(dir)) {
        ctx.err << "krv740ctl: " << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "cannot create the folder %1")).arg(dir) << "\n";
        return 2;
    }
    // The date is part of each file name, so a second backup on the same day targets the same
    // path.
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The clock runs in microseconds; dividing by 1000 gives the milliseconds printFleet expects.
    const qint64 startUs = ctx.clock()->nowUs();
    const auto rows = runFleet(ctx, inv, [&](const ConfigReader &, const ParameterModel &model, FleetRow &row) {
        // A site named pump1 is saved as DIR/pump1_DATE.Krv.
        const QString file = row.site.name + QLatin1Char('_') + date + QStringLiteral(".Krv");
        const QString path = QDir(dir).filePath(file);
        const configfile::SaveResult saved = configfile::saveFile(model, path);
        // The file member is added up front and removed again on failure, so in JSON only saved
        // rows carry a file.
        row.extra.insert(QStringLiteral("file"), path);
        // Only Saved returns early and leaves the row ok; every other status falls through to mark
        // it failed.
        switch (saved.status) {
        case configfile::SaveStatus::Saved:
            row.result = pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "saved %1")).arg(file);
            return;
        case configfile::SaveStatus::CannotWrite:
            row.result = safefile::message(saved.file, path, ctx.lang);
            break;
        default:
            // Any other status names the register saved.k that the file format could not take.
            row.result = pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "register %1 cannot be written to a configuration file"))
                             .arg(saved.k);
            break;
        }
        row.ok = false;
        row.extra.remove(QStringLiteral("file"));
    });
    const int failed = printFleet(ctx, rows, {QT_TRANSLATE_NOOP("krv740", "%1 of %2 controllers saved, %3 failed (%4 s)")},
                                  (ctx.clock()->nowUs() - startUs) / 1000);
    return failed ? 1 : 0;
}

const Registrar reg(
    QStringLiteral("backup"),
    QStringLiteral("backup --inventory FILE.csv -o DIR\n"
                   "                           save every controller of an inventory (CSV name,port,station) as"
                   " DIR/NAME_DATE.Krv"),
    backupVerb,
    {{QStringLiteral("inventory"), QStringLiteral("CSV file with the header line name,port,station."), QStringLiteral("FILE.csv")},
     {{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("Folder for the saved configurations."), QStringLiteral("DIR")}});

} // namespace
} // namespace krv::cli

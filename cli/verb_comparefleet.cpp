// krv740ctl compare-fleet --inventory sites.csv REFERENCE.Krv: per controller of an inventory,
// the parameters in which its configuration differs from a reference file (as compare lists them),
// its station address aside when it is the one the inventory gives.
#include "config/configfile.h"
#include "config/parametertext.h"
#include "config/registermap.h"
#include "config/transfer.h"
#include "fleettable.h"

#include <QFileInfo>
#include <QJsonArray>
#include <map>

namespace krv::cli {

namespace {

int compareFleetVerb(Context &ctx)
{
    if (ctx.args.size() != 1) {
        ctx.err << "krv740ctl: " << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "compare-fleet needs one REFERENCE.Krv"))
                << "\n";
        return 2;
    }
    const QString refPath = ctx.args.at(0);
    QVector<int> reference;
    // The reference file is read before the inventory, so an unreadable reference stops the verb
    // before any controller is contacted.
    if (!ctx.readConfigRegisters(refPath, &reference))
        return 2;
    Inventory inv;
    if (!loadInventory(ctx, &inv))
        return 2;
    const QString refName = QFileInfo(refPath).fileName();
    // Kept by inventory line so the listing after the table can find each row's differences again.
    std::map<int, QVector<CompareRow>> differing; // by inventory line
    const qint64 startUs = ctx.clock()->nowUs();
    // Each controller's register image is compared with the reference using the version that
    // controller reports.
    const auto rows = runFleet(ctx, inv, [&](const ConfigReader &reader, const ParameterModel &, FleetRow &row) {
        const QVector<CompareRow> compared =
            compareConfigurations(imageRegisters(reader.image()), reference, reader.version(), ctx.lang);
        // operator[] creates an entry even for a controller with no difference, which is why the
        // listing below also checks isEmpty.
        QVector<CompareRow> &diff = differing[row.site.line];
        QJsonArray list;
        for (const CompareRow &r : compared) {
            // Every controller of a line has its own address: the one the inventory gives is no drift.
            const bool ownAddress = registerInfo(r.k).encoding == Encoding::ModuleAddress
                                    && imageRegister(reader.image(), r.k) == row.site.station;
            if (!r.differs || ownAddress)
                continue;
            diff << r;
            list.append(QJsonObject{{QStringLiteral("register"), r.k},
                                    {QStringLiteral("key"), r.key},
                                    {QStringLiteral("parameter"), r.caption},
                                    {QStringLiteral("controller"), r.left},
                                    {QStringLiteral("reference"), r.right},
                                    {QStringLiteral("unit"), r.unit}});
        }
        // The differences array is always present in the row's JSON and is empty when the
        // controller matches.
        row.extra.insert(QStringLiteral("differences"), list);
        // compared.size() includes any skipped address row, so the total is the full parameter
        // count, as in "2 of N parameters differ".
        row.result = diff.isEmpty() ? pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "as the reference"))
                                    : pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "%1 of %2 parameters differ"))
                                          .arg(diff.size())
                                          .arg(compared.size());
    });
    // The table comes first; the detailed differences per controller follow it.
    const int failed = printFleet(ctx, rows,
                                  {QT_TRANSLATE_NOOP("krv740", "%1 of %2 controllers compared, %3 failed (%4 s)")},
                                  (ctx.clock()->nowUs() - startUs) / 1000);
    bool anyDiffers = false;
    for (const FleetRow &row : rows) {
        const auto it = differing.find(row.site.line);
        if (it == differing.end() || it->second.isEmpty())
            continue;
        anyDiffers = true;
        // In JSON mode the differences already sit in each row's object, so only anyDiffers is
        // needed.
        if (ctx.json)
            continue;
        ctx.out << "\n"
                << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "%1 (station %2 on %3) differs from %4:"))
                       .arg(row.site.name)
                       .arg(row.site.station)
                       .arg(row.site.port, refName)
                << "\n";
        for (const CompareRow &r : it->second)
            ctx.out << compareLine(r) << "\n";
    }
    // Exit 1 covers both a failed controller and a controller that differs.
    return failed || anyDiffers ? 1 : 0;
}

const Registrar reg(
    QStringLiteral("compare-fleet"),
    QStringLiteral("compare-fleet --inventory FILE.csv REFERENCE.Krv\n"
                   "                           per controller of an inventory, the parameters that differ from a"
                   " file (exit 1: a difference or a failure)"),
    compareFleetVerb,
    {{QStringLiteral("inventory"), QStringLiteral("CSV file with the header line name,port,station."), QStringLiteral("FILE.csv")}});

} // namespace
} // namespace krv::cli

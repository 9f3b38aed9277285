/*
 * Runs the steps the inventory verbs share. loadInventory reads and parses the --inventory CSV.
 * runFleet drives a FleetReader over its sites and collects one FleetRow per site, plus one per
 * unusable line. printFleet writes those rows as a tab-separated table or one JSON document, then
 * a summary on standard error. A verb calls them in that order and passes runFleet a handler that
 * fills in each read site's row. Rows are tied to sites by index into inv.sites and sorted by
 * inventory line before they are returned.
 */
#include "fleettable.h"
#include "config/parametermodel.h"
#include "config/transfer.h"

#include <QJsonArray>
#include <algorithm>

namespace krv::cli {

namespace {

// Milliseconds as seconds with two decimals: 1234 ms gives "1.23".
QString seconds(qint64 ms)
{
    return QString::number(ms / 1000.0, 'f', 2);
}

} // namespace

bool loadInventory(Context &ctx, Inventory *inv)
{
    QString path;
    if (!ctx.takeOption(QStringLiteral("inventory"), &path)) {
        ctx.err << "krv740ctl: " << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "needs --inventory FILE.csv")) << "\n";
        return false;
    }
    QByteArray text;
    // The read is capped at 4 * 1024 * 1024 = 4194304 bytes, and a failed read is reported through
    // safefile::message.
    const safefile::Result r = safefile::readSmallFile(path, &text, 4 * 1024 * 1024);
    if (!r.ok()) {
        ctx.err << "krv740ctl: " << safefile::message(r, path, ctx.lang) << "\n";
        return false;
    }
    // A parse failure is reported after the file's path, so the user knows which inventory was
    // refused.
    const InventoryFailure f = parseInventory(text, inv);
    if (f != InventoryFailure::None) {
        ctx.err << "krv740ctl: " << path << ": " << inventoryFailureText(f, ctx.lang) << "\n";
        return false;
    }
    return true;
}

std::vector<FleetRow> runFleet(Context &ctx, const Inventory &inv, const FleetHandler &handler)
{
    FleetReader reader(inv.sites, ctx.lang, ctx.sessionEnv());
    reader.setPortResolver(resolvePort);
    // One row per site, made before reading starts, so the handler can fill rows[i] in place by
    // index; the same index selects reader.results()[i] below.
    std::vector<FleetRow> rows(inv.sites.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].site = inv.sites[i];
    // ok is set before the verb's handler runs, so the handler can overrule it by clearing ok. The
    // lambda holds rows by reference, which works because waitUntil returns only after the reader
    // has finished.
    reader.setSiteHandler([&](std::size_t i, const ConfigReader &r, const ParameterModel &model) {
        rows[i].ok = true;
        handler(r, model, rows[i]);
    });
    bool finished = false;
    QObject::connect(&reader, &FleetReader::finished, [&] { finished = true; });
    reader.start();
    ctx.waitUntil([&] { return finished; });

    const QString failed = pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "FAILED: "));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SiteRead &s = reader.results()[i];
        FleetRow &row = rows[i];
        row.ms = s.ms;
        // Sites that were not read keep an empty module, which printFleet shows as "-" in the
        // table and as null in JSON.
        row.module = s.read ? s.moduleType : QString();
        row.version = s.version;
        // A failed read replaces any result with the reader's reason. A read the handler marked
        // not ok keeps the handler's own text behind the prefix, so "register 5 cannot be..."
        // becomes "FAILED: register 5 cannot be...".
        if (!s.read) {
            row.ok = false;
            row.result = failed + s.failure;
        } else if (!row.ok) {
            row.result = failed + row.result;
        }
    }
    // Each unusable inventory line becomes a failed row with an empty port, station 0 and its own
    // line number, so it is listed where it stands in the file.
    for (const InventoryError &e : inv.errors) {
        FleetRow row;
        row.site = {e.name, {}, 0, e.line};
        row.result = failed + e.text(ctx.lang);
        rows.push_back(row);
    }
    // Sorting by line restores file order. Because the sort is stable, rows with equal lines keep
    // their order, with site rows ahead of the appended error rows.
    std::stable_sort(rows.begin(), rows.end(), [](const FleetRow &a, const FleetRow &b) { return a.site.line < b.site.line; });
    return rows;
}

int printFleet(Context &ctx, const std::vector<FleetRow> &rows, const BiText &summary, qint64 ms)
{
    // The count of rows that are not ok is the return value and feeds the summary.
    int failed = 0;
    QJsonArray list;
    if (!ctx.json)
        ctx.out << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "name\tmodule\tversion\tresult\ttime")) << "\n";
    for (const FleetRow &r : rows) {
        failed += r.ok ? 0 : 1;
        if (ctx.json) {
            // module_type and software_version are null for unread rows, since an empty module
            // marks a site that was not read.
            QJsonObject o{{QStringLiteral("name"), r.site.name},
                          {QStringLiteral("line"), r.site.line},
                          {QStringLiteral("port"), r.site.port},
                          {QStringLiteral("station"), r.site.station},
                          {QStringLiteral("ok"), r.ok},
                          {QStringLiteral("module_type"), r.module.isEmpty() ? QJsonValue() : QJsonValue(r.module)},
                          {QStringLiteral("software_version"), r.module.isEmpty() ? QJsonValue() : QJsonValue(r.version)},
                          {QStringLiteral("result"), r.result},
                          {QStringLiteral("ms"), r.ms}};
            // The verb's extra members go in after the fixed ones, and QJsonObject::insert
            // replaces a key that is already there.
            for (auto it = r.extra.begin(); it != r.extra.end(); ++it)
                o.insert(it.key(), it.value());
            list.append(o);
            continue;
        }
        const QString dash = QStringLiteral("-");
        // Empty names and modules print as "-" so every line keeps five tab-separated columns.
        ctx.out << (r.site.name.isEmpty() ? dash : r.site.name) << "\t" << (r.module.isEmpty() ? dash : r.module) << "\t"
                << (r.module.isEmpty() ? dash : QString::number(r.version)) << "\t" << r.result << "\t"
                << pick(ctx.lang, QT_TRANSLATE_NOOP("krv740", "%1 s")).arg(seconds(r.ms)) << "\n";
    }
    if (ctx.json)
        ctx.printJson({{QStringLiteral("sites"), list}, {QStringLiteral("failed"), failed}, {QStringLiteral("ms"), ms}});
    // Standard output is flushed first so the summary on standard error comes after the table when
    // both go to one terminal.
    ctx.out.flush();
    // %1 is the rows that are ok, %2 all rows, %3 the failed ones, %4 seconds. For example, 5
    // rows, 1 failed and 2500 ms give "4 of 5 ..., 1 failed (2.50 s)".
    ctx.err << "krv740ctl: "
            << summary.text(ctx.lang).arg(int(rows.size()) - failed).arg(rows.size()).arg(failed).arg(seconds(ms)) << "\n";
    return failed;
}

} // namespace krv::cli

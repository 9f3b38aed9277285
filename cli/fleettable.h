#pragma once
// What backup and compare-fleet share: reading the inventory, running every controller of it
// and the table they print (name, module, version, result, time), in the inventory's order
// with its unusable lines as failed rows.
#include "clicommon.h"
#include "fleet/fleetreader.h"
#include "fleet/inventory.h"

#include <QJsonObject>
#include <vector>

namespace krv::cli {

struct FleetRow {
    Site site;
    bool ok = false;
    QString module;     // empty: not read
    int version = 0;
    QString result;     // one line, in the chosen language
    qint64 ms = 0;
    QJsonObject extra;  // the verb's own members of the row's JSON object
};

// Reads --inventory FILE; prints why not (exit 2) and returns false when it cannot be used.
bool loadInventory(Context &ctx, Inventory *inv);

// Reads every site of the inventory, calling `handler` for each configuration read, and
// returns one row per line of the inventory (read or not, bad lines included), in file order.
// A row of a site read is ok unless the handler says otherwise.
using FleetHandler = std::function<void(const ConfigReader &reader, const ParameterModel &model, FleetRow &row)>;
std::vector<FleetRow> runFleet(Context &ctx, const Inventory &inv, const FleetHandler &handler);

// Prints the table (or, with --json, one document with the rows) and a summary line on standard
// error: `summary` with %1 rows ok, %2 rows, %3 failed, %4 seconds. Returns the failed rows.
int printFleet(Context &ctx, const std::vector<FleetRow> &rows, const BiText &summary, qint64 ms);

} // namespace krv::cli

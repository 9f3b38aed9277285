#pragma once
// The metrics of one controller as the edge node publishes them: read-outs by their stable keys
// (with units), the state line, lamps, the four state and alarm lists, module information, the
// configuration parameters and the remote commands a host may send. Names are
// "<group>/<key>", e.g. "Readouts/gens_hz", "Lamps/gens_on_load", "Alarms/shutdowns",
// "Config/Gens_OV_HScroll", "Commands/start".
#include "domain/moduletype.h"
#include "monitor/readouts.h"
#include "monitor/statusdisplay.h"
#include "sparkplug/payload.h"

namespace krv {
struct ParameterDef;
class ParameterModel;
}

namespace krv::sparkplug {

namespace metric {
inline const QString State = QStringLiteral("State/line");
inline const QString MainsStates = QStringLiteral("State/mains");
inline const QString GensStates = QStringLiteral("State/generator");
inline const QString Warnings = QStringLiteral("Alarms/warnings");
inline const QString Shutdowns = QStringLiteral("Alarms/shutdowns");
inline const QString Shutdown = QStringLiteral("Alarms/shutdown"); // any shutdown stands
inline const QString ModuleType = QStringLiteral("Module/type");
inline const QString Version = QStringLiteral("Module/software_version");
inline const QString Port = QStringLiteral("Module/port");
inline const QString Station = QStringLiteral("Module/station");
inline const QString LinkError = QStringLiteral("Link/error");
inline const QString CommandPrefix = QStringLiteral("Commands/");
inline const QString Confirm = QStringLiteral("Commands/confirm");
inline const QString Rebirth = QStringLiteral("Node Control/Rebirth");
inline const QString BdSeq = QStringLiteral("bdSeq");
inline const QString Lines = QStringLiteral("Node/lines");
inline const QString Controllers = QStringLiteral("Node/controllers");
} // namespace metric

// Separator of the entries of a list metric ("High temp; Low pressure").
inline const QString ListSeparator = QStringLiteral("; ");

// Read-outs of a live read: every value read-out as a Double (null for the no-reading marker),
// the run time as text ("1234:05:09"), the state line. `sensorTypeIndex` gives the configurable
// sensor's unit.
MetricSet readoutMetrics(const LiveReadings &r, int sensorTypeIndex, qint64 timeMs);
// Lamps (on/off), the common alarm, and the four lists of a status read.
MetricSet statusMetrics(const StatusReading &s, qint64 timeMs);
// Module type, software version, port and station.
MetricSet moduleMetrics(ModuleType type, int version, const QString &port, int station, qint64 timeMs);
// Every configuration parameter with a register, by name, as the editor holds it.
MetricSet configMetrics(const ParameterModel &model, qint64 timeMs);
// The remote commands a host may write (Boolean, false), and the stop confirmation.
MetricSet commandMetrics(qint64 timeMs);
// The link error metric ("" while the controller answers).
Metric linkErrorMetric(const QString &error, qint64 timeMs);

// Name of a configuration parameter's metric.
QString parameterMetricName(const ParameterDef &def);
// Name of a lamp's metric, empty for lamps that are not published (transmit, receive).
QString lampMetricName(Lamp lamp);

} // namespace krv::sparkplug

#pragma once
// The fleet-view part of krv740-guibench: the "Fleet…" window subscribed to a broker of its own
// (mosquitto on 127.0.0.1, a free port) while a test publisher, another process, births DEVICES
// controllers of five edge nodes and then sends every one of them a DDATA every second. It
// prints the time to the first full table, the CPU the window's process uses while the data
// flows (sorted by controller, then by last seen with a filter typed) and its resident memory.
#include <QTextStream>

namespace krv::bench {

constexpr const char *FleetViewName = "fleet-view";
constexpr const char *FleetViewAbout = "the fleet view with many controllers on a broker: time to the first full"
                                       " table, CPU while every controller sends DDATA every second, RSS";
// The test publisher's name, as the benchmark starts this program for it.
constexpr const char *FleetPublisherName = "fleet-publisher";

int fleetViewBench(int seconds, int devices, QTextStream &out);
// The test publisher: births `devices` controllers on the broker at 127.0.0.1:`port`, then a
// DDATA for each every second, spread over the second, until terminated.
int fleetPublisher(int port, int devices);

} // namespace krv::bench

#pragma once
// The live-data part of krv740-guibench (--live-data): the trend window plotting ten readings,
// the recording on and the traffic monitor open while the page polls; afterwards the memory
// with a full day in the trend ring and a full traffic list, and the cost of a history insert.
#include <QTextStream>

namespace krv {
class MonitorPage;
}

namespace krv::bench {

// Opens the windows and starts the recording (into a temporary folder).
void startLiveData(MonitorPage &page, QTextStream &out);
// Fills the ring and the traffic list, prints the memory, times history inserts.
void finishLiveData(MonitorPage &page, QTextStream &out);

} // namespace krv::bench

#pragma once
// Line faults the simulator can put on its answers, and which request gets one.
#include <QByteArray>

namespace krv::sim {

enum class Fault { None, NoAnswer, BadCrc, ExtraByte, ShortAnswer, Exception };

struct FaultPlan {
    Fault once = Fault::None;     // on the next request only
    Fault periodic = Fault::None; // on every `every`-th request
    int every = 0;
    int count = 0;                // requests seen
    bool silent = false;          // answer nothing at all

    // The fault for the request that just arrived (counts it).
    Fault next();
};

// The answer as the fault makes it (empty: no answer). Exception: code 4 for the request's function.
QByteArray applyFault(Fault fault, const QByteArray &request, QByteArray answer);

} // namespace krv::sim

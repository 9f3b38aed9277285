#pragma once
// The window's event history: who and what an event comes from, and recording into it.
#include "history/eventrecorder.h"

namespace krv {

struct AppContext;

// The controller and user of the window's context: module type, station, open port, access level.
EventSource eventSource(const AppContext &ctx, const QString &program = QStringLiteral("krv740"));
// Records into the context's history, when it keeps one.
void recordEvent(AppContext &ctx, EventKind kind, const QString &text, const QString &detail = {});

} // namespace krv

/*
 * Fills an event source from the shared context: module type, station and port only when a
 * controller is set, while the access level and program are always taken. Events are recorded only
 * when the context keeps a history.
 */
#include "session/appevents.h"
#include "session/appcontext.h"
#include "link/modbuslink.h"
#include "session/controllersession.h"

namespace krv {

EventSource eventSource(const AppContext &ctx, const QString &program)
{
    EventSource s;
    if (const ControllerSession *c = ctx.controller) {
        s.module = c->moduleTypeName();
        s.station = c->station();
        s.port = c->link().device();
    }
    s.accessLevel = ctx.session.accessLevel;
    s.program = program;
    return s;
}

void recordEvent(AppContext &ctx, EventKind kind, const QString &text, const QString &detail)
{
    if (ctx.events)
        ctx.events->record(kind, text, detail);
}

} // namespace krv

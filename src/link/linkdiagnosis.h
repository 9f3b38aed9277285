#pragma once
// The communication failure box of a write: its texts and the one line under it that says
// what went wrong on the link.
#include "domain/language.h"
#include "link/modbuslink.h"

namespace krv {

// Why the link's last transaction failed (port, station, register, cause), in the user's
// language; empty when it succeeded.
inline QString lastFailure(const ModbusLink &link, Language lang)
{
    return link.lastResult().diagnosis(lang);
}

// Why the port could not be opened; empty when the last open succeeded.
inline QString openFailure(const ModbusLink &link, Language lang)
{
    return link.openResult().diagnosis(lang);
}

// The question after a failed write (retry or cancel).
inline QString writeFailureText(Language lang) { return pick(lang, QT_TRANSLATE_NOOP("krv740", "Communication failure!")); }
inline QString writeFailureTitle(Language lang) { return pick(lang, QT_TRANSLATE_NOOP("krv740", "Write error")); }

} // namespace krv

#pragma once
// What the tool knows about the controller's answers: whether the link holds, and the outcome
// of an identification.
#include "domain/moduletype.h"

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>

namespace krv {

// Whether the controller answers.
enum class LinkState {
    Unknown,   // not asked yet
    Connected, // the last identification or read was answered
    Lost,      // the identification failed, or the polls failed long enough to count as lost;
               // the next poll re-identifies
};

struct LinkStatus {
    LinkState state = LinkState::Unknown;
    QDateTime since; // when the state last changed (invalid while Unknown)
};

// Outcome of one identification.
struct Identification {
    bool identified = false;   // the module-type read was answered
    bool versionRead = false;  // the version read was answered
    bool captionsRead = false; // the input/output caption read was answered (when asked for)
    ModuleType type = ModuleType::AMF;
    int version = 0;
    QByteArray captions;       // answer of the caption read (register k at bytes 2k+3, 2k+4)
};

} // namespace krv

Q_DECLARE_METATYPE(krv::LinkStatus)
Q_DECLARE_METATYPE(krv::Identification)

#pragma once
// State of the running program that the main window and its pages share.
// The main window (MainWindow) owns one AppContext for the whole run; pages reach it
// through ShellApi::context() (widgets/pagehooks.h). No widgets here.
#include "domain/session.h"
#include "link/portmap.h"

#include <memory>

namespace krv {

class ControllerSession;
class EventRecorder;

struct AppContext {
    // Chosen at login (language, access level) or learnt from the controller (version...).
    Session session;
    // The one conversation with the controller: the link, the station address, the module
    // type and the link state. Owned by the main window, never null while the window lives.
    ControllerSession *controller = nullptr;
    // COMn <-> device numbering of this machine, recomputed by fillPortList.
    PortMap ports;
    // The event history of this program, when it keeps one (history/eventrecorder.h).
    std::shared_ptr<EventRecorder> events;
};

} // namespace krv

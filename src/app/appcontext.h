#pragma once
// State of the running program that the main window and its pages share.
// The main window (FrmMain740C) owns one AppContext for the whole run; pages reach it
// through ShellApi::context() (app/ui/pagehooks.h). No widgets here.
#include "app/session.h"
#include "link/portmap.h"

#include <QString>
#include <memory>

namespace krv {

class EventRecorder;
class ModbusLink;
class StationAddress;

struct AppContext {
    // Chosen at login (language, access level) or learnt from the controller (version...).
    Session session;
    // The one serial link; owned by the main window, never null while the window lives.
    // Rx_Buffer is ModbusLink::Rx_Buffer().
    ModbusLink *link = nullptr;
    // Station address of every read and of the remote commands (1..254). Written only
    // through StationAddress (app/stationaddress.h) so that its editors stay in step.
    quint8 Station_Addr = 1;
    // The one holder of the address that every editor follows (owned by the main window).
    StationAddress *stationAddress = nullptr;
    // Set by a failed identification or polling read; the next Sample_Timer tick then
    // re-identifies the controller through the tab handling instead of polling.
    bool Link_Lost = false;
    // "Auto Start Module" or "AMF Module", set by TypeCom_Normal.
    QString Module_Type_Name = QStringLiteral("AMF Module");
    // Short module caption (item 0 of Label55): "ASM" or "AMF", set by TypeCom_Normal.
    QString moduleShortCaption = QStringLiteral("AMF");
    // COMn <-> device numbering of this machine, recomputed by Fill_Port_List.
    PortMap ports;
    // The event history of this program, when it keeps one (history/eventrecorder.h).
    std::shared_ptr<EventRecorder> events;
};

} // namespace krv

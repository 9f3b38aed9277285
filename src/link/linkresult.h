#pragma once
// The outcome of one link transaction: success, or what went wrong and where.
// Converts to bool (true on success), so callers that only ask "did it work" keep doing so.
#include "domain/language.h"
#include <QString>
#include <QtGlobal>

namespace krv {

enum class LinkError {
    None,
    TimedOut,         // no answer within the time-out
    WrongLength,      // an answer of another length than expected
    BadCrc,           // an answer of the right length whose CRC is wrong
    Exception,        // the controller refused the request (exception code in the result)
    WrongStation,     // an answer from another station than the one asked
    WrongFunction,    // an answer to another function than the one asked
    WrongEcho,        // a write echo that does not repeat the register and value written
    LineNoise,        // the line never fell silent long enough to send the request
    PortLost,         // the device went away
    PortBusy,         // the device is held open by another program
    PermissionDenied, // this user may not open the device
    NotOpen,          // no port open
    SendFailed,       // the request could not be written whole
    BadRequest,       // the request could not be built (value out of range); nothing sent
    OpenFailed,       // the port could not be opened for another reason (detail says why)
    ConnectFailed,    // a network port could not be connected (refused, time-out; detail says why)
};

struct LinkResult {
    LinkError error = LinkError::None;
    quint8 exceptionCode = 0; // Exception only
    QString port;
    quint8 station = 0;
    quint8 function = 0;
    int address = -1;         // register or coil of the request, -1 when there was none
    int expected = 0;         // answer length expected
    int received = 0;         // bytes received
    int timeoutMs = 0;        // TimedOut only
    QString detail;           // OpenFailed, ConnectFailed, PortLost of a network port: why
    int answered = -1;        // WrongStation: the station that answered; WrongFunction: its function

    // Deliberately implicit: a result can be handed to `[](bool ok) {...}`.
    operator bool() const { return error == LinkError::None; }
    bool ok() const { return error == LinkError::None; }

    // One line for the user below the message box text: port, station, what was asked and what
    // went wrong. Empty on success.
    QString diagnosis(Language lang = Language::English) const;
    QString diagnosis(bool chinese) const { return diagnosis(chinese ? Language::Chinese : Language::English); }
    // Short name of the error kind ("time-out", "bad CRC", ...), for logs and --json.
    static QString kindName(LinkError e);
};

// The standard name of a Modbus exception code.
QString exceptionName(quint8 code, Language lang = Language::English);

} // namespace krv

/*
 * Turns a LinkResult into text. kindName gives a fixed English name for each error kind, while
 * diagnosis builds a translated sentence of a place and a cause. The place always names the port,
 * adds station and function for errors that concern a transaction, and adds the register or coil
 * when an address is known. The cause comes from the error kind and the fields it uses, such as
 * timeoutMs, received, expected, exceptionCode or detail.
 */
#include "link/linkresult.h"

namespace krv {

namespace {

// An empty text yields an empty string, so callers can append the result without checking it
// first.
QString bracketed(Language lang, const QString &text)
{
    if (text.isEmpty())
        return QString();
    return pick(lang, QT_TRANSLATE_NOOP("krv740", " (%1)")).arg(text);
}

// Functions 1 and 5 address coils, so the place says coil instead of register.
bool isCoilFunction(quint8 f)
{
    return f == 1 || f == 5;
}

} // namespace

// Names the Modbus exception codes 1 to 6; any other code gets one generic name.
QString exceptionName(quint8 code, Language lang)
{
    switch (code) {
    case 1: return pick(lang, QT_TRANSLATE_NOOP("krv740", "illegal function"));
    case 2: return pick(lang, QT_TRANSLATE_NOOP("krv740", "illegal data address"));
    case 3: return pick(lang, QT_TRANSLATE_NOOP("krv740", "illegal data value"));
    case 4: return pick(lang, QT_TRANSLATE_NOOP("krv740", "device failure"));
    case 5: return pick(lang, QT_TRANSLATE_NOOP("krv740", "acknowledge"));
    case 6: return pick(lang, QT_TRANSLATE_NOOP("krv740", "device busy"));
    default: return pick(lang, QT_TRANSLATE_NOOP("krv740", "unknown exception"));
    }
}

// Untranslated, unlike diagnosis; the empty string after the switch is reached only for a value
// outside the enumeration.
QString LinkResult::kindName(LinkError e)
{
    switch (e) {
    case LinkError::None: return QStringLiteral("ok");
    case LinkError::TimedOut: return QStringLiteral("time-out");
    case LinkError::WrongLength: return QStringLiteral("wrong length");
    case LinkError::BadCrc: return QStringLiteral("bad CRC");
    case LinkError::Exception: return QStringLiteral("exception");
    case LinkError::WrongStation: return QStringLiteral("wrong station");
    case LinkError::WrongFunction: return QStringLiteral("wrong function");
    case LinkError::WrongEcho: return QStringLiteral("wrong echo");
    case LinkError::LineNoise: return QStringLiteral("line noise");
    case LinkError::PortLost: return QStringLiteral("port lost");
    case LinkError::PortBusy: return QStringLiteral("port busy");
    case LinkError::PermissionDenied: return QStringLiteral("permission denied");
    case LinkError::NotOpen: return QStringLiteral("port not open");
    case LinkError::SendFailed: return QStringLiteral("send failed");
    case LinkError::BadRequest: return QStringLiteral("bad request");
    case LinkError::OpenFailed: return QStringLiteral("open failed");
    case LinkError::ConnectFailed: return QStringLiteral("cannot connect");
    }
    return QString();
}

QString LinkResult::diagnosis(Language lang) const
{
    if (error == LinkError::None)
        return QString();
    // An empty port name is shown as a translated placeholder, so the place never reads as a bare
    // "Port".
    const QString portText = port.isEmpty() ? pick(lang, QT_TRANSLATE_NOOP("krv740", "no port")) : port;
    QString where = pick(lang, QT_TRANSLATE_NOOP("krv740", "Port %1")).arg(portText);
    // These errors concern the port itself, so station and function are left out. PortLost counts
    // as one of them only when function is 0.
    const bool portOnly = error == LinkError::PortBusy || error == LinkError::PermissionDenied
                          || error == LinkError::NotOpen || error == LinkError::OpenFailed
                          || error == LinkError::ConnectFailed || (error == LinkError::PortLost && function == 0);
    if (!portOnly && function != 0) {
        where += pick(lang, QT_TRANSLATE_NOOP("krv740", ", station %1, function %2")).arg(station).arg(function);
        // A negative address means none is known, and the place ends at the function. Station 1,
        // function 3, address 52 gives "Port %1, station 1, function 3 at register 52".
        if (address >= 0)
            where += (isCoilFunction(function) ? pick(lang, QT_TRANSLATE_NOOP("krv740", " at coil %1")) : pick(lang, QT_TRANSLATE_NOOP("krv740", " at register %1")))
                         .arg(address);
    }
    QString what;
    switch (error) {
    case LinkError::None:
        break;
    case LinkError::TimedOut:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "no answer within %1 ms")).arg(timeoutMs);
        break;
    case LinkError::WrongLength:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "answer of %1 bytes where %2 were expected")).arg(received).arg(expected);
        break;
    case LinkError::BadCrc:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "answer with a bad CRC (noise on the line?)"));
        break;
    case LinkError::Exception:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "the controller refused the request: exception %1 (%2)"))
                   .arg(exceptionCode).arg(exceptionName(exceptionCode, lang));
        break;
    case LinkError::WrongStation:
        // answered holds the replying station here and the replying function under WrongFunction.
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "answer from station %1")).arg(answered);
        break;
    case LinkError::WrongFunction:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "answer to function %1")).arg(answered);
        break;
    case LinkError::WrongEcho:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "the write echo does not repeat the register and value"));
        break;
    case LinkError::LineNoise:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "the line never fell silent (noise on the line?)"));
        break;
    case LinkError::PortLost:
        // With no detail, the text says the port went away. With a detail, it speaks of a dropped
        // connection and adds the detail in brackets.
        if (detail.isEmpty())
            what = pick(lang, QT_TRANSLATE_NOOP("krv740", "the port went away (adapter unplugged?)"));
        else
            what = pick(lang, QT_TRANSLATE_NOOP("krv740", "the connection dropped")) + bracketed(lang, detail);
        break;
    case LinkError::PortBusy:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "in use by another program"));
        break;
    case LinkError::PermissionDenied:
        what = pick(lang,
                   QT_TRANSLATE_NOOP("krv740", "permission denied: add the user to the dialout group (sudo usermod -aG dialout $USER), then log in again"));
        break;
    case LinkError::NotOpen:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "not open"));
        break;
    case LinkError::SendFailed:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "the request could not be sent"));
        break;
    case LinkError::BadRequest:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "value out of range, nothing sent"));
        break;
    case LinkError::OpenFailed:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "cannot open"));
        if (!detail.isEmpty())
            what += bracketed(lang, detail);
        break;
    case LinkError::ConnectFailed:
        what = pick(lang, QT_TRANSLATE_NOOP("krv740", "cannot connect")) + bracketed(lang, detail);
        break;
    }
    // Place, colon, cause: "Port %1, station 1, function 3: no answer within 500 ms".
    return pick(lang, QT_TRANSLATE_NOOP("krv740", "%1: %2")).arg(where, what);
}

} // namespace krv

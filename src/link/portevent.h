#pragma once
// What happened to the connection under the link, beside its transactions: a port that could
// not be opened or connected, one held by another client, one closed by the far end, and one
// open again after it was lost. The traffic monitor lists them among the frames.
#include <QMetaType>
#include <QString>

namespace krv {

enum class PortEventKind {
    Refused,  // could not be opened or connected (nothing listening, no such device, no access)
    Busy,     // held by another program or client
    Closed,   // closed by the far end or gone (peer closed, reset, adapter removed)
    Reopened, // open again after it was lost
};

struct PortEvent {
    PortEventKind kind = PortEventKind::Closed;
    QString port;
    QString detail;     // the reason as the system or the far end gave it
    qint64 timeMs = 0;  // ms since the epoch
};

} // namespace krv

Q_DECLARE_METATYPE(krv::PortEvent)

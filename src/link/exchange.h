#pragma once
// What went over the line in one transaction, for the traffic monitor: the request as sent,
// the bytes that came back (none after a time-out), when, and what the link made of them.
#include "link/linkresult.h"

#include <QByteArray>
#include <QMetaType>

namespace krv {

struct LinkExchange {
    QByteArray request;
    QByteArray response;    // as received, also when too short, too long or corrupted
    LinkResult result;      // the link's verdict on the answer
    qint64 sentMs = 0;      // ms since the epoch when the request was written
    qint64 responseMs = -1; // from the request to the last byte received; -1 when nothing came
};

} // namespace krv

Q_DECLARE_METATYPE(krv::LinkExchange)

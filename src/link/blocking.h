#pragma once
// Blocking forms of the link operations for programs without a window (command line, tests).
// They run a local event loop until the transaction is finished; never use them from a window.
#include "link/modbuslink.h"
#include <QEventLoop>

namespace krv {

inline LinkResult readBlocking(ModbusLink &link, quint8 addr, quint8 func, qint16 start, qint32 count, int comCount)
{
    QEventLoop loop;
    LinkResult result;
    bool finished = false;
    link.read(addr, func, start, count, comCount, [&](const LinkResult &r) {
        result = r;
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    return result;
}

inline LinkResult writeBlocking(ModbusLink &link, quint8 addr, quint8 func, qint16 start, int value)
{
    QEventLoop loop;
    LinkResult result;
    bool finished = false;
    link.writeRegister(addr, func, start, value, [&](const LinkResult &r) {
        result = r;
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    return result;
}

} // namespace krv

#pragma once
// Blocking forms of the link operations for programs without a window (command line, tests).
// They run a local event loop until the transaction is finished; never use them from a window.
#include "link/modbuslink.h"
#include <QEventLoop>

namespace krv {

inline bool readBlocking(ModbusLink &link, quint8 addr, quint8 func, qint16 start, qint32 count, int comCount)
{
    QEventLoop loop;
    bool result = false;
    link.Read(addr, func, start, count, comCount, [&](bool ok) { result = ok; loop.quit(); });
    loop.exec();
    return result;
}

inline bool writeBlocking(ModbusLink &link, quint8 addr, quint8 func, qint16 start, int value)
{
    QEventLoop loop;
    bool result = false;
    link.WriteConfig_Value(addr, func, start, value, [&](bool ok) { result = ok; loop.quit(); });
    loop.exec();
    return result;
}

} // namespace krv

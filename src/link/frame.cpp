/*
 * Builds 8-byte requests as address, function, big-endian start, two data bytes and the CRC. It
 * also reads register words and coil bits from responses, giving 0 or false past the end.
 */
#include "link/frame.h"
#include "link/crc.h"

namespace krv {

namespace {
QByteArray header(quint8 addr, quint8 func, qint16 start)
{
    QByteArray f;
    f.reserve(8);
    const quint16 s = quint16(start);
    f.append(char(addr));
    f.append(char(func));
    f.append(char(s >> 8));
    f.append(char(s & 0xFF));
    return f;
}
}

std::optional<QByteArray> readRequest(quint8 addr, quint8 func, qint16 start, qint32 countOrValue)
{
    // Checked before any byte is built: 40000 gives no frame, while -1 becomes FF FF.
    if (countOrValue < -32768 || countOrValue > 32767)
        return std::nullopt;
    const quint16 v = quint16(qint16(countOrValue));
    QByteArray f = header(addr, func, start);
    f.append(char(v >> 8));
    f.append(char(v & 0xFF));
    appendCrc(f);
    return f;
}

QByteArray writeRequest(quint8 addr, quint8 func, qint16 start, quint16 value)
{
    QByteArray f = header(addr, func, start);
    f.append(char(value / 256));
    f.append(char(value % 256));
    appendCrc(f);
    return f;
}

quint16 registerAt(const QByteArray &buf, int k)
{
    const int hi = 2 * k + 3;
    // Both bytes must lie inside the buffer; k=0 reads bytes 3 and 4.
    if (k < 0 || hi + 1 >= buf.size())
        return 0;
    return quint16(quint8(buf.at(hi)) * 256 + quint8(buf.at(hi + 1)));
}

bool coilAt(const QByteArray &buf, int i)
{
    const int byte = 3 + i / 8;
    if (i < 0 || byte >= buf.size())
        return false;
    return (quint8(buf.at(byte)) >> (i % 8)) & 1;
}

} // namespace krv

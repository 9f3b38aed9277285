/*
 * Computes the Modbus CRC-16 with a 256-entry table built at compile time, and uses it to seal
 * outgoing frames and to check incoming ones.
 */
#include "simcrc.h"

#include <array>

namespace krv::sim {

namespace {

constexpr std::array<quint16, 256> makeTable()
{
    std::array<quint16, 256> t{};
    for (unsigned n = 0; n < 256; ++n) {
        unsigned c = n;
        for (int b = 0; b < 8; ++b)
            c = (c & 1u) ? (c >> 1) ^ 0xA001u : c >> 1;
        t[n] = quint16(c);
    }
    return t;
}

constexpr std::array<quint16, 256> Table = makeTable();

} // namespace

quint16 crc16(const char *data, qsizetype length)
{
    quint16 crc = 0xFFFF;
    for (qsizetype i = 0; i < length; ++i)
        crc = quint16((crc >> 8) ^ Table[(crc ^ quint8(data[i])) & 0xFF]);
    return crc;
}

void appendCrc16(QByteArray &frame)
{
    const quint16 crc = crc16(frame.constData(), frame.size());
    // The low byte is sent first.
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
}

bool crc16Matches(const QByteArray &frame)
{
    // Fewer than 3 bytes cannot hold a data byte plus the two CRC bytes.
    if (frame.size() < 3)
        return false;
    const quint16 crc = crc16(frame.constData(), frame.size() - 2);
    return quint8(frame.at(frame.size() - 2)) == (crc & 0xFF) && quint8(frame.at(frame.size() - 1)) == (crc >> 8);
}

} // namespace krv::sim

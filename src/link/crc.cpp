/*
 * Computes the Modbus CRC-16 on the byte pair high:low, one byte at a time. Frames carry it low
 * byte first, and hasValidCrc recomputes it over all but the last two bytes.
 */
#include "link/crc.h"

namespace krv {

void shiftRight(quint8 &high, quint8 &low)
{
    low = quint8(low >> 1);
    if (high & 0x01)
        low |= 0x80;
    high = quint8(high >> 1);
}

void crc16(CrcState &crc, quint8 byte)
{
    crc.low ^= byte;
    for (int i = 0; i < 8; ++i) {
        // Each of the 8 rounds tests the bit about to be shifted out and, when it was 1, XORs A001
        // into high:low after the shift.
        const bool lsb = crc.low & 0x01;
        shiftRight(crc.high, crc.low);
        if (lsb) {
            crc.high ^= 0xA0;
            crc.low ^= 0x01;
        }
    }
}

CrcState crcOf(const QByteArray &bytes, int length)
{
    CrcState crc;
    const int n = length < 0 ? bytes.size() : qMin(length, int(bytes.size()));
    for (int i = 0; i < n; ++i)
        crc16(crc, quint8(bytes.at(i)));
    return crc;
}

void appendCrc(QByteArray &frame)
{
    const CrcState crc = crcOf(frame);
    frame.append(char(crc.low));
    frame.append(char(crc.high));
}

bool hasValidCrc(const QByteArray &frame)
{
    if (frame.size() < 3)
        return false;
    const int n = int(frame.size());
    const CrcState crc = crcOf(frame, n - 2);
    return quint8(frame.at(n - 2)) == crc.low && quint8(frame.at(n - 1)) == crc.high;
}

} // namespace krv

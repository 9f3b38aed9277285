#include "link/crc.h"

namespace krv {

void ShiftR(quint8 &VH, quint8 &VL)
{
    VL = quint8(VL >> 1);
    if (VH & 0x01)
        VL |= 0x80;
    VH = quint8(VH >> 1);
}

void Calc_CRC(CrcState &crc, quint8 Va)
{
    crc.VL ^= Va;
    for (int i = 0; i < 8; ++i) {
        const bool lsb = crc.VL & 0x01;
        ShiftR(crc.VH, crc.VL);
        if (lsb) {
            crc.VH ^= 0xA0;
            crc.VL ^= 0x01;
        }
    }
}

CrcState crcOf(const QByteArray &bytes, int length)
{
    CrcState crc;
    const int n = length < 0 ? bytes.size() : qMin(length, int(bytes.size()));
    for (int i = 0; i < n; ++i)
        Calc_CRC(crc, quint8(bytes.at(i)));
    return crc;
}

void appendCrc(QByteArray &frame)
{
    const CrcState crc = crcOf(frame);
    frame.append(char(crc.VL));
    frame.append(char(crc.VH));
}

bool hasValidCrc(const QByteArray &frame)
{
    if (frame.size() < 3)
        return false;
    const int n = int(frame.size());
    const CrcState crc = crcOf(frame, n - 2);
    return quint8(frame.at(n - 2)) == crc.VL && quint8(frame.at(n - 1)) == crc.VH;
}

} // namespace krv

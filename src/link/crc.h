#pragma once
// Modbus CRC-16 computed byte by byte on the two halves VH:VL, as the controller expects it.
#include <QByteArray>
#include <QtGlobal>

namespace krv {

struct CrcState {
    quint8 VH = 0xFF;
    quint8 VL = 0xFF;
};

// Shifts the 16-bit value VH:VL right by one bit.
void ShiftR(quint8 &VH, quint8 &VL);
// Adds one byte to the running CRC.
void Calc_CRC(CrcState &crc, quint8 Va);

// CRC of the first `length` bytes (all when negative), starting from FF FF.
CrcState crcOf(const QByteArray &bytes, int length = -1);
// Appends VL then VH.
void appendCrc(QByteArray &frame);
// True when the last two bytes are the CRC of the bytes before them.
bool hasValidCrc(const QByteArray &frame);

} // namespace krv

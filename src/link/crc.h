#pragma once
// Modbus CRC-16 computed byte by byte on the two halves high:low, as the controller expects it.
#include <QByteArray>
#include <QtGlobal>

namespace krv {

struct CrcState {
    quint8 high = 0xFF;
    quint8 low = 0xFF;
};

// Shifts the 16-bit value high:low right by one bit.
void shiftRight(quint8 &high, quint8 &low);
// Adds one byte to the running CRC.
void crc16(CrcState &crc, quint8 byte);

// CRC of the first `length` bytes (all when negative), starting from FF FF.
CrcState crcOf(const QByteArray &bytes, int length = -1);
// Appends low then high.
void appendCrc(QByteArray &frame);
// True when the last two bytes are the CRC of the bytes before them.
bool hasValidCrc(const QByteArray &frame);

} // namespace krv

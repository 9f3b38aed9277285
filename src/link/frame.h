#pragma once
// Request frames of the controller's Modbus RTU dialect and register access in responses.
#include <QByteArray>
#include <optional>

namespace krv {

namespace Func {
constexpr quint8 ReadCoils = 1;
constexpr quint8 ReadHolding = 3;
constexpr quint8 WriteCoil = 5;
constexpr quint8 WriteRegister = 6;
}

// 8-byte request for a read (or calibration write): count/value in -32768..32767,
// negatives as their 16-bit two's complement. Out of range gives no frame.
std::optional<QByteArray> readRequest(quint8 addr, quint8 func, qint16 start, qint32 countOrValue);
// 8-byte write request: value div 256, value mod 256 (value 0..65535).
QByteArray writeRequest(quint8 addr, quint8 func, qint16 start, quint16 value);

// Register k of a function-3 response laid out in `buf` (bytes 2k+3 and 2k+4); 0 beyond the end.
quint16 registerAt(const QByteArray &buf, int k);
// Coil i of a function-1 response (data from byte 3, bit i%8 of byte 3+i/8).
bool coilAt(const QByteArray &buf, int i);

// Expected response length of a function-3 read of n registers.
constexpr int readResponseLength(int n) { return 2 * n + 5; }

} // namespace krv

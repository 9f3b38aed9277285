#pragma once
// The controller's own frame check: Modbus CRC-16 (reflected polynomial 0xA001, start 0xFFFF),
// sent low byte first. Kept apart from the tool's implementation so that a fault in one is
// caught by the other.
#include <QByteArray>
#include <QtGlobal>

namespace krv::sim {

quint16 crc16(const char *data, qsizetype length);
// Appends the CRC of `frame`, low byte first.
void appendCrc16(QByteArray &frame);
// True when the frame ends in the CRC of the bytes before it.
bool crc16Matches(const QByteArray &frame);

} // namespace krv::sim

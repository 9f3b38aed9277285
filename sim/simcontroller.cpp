/*
 * Holds one simulated controller's live registers, configuration registers, coils and counters,
 * and answers 8-byte Modbus RTU requests. Four functions are served: read coils (1), read
 * registers (3), write single coil (5) and write single register (6). handle checks length, CRC
 * and station, decodes the start and value fields, and either calls readCoils/readRegisters or
 * writes directly; every answer ends in appendCrc16. Reads and writes use different address maps:
 * configuration is read from 52 but written from 0, and counters are read from 242 but written
 * from 192. Configuration and counter writes and remote command coils are reported through
 * signals.
 */
#include "simcontroller.h"
#include "simcalibration.h"
#include "config/factorydefaults.h"
#include "config/krvfile.h"
#include "simcrc.h"

namespace krv::sim {

// Order matters. Factory values come first, neutral calibration then overwrites their coefficient
// registers, and the module type and station registers override both.
SimController::SimController(const SimOptions &opt, QObject *parent)
    : QObject(parent), m_station(opt.station)
{
    m_live[50] = quint16(opt.version);
    if (opt.factoryConfig) {
        const QVector<int> &factory = factoryRegisters();
        for (int k = 0; k < ConfigCount; ++k)
            m_config[k] = quint16(factory.at(k));
    }
    // Neutral calibration coefficients (gains 1000, offsets 0, register 100 included: only a
    // configuration file repeats the module type there); the factory defaults carry none.
    setNeutralCalibration(m_config);
    m_config[99] = opt.autoStart ? 21 : 20;
    m_config[71] = opt.station;
}

bool SimController::loadConfigText(const QByteArray &text)
{
    if (!krvfile::hasValidTag(text))
        return false;
    // Register k sits big-endian at bytes 2k+3 and 2k+4 of the image.
    const auto image = krvfile::toImage(text, ConfigCount);
    if (!image)
        return false;
    for (int k = 0; k < ConfigCount; ++k) {
        if (k == 100)
            continue; // a file repeats the module type here; the controller holds a calibration coefficient
        // Between 84 and 117, except the listed registers, a zero in the file keeps the
        // coefficient already held. For example, a file with 0 at register 85 leaves its 1000 in
        // place.
        if (k >= 84 && k <= 117 && k != 99 && k != 100 && k != 110 && k != 113 && k != 114) {
            // Calibration coefficients are not carried by files.
            const quint16 v = quint16(quint8(image->at(2 * k + 3)) * 256 + quint8(image->at(2 * k + 4)));
            if (v == 0)
                continue;
        }
        // Every other register is taken from the file even when 0, including 99 and 71.
        m_config[k] = quint16(quint8(image->at(2 * k + 3)) * 256 + quint8(image->at(2 * k + 4)));
    }
    return true;
}

// The frame is address, function with the high bit set, exception code, then the CRC.
QByteArray SimController::exception(quint8 addr, quint8 func, quint8 code)
{
    QByteArray r;
    r.append(char(addr));
    r.append(char(func | 0x80));
    r.append(char(code));
    appendCrc16(r);
    return r;
}

bool SimController::readableRegister(int address, quint16 *value) const
{
    if (address >= 0 && address < LiveCount) {
        *value = m_live[address];
        return true;
    }
    if (address >= ConfigReadBase && address < ConfigReadBase + ConfigCount) {
        *value = m_config[address - ConfigReadBase];
        return true;
    }
    // Counters are readable at 242..249, right after configuration (52..241), so reads are
    // continuous from 0 to 249.
    if (address >= CounterBase + 50 && address < CounterBase + 50 + CounterCount) {
        *value = m_counters[address - CounterBase - 50];
        return true;
    }
    return false;
}

QByteArray SimController::readRegisters(quint8 addr, int start, int count)
{
    // Code 3 marks a bad count. 125 registers keep the byte count at 250 or less, so it fits in
    // one byte.
    if (count < 1 || count > 125)
        return exception(addr, 3, 3);
    QByteArray r;
    r.append(char(addr));
    r.append(char(3));
    r.append(char(2 * count));
    for (int i = 0; i < count; ++i) {
        quint16 v = 0;
        // One unreadable address fails the whole read with code 2. For example, start 248 with
        // count 3 reaches 250.
        if (!readableRegister(start + i, &v))
            return exception(addr, 3, 2);
        r.append(char(v >> 8));
        r.append(char(v & 0xFF));
    }
    appendCrc16(r);
    return r;
}

QByteArray SimController::readCoils(quint8 addr, int start, int count)
{
    // 2000 is accepted here, but the next check confines any read to the 80 coils.
    if (count < 1 || count > 2000)
        return exception(addr, 1, 3);
    if (start < 0 || start + count > CoilCount)
        return exception(addr, 1, 2);
    QByteArray r;
    r.append(char(addr));
    r.append(char(1));
    // The count rounds up to whole bytes, and coils pack low bit first. With count 10 there are 2
    // bytes, and coil start+9 is bit 1 of the second byte; unused high bits stay 0.
    const int bytes = (count + 7) / 8;
    r.append(char(bytes));
    for (int b = 0; b < bytes; ++b) {
        quint8 v = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const int i = b * 8 + bit;
            if (i < count && m_coils[start + i])
                v |= quint8(1 << bit);
        }
        r.append(char(v));
    }
    appendCrc16(r);
    return r;
}

QByteArray SimController::handle(const QByteArray &request)
{
    // Any length other than 8 bytes, or a bad CRC, gets no answer at all.
    if (request.size() != 8 || !crc16Matches(request))
        return {};
    const quint8 addr = quint8(request.at(0));
    // Address 0 is answered too, and the answer then carries address 0.
    if (addr != 0 && addr != m_station)
        return {};
    const quint8 func = quint8(request.at(1));
    // Both fields are big-endian. value is the count for reads and the data for writes.
    const int start = quint8(request.at(2)) * 256 + quint8(request.at(3));
    const quint16 value = quint16(quint8(request.at(4)) * 256 + quint8(request.at(5)));
    switch (func) {
    case 1:
        return readCoils(addr, start, value);
    case 3:
        return readRegisters(addr, start, value);
    case 5:
        if (start < 0 || start >= CoilCount)
            return exception(addr, 5, 2);
        // The controller's tools send 00 FF for "on"; standard masters send FF 00.
        if (value == 0x00FF || value == 0xFF00) {
            // Coils 0..4 are not stored: "on" emits remoteCommand and "off" does nothing. Values
            // other than these three are ignored, yet the request is still echoed.
            if (start <= 4)
                emit remoteCommand(start);
            else
                m_coils[start] = true;
        } else if (value == 0 && start > 4) {
            m_coils[start] = false;
        }
        return request;
    case 6:
        // Configuration is tried first. Counters are written at 192..199, although they are read
        // at 242..249.
        if (start >= 0 && start < ConfigCount) {
            m_config[start] = value;
            emit configWritten(start, value);
            return request;
        }
        if (start >= CounterBase && start < CounterBase + CounterCount) {
            m_counters[start - CounterBase] = value;
            emit counterWritten(start - CounterBase, value);
            return request;
        }
        return exception(addr, 6, 2);
    default:
        // Code 1 marks an unsupported function.
        return exception(addr, func, 1);
    }
}

} // namespace krv::sim

#pragma once
// Register and coil memory of a simulated controller and its Modbus request handling.
#include <QByteArray>
#include <QObject>
#include <array>
#include <functional>

namespace krv::sim {

struct SimOptions {
    quint8 station = 1;
    int version = 20;
    bool autoStart = false; // module type "Auto Start Module" (register 99 = 21), else AMF (20)
    // Configuration registers from the factory defaults (config/factorydefaults.h), as a new
    // controller holds them; otherwise all 0. Either way the module type and the module address follow
    // the options above, and the calibration coefficients are neutral.
    bool factoryConfig = false;
};

class SimController : public QObject
{
    Q_OBJECT
public:
    static constexpr int LiveCount = 52;
    static constexpr int CoilCount = 80;
    static constexpr int ConfigCount = 190;
    static constexpr int ConfigReadBase = 52;
    static constexpr int CounterBase = 192;
    static constexpr int CounterCount = 8;

    explicit SimController(const SimOptions &opt = {}, QObject *parent = nullptr);

    // Answer to one 8-byte request (CRC already checked); empty when the request is
    // not for this station. Exception answers for unknown functions and addresses.
    QByteArray handle(const QByteArray &request);

    quint8 station() const { return m_station; }
    void setStation(quint8 s) { m_station = s; }
    int version() const { return m_live[50]; }
    void setVersion(int v) { m_live[50] = quint16(v); }

    quint16 live(int i) const { return m_live.at(i); }
    void setLive(int i, quint16 v) { m_live.at(i) = v; }
    bool coil(int i) const { return m_coils.at(i); }
    void setCoil(int i, bool on) { m_coils.at(i) = on; }
    quint16 config(int k) const { return m_config.at(k); }
    void setConfig(int k, quint16 v) { m_config.at(k) = v; }
    quint16 counter(int i) const { return m_counters.at(i); }
    void setCounter(int i, quint16 v) { m_counters.at(i) = v; }

    // Loads register fields of a configuration file text; false for a bad tag or field.
    bool loadConfigText(const QByteArray &text);

signals:
    // A remote command coil (0..4) was written with the value bytes 00 FF.
    void remoteCommand(int coil);
    void configWritten(int k, quint16 value);
    void counterWritten(int index, quint16 value);

private:
    QByteArray readRegisters(quint8 addr, int start, int count);
    QByteArray readCoils(quint8 addr, int start, int count);
    QByteArray exception(quint8 addr, quint8 func, quint8 code);
    bool readableRegister(int address, quint16 *value) const;

    quint8 m_station;
    std::array<quint16, LiveCount> m_live{};
    std::array<bool, CoilCount> m_coils{};
    std::array<quint16, ConfigCount> m_config{};
    std::array<quint16, CounterCount> m_counters{};
};

} // namespace krv::sim

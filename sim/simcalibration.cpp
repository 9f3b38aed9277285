#include "simcalibration.h"
#include "simcontroller.h"

#include <cmath>

namespace krv::sim {

namespace {

// The controller's calibrated channels: the live register a coefficient acts on, the
// configuration register holding the coefficient, and whether it is an offset (neutral 0)
// or a gain (neutral 1000).
struct Channel {
    int liveRegister;
    int coefficientRegister;
    bool offset;
};

// clang-format off
constexpr Channel Channels[] = {
    {0, 84, false},  {1, 85, false},  {2, 86, false},   // mains voltages
    {7, 87, false},  {8, 88, false},  {9, 89, false},   // generator voltages
    {14, 90, false}, {15, 91, false}, {16, 92, false},  // load currents
    {18, 93, true},  {20, 94, true},  {22, 95, true},   // raw sender inputs: temperature, oil, fuel
    {24, 96, false}, {25, 97, false},                   // battery and charger voltage
    {31, 100, true},                                    // configurable sensor input
    {32, 117, false},                                   // battery bank voltage
};
// clang-format on

} // namespace

quint16 calibratedReading(bool offset, quint16 raw, quint16 coefficient)
{
    const double c = qint16(coefficient);
    const double v = offset ? raw * (3000.0 + c) / 3000.0 : raw * c / 1000.0;
    return quint16(qBound(0.0, std::round(v), 65535.0));
}

quint16 calibratedLive(const SimController &controller, int liveRegister, quint16 raw)
{
    for (const Channel &c : Channels) {
        if (c.liveRegister == liveRegister)
            return calibratedReading(c.offset, raw, controller.config(c.coefficientRegister));
    }
    return raw;
}

void applyCalibration(std::span<quint16> live, std::span<const quint16> config)
{
    for (const Channel &c : Channels) {
        const size_t reg = size_t(c.coefficientRegister);
        if (size_t(c.liveRegister) >= live.size() || reg >= config.size())
            continue;
        live[c.liveRegister] = calibratedReading(c.offset, live[c.liveRegister], config[reg]);
    }
}

void setNeutralCalibration(std::span<quint16> config)
{
    for (const Channel &c : Channels) {
        const size_t reg = size_t(c.coefficientRegister);
        if (reg < config.size())
            config[reg] = c.offset ? 0 : 1000;
    }
}

} // namespace krv::sim

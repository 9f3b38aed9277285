#include "simcalibration.h"
#include "simcontroller.h"
#include "calibration/adjusttable.h"

#include <cmath>

namespace krv::sim {

quint16 calibratedReading(bool offset, quint16 raw, quint16 coefficient)
{
    const double c = qint16(coefficient);
    const double v = offset ? raw * (3000.0 + c) / 3000.0 : raw * c / 1000.0;
    return quint16(qBound(0.0, std::round(v), 65535.0));
}

quint16 calibratedLive(const SimController &controller, int liveRegister, quint16 raw)
{
    for (const adjust::Row &row : adjust::rows()) {
        if (row.liveRegister == liveRegister) {
            const quint16 coefficient = controller.config(adjust::writeRegister(row.k));
            return calibratedReading(row.kind == adjust::Kind::Offset, raw, coefficient);
        }
    }
    return raw;
}

void applyCalibration(std::span<quint16> live, std::span<const quint16> config)
{
    for (const adjust::Row &row : adjust::rows()) {
        const size_t reg = size_t(adjust::writeRegister(row.k));
        if (size_t(row.liveRegister) >= live.size() || reg >= config.size())
            continue;
        live[row.liveRegister] =
            calibratedReading(row.kind == adjust::Kind::Offset, live[row.liveRegister], config[reg]);
    }
}

void setNeutralCalibration(std::span<quint16> config)
{
    for (const adjust::Row &row : adjust::rows()) {
        const size_t reg = size_t(adjust::writeRegister(row.k));
        if (reg < config.size())
            config[reg] = quint16(qint16(row.neutral));
    }
}

} // namespace krv::sim

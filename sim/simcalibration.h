#pragma once
// How the simulated controller applies its calibration coefficients (configuration registers
// 84..117) to the raw measurements it reports in the live block.
//
// Gain channels report raw * C / 1000; offset channels (the raw sender inputs and the
// configurable sensor) report raw * (3000 + C) / 3000, C taken as a signed 16-bit value.
// Neutral coefficients (1000 and 0) leave every reading as it is. The genset model calls
// calibratedLive() on each raw reading it publishes.
#include <QtGlobal>
#include <span>

namespace krv::sim {

class SimController;

// The reported value of one channel for a raw value and a coefficient register word;
// rounded to the nearest integer and held within 0..65535.
quint16 calibratedReading(bool offset, quint16 raw, quint16 coefficient);

// The reported value of live register `liveRegister` for the raw measurement `raw`, under the
// coefficients the controller holds; registers that are not calibrated come back unchanged.
quint16 calibratedLive(const SimController &controller, int liveRegister, quint16 raw);

// Applies the coefficients in `config` (indexed by configuration register) to the calibrated
// channels of `live` (indexed by live register). Registers outside the spans are left alone.
void applyCalibration(std::span<quint16> live, std::span<const quint16> config);

// Writes the neutral coefficients (gain 1000, offset 0) into `config` (indexed by
// configuration register); the configuration parameters between them are left alone.
void setNeutralCalibration(std::span<quint16> config);

} // namespace krv::sim

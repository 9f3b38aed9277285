#pragma once
// Kinds of the configurable sensor (the sensor input type list, configuration register 79).

namespace krv {

enum SensorKind { SensorDigitalInput = 0, SensorTemperature = 1, SensorPressure = 2, SensorFuel = 3 };

} // namespace krv

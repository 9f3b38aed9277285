#pragma once
// The factory default configuration: the one source of it for the comparison with "the
// factory defaults", the report's default column, the `defaults` file and a new simulated
// controller.
//
// It is what a fresh editor shows (every control's default and the standard curves) in the
// form a configuration file gives it: the curves are the user's column of each input (the
// initial curves), as every file, backup and read saved by the tool carries them. A controller
// read after loading these registers, and the file loaded again, give the same registers back.
#include <QByteArray>
#include <QVector>

namespace krv {

// The 190 configuration registers; calibration coefficients and unused registers 0.
const QVector<int> &factoryRegisters();
// The line of the `defaults` file without CR LF: the tag and the 190 fields, register 100
// repeating the module type as every file does.
QByteArray factoryFileLine();

} // namespace krv

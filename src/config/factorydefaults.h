#pragma once
// The factory default configuration: the one source of it for the comparison with "the
// factory defaults", the report's default column, the `defaults` file and a new simulated
// controller.
//
// It is what a fresh editor shows (every control's default and the standard curves) as a
// controller holds it once that editor has been written to it: the temperature and oil curves
// of the senders the defaults select ("MKZ"), the fuel-level and sensor curves of the user's
// column. The file carries the same registers, so that loading it gives the fresh editor back
// (a file's curve fields land in the column of the sender the file selects).
#include <QByteArray>
#include <QVector>

namespace krv {

// The 190 configuration registers; calibration coefficients and unused registers 0.
const QVector<int> &factoryRegisters();
// The line of the `defaults` file without CR LF: the tag and the 190 fields, register 100
// repeating the module type as every file does.
QByteArray factoryFileLine();

} // namespace krv

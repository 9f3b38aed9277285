#pragma once
// The factory default configuration the simulated controller starts with.
#include <QByteArray>

namespace krv::sim {

// One configuration file line with CR LF: the model tag and the 190 register fields.
QByteArray factoryConfigText();

} // namespace krv::sim

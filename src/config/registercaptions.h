#pragma once
// The name of a configuration register as listings show it (command line show / diff).
#include "domain/language.h"

#include <QString>

namespace krv {

// English: the parameter's own name from the register map; Chinese: composed from the
// editor's caption labels of that register (curve points as "<sender> X<n>" / "Y<n>").
QString registerCaption(int k, Language lang);

} // namespace krv

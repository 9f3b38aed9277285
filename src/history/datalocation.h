#pragma once
// Where the program keeps the files it makes for the user (recordings, the event history):
// the krv740 folder in the user's data location ($XDG_DATA_HOME/krv740 on Linux).
#include <QString>

namespace krv {

QString dataLocation();

} // namespace krv

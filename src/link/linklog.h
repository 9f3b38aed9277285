#pragma once
// Diagnostics of the serial link: QT_LOGGING_RULES="krv740.link.debug=true" prints every frame.
#include <QLoggingCategory>

namespace krv {
Q_DECLARE_LOGGING_CATEGORY(lcLink)
}

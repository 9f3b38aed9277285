#include "link/linklog.h"

namespace krv {
// Debug messages stay off unless logging rules enable them.
Q_LOGGING_CATEGORY(lcLink, "krv740.link", QtInfoMsg)
}

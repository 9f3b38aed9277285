#pragma once
// Where the main window goes on a screen, in the screen's logical pixels: as large as it
// would like within what the screen offers, never smaller than a sensible minimum unless the
// screen itself is smaller, and with its frame (title bar included) on the available area.
#include <QMargins>
#include <QRect>
#include <QSize>

namespace krv {

struct WindowFit {
    QRect geometry; // client area (without the frame)
    QSize minimum;  // the minimum the window may keep on this screen
};

// `available`: the screen's available geometry; `frame`: the margins the window frame adds.
// The client size is `preferred` limited to the available area inside the frame, but not
// below `minimum` (itself limited to that area). The frame is centred on the available area.
WindowFit fitWindow(const QSize &preferred, const QSize &minimum, const QRect &available, const QMargins &frame);

// A frame rectangle moved (not resized) as little as possible to lie on `available`; when it
// is larger than the area its top-left corner is kept on it, so that the title bar and the
// tabs stay reachable.
QRect keepOnArea(const QRect &frame, const QRect &available);

} // namespace krv

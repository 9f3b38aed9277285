/*
 * Fits the main window to a screen: both sizes are capped by the room inside the frame, the framed
 * rectangle is centred on the available area, and keepOnArea pulls it back onto that area before
 * the frame is stripped again.
 */
#include "app/windowfit.h"

#include <algorithm>

namespace krv {

WindowFit fitWindow(const QSize &preferred, const QSize &minimum, const QRect &available, const QMargins &frame)
{
    // max(1, …) keeps the room positive even when the margins are wider or taller than the area.
    const QSize room(std::max(1, available.width() - frame.left() - frame.right()),
                     std::max(1, available.height() - frame.top() - frame.bottom()));
    WindowFit fit;
    fit.minimum = minimum.boundedTo(room);
    const QSize size = preferred.boundedTo(room).expandedTo(fit.minimum);
    const QSize outer(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());
    QRect f(QPoint(available.x() + (available.width() - outer.width()) / 2,
                   available.y() + (available.height() - outer.height()) / 2),
            outer);
    f = keepOnArea(f, available);
    fit.geometry = f.marginsRemoved(frame);
    return fit;
}

QRect keepOnArea(const QRect &frame, const QRect &available)
{
    QRect f = frame;
    // Right and bottom are fixed first and left and top last, so for an oversized frame the
    // top-left corner wins.
    if (f.right() > available.right())
        f.moveRight(available.right());
    if (f.bottom() > available.bottom())
        f.moveBottom(available.bottom());
    if (f.left() < available.left())
        f.moveLeft(available.left());
    if (f.top() < available.top())
        f.moveTop(available.top());
    return f;
}

} // namespace krv

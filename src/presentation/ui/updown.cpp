/*
 * Builds a spinner from two stacked arrow buttons that never change a value themselves. A click, a
 * held-down arrow or the Up and Down keys in the buddy box all go through stepBy, which emits
 * stepped with +1 or -1 for the owner to act on. Range, step and value are only stored for the
 * owner to read back.
 */
#include "presentation/ui/updown.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace krv {

UpDown::UpDown(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto make = [this, layout](Qt::ArrowType arrow, int direction) {
        auto *b = new QToolButton(this);
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        // NoFocus keeps the keyboard focus in the buddy text box while the arrows are clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(18, 12);
        connect(b, &QToolButton::clicked, this, [this, direction] { stepBy(direction); });
        layout->addWidget(b);
        return b;
    };
    m_up = make(Qt::UpArrow, +1);
    m_down = make(Qt::DownArrow, -1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void UpDown::setRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
}

void UpDown::setBuddy(QWidget *buddy)
{
    buddy->installEventFilter(this);
}

// Nothing is emitted while the spinner is disabled, for clicks and keys alike.
void UpDown::stepBy(int direction)
{
    if (isEnabled())
        emit stepped(direction);
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? +1 : -1);
            // Consuming the key keeps the buddy from handling Up or Down itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace krv

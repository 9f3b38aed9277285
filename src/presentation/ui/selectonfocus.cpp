#include "presentation/ui/selectonfocus.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace krv {

namespace {

class SelectOnFocus : public QObject
{
public:
    explicit SelectOnFocus(QWidget *box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Coming back to the window or from a popup leaves the box as the user left it.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                // After the click that gave the focus has placed its cursor.
                QPointer<QWidget> box = m_box;
                QTimer::singleShot(0, box, [box] {
                    if (!box || !box->hasFocus())
                        return;
                    if (auto *spin = qobject_cast<QAbstractSpinBox *>(box.data()))
                        spin->selectAll();
                    else if (auto *edit = qobject_cast<QLineEdit *>(box.data()))
                        edit->selectAll();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_box;
};

} // namespace

void selectAllOnFocus(QWidget *box)
{
    if (!box)
        return;
    auto *filter = new SelectOnFocus(box);
    box->installEventFilter(filter);
    // A spin box's text is edited in its own line edit, which gets the focus events.
    if (qobject_cast<QAbstractSpinBox *>(box))
        if (auto *edit = box->findChild<QLineEdit *>())
            edit->installEventFilter(filter);
}

} // namespace krv

#pragma once
// Number boxes select their whole text when they get the focus, by the keyboard or by a click,
// so that typing replaces the value instead of being inserted into it.
class QWidget;

namespace krv {

// `box` is a QLineEdit or a QAbstractSpinBox.
void selectAllOnFocus(QWidget *box);

} // namespace krv

#pragma once
// An up-down spinner bound to a text box (its buddy): each click steps the number in the box
// by one within the spinner's range. The box itself stays free text.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace krv {

class AdjustUpDown : public QWidget
{
    Q_OBJECT
public:
    explicit AdjustUpDown(QLineEdit *buddy, int minimum, int maximum, QWidget *parent = nullptr);

    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int singleStep() const { return 1; }
    int value() const { return m_value; }
    // Sets the value (held in range) and writes it to the buddy box.
    void setValue(int v);
    // One click: the buddy's number, held in range, moved by `steps`.
    void stepBy(int steps);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void valueChanged(int value);

private:
    QLineEdit *m_buddy;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_min;
    int m_max;
    int m_value;
};

} // namespace krv

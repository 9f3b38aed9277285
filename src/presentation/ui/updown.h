#pragma once
// An up-down spinner: two stacked arrow buttons bound to a text box (its buddy). It holds no
// value of its own beyond what its owner gives it; a click asks the owner to step.
#include <QWidget>

class QToolButton;

namespace krv {

class UpDown : public QWidget
{
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    // What the spinner shows and steps within (kept by the owner).
    void setRange(int minimum, int maximum);
    void setSingleStep(int step) { m_step = step; }
    void setValue(int value) { m_value = value; }
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int singleStep() const { return m_step; }
    int value() const { return m_value; }

    // The text box the spinner belongs to: the Up and Down keys in it step the spinner.
    void setBuddy(QWidget *buddy);

    // A click on an arrow: +1 up, -1 down.
    void stepBy(int direction);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void stepped(int direction);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
    int m_min = 0;
    int m_max = 100;
    int m_step = 1;
    int m_value = 0;
};

} // namespace krv

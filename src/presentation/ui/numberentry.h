#pragma once
// The typed entry beside a slider. Any number can be typed in full: the range is checked when
// the number is committed (Enter, leaving the box), by the parameter model, which refuses a
// number outside it; no key is dropped for being out of range and nothing is pulled into the
// range on the way. The arrows, Page Up/Down and the wheel step only within the range.
#include <QDoubleSpinBox>

namespace krv {

class NumberEntry : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit NumberEntry(QWidget *parent = nullptr);

    // The control's range in editor units (what stepping keeps to, what the width is made for).
    void setAllowedRange(double minimum, double maximum);
    double allowedMinimum() const { return m_min; }
    double allowedMaximum() const { return m_max; }

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    // Width the base class adds for its own (wide) range beyond what the allowed range needs.
    int surplusWidth() const;

    double m_min = 0;
    double m_max = 0;
};

} // namespace krv

/*
 * A double spin box whose base range is very wide, so any number can be typed, while stepping and
 * the size hints keep to a separate allowed range set by setAllowedRange. Until that is called the
 * allowed range is 0..0, so stepping is disabled in both directions once the value is 0.
 */
#include "presentation/ui/numberentry.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

namespace krv {

namespace {
// Wide enough for any number a box of this editor can be given, so typing is never cut short.
constexpr double TypingLimit = 999999999.0;
} // namespace

NumberEntry::NumberEntry(QWidget *parent) : QDoubleSpinBox(parent)
{
    setRange(-TypingLimit, TypingLimit);
    // Text that does not parse on commit goes back to the previous value.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

void NumberEntry::setAllowedRange(double minimum, double maximum)
{
    m_min = minimum;
    m_max = maximum;
    // The size hints depend on the allowed range, so the layout is asked to read them again.
    updateGeometry();
}

void NumberEntry::stepBy(int steps)
{
    // Example: value 9.5, step 1, maximum 10 → 10, and a further step up leaves 10 without calling
    // setValue; a typed value outside the range is pulled into it by the first step.
    const double target = std::clamp(value() + steps * singleStep(), m_min, m_max);
    if (target != value())
        setValue(target);
    selectAll();
}

QAbstractSpinBox::StepEnabled NumberEntry::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled e = StepNone;
    if (value() > m_min)
        e |= StepDownEnabled;
    if (value() < m_max)
        e |= StepUpEnabled;
    return e;
}

// Width of the widest text of the base range minus that of the allowed range, never negative; both
// hints subtract it.
int NumberEntry::surplusWidth() const
{
    const QFontMetrics fm(font());
    auto widest = [&](double lo, double hi) {
        return std::max(fm.horizontalAdvance(prefix() + textFromValue(lo) + suffix()),
                        fm.horizontalAdvance(prefix() + textFromValue(hi) + suffix()));
    };
    return std::max(0, widest(minimum(), maximum()) - widest(m_min, m_max));
}

QSize NumberEntry::sizeHint() const
{
    QSize s = QDoubleSpinBox::sizeHint();
    s.setWidth(s.width() - surplusWidth());
    return s;
}

QSize NumberEntry::minimumSizeHint() const
{
    QSize s = QDoubleSpinBox::minimumSizeHint();
    s.setWidth(std::max(0, s.width() - surplusWidth()));
    return s;
}

} // namespace krv

/*
 * Builds the spinner as two stacked arrow buttons next to its buddy box. Each click steps from the
 * number typed in the box at that moment, not from the stored value, so hand edits are respected.
 * setValue then clamps the result, writes it back to the box and emits valueChanged, leaving box,
 * value and listeners in agreement.
 */
#include "calibration/ui/adjustupdown.h"
#include "presentation/controls.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace krv {

AdjustUpDown::AdjustUpDown(QLineEdit *buddy, int minimum, int maximum, QWidget *parent)
    : QWidget(parent), m_buddy(buddy), m_min(minimum), m_max(maximum), m_value(minimum)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    for (QToolButton *b : {m_up, m_down}) {
        b->setArrowType(b == m_up ? Qt::UpArrow : Qt::DownArrow);
        // Holding a button down repeats its clicked signal, so each repeat steps once more.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        box->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void AdjustUpDown::setValue(int v)
{
    m_value = qBound(m_min, v, m_max);
    if (m_buddy)
        m_buddy->setText(QString::number(m_value));
    emit valueChanged(m_value);
}

void AdjustUpDown::stepBy(int steps)
{
    // When typedNumber gives no finite value, the last set value is used as the base instead.
    double current = m_buddy ? typedNumber(m_buddy->text()) : m_value;
    if (!std::isfinite(current))
        current = m_value;
    // Example with range 0..100: box "42.6" rounds to 43, so up gives 44; box "250" clamps to 100,
    // and up gives 101, which setValue clamps back to 100.
    const int base = int(qBound(double(m_min), std::round(current), double(m_max)));
    setValue(base + steps);
}

} // namespace krv

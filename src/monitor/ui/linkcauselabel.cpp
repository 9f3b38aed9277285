/*
 * Shows LinkHealth's fault line as one label: showHealth caches the text and state and copies the
 * text into the tool tip and the accessible description. paintEvent then draws the cached text
 * elided, with its weight and colour taken from the cached state.
 */
#include "monitor/ui/linkcauselabel.h"

#include <QPainter>

namespace krv {

LinkCauseLabel::LinkCauseLabel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Link_Cause_Label"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Link"));
}

void LinkCauseLabel::showHealth(const LinkHealth &health, Language lang)
{
    const QString text = health.faultLine(lang);
    // An unchanged text and state return early, so no repaint or tool-tip reset happens.
    if (text == m_text && health.state() == m_state)
        return;
    m_text = text;
    m_state = health.state();
    setToolTip(text);
    setAccessibleDescription(text);
    update();
}

QSize LinkCauseLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text) + 8, fontMetrics().height() + 4};
}

QSize LinkCauseLabel::minimumSizeHint() const
{
    // The minimum width ignores the text, so a long fault never widens the strip; paintEvent
    // elides the text instead.
    return {60, fontMetrics().height() + 4};
}

void LinkCauseLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    QFont f = font();
    f.setBold(m_state != LinkHealth::State::Good);
    p.setFont(f);
    const QColor ink = m_state == LinkHealth::State::Lost      ? QColor(192, 0, 0)
                       : m_state == LinkHealth::State::Failing ? QColor(160, 80, 0)
                                                               : QColor(112, 112, 112);
    p.setPen(ink);
    const QRect r = rect().adjusted(4, 0, -4, 0);
    p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(f).elidedText(m_text, Qt::ElideMiddle, r.width()));
}

} // namespace krv

#pragma once
// The status strip's line about the link: the last failure with its time and cause, in one line
// that never widens the strip (elided in the middle, so that both where and what stay in view;
// the whole line in its tool tip). Amber while the link fails, red once it is lost, grey for a
// failure the controller has answered after.
#include "monitor/linkhealth.h"

#include <QWidget>

namespace krv {

class LinkCauseLabel : public QWidget
{
    Q_OBJECT
public:
    explicit LinkCauseLabel(QWidget *parent = nullptr);

    void showHealth(const LinkHealth &health, Language lang);
    QString text() const { return m_text; }
    LinkHealth::State state() const { return m_state; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    LinkHealth::State m_state = LinkHealth::State::Good;
};

} // namespace krv

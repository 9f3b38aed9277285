#pragma once
// Short hint after a successful configuration write; closes itself after closeTimer (1000 ms).
#include "domain/language.h"
#include "link/clocktimer.h"

#include <QDialog>

class QLabel;

namespace krv {

class Reminder : public QDialog
{
    Q_OBJECT
public:
    // closeTimer runs on `clock` (the link's).
    explicit Reminder(Clock *clock = Clock::system(), QWidget *parent = nullptr);

    void applyLanguage(Language lang);
    // Shows the hint modally, centred, without blocking; finished() follows when closeTimer fires.
    void showHint(Language lang);
    ClockTimer *closeTimer() { return &m_timer; }
    QLabel *label() const { return m_label; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label;
    ClockTimer m_timer;
};

} // namespace krv

#pragma once
// Short hint after a successful configuration write; closes itself after Timer1 (1000 ms).
#include "domain/language.h"
#include "link/clocktimer.h"

#include <QDialog>

class QLabel;

namespace krv {

class Reminder : public QDialog
{
    Q_OBJECT
public:
    // Timer1 runs on `clock` (the link's).
    explicit Reminder(Clock *clock = Clock::system(), QWidget *parent = nullptr);

    void applyLanguage(Language lang);
    // Shows the hint modally, centred, without blocking; finished() follows when Timer1 fires.
    void showHint(Language lang);
    ClockTimer *Timer1() { return &m_timer; }
    QLabel *Label110() const { return m_label; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label;
    ClockTimer m_timer;
};

} // namespace krv

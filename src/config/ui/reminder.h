#pragma once
// Short hint after a successful configuration write; closes itself after Timer1 (1000 ms).
#include "domain/language.h"

#include <QDialog>
#include <QTimer>

class QLabel;

namespace krv {

class Reminder : public QDialog
{
    Q_OBJECT
public:
    explicit Reminder(QWidget *parent = nullptr);

    void applyLanguage(Language lang);
    // Shows the hint modally, centred, without blocking; finished() follows when Timer1 fires.
    void showHint(Language lang);
    QTimer *Timer1() { return &m_timer; }
    QLabel *Label110() const { return m_label; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label;
    QTimer m_timer;
};

} // namespace krv

#pragma once
// Progress of a configuration write: percentage, bar and Cancel. Not modal; it stays usable
// while the main window is disabled.
#include "domain/language.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace krv {

class DeliverDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DeliverDialog(QWidget *parent = nullptr);

    void applyLanguage(Language lang);
    // Shows the dialog for a new write: 0 %, not cancelled, centred on the screen.
    void start(Language lang);
    // The percentage (DeliverProgress); 100 closes the dialog.
    void setProgress(int percent);
    int progress() const;
    bool wasCancelled() const { return m_cancelled; }

    QProgressBar *progressBar() const { return m_bar; }
    QLabel *percentLabel() const { return m_percent; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

private:
    void showProgress(int value);
    void onCancel();

    QScrollBar *m_progress;
    QProgressBar *m_bar;
    QLabel *m_percent;
    QLabel *m_doneLabel;
    QLabel *m_heading;
    QPushButton *m_cancel;
    bool m_cancelled = false;
};

} // namespace krv

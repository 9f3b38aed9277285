/*
 * A non-modal progress window for configuration writes whose percentage lives in a hidden scroll
 * bar; every change of that value runs showProgress, which updates the bar and label. Reaching 100
 * resets the value to 0 and hides the window. start sets texts, resets the value and shows the
 * window centred; Cancel resets the value, marks the dialog cancelled, emits cancelRequested and
 * hides it.
 */
#include "config/ui/deliverdialog.h"
#include "config/transfertexts.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace krv {

DeliverDialog::DeliverDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DeliverDialog"));
    // Fixed dialog without a close box, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);

    // Holder of the current percentage; every change updates the display.
    m_progress = new QScrollBar(Qt::Horizontal, this);
    m_progress->setObjectName(QStringLiteral("DeliverProgress"));
    m_progress->setRange(0, 100);
    m_progress->hide();

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("Label3"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Deliver_ProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(320);
    m_doneLabel = new QLabel(this);
    m_doneLabel->setObjectName(QStringLiteral("Label2"));
    m_percent = new QLabel(QStringLiteral("0%"), this);
    m_percent->setObjectName(QStringLiteral("Label1"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setVerticalSpacing(10);
    grid->addWidget(m_heading, 0, 0, 1, 3);
    grid->addWidget(m_bar, 1, 0, 1, 3);
    grid->addWidget(m_doneLabel, 2, 0);
    grid->addWidget(m_percent, 2, 1);
    grid->addWidget(m_cancel, 2, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    connect(m_progress, &QScrollBar::valueChanged, this, &DeliverDialog::showProgress);
    connect(m_cancel, &QPushButton::clicked, this, &DeliverDialog::onCancel);
    applyLanguage(Language::English);
}

void DeliverDialog::applyLanguage(Language lang)
{
    using namespace transfertext;
    setWindowTitle(DeliverCaption.text(lang));
    m_heading->setText(DeliverHeading.text(lang));
    m_doneLabel->setText(DeliverCompleted.text(lang));
    m_cancel->setText(DeliverCancel.text(lang));
    // The size is fixed after the texts change, so it matches the current language.
    setFixedSize(sizeHint());
}

void DeliverDialog::start(Language lang)
{
    applyLanguage(lang);
    m_cancelled = false;
    m_progress->setValue(0);
    // Called directly because setValue(0) emits nothing when the value is already 0.
    showProgress(0);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void DeliverDialog::setProgress(int percent)
{
    // Out-of-range input is clamped: 150 becomes 100 and closes the dialog, -5 becomes 0.
    m_progress->setValue(qBound(0, percent, 100));
}

int DeliverDialog::progress() const
{
    return m_progress->value();
}

void DeliverDialog::showProgress(int value)
{
    m_bar->setValue(value);
    m_percent->setText(QString::number(value) + QLatin1Char('%'));
    // Resetting to 0 re-enters this slot with 0, so a hidden dialog is left showing 0% for the
    // next start.
    if (value == 100) {
        m_progress->setValue(0);
        hide();
    }
    // Once cancelled, any new percentage is put back to 0 until start clears the flag.
    if (m_cancelled)
        m_progress->setValue(0);
}

void DeliverDialog::onCancel()
{
    // The reset comes before the flag is set, so it still passes through showProgress and shows
    // 0%.
    m_progress->setValue(0);
    m_cancelled = true;
    emit cancelRequested();
    hide();
}

} // namespace krv

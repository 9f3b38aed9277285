/*
 * A modal reminder that shows a text and accepts itself one second after each show. The timer runs
 * on the given Clock, fires once, and its timeout accepts the dialog; showHint sets the texts,
 * centres the dialog and opens it.
 */
#include "config/ui/reminder.h"
#include "config/transfertexts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace krv {

Reminder::Reminder(Clock *clock, QWidget *parent) : QDialog(parent), m_timer(clock)
{
    setObjectName(QStringLiteral("Reminder"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label110"));
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 24, 40, 24);
    layout->addWidget(m_label);
    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    connect(&m_timer, &ClockTimer::timeout, this, &QDialog::accept);
    applyLanguage(Language::English);
}

void Reminder::applyLanguage(Language lang)
{
    setWindowTitle(transfertext::ReminderCaption.text(lang));
    m_label->setText(transfertext::ReminderText.text(lang));
    // At least 240 pixels wide, whatever the text length.
    setFixedSize(sizeHint().expandedTo(QSize(240, 0)));
}

void Reminder::showHint(Language lang)
{
    applyLanguage(lang);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    open();
}

void Reminder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Started on every show, so each reopening gets its own full second.
    m_timer.start();
}

} // namespace krv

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

    m_label3 = new QLabel(this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Deliver_ProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(320);
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label1 = new QLabel(QStringLiteral("0%"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setVerticalSpacing(10);
    grid->addWidget(m_label3, 0, 0, 1, 3);
    grid->addWidget(m_bar, 1, 0, 1, 3);
    grid->addWidget(m_label2, 2, 0);
    grid->addWidget(m_label1, 2, 1);
    grid->addWidget(m_cancel, 2, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    connect(m_progress, &QScrollBar::valueChanged, this, &DeliverDialog::DeliverProgress_Change);
    connect(m_cancel, &QPushButton::clicked, this, &DeliverDialog::CancelButton_Click);
    applyLanguage(Language::English);
}

void DeliverDialog::applyLanguage(Language lang)
{
    using namespace transfertext;
    setWindowTitle(DeliverCaption.text(lang));
    m_label3->setText(DeliverLabel3.text(lang));
    m_label2->setText(DeliverLabel2.text(lang));
    m_cancel->setText(DeliverCancel.text(lang));
    setFixedSize(sizeHint());
}

void DeliverDialog::start(Language lang)
{
    applyLanguage(lang);
    m_cancelled = false;
    m_progress->setValue(0);
    DeliverProgress_Change(0);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void DeliverDialog::setProgress(int percent)
{
    m_progress->setValue(qBound(0, percent, 100));
}

int DeliverDialog::progress() const
{
    return m_progress->value();
}

void DeliverDialog::DeliverProgress_Change(int value)
{
    m_bar->setValue(value);
    m_label1->setText(QString::number(value) + QLatin1Char('%'));
    if (value == 100) {
        m_progress->setValue(0);
        hide();
    }
    if (m_cancelled)
        m_progress->setValue(0);
}

void DeliverDialog::CancelButton_Click()
{
    m_progress->setValue(0);
    m_cancelled = true;
    emit cancelRequested();
    hide();
}

} // namespace krv

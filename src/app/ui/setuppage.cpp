#include "app/ui/setuppage.h"
#include "app/ui/shellcaptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace krv {

namespace {

QLabel *label(const char *name, QWidget *parent, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

SetupPage::SetupPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SetupPage"));

    auto *comm = new QGroupBox(this);
    comm->setObjectName(QStringLiteral("Frame2(81)"));
    auto *grid = new QGridLayout(comm);
    grid->setHorizontalSpacing(16);
    m_combo = new QComboBox(comm);
    m_combo->setObjectName(QStringLiteral("COM_Combo"));
    m_combo->setMinimumWidth(110);
    m_device = label("COM_Device_Label", comm);
    m_device->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_device->setMinimumWidth(160);

    grid->addWidget(label("Label66(9)", comm), 0, 0);
    grid->addWidget(m_combo, 0, 1);
    grid->addWidget(m_device, 0, 2);
    const char *fields[] = {"Label66(0)", "Label66(1)", "Label66(2)", "Label66(3)"};
    const char *values[] = {"9600", "8", "No", "2"}; // the line runs 8N2
    const char *valueNames[] = {"Label67(0)", "Label67(1)", "Label67(2)", "Label67(3)"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(label(fields[i], comm), i + 1, 0);
        grid->addWidget(label(valueNames[i], comm, QString::fromLatin1(values[i])), i + 1, 1);
    }
    grid->setColumnStretch(3, 1);

    auto *security = new QGroupBox(this);
    security->setObjectName(QStringLiteral("Frame2(82)"));
    auto *secLayout = new QVBoxLayout(security);
    m_passwordFrame = new QGroupBox(security);
    m_passwordFrame->setObjectName(QStringLiteral("Frame2(83)"));
    auto *pwLayout = new QHBoxLayout(m_passwordFrame);
    const char *buttons[] = {"OperatorPass_Command", "TechnicianPass_Command", "EngineerPass_Command"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(m_passwordFrame);
        b->setObjectName(QString::fromLatin1(buttons[i]));
        b->setMinimumWidth(110);
        pwLayout->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { emit passwordChangeRequested(i + 1); });
    }
    pwLayout->addStretch();
    secLayout->addWidget(m_passwordFrame);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(comm);
    outer->addWidget(security);
    outer->addStretch();

    connect(m_combo, &QComboBox::activated, this, [this](int i) { emit comActivated(m_combo->itemText(i)); });
    applyCaptions(Language::English);
}

void SetupPage::setDevicePath(const QString &path)
{
    m_device->setText(path);
}

void SetupPage::applyCaptions(Language lang)
{
    applyShellCaptions(this, QString::fromLatin1(kMainForm), lang);
}

} // namespace krv

#include "app/ui/setuppage.h"
#include "app/ui/shellcaptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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

    // A serial device server: the same frames over TCP.
    m_net = new QComboBox(comm);
    m_net->setObjectName(QStringLiteral("Net_Combo"));
    m_net->setEditable(true);
    m_net->setInsertPolicy(QComboBox::NoInsert);
    m_net->setMinimumWidth(220);
    m_net->lineEdit()->setPlaceholderText(QStringLiteral("tcp://192.168.1.20:4001"));
    auto *connectButton = new QPushButton(comm);
    connectButton->setObjectName(QStringLiteral("Net_Connect_Command"));
    auto *findButton = new QPushButton(comm);
    findButton->setObjectName(QStringLiteral("Find_Controllers_Command"));
    grid->addWidget(label("Net_Port_Label", comm), 1, 0);
    grid->addWidget(m_net, 1, 1, 1, 2);
    grid->addWidget(connectButton, 1, 3);
    grid->addWidget(findButton, 2, 3);
    // The controllers that edge nodes publish on an MQTT broker.
    auto *fleetButton = new QPushButton(comm);
    fleetButton->setObjectName(QStringLiteral("Fleet_Command"));
    grid->addWidget(fleetButton, 3, 3);

    const char *fields[] = {"Label66(0)", "Label66(1)", "Label66(2)", "Label66(3)"};
    const char *values[] = {"9600", "8", "No", "2"}; // the line runs 8N2
    const char *valueNames[] = {"Label67(0)", "Label67(1)", "Label67(2)", "Label67(3)"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(label(fields[i], comm), i + 2, 0);
        grid->addWidget(label(valueNames[i], comm, QString::fromLatin1(values[i])), i + 2, 1);
    }
    grid->setColumnStretch(4, 1);
    auto connectNet = [this] {
        const QString text = m_net->currentText().trimmed();
        if (!text.isEmpty())
            emit networkPortActivated(text);
    };
    connect(connectButton, &QPushButton::clicked, this, connectNet);
    connect(m_net->lineEdit(), &QLineEdit::returnPressed, this, connectNet);
    connect(m_net, &QComboBox::activated, this, connectNet);
    connect(findButton, &QPushButton::clicked, this, &SetupPage::findControllersRequested);
    connect(fleetButton, &QPushButton::clicked, this, &SetupPage::fleetRequested);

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

void SetupPage::setRecentNetworkPorts(const QStringList &ports)
{
    const QString current = m_net->currentText();
    m_net->clear();
    m_net->addItems(ports);
    m_net->setCurrentText(current);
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

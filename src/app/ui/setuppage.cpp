/*
 * Builds the setup tab from two groups. The communication group holds the COM selector, the
 * network entry, the find and fleet buttons, a status line and the fixed line settings. The
 * security group holds the three password buttons. The page holds no port logic: each user action
 * leaves as a signal, and the window answers through the setters. setComEntries, showComChosen and
 * showNetworkChosen block the combo's signals while they change it, so their changes reach no
 * connected slot.
 */
#include "app/ui/setuppage.h"
#include "presentation/ui/accessiblenames.h"
#include "app/ui/shellcaptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <functional>
#include <QVBoxLayout>

namespace krv {

namespace {

QLabel *label(const char *name, QWidget *parent, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// The COM selector asks for a fresh list each time it opens, so that a port that appeared
// since (a simulator started, an adapter plugged in) can be chosen at once.
class PortCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Optional. When it is unset, the popup opens on the list as it stands.
    std::function<void()> beforePopup;

    void showPopup() override
    {
        // The callback runs before the base class builds the popup, so entries it replaces are the
        // ones shown.
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

} // namespace

SetupPage::SetupPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SetupPage"));

    auto *comm = new QGroupBox(this);
    comm->setObjectName(QStringLiteral("Frame2(81)"));
    auto *grid = new QGridLayout(comm);
    grid->setHorizontalSpacing(16);
    auto *combo = new PortCombo(comm);
    // Opening the list emits the same signal as Refresh, so both ask for a new port search.
    combo->beforePopup = [this] { emit portListRequested(); };
    m_combo = combo;
    m_combo->setObjectName(QStringLiteral("COM_Combo"));
    m_combo->setMinimumWidth(110);
    m_device = label("COM_Device_Label", comm);
    // The label is selectable so the user can copy the device path.
    m_device->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_device->setMinimumWidth(160);

    grid->addWidget(label("Label66(9)", comm), 0, 0);
    grid->addWidget(m_combo, 0, 1);
    grid->addWidget(m_device, 0, 2);
    auto *refresh = new QPushButton(comm);
    refresh->setObjectName(QStringLiteral("COM_Refresh_Command"));
    grid->addWidget(refresh, 0, 3);
    connect(refresh, &QPushButton::clicked, this, &SetupPage::portListRequested);

    // A serial device server: the same frames over TCP.
    m_net = new QComboBox(comm);
    m_net->setObjectName(QStringLiteral("Net_Combo"));
    m_net->setEditable(true);
    // With NoInsert, typed text is not added to the list on Return. The list holds only what
    // setRecentNetworkPorts gives.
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
    // Find and Fleet sit in column 3, in rows 3 and 4, beside the fixed line settings.
    grid->addWidget(findButton, 3, 3);
    // The controllers that edge nodes publish on an MQTT broker.
    auto *fleetButton = new QPushButton(comm);
    fleetButton->setObjectName(QStringLiteral("Fleet_Command"));
    grid->addWidget(fleetButton, 4, 3);

    // What became of the port chosen last.
    m_status = label("Port_Status_Label", comm);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The status line stays hidden until setPortStatus gets a non-empty text. It spans columns 0
    // to 2, between the network row and the line settings.
    m_status->hide();
    grid->addWidget(m_status, 2, 0, 1, 3);

    const char *fields[] = {"Label66(0)", "Label66(1)", "Label66(2)", "Label66(3)"};
    const char *values[] = {"9600", "8", "No", "2"}; // the line runs 8N2
    const char *valueNames[] = {"Label67(0)", "Label67(1)", "Label67(2)", "Label67(3)"};
    // Rows 3 to 6 each hold a caption label and a value label. The values are display text only.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(label(fields[i], comm), i + 3, 0);
        grid->addWidget(label(valueNames[i], comm, QString::fromLatin1(values[i])), i + 3, 1);
    }
    // The empty column 4 takes all extra width, which keeps the controls packed to the left.
    grid->setColumnStretch(4, 1);
    auto connectNet = [this] {
        // Surrounding spaces are dropped, and an empty entry emits nothing, so Connect on a blank
        // field does nothing.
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

    // activated fires only on a user choice, not on setCurrentIndex, so selections made by
    // setComEntries never reach comActivated.
    connect(m_combo, &QComboBox::activated, this, [this](int i) { emit comActivated(m_combo->itemText(i)); });
    // English captions are set at once, so every button has text before applyCaptions is called
    // with another language.
    applyCaptions(Language::English);
}

void SetupPage::setRecentNetworkPorts(const QStringList &ports)
{
    // clear() would also drop the text being typed, so that text is saved and put back after the
    // list is rebuilt.
    const QString current = m_net->currentText();
    m_net->clear();
    m_net->addItems(ports);
    m_net->setCurrentText(current);
}

void SetupPage::setDevicePath(const QString &path)
{
    m_device->setText(path);
}

void SetupPage::setComEntries(const QStringList &entries, int current)
{
    const QSignalBlocker block(m_combo);
    // The combo is rebuilt only when the count or any entry's text differs; otherwise only the
    // selection moves. For example, entries {COM1, COM2} over the same two items skip clear().
    if (m_combo->count() != entries.size() || [&] {
            for (int i = 0; i < entries.size(); ++i)
                if (m_combo->itemText(i) != entries[i])
                    return true;
            return false;
        }()) {
        m_combo->clear();
        m_combo->addItems(entries);
    }
    // current may be -1, which leaves no entry selected.
    m_combo->setCurrentIndex(current);
}

void SetupPage::showComChosen()
{
    const QSignalBlocker block(m_net);
    // Index -1 and an empty edit text show that no network port is chosen. The blocker keeps the
    // resulting change signals from reaching slots.
    m_net->setCurrentIndex(-1);
    m_net->clearEditText();
}

void SetupPage::showNetworkChosen()
{
    const QSignalBlocker block(m_combo);
    // Only the COM selection is cleared; the network entry keeps its text.
    m_combo->setCurrentIndex(-1);
}

void SetupPage::setPortStatus(const QString &text, bool problem)
{
    m_status->setText(text);
    // When problem is set, the text is shown in bold dark red; otherwise the style sheet is reset.
    m_status->setStyleSheet(problem ? QStringLiteral("QLabel { color: #b00000; font-weight: bold; }") : QString());
    m_status->setVisible(!text.isEmpty());
}

QString SetupPage::portStatus() const
{
    return m_status->text();
}

void SetupPage::applyCaptions(Language lang)
{
    applyShellCaptions(this, QString::fromLatin1(kMainForm), lang);
    // The port lists by their captions (a screen reader would otherwise say the chosen entry only).
    labelFields(findChild<QLabel *>(QStringLiteral("Label66(9)")), {m_combo});
    labelFields(findChild<QLabel *>(QStringLiteral("Net_Port_Label")), {m_net});
}

} // namespace krv

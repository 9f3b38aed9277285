#pragma once
// Tab 3 of the main window: the port selector and the password buttons.
#include "domain/language.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace krv {

class SetupPage : public QWidget
{
    Q_OBJECT
public:
    explicit SetupPage(QWidget *parent = nullptr);

    QComboBox *portCombo() const { return m_combo; }
    // The editable network port entry (tcp://HOST:PORT) with the recent entries as its list.
    QComboBox *netCombo() const { return m_net; }
    void setRecentNetworkPorts(const QStringList &ports);
    QGroupBox *passwordFrame() const { return m_passwordFrame; }
    // Shows the device behind the selected entry ("/dev/pts/3"), or nothing.
    void setDevicePath(const QString &path);
    // Replaces the COM entries, `current` selected (-1: none), without a selection signal.
    void setComEntries(const QStringList &entries, int current);
    // One port is chosen at a time: a COM entry (the network entry is emptied) or a network
    // port (no COM entry is selected).
    void showComChosen();
    void showNetworkChosen();
    // What became of the port chosen last (opened, answered, silent, cannot be opened), under
    // the selectors; `problem` shows it as a fault. Empty hides it.
    void setPortStatus(const QString &text, bool problem);
    QString portStatus() const;
    void applyCaptions(Language lang);

signals:
    // The COM list is about to be shown, or Refresh was pressed: the ports are looked for again.
    void portListRequested();
    // The user picked an entry of portCombo.
    void comActivated(const QString &entryText);
    // The user asked to connect to the network port in the entry.
    void networkPortActivated(const QString &port);
    // The user asked for the controllers on the open line.
    void findControllersRequested();
    // "Fleet…": the controllers published on an MQTT broker.
    void fleetRequested();
    // OperatorPass_Command (1), TechnicianPass_Command (2) or EngineerPass_Command (3).
    void passwordChangeRequested(int line);

private:
    QComboBox *m_combo;
    QComboBox *m_net;
    QLabel *m_device;
    QLabel *m_status;
    QGroupBox *m_passwordFrame;
};

} // namespace krv

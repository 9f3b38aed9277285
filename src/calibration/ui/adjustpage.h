#pragma once
// Tab 4 of the main window: calibration of the controller's measuring channels.
//
// Four frames groupBox(0..3) hold the sixteen rows: caption captionLabel(i), reading readingLabel(i),
// target box targetEdit(i) with its spinner targetSpinner(i), and the button setButton(i) ("Set");
// each frame ends with setAllButton(g) ("Set All") and defaultButton(g) ("Default"). The lamps ShpTxd
// and ShpRxd show the cycle's traffic. The cycle itself (krv::AdjustCycle) runs on every
// adjustTick() the main window's adjustTimer delivers.
#include "widgets/pagehooks.h"
#include "calibration/adjustcycle.h"
#include "link/linkwatch.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace krv {

class AdjustUpDown;
class LinkBanner;

class AdjustPage : public QWidget, public AdjustHooks
{
    Q_OBJECT
public:
    explicit AdjustPage(ShellApi &shell, QWidget *parent = nullptr);

    // AdjustHooks
    void applyCaptions(Language lang) override;
    void adjustTick() override;

    AdjustCycle &cycle() { return m_cycle; }

    QLabel *captionLabel(int i) const { return m_caption.at(i); }
    QLabel *readingLabel(int i) const { return m_reading.at(i); }
    QLineEdit *targetEdit(int i) const { return m_target.at(i); }
    AdjustUpDown *targetSpinner(int i) const { return m_spinner.at(i); }
    QPushButton *setButton(int i) const { return m_set.at(i); }
    QPushButton *setAllButton(int g) const { return m_setAll.at(g); }
    QPushButton *defaultButton(int g) const { return m_default.at(g); }
    QGroupBox *groupBox(int g) const { return m_frame.at(g); }
    // Since when the controller has not answered; the banner and the greyed readings show it.
    const LinkWatch &linkWatch() const { return m_watch; }

private:
    QGroupBox *buildGroup(int g);
    void showReadings();
    void setLamp(QLabel *lamp, bool green);
    void onCycleFinished(bool readsOk);

    ShellApi &m_shell;
    AdjustCycle m_cycle;
    std::array<QGroupBox *, adjust::GroupCount> m_frame{};
    std::array<QPushButton *, adjust::GroupCount> m_setAll{};
    std::array<QPushButton *, adjust::GroupCount> m_default{};
    std::array<QLabel *, adjust::RowCount> m_caption{};
    std::array<QLabel *, adjust::RowCount> m_reading{};
    std::array<QLineEdit *, adjust::RowCount> m_target{};
    std::array<AdjustUpDown *, adjust::RowCount> m_spinner{};
    std::array<QPushButton *, adjust::RowCount> m_set{};
    QLabel *m_txd = nullptr;
    QLabel *m_rxd = nullptr;
    LinkBanner *m_banner = nullptr;
    LinkWatch m_watch;
};

} // namespace krv

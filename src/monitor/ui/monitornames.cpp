// MonitorPage: the name tables that bind the page's widgets (by objectName) to the read-outs,
// display items, lamps and lists of the polling cycle.
#include "monitor/ui/monitorpage.h"
#include "history/eventrecorder.h"
#include "history/livedata.h"
#include "history/ui/livedatabar.h"
#include "widgets/confirm.h"
#include "widgets/linkbanner.h"
#include "session/stationaddress.h"
#include "widgets/stationaddressbinder.h"
#include "session/appcontext.h"
#include "session/controllersession.h"
#include "monitor/ui/indicators.h"
#include "monitor/ui/linkcauselabel.h"
#include "monitor/ui/readoutnames.h"
#include "presentation/ui/captionapplier.h"
#include "presentation/vocabulary.h"

#include <algorithm>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace krv {

// Maps each Readout to the objectName of the label that shows it. The table is a function-local
// static, built once on the first call and shared by every page. The names must match those set in
// monitorlayout.cpp exactly; for example, Readout::Battery2 maps to "Test_Misc_Label(24)" in the
// module information group.
const ReadoutNames &MonitorPage::readoutNames()
{
    // clang-format off
    static const ReadoutNames names = {
        {Readout::MainsV1, "MAINS_ULN_Label(0)"},
        {Readout::MainsV2, "MAINS_ULN_Label(1)"},
        {Readout::MainsV3, "MAINS_ULN_Label(2)"},
        {Readout::MainsHz, "MAINS_Freq_Label"},
        {Readout::GensV1, "GENS_ULN_Label(0)"},
        {Readout::GensV2, "GENS_ULN_Label(1)"},
        {Readout::GensV3, "GENS_ULN_Label(2)"},
        {Readout::GensHz, "GENS_Freq_Label"},
        {Readout::LoadI1, "Load_I_Label(0)"},
        {Readout::LoadI2, "Load_I_Label(1)"},
        {Readout::LoadI3, "Load_I_Label(2)"},
        {Readout::ActivePower, "Load_Power_Label"},
        {Readout::ReactivePower, "BPower_Label"},
        {Readout::ApparentPower, "VAPower_Label"},
        {Readout::PowerFactor, "PowerF_Label"},
        {Readout::Temperature, "Wt_Label"},
        {Readout::OilPressure, "Op_Label"},
        {Readout::FuelLevel, "BA1_Label"},
        {Readout::ConfigSensor, "Sr_Label"},
        {Readout::Speed, "Speed_Label"},
        {Readout::Battery, "Bat_Label"},
        {Readout::Charge, "D_Label"},
        {Readout::RunTime, "GRunTime_Label"},
        {Readout::Energy, "GEnergy_Label"},
        {Readout::Version, "ModInf_Ver_Label"},
        {Readout::Battery2, "Test_Misc_Label(24)"},
        {Readout::SensorUnit, "Test_Lamp_Label(21)"},
        {Readout::StateLine, "StateDelay_Label"},
    };
    // clang-format on
    return names;
}

// Maps display items to widget names, together with the kind of control each one is. A widget may
// appear both here and in readoutNames: Sr_Label, for example, is both Readout::ConfigSensor and
// DisplayItem::SensorValue. Like the other tables, this one is built once.
const DisplayNames &MonitorPage::displayNames()
{
    using D = DisplayItem;
    using C = DisplayControl;
    // clang-format off
    static const DisplayNames names = {
        {D::MainsPhase2Value, "MAINS_ULN_Label(1)", C::Label},
        {D::MainsPhase2Frame, "Shape8(9)", C::Frame},
        {D::MainsPhase2Unit, "Test_Lamp_Label(19)", C::Label},
        {D::MainsPhase3Value, "MAINS_ULN_Label(2)", C::Label},
        {D::MainsPhase3Frame, "Shape8(10)", C::Frame},
        {D::MainsPhase3Unit, "Test_Lamp_Label(18)", C::Label},
        {D::GensPhase1Value, "GENS_ULN_Label(0)", C::Label},
        {D::GensPhase2Value, "GENS_ULN_Label(1)", C::Label},
        {D::GensPhase2Frame, "Shape8(5)", C::Frame},
        {D::GensPhase2Unit, "Test_Lamp_Label(5)", C::Label},
        {D::GensPhase3Value, "GENS_ULN_Label(2)", C::Label},
        {D::GensPhase3Frame, "Shape8(6)", C::Frame},
        {D::GensPhase3Unit, "Test_Lamp_Label(6)", C::Label},
        {D::MainsViewButton, "Change_LN_Command(0)", C::Button},
        {D::GensViewButton, "Change_LN_Command(1)", C::Button},
        {D::MainsViewLabel, "Test_LN_Label(0)", C::Label},
        {D::GensViewLabel, "Test_LN_Label(1)", C::Label},
        {D::SensorCaption, "Label15", C::Label},
        {D::SensorValue, "Sr_Label", C::Label},
        {D::SensorFrame, "Shape8(0)", C::Frame},
        {D::SensorUnit, "Test_Lamp_Label(21)", C::Label},
        {D::FuelLevelCaption, "BA1_Type_Label", C::Label},
        {D::FuelLevelValue, "BA1_Label", C::Label},
        {D::FuelLevelFrame, "Shape8(17)", C::Frame},
        {D::FuelLevelUnit, "Test_Lamp_Label(15)", C::Label},
        {D::CommandFrame, "Frame4", C::Frame},
        {D::StartCommand, "Remote_Command(0)", C::Button},
        {D::StopCommand, "Remote_Command(1)", C::Button},
        {D::TestCommand, "Remote_Command(2)", C::Button},
        {D::AutoCommand, "Remote_Command(3)", C::Button},
        {D::ManualCommand, "Remote_Command(4)", C::Button},
        {D::Output1Caption, "Out_Label(1)", C::Label},
        {D::Output2Caption, "Out_Label(2)", C::Label},
        {D::Output3Caption, "Out_Label(3)", C::Label},
        {D::Output4Caption, "Out_Label(4)", C::Label},
        {D::Output5Caption, "Out_Label(0)", C::Label},
        {D::Input1Caption, "Input_Label(1)", C::Label},
        {D::Input2Caption, "Input_Label(2)", C::Label},
        {D::Input3Caption, "Input_Label(3)", C::Label},
        {D::Input4Caption, "Input_Label(4)", C::Label},
        {D::MainsStateList, "MAINS_State_List", C::List},
        {D::MainsStateHeading, "MAINS_State_Label", C::Label},
        {D::GensStateList, "GENS_State_List", C::List},
        {D::GensStateHeading, "GENS_State_Label", C::Label},
        {D::WarningList, "WARN_List", C::List},
        {D::WarningHeading, "WARN_Label(0)", C::Label},
        {D::WarningStripHeading, "WARN_Label(1)", C::Label},
        {D::ShutdownList, "SHUTDOWN_List", C::List},
        {D::ShutdownHeading, "SHUTDOWN_Label(0)", C::Label},
        {D::ShutdownStripHeading, "SHUTDOWN_Label(1)", C::Label},
    };
    // clang-format on
    return names;
}

// Lamp names cover both the drawn LampShape widgets and the output LED push buttons;
// bindStatusControls stores each as a plain QWidget, so either kind fits. OUTn_LED is Output n,
// matching the "OUT%1_LED" names of the layout.
const LampNames &MonitorPage::lampNames()
{
    // clang-format off
    static const LampNames names = {
        {Lamp::MainsNormal, "Test_Lamp(0)"},
        {Lamp::MainsOnLoad, "Test_Lamp(1)"},
        {Lamp::GensNormal, "Test_Lamp(2)"},
        {Lamp::GensOnLoad, "Test_Lamp(3)"},
        {Lamp::AutoMode, "Test_Misc_Lamp(0)"},
        {Lamp::ManualMode, "Test_Misc_Lamp(1)"},
        {Lamp::TestMode, "Test_Misc_Lamp(3)"},
        {Lamp::StopMode, "Test_Misc_Lamp(4)"},
        {Lamp::CommonAlarm, "Test_Misc_Lamp(5)"},
        {Lamp::StartOutput, "start_out_LED"},
        {Lamp::FuelOutput, "fuel_out_LED"},
        {Lamp::Output1, "OUT1_LED"},
        {Lamp::Output2, "OUT2_LED"},
        {Lamp::Output3, "OUT3_LED"},
        {Lamp::Output4, "OUT4_LED"},
        {Lamp::Output5, "OUT5_LED"},
        {Lamp::Transmit, "TXD_Lamp"},
        {Lamp::Receive, "RXD_Lamp"},
    };
    // clang-format on
    return names;
}

// The four state lists built by buildStateDisplay; bindStatusControls expects each of them to be a
// QListWidget.
const ListNames &MonitorPage::listNames()
{
    static const ListNames names = {
        {StateList::Mains, "MAINS_State_List"},
        {StateList::Gens, "GENS_State_List"},
        {StateList::Warn, "WARN_List"},
        {StateList::Shutdown, "SHUTDOWN_List"},
    };
    return names;
}

// Resolves every lamp, list, input drawing and the normal label by objectName among the page's
// descendants. This has to run after the build methods, because findChild only sees widgets
// already parented to the page. Any name not found is recorded in m_unboundStatus, and its slot is
// left null.
void MonitorPage::bindStatusControls()
{
    // Looked up on this page only; a name without a control is kept for the page's tests.
    m_unboundStatus.clear();
    // find records each missing name as a side effect; since the list was emptied just before, a
    // repeat call reports only the current misses.
    const auto find = [this](const QString &name) {
        QWidget *w = findChild<QWidget *>(name);
        if (!w)
            m_unboundStatus << name;
        return w;
    };
    for (const LampName &n : lampNames())
        m_lamps[int(n.lamp)] = find(QLatin1String(n.name));
    for (const ListName &n : listNames()) {
        // qobject_cast returns null when the widget exists but is not a QListWidget, and that name
        // is then recorded too. The contains check stops a name that find already recorded from
        // appearing twice.
        m_lists[int(n.list)] = qobject_cast<QListWidget *>(find(QLatin1String(n.name)));
        if (!m_lists[int(n.list)] && !m_unboundStatus.contains(QLatin1String(n.name)))
            m_unboundStatus << QLatin1String(n.name);
    }
    // The drawing names use the zero-based index, so the first input is Line4(0) and Line3(0), as
    // buildMimic creates them.
    for (int i = 0; i < DigitalInputCount; ++i) {
        m_inputClosed[i] = find(item("Line4", i));
        m_inputOpen[i] = find(item("Line3", i));
    }
    // NORMAL_Label comes from buildHintFrame, so the hint frame must already be parented under the
    // page when this runs.
    m_normal = find(QStringLiteral("NORMAL_Label"));
}

} // namespace krv

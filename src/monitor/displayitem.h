#pragma once
// Everything a display rule of the core changes on a page (shown, enabled, caption, list
// index, heading colours), by what it is, never by the control that shows it. Each page that
// shows items binds them to its controls with one name table.
//
// Adding an item: one enumerator here (before the last one, or move ItemCount along), and one
// row in the display name table of the page that shows it (MonitorPage::displayNames() or
// ConfigEditorPage::displayNames()). The page tests fail while an item has no row, or a row
// names no control of the right kind on its page.
#include "monitor/remotecommands.h"

namespace krv {

enum class DisplayItem {
    // Voltage read-outs of the monitoring page: value, frame and unit label of a phase.
    MainsPhase2Value, MainsPhase2Frame, MainsPhase2Unit,
    MainsPhase3Value, MainsPhase3Frame, MainsPhase3Unit,
    GensPhase1Value,
    GensPhase2Value, GensPhase2Frame, GensPhase2Unit,
    GensPhase3Value, GensPhase3Frame, GensPhase3Unit,
    // L-N / L-L views: the toggle buttons and the labels naming the view shown.
    MainsViewButton, GensViewButton,
    MainsViewLabel, GensViewLabel,
    // The configurable sensor's reading and the fuel-level reading: caption, value, frame, unit.
    SensorCaption, SensorValue, SensorFrame, SensorUnit,
    FuelLevelCaption, FuelLevelValue, FuelLevelFrame, FuelLevelUnit,
    // The frame of the remote-command and view buttons, and the remote-command buttons in the
    // order of the remote commands.
    CommandFrame,
    StartCommand, StopCommand, TestCommand, AutoCommand, ManualCommand,
    // Captions of the outputs and of the digital inputs.
    Output1Caption, Output2Caption, Output3Caption, Output4Caption, Output5Caption,
    Input1Caption, Input2Caption, Input3Caption, Input4Caption,
    // The state display's lists and their headings; the status strip's headings.
    MainsStateList, MainsStateHeading,
    GensStateList, GensStateHeading,
    WarningList, WarningHeading, WarningStripHeading,
    ShutdownList, ShutdownHeading, ShutdownStripHeading,
    // The configuration editor: the settings frames of input 3 (fuel-level sender or digital
    // input) and of the configurable sensor, their input-type lists, and the caption of the
    // configurable sensor's threshold.
    FuelInputFrame, SensorInputFrame,
    FuelInputTypeList, SensorInputTypeList,
    SensorThresholdCaption,
};
constexpr int DisplayItemCount = int(DisplayItem::SensorThresholdCaption) + 1;

// The button of remote command `index` (0..RemoteCommandCount-1).
constexpr DisplayItem remoteCommandButton(int index)
{
    return DisplayItem(int(DisplayItem::StartCommand) + index);
}
static_assert(int(DisplayItem::ManualCommand) - int(DisplayItem::StartCommand) + 1 == RemoteCommandCount);

// Caption of output `n` (1..5) and of digital input `n` (1..4).
constexpr DisplayItem outputCaption(int n)
{
    return DisplayItem(int(DisplayItem::Output1Caption) + n - 1);
}
constexpr DisplayItem inputCaption(int n)
{
    return DisplayItem(int(DisplayItem::Input1Caption) + n - 1);
}

} // namespace krv

/*
 * Holds one static table of the translatable captions, tab captions, tooltips and window titles,
 * keyed by page, control object name, property kind and index, and looks rows up in it. Texts are
 * marked with QT_TRANSLATE_NOOP in the "krv740" context, so they are only collected for
 * translation here and turned into words by a row's text(lang) at lookup; the three-argument form
 * adds a disambiguation so equal source texts can be translated apart. findCaption matches a row's
 * form, derived by formName, not its page; caption() adds a warning and an empty result on a miss.
 */
#include "presentation/captions.h"

#include <QDebug>

namespace krv {

namespace {

using P = CaptionPage;
using K = CaptionProperty;

// clang-format off
const CaptionRow kRows[] = {
    // Tab captions (tab numbers from 0); the blanks are part of the texts. The main window's tabs
    // and the configuration manager's buttons carry mnemonics (Alt+letter).
    {P::MainWindow, "SSTab1", K::TabCaption, 0, QT_TRANSLATE_NOOP("krv740", " &Config Manager "), false},
    {P::MainWindow, "SSTab1", K::TabCaption, 1, QT_TRANSLATE_NOOP("krv740", " &Edit Config "), false},
    {P::MainWindow, "SSTab1", K::TabCaption, 2, QT_TRANSLATE_NOOP("krv740", " Re&mote supervision "), false},
    {P::MainWindow, "SSTab1", K::TabCaption, 3, QT_TRANSLATE_NOOP("krv740", "Se&tup "), false},
    {P::MainWindow, "SSTab1", K::TabCaption, 4, QT_TRANSLATE_NOOP("krv740", "&Adjust"), false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 0, QT_TRANSLATE_NOOP("krv740", " Module "), false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 1, QT_TRANSLATE_NOOP("krv740", "   Misc   "), false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 2, QT_TRANSLATE_NOOP("krv740", "Inputs/Outputs  "), false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 3, QT_TRANSLATE_NOOP("krv740", "  Timers  "), false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 4, QT_TRANSLATE_NOOP("krv740", " Threshold  "), false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 5, QT_TRANSLATE_NOOP("krv740", "Engine  Run"), false},
    {P::ConfigEditor, "SSTab2", K::TabCaption, 6, QT_TRANSLATE_NOOP("krv740", "Maintenance"), false},
    {P::ConfigEditor, "SSTab3", K::TabCaption, 0, QT_TRANSLATE_NOOP("krv740", "Analogue inputs"), false},
    {P::ConfigEditor, "SSTab3", K::TabCaption, 1, {QT_TRANSLATE_NOOP3("krv740", "Digital inputs", "captions")}, false},
    {P::ConfigEditor, "SSTab3", K::TabCaption, 2, QT_TRANSLATE_NOOP("krv740", "Digital outputs"), false},
    {P::ConfigEditor, "SSTab4", K::TabCaption, 0, QT_TRANSLATE_NOOP("krv740", "Threshold 1"), false},
    {P::ConfigEditor, "SSTab4", K::TabCaption, 1, QT_TRANSLATE_NOOP("krv740", "Threshold 2"), false},
    {P::ConfigEditor, "SSTab6", K::TabCaption, 0, QT_TRANSLATE_NOOP("krv740", "Start Timers"), false},
    {P::ConfigEditor, "SSTab6", K::TabCaption, 1, QT_TRANSLATE_NOOP("krv740", "Load/Stopping Timers"), false},
    {P::Monitor, "SSTab9", K::TabCaption, 0, QT_TRANSLATE_NOOP("krv740", " Mimic display "), false},
    {P::Monitor, "SSTab9", K::TabCaption, 1, QT_TRANSLATE_NOOP("krv740", " State display"), false},

    // Status line and the configuration manager buttons.
    {P::MainWindow, "Label2(23)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Module type"), false},
    {P::MainWindow, "Label2(132)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Access level"), false},
    {P::MainWindow, "Label2(133)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "File loaded"), false},
    {P::MainWindow, "FileLoad_Label", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Default", "captions")}, false},
    {P::MainWindow, "Load_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "&Load from disk"), false},
    {P::MainWindow, "Save_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "&Save to disk"), false},
    {P::MainWindow, "Read_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "&Read from controller"), false},
    {P::MainWindow, "Write_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "&Write to controller"), false},
    {P::MainWindow, "Exit_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "E&xit program"), false},

    // Configuration editor: module options.
    {P::ConfigEditor, "Frame2(101)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Module Address"), false},
    {P::ConfigEditor, "Label2(21)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Current"), false},
    {P::ConfigEditor, "Label2(22)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Setting"), false},
    {P::ConfigEditor, "Frame3", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Module Type"), false},
    {P::ConfigEditor, "Module_Option(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Auto Start Module"), false},
    {P::ConfigEditor, "Module_Option(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "AMF Module"), false},
    {P::ConfigEditor, "Frame9", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Module power on "), false},
    {P::ConfigEditor, "Option1", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Stop mode"), false},
    {P::ConfigEditor, "Option2", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Manual mode"), false},
    {P::ConfigEditor, "Option3", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Auto mode"), false},
    {P::ConfigEditor, "Frame1", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Crank disconnect"), false},
    {P::ConfigEditor, "hide_Check(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Generator frequency"), false},
    {P::ConfigEditor, "hide_Check(1)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Magnetic pickup", "captions")}, false},
    {P::ConfigEditor, "hide_Check(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Oil pressure"), false},
    {P::ConfigEditor, "Label2(69)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Crank disconnect on generator frequency"), false},
    {P::ConfigEditor, "Label2(121)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Crank disconnect on magnetic pickup"), false},
    {P::ConfigEditor, "Label2(70)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Crank disconnect on oil press."), false},
    {P::ConfigEditor, "Frame2(39)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Load current"), false},
    {P::ConfigEditor, "Label2(62)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "CT primary (L1,L2,L3)"), false},
    {P::ConfigEditor, "Label2(63)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Generator full load rating"), false},
    {P::ConfigEditor, "Label2(66)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Percentage overcurrent"), false},
    {P::ConfigEditor, "Frame2(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Sensing options"), false},
    {P::ConfigEditor, "Label2(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Magnetic pickup"), false},
    {P::ConfigEditor, "Label2(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "flywheel teeth(*10)"), false},
    {P::ConfigEditor, "Label2(7)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Generator"), false},
    {P::ConfigEditor, "Label2(9)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Poles"), false},
    {P::ConfigEditor, "Label2(4)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "AC System"), false},
    {P::ConfigEditor, "Frame2(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Language"), false},
    {P::ConfigEditor, "Label2(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Module language"), false},
    {P::ConfigEditor, "Frame2(5)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Starting options"), false},
    {P::ConfigEditor, "Label2(8)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Number of start attempts"), false},

    // Configuration editor: inputs and outputs.
    {P::ConfigEditor, "Label2(5)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Engine temperature"), false},
    {P::ConfigEditor, "Label2(10)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Oil pressure", "captions")}, false},
    {P::ConfigEditor, "Label2(6)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Fuel level", "captions 2")}, false},
    {P::ConfigEditor, "Label2(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Open Circuit Action"), false},
    {P::ConfigEditor, "Label2(11)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Open Circuit Action"), false},
    {P::ConfigEditor, "Label2(12)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Open Circuit Action"), false},
    {P::ConfigEditor, "Label2(14)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Open Circuit Action"), false},
    {P::ConfigEditor, "Check1", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Inhibit STOP"), false},
    {P::ConfigEditor, "Check2", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Inhibit STOP"), false},
    {P::ConfigEditor, "Check3", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Inhibit STOP"), false},
    {P::ConfigEditor, "Check4", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Inhibit STOP"), false},
    {P::ConfigEditor, "Frame2(6)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Fuel level Sensor(or Digital inpute 3)"), false},
    {P::ConfigEditor, "Label2(18)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Input Type"), false},
    {P::ConfigEditor, "Frame2(4)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Config Sensor1(or Digital inpute 4)"), false},
    {P::ConfigEditor, "Label2(15)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Input Type"), false},
    {P::ConfigEditor, "Label2(13)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Curve Type"), false},
    {P::ConfigEditor, "Frame2(16)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital inputs"), false},
    {P::ConfigEditor, "Label18(6)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Delay"), false},
    {P::ConfigEditor, "Label18(7)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Default", "captions 2")}, false},
    {P::ConfigEditor, "Frame2(18)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Relay outputs"), false},

    // Configuration editor: timers.
    {P::ConfigEditor, "Start_Timer_Label(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Mains Normal Delay"), false},
    {P::ConfigEditor, "Start_Timer_Label(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Mains Abnormal Delay"), false},
    {P::ConfigEditor, "Start_Timer_Label(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Start Delay"), false},
    {P::ConfigEditor, "Start_Timer_Label(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Preheat Time"), false},
    {P::ConfigEditor, "Start_Timer_Label(4)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Cranking Delay"), false},
    {P::ConfigEditor, "Start_Timer_Label(5)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Crank rest time"), false},
    {P::ConfigEditor, "Start_Timer_Label(6)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Safety on delay"), false},
    {P::ConfigEditor, "Start_Timer_Label(7)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Start Idle Delay"), false},
    {P::ConfigEditor, "Start_Timer_Label(8)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Warm Up Delay"), false},
    {P::ConfigEditor, "Load_Timer_Label(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Stop Delay"), false},
    {P::ConfigEditor, "Load_Timer_Label(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Cooling Delay"), false},
    {P::ConfigEditor, "Load_Timer_Label(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Stop Idle Delay"), false},
    {P::ConfigEditor, "Load_Timer_Label(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "ETS solenoid hold time"), false},
    {P::ConfigEditor, "Load_Timer_Label(4)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Fail to stop delay"), false},
    {P::ConfigEditor, "Load_Timer_Label(5)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Gens transient Delay"), false},
    {P::ConfigEditor, "Load_Timer_Label(6)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Speed lose Delay"), false},
    {P::ConfigEditor, "Load_Timer_Label(7)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Overcurrent Delay"), false},
    {P::ConfigEditor, "Load_Timer_Label(8)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Transfer rest Delay"), false},
    {P::ConfigEditor, "Load_Timer_Label(9)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Breaker Close Pulse"), false},
    {P::ConfigEditor, "Load_Timer_Label(10)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Gens Over Volt Delay"), false},
    {P::ConfigEditor, "Load_Timer_Label(11)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Gens Over Freq. Delay"), false},

    // Configuration editor: thresholds.
    {P::ConfigEditor, "Hard_Threshold_Label(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Mains Under Volts"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Mains Over Volts"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(8)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Generator Over Volts"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(9)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Generator Under Volts"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(4)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Generator Over Frequency"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(5)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Generator Under Frequency"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(11)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Engine Over Speed"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(10)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Engine Under Speed"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Battery Over Voltage"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Battery Under Voltage"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(15)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Charge alternator failure"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(12)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Low Oil pressure"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(13)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "High Temperature"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(14)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Low Fuel level"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(6)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Config Sensor", "captions")}, false},
    {P::ConfigEditor, "Hard_Threshold_Label(22)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Fuel pump on"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(23)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Fuel pump off"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(7)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Low Fuel level Warn"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(16)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Cooling blower on"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(17)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Cooling blower off"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(20)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Gens Over Volts Warn"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(21)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Gens Under Volts Warn"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(24)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Gens Over Frequency Warn"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(25)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Gens Under Frequency Warn"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(26)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Percentage OverCurrent Warn"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(27)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "High Temperature Warn"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(28)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Low Oil pressure Warn"), false},

    // Configuration editor: maintenance, self-test and battery start.
    {P::ConfigEditor, "hide_Check(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Maintenance Enable"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(18)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Next Maintenance time"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(19)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Maintenance action"), false},
    {P::ConfigEditor, "Frame2(21)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "."), false},
    {P::ConfigEditor, "hide_Check(5)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Self Test Enable"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(30)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Delay", "captions")}, false},
    {P::ConfigEditor, "Hard_Threshold_Label(31)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Running Time"), false},
    {P::ConfigEditor, "hide_Check(6)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Bats Under Volt Start Enable"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(29)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Bats Under Volt Start"), false},
    {P::ConfigEditor, "Hard_Threshold_Label(32)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Bats Normal Volt Stop"), false},
    {P::ConfigEditor, "Start_Timer_Label(9)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Bats UV Start Delay"), false},
    {P::ConfigEditor, "Start_Timer_Label(10)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Bats Normal Stop Delay"), false},
    {P::ConfigEditor, "Start_Timer_Label(11)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Bats Max Time Of Charge"), false},

    // Counter page (engine hours, energy, number of starts), "Engine  Run" tab of the editor.
    {P::Counters, "Frame201(91)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Engine Hours Run"), false},
    {P::Counters, "Frame2(92)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Hours run", "captions")}, false},
    {P::Counters, "hour_eng", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Hour"), false},
    {P::Counters, "Label66(5)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Mins"), false},
    {P::Counters, "RuntimeSet_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), false},
    {P::Counters, "Frame2(94)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Current module reading"), false},
    {P::Counters, "Label66(7)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Hours run"), false},
    {P::Counters, "Label266", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Hour:Mins"), false},
    {P::Counters, "Frame201(48)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Generator energy"), false},
    {P::Counters, "Frame2(108)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set Generator energy to"), false},
    {P::Counters, "RunEnergySet_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), false},
    {P::Counters, "Frame2(49)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Current module reading"), false},
    {P::Counters, "Label66(10)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Generator energy"), false},
    {P::Counters, "Frame2(102)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Number of starts"), false},
    {P::Counters, "Frame2(95)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set number of starts to"), false},
    {P::Counters, "RunNumSet_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), false},
    {P::Counters, "Frame2(97)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Current module reading"), false},
    {P::Counters, "Label66(8)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Number of starts"), false},

    // Monitoring page.
    {P::Monitor, "Test_Misc_Label(0)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Auto", "captions")}, false},
    {P::Monitor, "Test_Misc_Label(1)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Manual", "captions")}, false},
    {P::Monitor, "Test_Misc_Label(3)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Test", "captions")}, false},
    {P::Monitor, "Test_Misc_Label(4)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Stop", "captions")}, false},
    {P::Monitor, "Test_Misc_Label(5)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Alarm"), false},
    {P::Monitor, "Remote_Command(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Start"), false},
    {P::Monitor, "Remote_Command(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Stop"), false},
    {P::Monitor, "Remote_Command(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Test"), false},
    {P::Monitor, "Remote_Command(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Auto"), false},
    {P::Monitor, "Remote_Command(4)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Manual"), false},
    {P::Monitor, "Test_Misc_Label(7)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Temperature"), false},
    {P::Monitor, "Test_Misc_Label(8)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Oil Pressure"), false},
    {P::Monitor, "Test_Misc_Label(9)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Tachometer"), false},
    {P::Monitor, "Test_Misc_Label(6)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Battery Volt"), false},
    {P::Monitor, "Test_Misc_Label(23)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Battery Volt", "captions")}, false},
    {P::Monitor, "Test_Misc_Label(12)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Generator Run Time"), false},
    {P::Monitor, "Test_Misc_Label(13)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Hour:Min"), false},
    {P::Monitor, "Test_Misc_Label(14)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Active Power"), false},
    {P::Monitor, "Test_Misc_Label(15)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Generator Energy"), false},
    {P::Monitor, "Label3", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Apparent Power "), false},
    {P::Monitor, "Label14", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Power Factor"), false},
    {P::Monitor, "BA1_Type_Label", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Fuel level"), false},
    {P::Monitor, "Label15", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Config Sensor"), false},
    {P::Monitor, "BA2_Type_Label", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Blind power"), false},
    {P::Monitor, "BA3_Type_Label", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "D+ Volt"), false},
    {P::Monitor, "StateName_Label", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Module runing state"), false},
    {P::Monitor, "NORMAL_Label", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "NORMAL"), false},
    {P::Monitor, "Frame2(51)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Module State (if present)"), false},
    {P::Monitor, "GENS_State_Label", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "GENS STATE"), false},
    {P::Monitor, "MAINS_State_Label", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "MAINS STATE"), false},
    {P::Monitor, "WARN_Label(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "WARNING"), false},
    {P::Monitor, "WARN_Label(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "WARNING"), false},
    {P::Monitor, "SHUTDOWN_Label(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "SHUTDOWN"), false},
    {P::Monitor, "SHUTDOWN_Label(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "SHUTDOWN"), false},
    {P::Monitor, "Frame2(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Module information"), false},
    {P::Monitor, "Frame2(54)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital Inputs"), false},
    {P::Monitor, "Input_Label(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital input 1"), false},
    {P::Monitor, "Input_Label(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital input 2"), false},
    {P::Monitor, "Input_Label(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital input 3"), false},
    {P::Monitor, "Input_Label(4)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital input 4"), false},
    {P::Monitor, "Input_Label(5)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital input 5"), false},
    {P::Monitor, "Input_Label(7)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Emerg.Stop input"), false},
    {P::Monitor, "Frame2(55)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital Outputs"), false},
    {P::Monitor, "Out_Label(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital output 1"), false},
    {P::Monitor, "Out_Label(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital output 2"), false},
    {P::Monitor, "Out_Label(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital output 3"), false},
    {P::Monitor, "Out_Label(4)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital output 4"), false},
    {P::Monitor, "Out_Label(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Digital output 5"), false},
    {P::Monitor, "Label57(4)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Fuel relay active"), false},
    {P::Monitor, "Label57(5)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Start relay active"), false},

    // Setup page.
    {P::Setup, "Frame2(81)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Communications settings"), false},
    {P::Setup, "Label66(9)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "COM port :"), false},
    {P::Setup, "COM_Refresh_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Refresh"), false},
    {P::Setup, "Net_Port_Label", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Network port :"), false},
    {P::Setup, "Net_Connect_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Connect"), false},
    {P::Setup, "Find_Controllers_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Find controllers…"), false},
    {P::Setup, "Fleet_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Fleet…"), false},
    {P::Setup, "Label66(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Baud rate :"), false},
    {P::Setup, "Label66(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Data Bit :"), false},
    {P::Setup, "Label66(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Parity bit :"), false},
    {P::Setup, "Label66(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Stop bit :"), false},
    {P::Setup, "Frame2(82)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Security settings"), false},
    {P::Setup, "Frame2(83)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Change password"), false},
    {P::Setup, "OperatorPass_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Operator"), false},
    {P::Setup, "TechnicianPass_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Technician"), false},
    {P::Setup, "EngineerPass_Command", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Engineer"), false},

    // Designed in Chinese: the calibration page and the communication-state caption.
    {P::Adjust, "Frame8(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Mains Volt"), true},
    {P::Adjust, "Frame8(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Gens Volt"), true},
    {P::Adjust, "Frame8(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Load Current"), true},
    {P::Adjust, "Frame8(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Engine"), true},
    {P::Adjust, "Command4(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Default"), true},
    {P::Adjust, "Command4(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Default"), true},
    {P::Adjust, "Command4(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Default"), true},
    {P::Adjust, "Command4(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Default"), true},
    {P::Adjust, "Command3(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set All"), true},
    {P::Adjust, "Command3(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set All"), true},
    {P::Adjust, "Command3(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set All"), true},
    {P::Adjust, "Command3(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set All"), true},
    {P::Adjust, "Command2(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(4)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(5)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(6)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(7)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(8)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(9)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(10)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(11)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(12)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(13)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(14)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "Command2(15)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Set"), true},
    {P::Adjust, "LblCaption(9)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Water Temp"), true},
    {P::Adjust, "LblCaption(10)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Oil pressure"), true},
    {P::Adjust, "LblCaption(11)", K::Caption, -1, {QT_TRANSLATE_NOOP3("krv740", "Fuel level", "captions")}, true},
    {P::Adjust, "LblCaption(12)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Battery Volt"), true},
    {P::Adjust, "LblCaption(13)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Charge Volt"), true},
    {P::Adjust, "LblCaption(14)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Conf.Sensor"), true},
    {P::Adjust, "LblCaption(15)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Bats Volt"), true},
    {P::MainWindow, "Label5", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Com State:"), true},

    // Row captions of the calibration page, the same in both languages.
    {P::Adjust, "LblCaption(0)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Ua"), false},
    {P::Adjust, "LblCaption(1)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Ub"), false},
    {P::Adjust, "LblCaption(2)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Uc"), false},
    {P::Adjust, "LblCaption(3)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Ua"), false},
    {P::Adjust, "LblCaption(4)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Ub"), false},
    {P::Adjust, "LblCaption(5)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Uc"), false},
    {P::Adjust, "LblCaption(6)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Ia"), false},
    {P::Adjust, "LblCaption(7)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Ib"), false},
    {P::Adjust, "LblCaption(8)", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Ic"), false},

    // Tooltips, Chinese only.
    {P::ConfigEditor, "OPCurve_Command", K::ToolTip, -1, QT_TRANSLATE_NOOP("krv740", "View curve"), false},
    {P::ConfigEditor, "TemFuelCurve_Command", K::ToolTip, -1, QT_TRANSLATE_NOOP("krv740", "View curve"), false},
    {P::ConfigEditor, "Analog1_Command", K::ToolTip, -1, QT_TRANSLATE_NOOP("krv740", "View curve"), false},
    {P::ConfigEditor, "Analog2_Command", K::ToolTip, -1, QT_TRANSLATE_NOOP("krv740", "View curve"), false},
    {P::Monitor, "Soft_ADDR_UpDown", K::ToolTip, -1, QT_TRANSLATE_NOOP("krv740", "Module address"), false},
    {P::Monitor, "Soft_ADDR_TextBox", K::ToolTip, -1, QT_TRANSLATE_NOOP("krv740", "Module address"), false},
    {P::MainWindow, "Label55(0)", K::ToolTip, -1, QT_TRANSLATE_NOOP("krv740", "Module type"), false},

    // Login dialog.
    {P::Login, "LoginDialog", K::WindowTitle, -1, QT_TRANSLATE_NOOP("krv740", "Security Access"), false},
    {P::Login, "Frame1", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Language"), false},
    {P::Login, "Label1", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Enter password:"), false},
    {P::Login, "cmdOK", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "&OK"), false},
    {P::Login, "cmdCancel", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "&EXIT"), false},

    // Password change dialog ("Cancer" is the designed caption).
    {P::Password, "PasswordDialog", K::WindowTitle, -1, QT_TRANSLATE_NOOP("krv740", "Change Password"), false},
    {P::Password, "Label1", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Enter new password:"), false},
    {P::Password, "Label2", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Re-Enter new password:"), false},
    {P::Password, "cmdOK", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "OK"), false},
    {P::Password, "cmdCancel", K::Caption, -1, QT_TRANSLATE_NOOP("krv740", "Cancer"), false},
};
// clang-format on

} // namespace

// Maps a page to the form its controls are looked up under: the login and password dialogs each
// have their own, and every other page, including the monitor, setup and calibration pages, falls
// to the main form. So the same control name, such as "Frame1" or "cmdOK", can carry different
// texts in different dialogs, while under the main form a repeated control name, property and
// index would reach only the first row.
QString formName(CaptionPage page)
{
    // The default arm also takes any value outside the enumerators, so each page value gets a form
    // name.
    switch (page) {
    // The dialog form names are Latin-1 constants converted to a QString on each call; nothing is
    // cached.
    case CaptionPage::Login: return QString::fromLatin1(kLoginForm);
    case CaptionPage::Password: return QString::fromLatin1(kPasswordForm);
    // MainWindow, ConfigEditor, Counters, Monitor, Setup and Adjust all land here.
    default: return QString::fromLatin1(kMainForm);
    }
}

// Gives the page's own name, independent of its form: unlike formName it tells the configuration
// editor, counters, monitor, setup and calibration pages apart. findCaption does not use it, so
// two pages sharing the main form cannot hold different texts for one control through it.
QString pageName(CaptionPage page)
{
    // Every enumerator has its own arm, and there is no default; only a value outside them reaches
    // the empty return after the switch.
    switch (page) {
    // The page name matches the enumerator's spelling, e.g. CaptionPage::Monitor gives "Monitor".
    case CaptionPage::MainWindow: return QStringLiteral("MainWindow");
    case CaptionPage::ConfigEditor: return QStringLiteral("ConfigEditor");
    case CaptionPage::Counters: return QStringLiteral("Counters");
    case CaptionPage::Monitor: return QStringLiteral("Monitor");
    case CaptionPage::Setup: return QStringLiteral("Setup");
    case CaptionPage::Adjust: return QStringLiteral("Adjust");
    case CaptionPage::Login: return QStringLiteral("Login");
    case CaptionPage::Password: return QStringLiteral("Password");
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the caller then
    // gets an empty name.
    return {};
}

// A row's form is derived from its page on each call, so rows store no form of their own; this
// derived form is what findCaption compares.
QString CaptionRow::form() const
{
    return formName(page);
}

// Builds a short label for a row from its control name and property: a plain caption adds nothing,
// a tab caption adds its tab number, e.g. the row for tab 1 of "SSTab9" gets " tab 1" appended, a
// tooltip adds " tooltip" and a window title " title".
QString CaptionRow::describe() const
{
    QString s = controlName();
    // Each property kind has its own arm, so the suffix is always chosen by property, never by
    // index alone.
    switch (property) {
    // Plain captions add nothing; in this table their index is -1 throughout, so printing it would
    // tell nothing.
    case CaptionProperty::Caption: break;
    // The tab number counts from 0, as in the table's tab rows.
    case CaptionProperty::TabCaption: s += QStringLiteral(" tab %1").arg(index); break;
    case CaptionProperty::ToolTip: s += QStringLiteral(" tooltip"); break;
    case CaptionProperty::WindowTitle: s += QStringLiteral(" title"); break;
    // List entries, like tab captions, carry their position in index and print it.
    case CaptionProperty::ListEntry: s += QStringLiteral(" entry %1").arg(index); break;
    }
    return s;
}

// Hands out the whole table, in its written order, as a read-only view; the array is static, so
// the span stays valid for the whole run. Order matters to anyone walking it, because findCaption
// returns the first matching row.
std::span<const CaptionRow> captionRows()
{
    return kRows;
}

// Walks the table from the top and returns the first row whose property, index, control name and
// form all match, or null when none does. Each call costs a scan of the whole table at worst;
// there is no index or cache. Because && stops at the first false test, most rows are rejected on
// the integer fields before any string comparison.
const CaptionRow *findCaption(QAnyStringView form, QAnyStringView control, CaptionProperty property, int index)
{
    for (const CaptionRow &row : kRows) {
        // QAnyStringView::equal compares text across encodings, so a UTF-16 literal such as
        // u"MainWindow" can match a Latin-1 name; the comparison is exact and case-sensitive. A
        // caption with index -1 is found only with index -1, a tab caption only with its tab
        // number. row.form() builds a new QString for each row that gets this far.
        if (row.property == property && row.index == index
            && QAnyStringView::equal(control, QLatin1String(row.control))
            && QAnyStringView::equal(form, row.form()))
            return &row;
    }
    // Null is the only sign of a miss; caption() below turns it into a warning and an empty
    // string.
    return nullptr;
}

// Looks the row up and returns its text in lang. On a miss it logs the form, control, property
// number and index and returns an empty string, so a caller gets an empty text rather than a null
// pointer and the miss shows in the log.
QString caption(QAnyStringView form, QAnyStringView control, Language lang, CaptionProperty property, int index)
{
    // The row lives in the static table, so the pointer needs no check beyond null; text(lang)
    // picks the language.
    if (const CaptionRow *row = findCaption(form, control, property, index))
        return row->text(lang);
    // Form, control, property as its number and index together name the missing row exactly.
    qWarning() << "no caption for" << form.toString() << control.toString() << int(property) << index;
    return {};
}

// Short form for the main form: looks up control under form "MainWindow" with the full overload's
// default property and index.
QString caption(QAnyStringView control, Language lang)
{
    return caption(u"MainWindow", control, lang);
}

// Tab captions are looked up by tab number from 0 under form "MainWindow"; e.g. the table row for
// tab 2 of "SSTab1" holds " Re&mote supervision ", and its blanks and the & before the mnemonic
// letter are part of the text a caller gets.
QString tabCaption(QAnyStringView tabControl, int tab, Language lang)
{
    return caption(u"MainWindow", tabControl, lang, CaptionProperty::TabCaption, tab);
}

// Tooltip rows in the table all carry index -1, so this lookup finds them only when the index
// passed on, here the full overload's default, is -1.
QString toolTip(QAnyStringView control, Language lang)
{
    return caption(u"MainWindow", control, lang, CaptionProperty::ToolTip);
}

} // namespace krv

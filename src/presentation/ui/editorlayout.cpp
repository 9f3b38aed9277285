/*
 * Lays out the configuration editor as static data: kTabs lists the tab sets and where each one
 * sits, kLayout places frames on tab pages and fills frames with rows of named widgets, and
 * editorTabs() and editorLayout() hand both tables out as spans. Nothing here creates a widget; a
 * caller walks the tables in order and resolves each string. A place is written "Tab:page" for a
 * page of a tab set, or as a plain objectName for a frame. A frame entry makes that frame a parent
 * that later entries can name.
 */
#include "presentation/ui/editorlayout.h"

namespace krv {

namespace {

// Each entry gives a tab set's name, the page that hosts it and a page count. The top set SSTab2
// has an empty host and 7 pages. The layout fills its pages 0, 1, 5 and 6 directly, while pages 2,
// 3 and 4 host SSTab3, SSTab6 and SSTab4. The nested counts match the pages kLayout uses: SSTab3
// fills pages 0 to 2, and SSTab6 and SSTab4 fill pages 0 and 1.
constexpr EditorTabs kTabs[] = {
    {"SSTab2", "", 7},
    {"SSTab3", "SSTab2:2", 3},
    {"SSTab6", "SSTab2:3", 2},
    {"SSTab4", "SSTab2:4", 2},
};

// Stands in the third field of a placement where a frame entry has the child's name. When it is
// there, the fourth field lists the row's items in order. Being a null pointer, it can never equal
// any objectName string.
constexpr const char *F = nullptr; // marks a row

// Two kinds of entries share one shape: {parent, n, "Child"} puts a frame inside a tab page or
// another frame, and {parent, n, F, {items}} adds a row to a frame. The second field is 0 or 1 in
// every entry. Each frame appears as a child before any entry names it as a parent. For example,
// Frame2(6) gets its fuel-type row, then Frame2(9) as a child, then Frame2(9)'s own rows. So one
// pass from the top meets every container before its contents. Row items are mostly objectNames;
// some take the forms "~" with a number, "#" with a text, or a name with "=text", and this file
// gives those forms no meaning of its own.
const EditorPlacement kLayout[] = {
    // ---- " Module " ----------------------------------------------------------------------
    {"SSTab2:0", 0, "Frame2(101)"},
    {"Frame2(101)", 0, F, {"Label2(21)", "Soft_Addr_HScroll(0)"}},
    {"Frame2(101)", 0, F, {"Label2(22)", "Soft_Addr_HScroll(1)"}},
    {"SSTab2:0", 0, "Frame1"},
    {"Frame1", 0, F, {"hide_Check(0)"}},
    {"Frame1", 0, F, {"hide_Check(1)"}},
    {"Frame1", 0, F, {"hide_Check(2)"}},
    {"Frame1", 0, F, {"Label2(69)", "Gen_FDis"}},
    {"Frame1", 0, F, {"Label2(121)", "Gen_MagDis"}},
    {"Frame1", 0, F, {"Label2(70)", "Gen_OPDis"}},
    {"SSTab2:0", 0, "Frame2(39)"},
    {"Frame2(39)", 0, F, {"Label2(62)", "CT_Prinary_Text"}},
    {"Frame2(39)", 0, F, {"Label2(63)", "Gen_FullLoad_Text"}},
    {"Frame2(39)", 0, F, {"Label2(66)", "OICurrent_Trip"}},
    {"SSTab2:0", 1, "Frame3"},
    {"Frame3", 0, F, {"Module_Option(0)"}},
    {"Frame3", 0, F, {"Module_Option(1)"}},
    {"SSTab2:0", 1, "Frame9"},
    {"Frame9", 0, F, {"Option1"}},
    {"Frame9", 0, F, {"Option2"}},
    {"Frame9", 0, F, {"Option3"}},

    // ---- "   Misc   " --------------------------------------------------------------------
    {"SSTab2:1", 0, "Frame2(2)"},
    {"Frame2(2)", 0, F, {"Label2(1)", "Magnetic_pickup", "Label2(2)"}},
    {"Frame2(2)", 0, F, {"Label2(7)", "Generator", "Label2(9)"}},
    {"Frame2(2)", 0, F, {"Label2(4)", "Edit_Misc_ACsys_Combo(0)"}},
    {"SSTab2:1", 1, "Frame2(0)"},
    {"Frame2(0)", 0, F, {"Label2(0)", "CmbModuleLanguage"}},
    {"SSTab2:1", 1, "Frame2(5)"},
    {"Frame2(5)", 0, F, {"Label2(8)", "StartNum_Text"}},

    // ---- "Inputs/Outputs  ": analogue inputs ----------------------------------------------
    {"SSTab3:0", 0, "Frame2(7)"},
    {"Frame2(7)", 0, F, {"Label2(5)", "Edit_TemIn_Combo", "TemFuelCurve_Command"}},
    {"Frame2(7)", 0, F, {"Label2(3)", "Combo2(0)"}},
    {"Frame2(7)", 0, F, {"Check1"}},
    {"SSTab3:0", 0, "Frame2(8)"},
    {"Frame2(8)", 0, F, {"Label2(10)", "Edit_OilIn_Combo", "OPCurve_Command"}},
    {"Frame2(8)", 0, F, {"Label2(11)", "Combo2(1)"}},
    {"Frame2(8)", 0, F, {"Check2"}},
    {"SSTab3:0", 0, "Frame2(6)"},
    {"Frame2(6)", 0, F, {"Label2(18)", "Comb_Fule_Type"}},
    {"Frame2(6)", 0, "Frame2(9)"},
    {"Frame2(9)", 0, F, {"Label2(6)", "Edit_FulIn_Combo", "Analog1_Command"}},
    {"Frame2(9)", 0, F, {"Label2(12)", "Combo2(2)"}},
    {"Frame2(9)", 0, F, {"Check3"}},
    {"SSTab3:0", 1, "Frame2(4)"},
    {"Frame2(4)", 0, F, {"Label2(15)", "Comb_Sensor_Type"}},
    {"Frame2(4)", 0, F, {"Label2(13)", "Edit_SenIn_Combo", "Analog2_Command"}},
    {"Frame2(4)", 0, F, {"Label2(14)", "Combo2(3)"}},
    {"Frame2(4)", 0, F, {"Check4"}},

    // ---- digital inputs and relay outputs -------------------------------------------------
    {"SSTab3:1", 0, "Frame2(16)"},
    {"Frame2(16)", 0, F, {"~8", "Label18(6)", "~1", "Label18(7)"}},
    {"Frame2(16)", 0, F, {"DIn_Row(0)=1", "Combo1(0)", "Edit_DIn_Combo(0)", "Analog_Timers_HScroll(0)"}},
    {"Frame2(16)", 0, F, {"DIn_Row(1)=2", "Combo1(1)", "Edit_DIn_Combo(1)", "Analog_Timers_HScroll(1)"}},
    {"Frame2(16)", 0, F, {"DIn_Row(2)=3", "Combo1(2)", "Edit_DIn_Combo(2)", "Analog_Timers_HScroll(2)"}},
    {"Frame2(16)", 0, F, {"DIn_Row(3)=4", "Combo1(3)", "Edit_DIn_Combo(3)", "Analog_Timers_HScroll(3)"}},
    {"Frame2(16)", 0, F, {"DIn_Row(4)=5", "Combo1(4)", "Edit_DIn_Combo(4)", "Analog_Timers_HScroll(4)"}},
    {"SSTab3:2", 0, "Frame2(18)"},
    {"Frame2(18)", 0, F, {"DOut_Row(0)=1", "Edit_Out_Combo(0)"}},
    {"Frame2(18)", 0, F, {"DOut_Row(1)=2", "Edit_Out_Combo(1)"}},
    {"Frame2(18)", 0, F, {"DOut_Row(2)=3", "Edit_Out_Combo(2)"}},
    {"Frame2(18)", 0, F, {"DOut_Row(3)=4", "Edit_Out_Combo(3)"}},
    {"Frame2(18)", 0, F, {"DOut_Row(4)=5", "Edit_Out_Combo(4)"}},

    // ---- "  Timers  " ---------------------------------------------------------------------
    {"SSTab6:0", 0, "StartTimers_Frame"},
    {"StartTimers_Frame", 0, F, {"Start_Timer_Label(0)", "Start_Timers_HScroll(0)"}},
    {"StartTimers_Frame", 0, F, {"Start_Timer_Label(1)", "Start_Timers_HScroll(1)"}},
    {"StartTimers_Frame", 0, F, {"Start_Timer_Label(2)", "Start_Timers_HScroll(2)"}},
    {"StartTimers_Frame", 0, F, {"Start_Timer_Label(3)", "Start_Timers_HScroll(3)"}},
    {"StartTimers_Frame", 0, F, {"Start_Timer_Label(4)", "Start_Timers_HScroll(4)"}},
    {"StartTimers_Frame", 0, F, {"Start_Timer_Label(5)", "Start_Timers_HScroll(5)"}},
    {"StartTimers_Frame", 0, F, {"Start_Timer_Label(6)", "Start_Timers_HScroll(6)"}},
    {"StartTimers_Frame", 0, F, {"Start_Timer_Label(7)", "Start_Timers_HScroll(7)"}},
    {"StartTimers_Frame", 0, F, {"Start_Timer_Label(8)", "Start_Timers_HScroll(8)"}},
    {"SSTab6:1", 0, "LoadTimers_Frame"},
    {"LoadTimers_Frame", 0, F, {"Load_Timer_Label(0)", "Load_Timers_HScroll(0)"}},
    {"LoadTimers_Frame", 0, F, {"Load_Timer_Label(1)", "Load_Timers_HScroll(1)"}},
    {"LoadTimers_Frame", 0, F, {"Load_Timer_Label(2)", "Load_Timers_HScroll(2)"}},
    {"LoadTimers_Frame", 0, F, {"Load_Timer_Label(3)", "Load_Timers_HScroll(3)"}},
    {"LoadTimers_Frame", 0, F, {"Load_Timer_Label(4)", "Load_Timers_HScroll(4)"}},
    {"LoadTimers_Frame", 0, F, {"Load_Timer_Label(5)", "Load_Timers_HScroll(5)"}},
    {"LoadTimers_Frame", 0, F, {"Load_Timer_Label(6)", "Load_Timers_HScroll(6)"}},
    {"LoadTimers_Frame", 0, F, {"Load_Timer_Label(7)", "Load_Timers_HScroll(7)"}},
    {"LoadTimers_Frame", 0, F, {"Load_Timer_Label(8)", "Load_Timers_HScroll(8)"}},
    {"LoadTimers_Frame", 0, F, {"Load_Timer_Label(9)", "Load_Timers_HScroll(9)"}},
    {"LoadTimers_Frame", 0, F, {"Load_Timer_Label(10)", "Load_Timers_HScroll(10)"}},
    {"LoadTimers_Frame", 0, F, {"Load_Timer_Label(11)", "Load_Timers_HScroll(11)"}},

    // ---- " Threshold  " -------------------------------------------------------------------
    {"SSTab4:0", 0, "GenThresholds_Frame"},
    {"GenThresholds_Frame", 0, F, {"Hard_Threshold_Label(0)", "Mains_LV_HScroll"}},
    {"GenThresholds_Frame", 0, F, {"Hard_Threshold_Label(1)", "Mains_OV_HScroll"}},
    {"GenThresholds_Frame", 0, F, {"Hard_Threshold_Label(8)", "Gens_OV_HScroll"}},
    {"GenThresholds_Frame", 0, F, {"Hard_Threshold_Label(9)", "Gens_LV_HScroll"}},
    {"GenThresholds_Frame", 0, F, {"Hard_Threshold_Label(4)", "Gens_OF_HScroll"}},
    {"GenThresholds_Frame", 0, F, {"Hard_Threshold_Label(5)", "Gens_LF_HScroll"}},
    {"GenThresholds_Frame", 0, F, {"Hard_Threshold_Label(11)", "Gen_OS_Hscroll"}},
    {"GenThresholds_Frame", 0, F, {"Hard_Threshold_Label(10)", "Gen_LS_Hscroll"}},
    {"SSTab4:0", 0, "EngineThresholds_Frame"},
    {"EngineThresholds_Frame", 0, F, {"Hard_Threshold_Label(2)", "Bat_OV_HScroll"}},
    {"EngineThresholds_Frame", 0, F, {"Hard_Threshold_Label(3)", "Bat_LV_HScroll"}},
    {"EngineThresholds_Frame", 0, F, {"Hard_Threshold_Label(15)", "Charge_Volt_HScroll"}},
    {"EngineThresholds_Frame", 0, F, {"Hard_Threshold_Label(12)", "Low_Oil_Hscroll"}},
    {"EngineThresholds_Frame", 0, F, {"Hard_Threshold_Label(13)", "High_Water_HScroll(0)"}},
    {"EngineThresholds_Frame", 0, F, {"Hard_Threshold_Label(14)", "Low_Fuel_HScroll(0)"}},
    {"EngineThresholds_Frame", 0, F, {"Hard_Threshold_Label(6)", "Sensor_HScroll"}},
    {"EngineThresholds_Frame", 0, F, {"Hard_Threshold_Label(22)", "HScroll1"}},
    {"EngineThresholds_Frame", 0, F, {"Hard_Threshold_Label(23)", "HScroll2"}},
    {"SSTab4:1", 0, "Frame2(13)"},
    {"Frame2(13)", 0, F, {"Hard_Threshold_Label(20)", "High_Water_HScroll(3)"}},
    {"Frame2(13)", 0, F, {"Hard_Threshold_Label(21)", "High_Water_HScroll(4)"}},
    {"Frame2(13)", 0, F, {"Hard_Threshold_Label(24)", "High_Water_HScroll(5)"}},
    {"Frame2(13)", 0, F, {"Hard_Threshold_Label(25)", "High_Water_HScroll(6)"}},
    {"Frame2(13)", 0, F, {"Hard_Threshold_Label(26)", "High_Water_HScroll(7)"}},
    {"Frame2(13)", 0, F, {"Hard_Threshold_Label(16)", "High_Water_HScroll(1)"}},
    {"Frame2(13)", 0, F, {"Hard_Threshold_Label(17)", "High_Water_HScroll(2)"}},
    {"SSTab4:1", 0, "EngineWarnings_Frame"},
    {"EngineWarnings_Frame", 0, F, {"Hard_Threshold_Label(27)", "High_Water_HScroll(8)"}},
    {"EngineWarnings_Frame", 0, F, {"Hard_Threshold_Label(28)", "High_Water_HScroll(9)"}},
    {"SSTab4:1", 0, "Frame2(12)"},
    {"Frame2(12)", 0, F, {"Hard_Threshold_Label(7)", "Low_Fuel_HScroll(1)"}},

    // ---- "Engine  Run" --------------------------------------------------------------------
    {"SSTab2:5", 0, "Frame201(91)"},
    {"Frame201(91)", 0, "Frame2(92)"},
    {"Frame2(92)", 0, F, {"RunText(0)", "hour_eng"}},
    {"Frame2(92)", 0, F, {"RunText(1)", "Label66(5)", "RuntimeSet_Command"}},
    {"Frame201(91)", 1, "Frame2(94)"},
    {"Frame2(94)", 0, F, {"Label66(7)", "Run_Label(0)", "Label266"}},
    {"SSTab2:5", 0, "Frame2(102)"},
    {"Frame2(102)", 0, "Frame2(95)"},
    {"Frame2(95)", 0, F, {"RunText(2)", "~1", "RunNumSet_Command"}},
    {"Frame2(102)", 1, "Frame2(97)"},
    {"Frame2(97)", 0, F, {"Label66(8)", "Run_Label(1)"}},
    {"SSTab2:5", 0, "Frame201(48)"},
    {"Frame201(48)", 0, "Frame2(108)"},
    {"Frame2(108)", 0, F, {"RunText(3)", "#kWh", "RunEnergySet_Command"}},
    {"Frame201(48)", 1, "Frame2(49)"},
    {"Frame2(49)", 0, F, {"Label66(10)", "Run_Label(2)", "#kWh"}},

    // ---- "Maintenance" --------------------------------------------------------------------
    {"SSTab2:6", 0, "Maintenance_Frame"},
    {"Maintenance_Frame", 0, F, {"hide_Check(3)"}},
    {"Maintenance_Frame", 0, "Frame2(10)"},
    {"Frame2(10)", 0, F, {"Hard_Threshold_Label(18)", "Low_Fuel_HScroll(2)"}},
    {"Frame2(10)", 0, F, {"Hard_Threshold_Label(19)", "Edit_Misc_ACsys_Combo(5)"}},
    {"SSTab2:6", 0, "Frame2(21)"},
    {"Frame2(21)", 0, F, {"hide_Check(5)"}},
    {"Frame2(21)", 0, F, {"Hard_Threshold_Label(30)", "Low_Fuel_HScroll(3)"}},
    {"Frame2(21)", 0, F, {"Hard_Threshold_Label(31)", "Low_Fuel_HScroll(4)"}},
    {"SSTab2:6", 0, "BatteryStart_Frame"},
    {"BatteryStart_Frame", 0, F, {"hide_Check(6)"}},
    {"BatteryStart_Frame", 0, "Frame2(22)"},
    {"Frame2(22)", 0, F, {"Hard_Threshold_Label(29)", "High_Water_HScroll(10)"}},
    {"Frame2(22)", 0, F, {"Hard_Threshold_Label(32)", "High_Water_HScroll(11)"}},
    {"Frame2(22)", 0, F, {"Start_Timer_Label(9)", "Start_Timers_HScroll(9)"}},
    {"Frame2(22)", 0, F, {"Start_Timer_Label(10)", "Start_Timers_HScroll(10)"}},
    {"Frame2(22)", 0, F, {"Start_Timer_Label(11)", "Start_Timers_HScroll(11)"}},
};

} // namespace

// Hands out the tab-set table. The span views kTabs, which lives for the whole run, so callers may
// keep it as long as they like; editorTabs().size() is 4.
std::span<const EditorTabs> editorTabs()
{
    // The array converts to a span of its own length without copying, so the count always matches
    // the entries written above.
    return kTabs;
}

// Hands out every placement in table order. Because each frame is placed before entries name it as
// a parent, iterating front to back is enough to build containers ahead of their rows. Looking up
// single entries loses that ordering.
std::span<const EditorPlacement> editorLayout()
{
    // As with editorTabs(), the span's size comes from kLayout's array length, so an added entry
    // is picked up with no separate count to update. The span stays valid for the whole run.
    return kLayout;
}

} // namespace krv

#pragma once
// Names of the controls that the parameter model's own rules touch, shared by the model's
// source files (parametermodel.cpp, parameterrules.cpp, parameterimage.cpp). Internal to the model.
#include "domain/controlname.h"

#include <QString>
#include <QStringList>

namespace krv::parameternames {

inline QString idx(const char *base, int i)
{
    return item(base, i);
}

inline const QString FuelType = QStringLiteral("Comb_Fule_Type");
inline const QString SensorType = QStringLiteral("Comb_Sensor_Type");
inline const QString SensorList = QStringLiteral("Edit_SenIn_Combo");
inline const QString SensorScroll = QStringLiteral("Sensor_HScroll");
inline const QString CtText = QStringLiteral("CT_Prinary_Text");
inline const QString FullLoadText = QStringLiteral("Gen_FullLoad_Text");
inline const QString OverCurrent = QStringLiteral("OICurrent_Trip");
inline const QString OverCurrentLabel = QStringLiteral("OICurrent_Trip_Label");
inline constexpr int CtLimit = 6000;

// Items that belong to a crank-disconnect source, by hide_Check index.
inline constexpr const char *CrankItems[3][3] = {
    {"Gen_FDis", "Gen_FDis_Label", "Label2(69)"},
    {"Gen_MagDis", "Gen_MagDis_label", "Label2(121)"},
    {"Gen_OPDis", "Gen_OPDis_label", "Label2(70)"},
};

// Everything that exists only for the mains (the mains state list has its own rule).
inline constexpr const char *MainsSet[] = {
    "Test_LN_Label(0)", "Test_Lamp_Label(17)", "Test_Lamp_Label(18)", "Test_Lamp_Label(19)", "Test_Lamp_Label(20)",
    "Shape8(8)", "Shape8(9)", "Shape8(10)", "Shape8(15)", "MAINS_ULN_Label(0)", "MAINS_ULN_Label(1)",
    "MAINS_ULN_Label(2)", "MAINS_Freq_Label", "Change_LN_Command(0)", "Image2", "Test_Lamp(0)", "Test_Lamp(1)",
    "Mains_Line(0)", "Mains_Line(1)",
    "Start_Timer_Label(0)", "Start_Timer_Label(1)", "Start_Timers(0)", "Start_Timers(1)", "Start_Timers_HScroll(0)",
    "Start_Timers_HScroll(1)", "time_min(0)", "time_min(1)", "Label28(0)", "Label28(1)",
    "Hard_Threshold_Label(0)", "Hard_Threshold_Label(1)", "Mains_LV_HScroll", "Mains_OV_HScroll", "Mains_LV_Label",
    "Mains_OV_Label", "ADJ_Label(17)", "ADJ_Label(19)", "ADJ_Label(8)", "ADJ_Label(11)",
};

// The items of digital input row i on the digital-inputs page; "DIn_Row(i)" stands for the
// row's number label, delay captions and drawing.
inline QStringList digitalInputRow(int i)
{
    return {idx("DIn_Row", i), idx("Combo1", i), idx("Edit_DIn_Combo", i), idx("Analog_Timers_HScroll", i),
            idx("Analog_Delay", i)};
}

// The configurable sensor's settings; "SenIn_Settings" stands for their captions.
inline constexpr const char *SensorSettings[] = {"SenIn_Settings", "Edit_SenIn_Combo", "Analog2_Command", "Combo2(3)", "Check4"};

inline QString trimmedUnit(const QString &u)
{
    return u.trimmed();
}

} // namespace krv::parameternames

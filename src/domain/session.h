#pragma once
// Values shared by the whole run: chosen at login or learnt from the controller.
#include "domain/language.h"
#include <QtGlobal>

namespace krv {

struct Session {
    Language UI_Language = Language::Chinese;
    qint16 Access_Level = 0;
    qint16 Com_Port = 1;
    qint16 Module_Version = 20;
    int Live_Reg_Count = 52;
    int Param_Reg_Count = 126;
    int Curve_Reg_Count = 64;
    quint8 Fuel_Input_Type = 0;
    quint8 Sensor_Input_Type = 0;
};

} // namespace krv

#include <QMetaType>
Q_DECLARE_METATYPE(krv::Session)

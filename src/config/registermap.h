#pragma once
// The 190 configuration registers: which editor control each one stands for and how the
// register value and the control value turn into each other.
#include "curves/curvestore.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace krv {

enum class Encoding {
    Empty,        // no control: ignored when decoding, 0 in files, never written
    Scroll,       // slider value
    List,         // list index
    Check,        // check box value
    Number,       // spinner text box: decimal text of the register
    Poles,        // 21: Generator / UpDown1, 0 shows as 4
    PowerOnMode,  // 70: Option1/2/3
    ModuleAddress,// 71: decodes into Soft_Addr_HScroll(0), encodes from Soft_Addr_HScroll(1)
    CrankCode,    // 74: hide_Check(0..2)
    InputTypes,   // 79: Comb_Fule_Type (high byte), Comb_Sensor_Type (low byte)
    ModuleType,   // 99: Module_Option(0)/(1)
    TwoBytes,     // 101: High_Water_HScroll(1) high byte, High_Water_HScroll(2) low byte
    FlagAndList,  // 104: hide_Check(3) bit 15, Edit_Misc_ACsys_Combo(5) low byte
    CurveX,       // 126..189: tenths of an ohm
    CurveY,
};

struct RegisterInfo {
    int k;
    Encoding encoding;
    QString control;  // main control ("" for empty registers; the table name for curves)
    QString control2; // second control of two-control encodings
    QString caption;  // English parameter name
    CurveInput curveInput = CurveInput::Temperature; // curves only
    int curvePoint = 0;                                // curves only
};

namespace cfg {
constexpr int RegisterCount = 190;
constexpr int ParamRegCount = 126;
constexpr int CurveRegCount = 64;
constexpr int LiveRegCount = 52;
constexpr int ShortBlockCount = 138;   // registers read from a controller below version 20
constexpr int ShortFileFieldCount = 154; // fields a file loader takes below version 20
constexpr int FirstCurveRegister = 126;
constexpr int FirstFuelCurveRegister = 158;
constexpr int CurveVersion = 20;       // fuel and sensor curves from this version on
constexpr int ImageSize = 2 * RegisterCount + 3;
}

const RegisterInfo &registerInfo(int k);
// True when the register has an editor control (the writer may send it).
bool hasControl(int k);
// Register k of a configuration image laid out like a read response (high byte at 2k+3);
// 0 when the image is too short.
int imageRegister(const QByteArray &image, int k);
// An image from register values (bytes 0..2 zero).
QByteArray makeImage(const QVector<int> &registers);

} // namespace krv

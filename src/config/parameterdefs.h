#pragma once
// One definition per configuration parameter: the editor control that shows it, the register
// bits that hold it, its range, steps, scaling, units, default, vocabulary and the caption
// labels that name it. The control table (presentation/controls.h), the register map
// (registermap.h), the register captions, the write order and the command-line listings are
// built from these rows; the page layout is checked against them.
#include "config/registermap.h"
#include "presentation/controls.h"
#include "domain/language.h"

#include <QString>
#include <QVector>
#include <optional>

namespace krv {

// How a control takes part in its register.
enum class RegisterRole {
    None,   // no register (the module address "Setting" has one; hide_Check(5) has none)
    Main,   // the register's control: decoding sets it, encoding reads it
    Second, // the second control of a two-control register (low byte, list beside a flag, ...)
    Member, // one more member of a group encoding (power-on mode options, crank sources)
};

// Which writes send the register (registers 126.. are curves and follow the version).
enum class WriteWhen {
    Always,
    MainsOnly,   // not to an "Auto Start Module": the mains parameters
    Superuser,   // access levels 4 and 5 only: the module type
};

struct ParameterDef {
    // Stable name for scripts and listings: lowercase ASCII, "<group>.<name>" in snake case
    // ("protection.generator_over_voltage_shutdown"); an option button is one value of its
    // group's parameter: "<group>.<name>.<value>" ("module.type.amf_module").
    QString key;
    QString id;            // the control's objectName, e.g. "Gens_OV_HScroll", "Edit_Out_Combo(2)"
    ControlKind kind;
    int k = -1;            // configuration register, -1 none
    RegisterRole role = RegisterRole::None;
    Encoding encoding = Encoding::Empty; // of the register, main rows
    QString bits;          // the register bits it occupies: "" whole, "8-15", "0-7", "15", "code"
    int minimum = 0;       // raw range
    int maximum = 0;
    int step = 1;          // small step (spinner increment)
    int pageStep = 1;      // slider page step
    LabelFormat format = LabelFormat::None;
    QString labelUnit;     // the unit as the value label writes it ("V", " RPM", "KPa")
    int scale = 1;         // raw value / scale = the value in editor units (10 for tenths)
    int decimals = 0;      // decimals of the editor units
    BiText unit{QT_TRANSLATE_NOOP("krv740", "")};   // unit of the editor value, both languages ("" for none)
    int defaultValue = 0;  // raw factory default
    Vocab vocab = Vocab::None;
    int optionGroup = 0;   // options: 1 power-on mode, 2 module type
    QString valueLabel;    // slider: value label; spinner: its up-down
    QString caption;       // English name of the parameter
    QString captionKey;    // caption labels naming it ("Label2(62)"; "+" joins, "#n" numbers)
    QString registerName;  // main rows: the register's English name when it differs from caption
    QString registerKey;   // main rows: the register's caption labels when they differ
    WriteWhen write = WriteWhen::Always;
    int sinceVersion = 0;  // first controller software version that has it (0: every version)

    bool hasRegister() const { return k >= 0; }
    // Help texts are keyed by the parameter's id.
    QString helpKey() const { return id; }
};

// Every definition, in page order.
const QVector<ParameterDef> &parameterDefinitions();
// nullptr when no definition has that id.
const ParameterDef *findParameter(const QString &id);
// nullptr when no definition has that key.
const ParameterDef *findParameterByKey(const QString &key);
// The key a setting is read and changed by: the definition's key, for an option button its
// group's ("module.type" for "module.type.amf_module").
QString settingKey(const ParameterDef &def);
// The option buttons of an option group (power-on mode, module type), in code order.
QVector<const ParameterDef *> optionGroup(int group);
// Keys of the settings register k holds, in definition order ("" for none).
QStringList registerKeys(int k);
// The same as listings print it: joined with "," ("cooling_blower.on_temperature,cooling_blower.off_temperature").
QString registerKeyText(int k);
// What the history keeps of a write: "; keys " and the keys of the registers written, joined
// with "," (curve points counted: "curve_points:16"); "" when none.
QString writtenKeysDetail(const QVector<QPair<int, int>> &sent);

// The main definition of register k, nullptr for registers without a control and curves.
const ParameterDef *registerParameter(int k);
// All definitions of register k (main first).
QVector<const ParameterDef *> registerParameters(int k);

// Caption of a definition in a language: English its caption, Chinese composed from the
// caption labels.
QString parameterCaption(const ParameterDef &def, Language lang);
// Text of caption labels ("Label2(62)+Check1", "Frame2(16)#2") in a language.
QString captionFromKey(const QString &key, Language lang);

// Unit of the editor value; for the configurable sensor's threshold it follows the sensor kind.
QString parameterUnit(const ParameterDef &def, Language lang, int sensorKind = 0);
// A raw value in editor units with the definition's decimals and, when `withUnit`, its unit
// ("26.4 V", "1296 s"); exact decimal rounding.
QString formatParameterValue(const ParameterDef &def, int raw, Language lang, bool withUnit = true, int sensorKind = 0);
// Raw value to editor units as a number (raw / scale).
double editorValue(const ParameterDef &def, int raw);
// True when a raw value lies outside the definition's fixed range (lists: beyond the entries).
// The configurable sensor's threshold takes the range of its kind.
bool outOfRange(const ParameterDef &def, int raw, int sensorKind = 0);
// Range of a definition for a sensor kind (only the sensor threshold depends on it).
std::pair<int, int> parameterRange(const ParameterDef &def, int sensorKind = 0);
// "outside 5..6000" in the language, in editor units.
QString outOfRangeText(const ParameterDef &def, Language lang, int sensorKind = 0);
// Tooltip: caption, range, step, default and unit in a language.
QString parameterHelp(const ParameterDef &def, Language lang, int sensorKind = 0);

// Registers a configuration write sends, in order, for the module type, access level and
// controller version: every register with a control in ascending order (the mains ones not
// to an "Auto Start Module", the module type only at levels 4 and 5), then the temperature
// and oil curves, then from version 20 on the fuel and sensor curves.
QVector<int> writeOrder(bool autoStartModule, int accessLevel, int version);

} // namespace krv

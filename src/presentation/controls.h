#pragma once
// Metadata of an editor control of the configuration pages (the table itself is derived from
// the parameter definitions: config/controltable.h).
// Widgets take range, steps, value label, unit and list vocabulary from here; the rules
// that tie controls together live in ParameterModel (config/parametermodel.h).
#include "domain/numbers.h"
#include "presentation/vocabulary.h"

#include <QString>
#include <QVector>
#include <optional>

namespace krv {

enum class ControlKind {
    Slider,  // horizontal scroll bar with a value label
    Spinner, // text box (the control's name) with an up-down spinner (`buddy`)
    Check,   // check box, value 0 or 1
    Option,  // option button of an exclusive group, value 0 or 1
    List,    // drop-down list, value = selected index (-1 none)
};

enum class LabelFormat {
    None,
    Plain,           // 276V
    Tenths,          // 57.0Hz
    Pressure,        // 103KPa/14.9PSI
    Temperature,     // 98°C/208°F
    OverCurrent,     // 120%    600.0A (uses the full-load text)
    Alone,           // 17
    SensorThreshold, // by the configurable sensor's kind
};

struct ControlInfo {
    QString name;          // objectName, e.g. "Gens_OV_HScroll", "Edit_Out_Combo(2)"
    ControlKind kind;
    int minimum;           // raw range (initial range for Sensor_HScroll and Gen_FullLoad_Text)
    int maximum;
    int smallStep;         // spinner: its increment
    int largeStep;         // slider page step
    QString label;         // slider: its value label; spinner: the up-down's name; else ""
    LabelFormat format;
    QString unit;          // "V", " RPM", ...
    int defaultValue;      // factory default (loadFactoryDefaults)
    Vocab vocab;           // lists only
    int optionGroup;       // options only: 1 power-on mode, 2 module type
    QString caption;       // English caption of the parameter, as the register map names it
};

// Value label text for a raw value. `fullLoad` is the number in Gen_FullLoad_Text (over-current),
// `sensorKind` the configurable sensor's kind (threshold).
QString formatValueLabel(LabelFormat format, const QString &unit, int value, double fullLoad = 0, int sensorKind = 0);
// The label a control shows for `value` (uses its format and unit).
QString formatValueLabel(const ControlInfo &info, int value, double fullLoad = 0, int sensorKind = 0);

} // namespace krv

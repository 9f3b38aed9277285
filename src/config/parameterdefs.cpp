/*
 * Builds the table of every editor parameter once, and answers lookups, texts, ranges and the
 * register write order from it. Each row joins the control's own data (kind, range, steps, label,
 * default, caption and caption key) with its place in the register block (register, role,
 * encoding, bits and when it is written). buildDefinitions assembles the rows page by page through
 * the slider, spinner, check, option and list builders, each ending in place().
 * parameterDefinitions keeps the result in a function-local static. The find functions keep lazily
 * built hashes of indices into that table, so everything relies on its order and content.
 */
#include "config/parameterdefs.h"
#include "curves/curvestore.h"
#include "presentation/captions.h"
#include "domain/decimaltext.h"

#include <QHash>
#include <QStringList>

namespace krv {

namespace {

using K = ControlKind;
using F = LabelFormat;
using R = RegisterRole;

// The indexed control name: idx("Combo1", 2) gives "Combo1(2)".
QString idx(const char *base, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}
// The builders' C strings are read as UTF-8, so texts such as "°C" keep their characters.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Units of the editor values in both languages.
BiText unitOf(const QString &labelUnit, F format)
{
    // Pressure, temperature and overcurrent use a fixed unit whatever labelUnit holds. Plain and
    // Tenths look up the trimmed labelUnit, so " Hz" matches "Hz" and "KPa" becomes "kPa". An
    // unknown unit, Alone, SensorThreshold and None give an empty unit; parameterUnit handles
    // SensorThreshold itself.
    switch (format) {
    case F::Pressure: return {QT_TRANSLATE_NOOP("krv740", "kPa")};
    case F::Temperature: return {QT_TRANSLATE_NOOP("krv740", "°C")};
    case F::OverCurrent: return {QT_TRANSLATE_NOOP("krv740", "%")};
    case F::Alone:
    case F::SensorThreshold:
    case F::None: break;
    case F::Plain:
    case F::Tenths: {
        const QString u = labelUnit.trimmed();
        if (u == QLatin1String("s")) return {QT_TRANSLATE_NOOP("krv740", "s")};
        if (u == QLatin1String("min")) return {QT_TRANSLATE_NOOP("krv740", "min")};
        if (u == QLatin1String("h")) return {QT_TRANSLATE_NOOP("krv740", "h")};
        if (u == QLatin1String("V")) return {QT_TRANSLATE_NOOP("krv740", "V")};
        if (u == QLatin1String("Hz")) return {QT_TRANSLATE_NOOP("krv740", "Hz")};
        if (u == QLatin1String("RPM")) return {QT_TRANSLATE_NOOP("krv740", "RPM")};
        if (u == QLatin1String("%")) return {QT_TRANSLATE_NOOP("krv740", "%")};
        if (u == QLatin1String("KPa")) return {QT_TRANSLATE_NOOP("krv740", "kPa")};
        break;
    }
    }
    return {""};
}

// Row builders: the control's own data first, then where it lives in the register block.
struct Reg {
    // With these defaults (k -1, role None, empty encoding and bits) a row has no register; this
    // is what the `none` placement of buildDefinitions gives.
    int k = -1;
    R role = R::None;
    Encoding encoding = Encoding::Empty;
    const char *bits = "";
    WriteWhen write = WriteWhen::Always;
    const char *registerName = nullptr;
    const char *registerKey = nullptr;
};

// A row that owns register k (role Main) and is always written. registerName and registerKey are
// copied onto the row only when they are given.
Reg main(int k, Encoding e = Encoding::Scroll, const char *registerName = nullptr, const char *registerKey = nullptr)
{
    return Reg{k, R::Main, e, "", WriteWhen::Always, registerName, registerKey};
}
// Like main with Scroll encoding, but writeOrder skips the register for an auto start module.
Reg mains(int k)
{
    return Reg{k, R::Main, Encoding::Scroll, "", WriteWhen::MainsOnly, nullptr, nullptr};
}
// A second row on register k that holds the part named by bits. It carries no encoding of its own.
Reg second(int k, const char *bits)
{
    return Reg{k, R::Second, Encoding::Empty, bits, WriteWhen::Always, nullptr, nullptr};
}
// A Member row on register k, also without its own encoding. Here it is used for further buttons
// or boxes that share a main row's "code".
Reg member(int k, const char *bits)
{
    return Reg{k, R::Member, Encoding::Empty, bits, WriteWhen::Always, nullptr, nullptr};
}

// A null registerName or registerKey in the Reg leaves the row's own value untouched.
ParameterDef place(ParameterDef d, const Reg &r)
{
    d.k = r.k;
    d.role = r.role;
    d.encoding = r.encoding;
    d.bits = QString::fromLatin1(r.bits);
    d.write = r.write;
    if (r.registerName)
        d.registerName = S(r.registerName);
    if (r.registerKey)
        d.registerKey = S(r.registerKey);
    return d;
}

// Sliders step by 1 and page by `page`. A Tenths row stores tenths, with scale 10 and one decimal,
// so raw 140 stands for 14.0 Hz; every other format has scale 1.
ParameterDef slider(const char *name, const QString &id, int lo, int hi, int page, const QString &label, F f, const char *unit, int def,
                    const char *caption, const char *key, const Reg &r)
{
    ParameterDef d;
    d.key = S(name);
    d.id = id;
    d.kind = K::Slider;
    d.minimum = lo;
    d.maximum = hi;
    d.step = 1;
    d.pageStep = page;
    d.format = f;
    d.labelUnit = S(unit);
    d.scale = f == F::Tenths ? 10 : 1;
    d.decimals = f == F::Tenths ? 1 : 0;
    d.unit = unitOf(d.labelUnit, f);
    d.defaultValue = def;
    d.valueLabel = label;
    d.caption = S(caption);
    d.captionKey = S(key);
    return place(d, r);
}

// The up-down's name is kept as valueLabel. Step and page step are both inc, and the unit is
// looked up as for a Plain slider.
ParameterDef spinner(const char *name, const char *id, const char *upDown, int lo, int hi, int inc, int def, const char *unit,
                     const char *caption, const char *key, const Reg &r)
{
    ParameterDef d;
    d.key = S(name);
    d.id = S(id);
    d.kind = K::Spinner;
    d.minimum = lo;
    d.maximum = hi;
    d.step = inc;
    d.pageStep = inc;
    d.labelUnit = S(unit);
    d.unit = unitOf(d.labelUnit, F::Plain);
    d.defaultValue = def;
    d.valueLabel = S(upDown);
    d.caption = S(caption);
    d.captionKey = S(key);
    return place(d, r);
}

// Checks and options hold 0 or 1. With no caption key given, the control id becomes the caption
// key.
ParameterDef choice(const QString &name, K kind, const QString &id, int def, int group, const char *caption, const QString &key, const Reg &r)
{
    ParameterDef d;
    d.key = name;
    d.id = id;
    d.kind = kind;
    d.minimum = 0;
    d.maximum = 1;
    d.defaultValue = def;
    d.optionGroup = group;
    d.caption = S(caption);
    d.captionKey = key.isEmpty() ? id : key;
    return place(d, r);
}

// Checks belong to option group 0. An empty captionKey falls back to the id in choice.
ParameterDef check(const char *name, const QString &id, int def, const char *caption, const Reg &r,
                   const char *captionKey = "")
{
    return choice(S(name), K::Check, id, def, 0, caption, S(captionKey), r);
}

// The group number ties the buttons of one option group together, as optionGroup shows. An
// option's caption key is always its id.
ParameterDef option(const char *name, const QString &id, int group, int def, const char *caption, const Reg &r)
{
    return choice(S(name), K::Option, id, def, group, caption, {}, r);
}

// Parameters of the shared inputs 3 and 4 (fuel-level sender, configurable sensor), which
// controllers have from software version 20 on.
ParameterDef since20(ParameterDef d)
{
    // Only the first version that has the row changes; its control and register data stay as
    // built.
    d.sinceVersion = cfg::CurveVersion;
    return d;
}

// The range covers the vocabulary's entries: a vocabulary of 10 entries gives 0..9.
ParameterDef list(const char *name, const QString &id, Vocab v, int def, const char *caption, const char *key, const Reg &r)
{
    ParameterDef d;
    d.key = S(name);
    d.id = id;
    d.kind = K::List;
    d.minimum = 0;
    d.maximum = vocabularySize(v) - 1;
    d.vocab = v;
    d.defaultValue = def;
    d.caption = S(caption);
    d.captionKey = S(key);
    return place(d, r);
}

// One timer slider: its key, range, page step, default, caption and register k.
struct TimerRow {
    const char *name;
    int lo, hi, page, def;
    const char *caption;
    int k;
};

// Rows are appended in page order. controlTable, optionGroup and registerParameters list rows in
// this order, and writtenKeysDetail names keys in it. Register 104 holds the maintenance enable
// flag in bit 15 and the maintenance action in bits 0-7.
QVector<ParameterDef> buildDefinitions()
{
    QVector<ParameterDef> t;
    // A row placed with `none` keeps k -1 and role None: the self test enable check has no
    // register.
    const Reg none;
    // ---- Module page ----
    t << slider("module.address", idx("Soft_Addr_HScroll", 0), 1, 254, 10, idx("Soft_ADDR_Label", 0), F::Alone, "", 1,
                "Module Address (Current)", "Frame2(101)+Label2(21)",
                main(71, Encoding::ModuleAddress, "Module Address", "Frame2(101)+Label2(22)"))
      << slider("module.address_setting", idx("Soft_Addr_HScroll", 1), 1, 254, 10, idx("Soft_ADDR_Label", 1), F::Alone, "", 1,
                "Module Address (Setting)", "Frame2(101)+Label2(22)", second(71, "written"))
      << option("module.type.auto_start_module", idx("Module_Option", 0), 2, 1, "Auto Start Module",
                Reg{99, R::Main, Encoding::ModuleType, "code", WriteWhen::Superuser, "Module Type", "Frame3"})
      << option("module.type.amf_module", idx("Module_Option", 1), 2, 0, "AMF Module", second(99, "code"))
      << option("module.power_on_mode.stop_mode", S("Option1"), 1, 1, "Stop mode", main(70, Encoding::PowerOnMode, "Module power on", "Frame9"))
      << option("module.power_on_mode.manual_mode", S("Option2"), 1, 0, "Manual mode", member(70, "code"))
      << option("module.power_on_mode.auto_mode", S("Option3"), 1, 0, "Auto mode", member(70, "code"))
      << check("crank.disconnect_on_generator_frequency", idx("hide_Check", 0), 1, "Generator frequency", main(74, Encoding::CrankCode, "Crank disconnect", "Frame1"))
      << check("crank.disconnect_on_magnetic_pickup", idx("hide_Check", 1), 1, "Magnetic pickup", member(74, "code"))
      << check("crank.disconnect_on_oil_pressure", idx("hide_Check", 2), 0, "Oil pressure", member(74, "code"))
      << slider("crank.disconnect_frequency_hz", S("Gen_FDis"), 100, 300, 1, S("Gen_FDis_Label"), F::Tenths, " Hz", 140,
                "Crank disconnect on generator frequency", "Label2(69)", main(76))
      << slider("crank.disconnect_speed_rpm", S("Gen_MagDis"), 0, 3000, 1, S("Gen_MagDis_label"), F::Plain, " RPM", 360,
                "Crank disconnect on magnetic pickup", "Label2(121)", main(75))
      << slider("crank.disconnect_oil_pressure_kpa", S("Gen_OPDis"), 0, 400, 1, S("Gen_OPDis_label"), F::Plain, "KPa", 200, "Crank disconnect on oil press.",
                "Label2(70)", main(77))
      << spinner("current.ct_primary", "CT_Prinary_Text", "CT_Prinary_UpDown", 5, 6000, 1, 500, "A", "CT primary (L1,L2,L3)", "Label2(62)",
                 main(46, Encoding::Number))
      << spinner("current.full_load_rating", "Gen_FullLoad_Text", "Gen_FullLoad_UpDown", 5, 500, 1, 500, "A", "Generator full load rating",
                 "Label2(63)", main(47, Encoding::Number))
      << slider("protection.over_current_shutdown", S("OICurrent_Trip"), 50, 130, 1, S("OICurrent_Trip_Label"), F::OverCurrent, "", 120,
                "Percentage overcurrent", "Label2(66)", main(48));
    // ---- Misc page ----
    t << spinner("engine.flywheel_teeth", "Magnetic_pickup", "UpDown3", 1, 3000, 1, 1180, "", "Magnetic pickup, flywheel teeth(*10)",
                 "Label2(1)+Label2(2)", main(20, Encoding::Number))
      << spinner("generator.poles", "Generator", "UpDown1", 2, 32, 2, 4, "", "Generator Poles", "Label2(7)+Label2(9)",
                 main(21, Encoding::Poles))
      << list("generator.ac_system", idx("Edit_Misc_ACsys_Combo", 0), Vocab::AcSystem, 0, "AC System", "Label2(4)", main(80, Encoding::List))
      << list("module.display_language", S("CmbModuleLanguage"), Vocab::ModuleLanguage, 1, "Module language", "Label2(0)", main(72, Encoding::List))
      << spinner("crank.start_attempts", "StartNum_Text", "UpDown2", 1, 10, 1, 3, "", "Number of start attempts", "Label2(8)",
                 main(8, Encoding::Number));
    // ---- Analogue inputs ----
    t << list("temperature_sender.type", S("Edit_TemIn_Combo"), Vocab::SenderType, 8, "Engine temperature sender", "Label2(5)",
              main(81, Encoding::List))
      << list("temperature_sender.open_circuit_action", idx("Combo2", 0), Vocab::OpenCircuitAction, 1, "Open Circuit Action (engine temperature)",
              "Label2(5)+Label2(3)", main(43, Encoding::List))
      << check("temperature_sender.inhibit_stop", S("Check1"), 0, "Inhibit STOP (engine temperature)", main(68, Encoding::Check), "Label2(5)+Check1")
      << list("oil_pressure_sender.type", S("Edit_OilIn_Combo"), Vocab::OilSenderType, 8, "Oil pressure sender", "Label2(10)",
              main(82, Encoding::List))
      << list("oil_pressure_sender.open_circuit_action", idx("Combo2", 1), Vocab::OpenCircuitAction, 1, "Open Circuit Action (oil pressure)",
              "Label2(10)+Label2(11)", main(44, Encoding::List))
      << check("oil_pressure_sender.inhibit_stop", S("Check2"), 0, "Inhibit STOP (oil pressure)", main(69, Encoding::Check), "Label2(10)+Check2")
      << since20(list("fuel_level_sender.input_type", S("Comb_Fule_Type"), Vocab::FuelInputType, 0, "Input Type (input 3)", "Label2(18)",
              Reg{79, R::Main, Encoding::InputTypes, "8-15", WriteWhen::Always, "Input Type (input 3 / config sensor)",
                  "Label2(18)"}))
      << since20(list("fuel_level_sender.type", S("Edit_FulIn_Combo"), Vocab::FuelSenderType, 3, "Fuel level sender", "Label2(6)",
              main(83, Encoding::List)))
      << since20(list("fuel_level_sender.open_circuit_action", idx("Combo2", 2), Vocab::OpenCircuitAction, 1, "Open Circuit Action (fuel level)", "Label2(6)+Label2(12)",
              main(45, Encoding::List)))
      << since20(check("fuel_level_sender.inhibit_stop", S("Check3"), 1, "Inhibit STOP (fuel level)", main(57, Encoding::Check), "Label2(6)+Check3"))
      << since20(list("config_sensor.input_type", S("Comb_Sensor_Type"), Vocab::SensorInputType, 0, "Input Type (config sensor)", "Label2(13)+Label2(15)",
              second(79, "0-7")))
      << since20(list("config_sensor.type", S("Edit_SenIn_Combo"), Vocab::SenderType, 8, "Curve Type (config sensor)", "Label2(13)",
              main(51, Encoding::List)))
      << since20(list("config_sensor.open_circuit_action", idx("Combo2", 3), Vocab::OpenCircuitAction, 1, "Open Circuit Action (config sensor)",
              "Label2(13)+Label2(14)", main(50, Encoding::List)))
      << since20(check("config_sensor.inhibit_stop", S("Check4"), 1, "Inhibit STOP (config sensor)", main(78, Encoding::Check), "Label2(13)+Check4"))
      << since20(slider("config_sensor.threshold", S("Sensor_HScroll"), 80, 140, 10, S("Sensor_Label"), F::SensorThreshold, "", 98, "Config Sensor",
                "Hard_Threshold_Label(6)", main(5, Encoding::Scroll, "Config Sensor threshold")));
    // ---- Digital inputs and outputs ----
    const int dinDefaults[5] = {1, 2, 10, 11, 12};
    // Input defaults are function list entries, and output defaults are relay function entries.
    const int outDefaults[5] = {14, 2, 3, 5, 6};
    // Digital input n (1..5) keeps its active sense in register 33+n, and its function and delay
    // in registers 56+2n and 57+2n. Input 3 gets 36, 62 and 63. Its caption key "Frame2(16)#3"
    // gives a caption followed by " 3" in captionFromKey.
    for (int i = 0; i < 5; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        const QByteArray row = "Frame2(16)#" + n;
        const QByteArray input = "digital_input_" + n;
        t << list(QByteArray(input + ".active_sense").constData(), idx("Combo1", i), Vocab::ActiveSense, 0, QByteArray("Active sense (digital input " + n + ")").constData(),
                  row.constData(),
                  main(34 + i, Encoding::List, QByteArray("Active sense of digital input " + n).constData()))
          << list(QByteArray(input + ".function").constData(), idx("Edit_DIn_Combo", i), Vocab::InputFunction, dinDefaults[i],
                  QByteArray("Function (digital input " + n + ")").constData(), row.constData(),
                  main(58 + 2 * i, Encoding::List, QByteArray("Function of digital input " + n).constData()))
          << slider(QByteArray(input + ".delay").constData(), idx("Analog_Timers_HScroll", i), 0, 200, 1, idx("Analog_Delay", i), F::Tenths, "s", 20,
                    QByteArray("Delay (digital input " + n + ")").constData(), QByteArray(row + "+Label18(6)").constData(),
                    main(59 + 2 * i, Encoding::Scroll, QByteArray("Delay of digital input " + n).constData()));
    }
    // Relay output n takes register 51+n, so outputs 1..5 use 52..56.
    for (int i = 0; i < 5; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        t << list(QByteArray("relay_output_" + n + ".function").constData(), idx("Edit_Out_Combo", i), Vocab::OutputFunction, outDefaults[i],
                  QByteArray("Function (relay output " + n + ")").constData(),
                  QByteArray("Frame2(18)#" + n).constData(),
                  main(52 + i, Encoding::List, QByteArray("Function of relay output " + n).constData()));
    }
    // ---- Timers ----
    const TimerRow start[12] = {
        {"mains.normal_delay", 0, 3600, 60, 10, "Mains Normal Delay", 0},
        {"mains.abnormal_delay", 0, 3600, 60, 5, "Mains Abnormal Delay", 1},
        {"start.delay", 0, 3600, 60, 1, "Start Delay", 6},
        {"start.preheat_time", 0, 300, 60, 0, "Preheat Time", 9},
        {"crank.cranking_time", 3, 60, 1, 8, "Cranking Delay", 10},
        {"crank.rest_time", 3, 60, 10, 10, "Crank rest time", 11},
        {"start.safety_on_delay", 1, 60, 10, 10, "Safety on delay", 12},
        {"start.idle_time", 0, 3600, 60, 0, "Start Idle Delay", 13},
        {"start.warm_up_time", 0, 3600, 60, 10, "Warm Up Delay", 14},
        {"battery_start.under_voltage_start_delay", 0, 500, 60, 5, "Bats UV Start Delay", 120},
        {"battery_start.normal_voltage_stop_delay", 0, 500, 60, 5, "Bats Normal Stop Delay", 122},
        {"battery_start.max_charge_time", 0, 6000, 60, 300, "Bats Max Time Of Charge", 125},
    };
    // Start timers 0 and 1 (mains normal and abnormal delay) go through mains(), so they are not
    // written to an auto start module. Timers 9 to 11 (battery start) are in minutes, the rest in
    // seconds.
    for (int i = 0; i < 12; ++i)
        t << slider(start[i].name, idx("Start_Timers_HScroll", i), start[i].lo, start[i].hi, start[i].page, idx("Start_Timers", i),
                    F::Plain, i >= 9 ? "min" : "s", start[i].def, start[i].caption,
                    idx("Start_Timer_Label", i).toLatin1().constData(), i < 2 ? mains(start[i].k) : main(start[i].k));
    const TimerRow load[12] = {
        {"stop.delay", 0, 3600, 60, 1, "Stop Delay", 7},
        {"stop.cooling_time", 3, 3600, 60, 10, "Cooling Delay", 15},
        {"stop.idle_time", 0, 3600, 60, 0, "Stop Idle Delay", 16},
        {"stop.ets_solenoid_hold_time", 0, 120, 10, 20, "ETS solenoid hold time", 17},
        {"stop.fail_to_stop_delay", 0, 120, 10, 0, "Fail to stop delay", 18},
        {"protection.generator_transient_delay", 0, 200, 1, 100, "Gens transient Delay", 22},
        {"protection.speed_loss_delay", 0, 200, 1, 50, "Speed lose Delay", 32},
        {"protection.over_current_delay", 0, 3600, 1, 1296, "Overcurrent Delay", 49},
        {"transfer.rest_time", 0, 999, 1, 10, "Transfer rest Delay", 4},
        {"transfer.breaker_close_pulse", 0, 100, 1, 50, "Breaker Close Pulse", 19},
        {"protection.generator_over_voltage_delay", 0, 200, 1, 100, "Gens Over Volt Delay", 115},
        {"protection.generator_over_frequency_delay", 0, 200, 1, 20, "Gens Over Freq. Delay", 116},
    };
    for (int i = 0; i < 12; ++i) {
        // Load timers 5, 6 and 8..11 are in tenths of a second: the transient delay's default 100
        // reads 10.0 s. The others are whole seconds.
        const bool tenths = i == 5 || i == 6 || (i >= 8 && i <= 11);
        t << slider(load[i].name, idx("Load_Timers_HScroll", i), load[i].lo, load[i].hi, load[i].page, idx("Load_Timers", i),
                    tenths ? F::Tenths : F::Plain, "s", load[i].def, load[i].caption,
                    idx("Load_Timer_Label", i).toLatin1().constData(), main(load[i].k));
    }
    // ---- Thresholds ----
    struct Hard {
        const char *name;
        const char *id;
        int lo, hi, page;
        const char *label;
        F f;
        const char *unit;
        int def;
        const char *caption;
        int key; // Hard_Threshold_Label(key)
        int k;
    };
    // Each threshold names its own slider and label controls. The key field picks
    // Hard_Threshold_Label(key) as the caption key.
    const Hard hard[] = {
        {"mains.under_voltage", "Mains_LV_HScroll", 30, 620, 50, "Mains_LV_Label", F::Plain, "V", 184, "Mains Under Volts", 0, 2},
        {"mains.over_voltage", "Mains_OV_HScroll", 30, 620, 50, "Mains_OV_Label", F::Plain, "V", 276, "Mains Over Volts", 1, 3},
        {"protection.generator_under_voltage_shutdown", "Gens_LV_HScroll", 30, 620, 50, "Gens_LV_Label", F::Plain, "V", 196, "Generator Under Volts", 9, 24},
        {"protection.generator_over_voltage_shutdown", "Gens_OV_HScroll", 30, 620, 50, "Gens_OV_Label", F::Plain, "V", 264, "Generator Over Volts", 8, 23},
        {"protection.generator_under_frequency_shutdown", "Gens_LF_HScroll", 0, 750, 100, "Gens_LF_Label", F::Tenths, "Hz", 450, "Generator Under Frequency", 5, 27},
        {"protection.generator_over_frequency_shutdown", "Gens_OF_HScroll", 0, 750, 100, "Gens_OF_Label", F::Tenths, "Hz", 570, "Generator Over Frequency", 4, 28},
        {"protection.engine_under_speed_shutdown", "Gen_LS_Hscroll", 0, 6000, 100, "Gen_LS_Label", F::Plain, "RPM", 1200, "Engine Under Speed", 10, 25},
        {"protection.engine_over_speed_shutdown", "Gen_OS_Hscroll", 0, 6000, 100, "Gen_OS_Label", F::Plain, "RPM", 1710, "Engine Over Speed", 11, 26},
        {"protection.battery_under_voltage", "Bat_LV_HScroll", 40, 300, 10, "Bat_LV_Label", F::Tenths, "V", 80, "Battery Under Voltage", 3, 41},
        {"protection.battery_over_voltage", "Bat_OV_HScroll", 120, 400, 10, "Bat_OV_Label", F::Tenths, "V", 330, "Battery Over Voltage", 2, 40},
        {"protection.charge_alternator_failure", "Charge_Volt_HScroll", 0, 300, 10, "Charge_Volt_Label", F::Tenths, "V", 60, "Charge alternator failure", 15, 39},
        {"protection.low_oil_pressure_shutdown", "Low_Oil_Hscroll", 0, 400, 10, "Low_Oil_Label", F::Pressure, "", 103, "Low Oil pressure", 12, 30},
        {"fuel_pump.on_level", "HScroll1", 0, 100, 10, "Label10", F::Plain, "%", 25, "Fuel pump on", 22, 42},
        {"fuel_pump.off_level", "HScroll2", 0, 100, 10, "Label12", F::Plain, "%", 80, "Fuel pump off", 23, 33},
    };
    // Only registers 2 and 3 (mains under and over volts) have k <= 3, so only they are MainsOnly.
    // Every other threshold is always written.
    for (const Hard &h : hard)
        t << slider(h.name, S(h.id), h.lo, h.hi, h.page, S(h.label), h.f, h.unit, h.def, h.caption,
                    idx("Hard_Threshold_Label", h.key).toLatin1().constData(), h.k <= 3 ? mains(h.k) : main(h.k));
    struct Row {
        const char *name;
        int lo, hi, def;
        F f;
        const char *unit;
        const char *caption;
        int key;
        int k;
    };
    // Each row gives key, range, default, format, unit, caption, caption key number and register.
    // Rows 1 and 2 both name register 101.
    const Row water[12] = {
        {"protection.high_temperature_shutdown", 80, 140, 98, F::Temperature, "", "High Temperature", 13, 29},
        {"cooling_blower.on_temperature", 0, 140, 60, F::Temperature, "", "Cooling blower on", 16, 101},
        {"cooling_blower.off_temperature", 0, 140, 40, F::Temperature, "", "Cooling blower off", 17, 101},
        {"protection.generator_over_voltage_warning", 30, 620, 240, F::Plain, "V", "Gens Over Volts Warn", 20, 105},
        {"protection.generator_under_voltage_warning", 30, 620, 210, F::Plain, "V", "Gens Under Volts Warn", 21, 108},
        {"protection.generator_over_frequency_warning", 0, 750, 550, F::Tenths, "Hz", "Gens Over Frequency Warn", 24, 106},
        {"protection.generator_under_frequency_warning", 0, 750, 470, F::Tenths, "Hz", "Gens Under Frequency Warn", 25, 109},
        {"protection.over_current_warning", 50, 130, 110, F::Plain, "%", "Percentage OverCurrent Warn", 26, 107},
        {"protection.high_temperature_warning", 80, 140, 95, F::Temperature, "", "High Temperature Warn", 27, 111},
        {"protection.low_oil_pressure_warning", 0, 400, 124, F::Pressure, "", "Low Oil pressure Warn", 28, 112},
        {"battery_start.under_voltage_start", 50, 600, 80, F::Tenths, "V", "Bats Under Volt Start", 29, 119},
        {"battery_start.normal_voltage_stop", 50, 600, 130, F::Tenths, "V", "Bats Normal Volt Stop", 32, 121},
    };
    for (int i = 0; i < 12; ++i) {
        // Register 101 holds both cooling blower temperatures. The on temperature is the main row,
        // in bits 8-15, and the off temperature is the second row, in bits 0-7.
        const Reg r = i == 1   ? Reg{101, R::Main, Encoding::TwoBytes, "8-15", WriteWhen::Always,
                                   "Cooling blower on / off", "Hard_Threshold_Label(16)+Hard_Threshold_Label(17)"}
                      : i == 2 ? second(101, "0-7")
                               : main(water[i].k);
        // All twelve rows page by 10 and use the High_Water control names indexed by row.
        t << slider(water[i].name, idx("High_Water_HScroll", i), water[i].lo, water[i].hi, 10, idx("High_Water_Label", i), water[i].f,
                    water[i].unit, water[i].def, water[i].caption,
                    idx("Hard_Threshold_Label", water[i].key).toLatin1().constData(), r);
    }
    const Row fuel[5] = {
        {"protection.low_fuel_level", 0, 100, 10, F::Plain, "%", "Low Fuel level", 14, 31},
        {"protection.low_fuel_level_warning", 0, 100, 20, F::Plain, "%", "Low Fuel level Warn", 7, 102},
        {"maintenance.next_time", 0, 5000, 20, F::Plain, "h", "Next Maintenance time", 18, 103},
        {"self_test.delay", 0, 9999, 336, F::Plain, "h", "Self test Delay", 30, 123},
        {"self_test.running_time", 0, 500, 30, F::Plain, "min", "Self test Running Time", 31, 124},
    };
    // Like the water rows, each page step is 10, but the controls are the Low_Fuel ones.
    for (int i = 0; i < 5; ++i)
        t << slider(fuel[i].name, idx("Low_Fuel_HScroll", i), fuel[i].lo, fuel[i].hi, 10, idx("Low_Fuel_Label", i), fuel[i].f,
                    fuel[i].unit, fuel[i].def, fuel[i].caption,
                    idx("Hard_Threshold_Label", fuel[i].key).toLatin1().constData(), main(fuel[i].k));
    // ---- Maintenance and battery start ----
    t << check("maintenance.enable", idx("hide_Check", 3), 0, "Maintenance Enable",
               Reg{104, R::Main, Encoding::FlagAndList, "15", WriteWhen::Always, "Maintenance Enable / action",
                   "hide_Check(3)+Hard_Threshold_Label(19)"})
      << list("maintenance.action", idx("Edit_Misc_ACsys_Combo", 5), Vocab::MaintenanceAction, 0, "Maintenance action",
              "Hard_Threshold_Label(19)", second(104, "0-7"))
      << check("battery_start.enable", idx("hide_Check", 6), 1, "Bats Under Volt Start Enable", main(118, Encoding::Check))
      << check("self_test.enable", idx("hide_Check", 5), 1, "Self Test Enable", none);
    return t;
}

} // namespace

// Built on the first call and kept for the program's life, so every pointer the lookups below
// return stays valid.
const QVector<ParameterDef> &parameterDefinitions()
{
    static const QVector<ParameterDef> table = buildDefinitions();
    return table;
}

const ParameterDef *findParameter(const QString &id)
{
    // Indexed by control id. QHash::insert keeps the later row if two rows shared an id.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto &t = parameterDefinitions();
        for (int i = 0; i < t.size(); ++i)
            h.insert(t[i].id, i);
        return h;
    }();
    const auto it = index.constFind(id);
    return it == index.constEnd() ? nullptr : &parameterDefinitions().at(*it);
}

const ParameterDef *findParameterByKey(const QString &key)
{
    // Indexed by the full key, so an option is found by its button's key
    // ("module.type.amf_module"), not by its setting key.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto &t = parameterDefinitions();
        for (int i = 0; i < t.size(); ++i)
            h.insert(t[i].key, i);
        return h;
    }();
    const auto it = index.constFind(key);
    return it == index.constEnd() ? nullptr : &parameterDefinitions().at(*it);
}

QString settingKey(const ParameterDef &def)
{
    // An option's key loses its last dot part, so every button of a group gives the same setting
    // key: "module.type.amf_module" gives "module.type". Other kinds keep their key.
    return def.kind == ControlKind::Option ? def.key.section(QLatin1Char('.'), 0, -2) : def.key;
}

QVector<const ParameterDef *> optionGroup(int group)
{
    // Rows come in definition order: group 2 gives the two module type buttons and group 1 the
    // three power on modes. Checks also carry group 0 but are left out by kind.
    QVector<const ParameterDef *> out;
    for (const ParameterDef &d : parameterDefinitions())
        if (d.kind == ControlKind::Option && d.optionGroup == group)
            out << &d;
    return out;
}

// Each setting key on register k appears once, in definition order, and k < 0 gives an empty list.
// Register 101 gives both cooling blower keys, register 99 only "module.type", and register 71
// only "module.address".
QStringList registerKeys(int k)
{
    QStringList out;
    if (k < 0)
        return out;
    for (const ParameterDef &d : parameterDefinitions()) {
        // The module address's "Setting" is the same register as its "Current" value.
        if (d.k != k || d.role == RegisterRole::None || d.bits == QLatin1String("written"))
            continue;
        const QString key = settingKey(d);
        if (!out.contains(key))
            out << key;
    }
    return out;
}

QString registerKeyText(int k)
{
    // The keys of register k joined by commas; empty when it has none.
    return registerKeys(k).join(QLatin1Char(','));
}

// Builds "; keys a,b,curve_points:N" from the sent (register, value) pairs. Each register's
// setting keys appear once, and registers from cfg::FirstCurveRegister on are also counted as
// curve points. With no keys and no curve points the text is empty.
QString writtenKeysDetail(const QVector<QPair<int, int>> &sent)
{
    QStringList keys;
    int curvePoints = 0;
    for (const auto &[k, v] : sent) {
        Q_UNUSED(v);
        if (k >= cfg::FirstCurveRegister)
            ++curvePoints;
        for (const QString &key : registerKeys(k))
            if (!keys.contains(key))
                keys << key;
    }
    if (curvePoints)
        keys << QStringLiteral("curve_points:%1").arg(curvePoints);
    return keys.isEmpty() ? QString() : QStringLiteral("; keys ") + keys.join(QLatin1Char(','));
}

const ParameterDef *registerParameter(int k)
{
    // Only Main rows are indexed, so a register with just second or member rows is not found, and
    // neither is k -1. QHash::insert keeps the later row if two Main rows shared a register.
    static const QHash<int, int> index = [] {
        QHash<int, int> h;
        const auto &t = parameterDefinitions();
        for (int i = 0; i < t.size(); ++i)
            if (t[i].role == RegisterRole::Main)
                h.insert(t[i].k, i);
        return h;
    }();
    const auto it = index.constFind(k);
    return it == index.constEnd() ? nullptr : &parameterDefinitions().at(*it);
}

QVector<const ParameterDef *> registerParameters(int k)
{
    QVector<const ParameterDef *> out;
    // The main row comes first, then every other row on k in definition order. For k -1 this lists
    // the rows without a register.
    if (const ParameterDef *m = registerParameter(k))
        out << m;
    for (const ParameterDef &d : parameterDefinitions())
        if (d.k == k && d.role != RegisterRole::Main)
            out << &d;
    return out;
}

QString captionFromKey(const QString &key, Language lang)
{
    QStringList parts;
    // A key joins control names with '+'; each part's caption is looked up and the parts are
    // joined by " / ". A part with '#' keeps the text after it: "Frame2(16)#3+Label18(6)" gives
    // Frame2(16)'s caption plus " 3", then Label18(6)'s caption. An empty key gives an empty text.
    for (const QString &part : key.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const int hash = part.indexOf(QLatin1Char('#'));
        const QString control = hash < 0 ? part : part.left(hash);
        QString text = caption(control, lang).trimmed();
        if (hash >= 0)
            text += QLatin1Char(' ') + part.mid(hash + 1);
        parts << text;
    }
    return parts.join(QStringLiteral(" / "));
}

QString parameterCaption(const ParameterDef &def, Language lang)
{
    // English always uses the built-in caption. Other languages build the caption from the caption
    // key and fall back to the English caption when the result is empty.
    if (lang == Language::English)
        return def.caption;
    const QString zh = captionFromKey(def.captionKey, lang);
    return zh.isEmpty() ? def.caption : zh;
}

std::pair<int, int> parameterRange(const ParameterDef &def, int sensorKind)
{
    // The config sensor threshold's range follows the sensor kind: 0..400 for pressure, 0..100 for
    // fuel, and 80..140 (the defined range) for any other kind.
    if (def.format == LabelFormat::SensorThreshold) {
        if (sensorKind == SensorPressure)
            return {0, 400};
        if (sensorKind == SensorFuel)
            return {0, 100};
        return {80, 140};
    }
    if (def.id == QLatin1String("Gen_FullLoad_Text"))
        return {def.minimum, 6000}; // its own maximum follows the CT primary
    return {def.minimum, def.maximum};
}

QString parameterUnit(const ParameterDef &def, Language lang, int sensorKind)
{
    // The config sensor threshold's unit follows the sensor kind in the same way as its range;
    // every other row uses its unit in the chosen language.
    if (def.format == LabelFormat::SensorThreshold)
        return sensorKind == SensorPressure ? QStringLiteral("kPa")
               : sensorKind == SensorFuel   ? QStringLiteral("%")
                                            : QStringLiteral("°C");
    return def.unit.text(lang);
}

double editorValue(const ParameterDef &def, int raw)
{
    // The raw value divided by the row's scale: with scale 10, raw 140 gives 14.0.
    return double(raw) / def.scale;
}

QString formatParameterValue(const ParameterDef &def, int raw, Language lang, bool withUnit, int sensorKind)
{
    // The number comes from decimalText with the row's scale and decimals. A space and the unit
    // follow only when withUnit is set and the unit is not empty.
    const QString number = decimalText(raw, def.scale, def.decimals);
    const QString unit = parameterUnit(def, lang, sensorKind);
    return withUnit && !unit.isEmpty() ? number + QLatin1Char(' ') + unit : number;
}

bool outOfRange(const ParameterDef &def, int raw, int sensorKind)
{
    // The limits are inclusive, so a raw value equal to lo or hi is in range.
    const auto [lo, hi] = parameterRange(def, sensorKind);
    return raw < lo || raw > hi;
}

QString outOfRangeText(const ParameterDef &def, Language lang, int sensorKind)
{
    const auto [lo, hi] = parameterRange(def, sensorKind);
    // Both bounds are formatted without a unit and joined by "..". Only the upper bound is given
    // sensorKind.
    const QString range = formatParameterValue(def, lo, lang, false) + QStringLiteral("..")
                          + formatParameterValue(def, hi, lang, false, sensorKind);
    return pick(lang, QT_TRANSLATE_NOOP("krv740", "outside %1")).arg(range);
}

QString parameterHelp(const ParameterDef &def, Language lang, int sensorKind)
{
    QStringList lines;
    lines << parameterCaption(def, lang);
    // Sliders and spinners list range, step, default and, if there is one, unit, all in editor
    // form. For a Tenths row the step 1 shows as a tenth.
    if (def.kind == ControlKind::Slider || def.kind == ControlKind::Spinner) {
        const auto [lo, hi] = parameterRange(def, sensorKind);
        const QString unit = parameterUnit(def, lang, sensorKind);
        lines << (pick(lang, QT_TRANSLATE_NOOP("krv740", "Range: %1 … %2")))
                         .arg(formatParameterValue(def, lo, lang, false), formatParameterValue(def, hi, lang, false));
        lines << (pick(lang, QT_TRANSLATE_NOOP("krv740", "Step: %1"))).arg(formatParameterValue(def, def.step, lang, false));
        lines << (pick(lang, QT_TRANSLATE_NOOP("krv740", "Default: %1")))
                         .arg(formatParameterValue(def, def.defaultValue, lang, false));
        if (!unit.isEmpty())
            lines << (pick(lang, QT_TRANSLATE_NOOP("krv740", "Unit: %1"))).arg(unit);
    } else if (def.kind == ControlKind::List) {
        // List entries are counted from 1 for the reader: a default of 8 shows as entry 9.
        lines << (pick(lang, QT_TRANSLATE_NOOP("krv740", "Default: entry %1"))).arg(def.defaultValue + 1);
    } else {
        // Checks and options show their default as on or off.
        lines << (pick(lang, QT_TRANSLATE_NOOP("krv740", "Default: %1")))
                         .arg(def.defaultValue ? (pick(lang, {QT_TRANSLATE_NOOP3("krv740", "on", "parameterdefs")}))
                                               : (pick(lang, QT_TRANSLATE_NOOP("krv740", "off"))));
    }
    // Rows placed with `none` get no register line.
    if (def.hasRegister())
        lines << (pick(lang, QT_TRANSLATE_NOOP("krv740", "Register %1"))).arg(def.k);
    return lines.join(QLatin1Char('\n'));
}

QVector<int> writeOrder(bool autoStartModule, int accessLevel, int version)
{
    QVector<int> order;
    // Registers below cfg::FirstCurveRegister are taken in ascending order, and only those with a
    // main row.
    for (int k = 0; k < cfg::FirstCurveRegister; ++k) {
        const ParameterDef *d = registerParameter(k);
        if (!d)
            continue;
        // A MainsOnly register, such as a mains timer or the mains voltage thresholds, is skipped
        // for an auto start module.
        if (d->write == WriteWhen::MainsOnly && autoStartModule)
            continue;
        // A Superuser register, such as the module type in 99, is written only at access levels 4
        // and 5.
        if (d->write == WriteWhen::Superuser && accessLevel != 4 && accessLevel != 5)
            continue;
        order << k;
    }
    // Every curve register follows. Before cfg::CurveVersion the curves stop at
    // cfg::FirstFuelCurveRegister, so the curves of the shared inputs are left out.
    const int end = version >= cfg::CurveVersion ? cfg::RegisterCount : cfg::FirstFuelCurveRegister;
    for (int k = cfg::FirstCurveRegister; k < end; ++k)
        order << k;
    return order;
}

} // namespace krv

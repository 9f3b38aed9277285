#include "config/registermap.h"

namespace krv {

namespace {

QString idx(const char *base, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

QVector<RegisterInfo> buildMap()
{
    QVector<RegisterInfo> m(cfg::RegisterCount);
    for (int k = 0; k < cfg::RegisterCount; ++k)
        m[k] = RegisterInfo{k, Encoding::Empty, {}, {}, QStringLiteral("not used")};
    auto set = [&](int k, Encoding e, const QString &c, const char *caption, const QString &c2 = {}) {
        m[k] = RegisterInfo{k, e, c, c2, QString::fromUtf8(caption)};
    };
    auto scroll = [&](int k, const QString &c, const char *caption) { set(k, Encoding::Scroll, c, caption); };
    auto S = [](const char *n) { return QString::fromLatin1(n); };

    scroll(0, idx("Start_Timers_HScroll", 0), "Mains Normal Delay");
    scroll(1, idx("Start_Timers_HScroll", 1), "Mains Abnormal Delay");
    scroll(2, S("Mains_LV_HScroll"), "Mains Under Volts");
    scroll(3, S("Mains_OV_HScroll"), "Mains Over Volts");
    scroll(4, idx("Load_Timers_HScroll", 8), "Transfer rest Delay");
    scroll(5, S("Sensor_HScroll"), "Config Sensor threshold");
    scroll(6, idx("Start_Timers_HScroll", 2), "Start Delay");
    scroll(7, idx("Load_Timers_HScroll", 0), "Stop Delay");
    set(8, Encoding::Number, S("StartNum_Text"), "Number of start attempts");
    const char *startCaps[] = {"Preheat Time", "Cranking Delay", "Crank rest time", "Safety on delay", "Start Idle Delay",
                               "Warm Up Delay"};
    for (int i = 0; i < 6; ++i)
        scroll(9 + i, idx("Start_Timers_HScroll", 3 + i), startCaps[i]);
    const char *loadCaps[] = {"Cooling Delay", "Stop Idle Delay", "ETS solenoid hold time", "Fail to stop delay"};
    for (int i = 0; i < 4; ++i)
        scroll(15 + i, idx("Load_Timers_HScroll", 1 + i), loadCaps[i]);
    scroll(19, idx("Load_Timers_HScroll", 9), "Breaker Close Pulse");
    set(20, Encoding::Number, S("Magnetic_pickup"), "Magnetic pickup, flywheel teeth(*10)");
    set(21, Encoding::Poles, S("Generator"), "Generator Poles", S("UpDown1"));
    scroll(22, idx("Load_Timers_HScroll", 5), "Gens transient Delay");
    scroll(23, S("Gens_OV_HScroll"), "Generator Over Volts");
    scroll(24, S("Gens_LV_HScroll"), "Generator Under Volts");
    scroll(25, S("Gen_LS_Hscroll"), "Engine Under Speed");
    scroll(26, S("Gen_OS_Hscroll"), "Engine Over Speed");
    scroll(27, S("Gens_LF_HScroll"), "Generator Under Frequency");
    scroll(28, S("Gens_OF_HScroll"), "Generator Over Frequency");
    scroll(29, idx("High_Water_HScroll", 0), "High Temperature");
    scroll(30, S("Low_Oil_Hscroll"), "Low Oil pressure");
    scroll(31, idx("Low_Fuel_HScroll", 0), "Low Fuel level");
    scroll(32, idx("Load_Timers_HScroll", 6), "Speed lose Delay");
    scroll(33, S("HScroll2"), "Fuel pump off");
    for (int i = 0; i < 5; ++i) {
        const QByteArray cap = "Active sense of digital input " + QByteArray::number(i + 1);
        set(34 + i, Encoding::List, idx("Combo1", i), cap.constData());
    }
    scroll(39, S("Charge_Volt_HScroll"), "Charge alternator failure");
    scroll(40, S("Bat_OV_HScroll"), "Battery Over Voltage");
    scroll(41, S("Bat_LV_HScroll"), "Battery Under Voltage");
    scroll(42, S("HScroll1"), "Fuel pump on");
    set(43, Encoding::List, idx("Combo2", 0), "Open Circuit Action (engine temperature)");
    set(44, Encoding::List, idx("Combo2", 1), "Open Circuit Action (oil pressure)");
    set(45, Encoding::List, idx("Combo2", 2), "Open Circuit Action (fuel level)");
    set(46, Encoding::Number, S("CT_Prinary_Text"), "CT primary (L1,L2,L3)");
    set(47, Encoding::Number, S("Gen_FullLoad_Text"), "Generator full load rating");
    scroll(48, S("OICurrent_Trip"), "Percentage overcurrent");
    scroll(49, idx("Load_Timers_HScroll", 7), "Overcurrent Delay");
    set(50, Encoding::List, idx("Combo2", 3), "Open Circuit Action (config sensor)");
    set(51, Encoding::List, S("Edit_SenIn_Combo"), "Curve Type (config sensor)");
    for (int i = 0; i < 5; ++i) {
        const QByteArray cap = "Function of relay output " + QByteArray::number(i + 1);
        set(52 + i, Encoding::List, idx("Edit_Out_Combo", i), cap.constData());
    }
    set(57, Encoding::Check, S("Check3"), "Inhibit STOP (fuel level)");
    for (int i = 0; i < 5; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        set(58 + 2 * i, Encoding::List, idx("Edit_DIn_Combo", i), QByteArray("Function of digital input " + n).constData());
        scroll(59 + 2 * i, idx("Analog_Timers_HScroll", i), QByteArray("Delay of digital input " + n).constData());
    }
    set(68, Encoding::Check, S("Check1"), "Inhibit STOP (engine temperature)");
    set(69, Encoding::Check, S("Check2"), "Inhibit STOP (oil pressure)");
    set(70, Encoding::PowerOnMode, S("Option1"), "Module power on");
    set(71, Encoding::ModuleAddress, idx("Soft_Addr_HScroll", 0), "Module Address", idx("Soft_Addr_HScroll", 1));
    set(72, Encoding::List, S("CmbModuleLanguage"), "Module language");
    set(74, Encoding::CrankCode, idx("hide_Check", 0), "Crank disconnect");
    scroll(75, S("Gen_MagDis"), "Crank disconnect on magnetic pickup");
    scroll(76, S("Gen_FDis"), "Crank disconnect on generator frequency");
    scroll(77, S("Gen_OPDis"), "Crank disconnect on oil press.");
    set(78, Encoding::Check, S("Check4"), "Inhibit STOP (config sensor)");
    set(79, Encoding::InputTypes, S("Comb_Fule_Type"), "Input Type (input 3 / config sensor)", S("Comb_Sensor_Type"));
    set(80, Encoding::List, idx("Edit_Misc_ACsys_Combo", 0), "AC System");
    set(81, Encoding::List, S("Edit_TemIn_Combo"), "Engine temperature sender");
    set(82, Encoding::List, S("Edit_OilIn_Combo"), "Oil pressure sender");
    set(83, Encoding::List, S("Edit_FulIn_Combo"), "Fuel level sender");
    for (int k = 84; k <= 97; ++k)
        m[k].caption = QStringLiteral("calibration coefficient %1").arg(k - 84);
    set(99, Encoding::ModuleType, idx("Module_Option", 0), "Module Type", idx("Module_Option", 1));
    m[100].caption = QStringLiteral("calibration coefficient of the config sensor");
    set(101, Encoding::TwoBytes, idx("High_Water_HScroll", 1), "Cooling blower on / off", idx("High_Water_HScroll", 2));
    scroll(102, idx("Low_Fuel_HScroll", 1), "Low Fuel level Warn");
    scroll(103, idx("Low_Fuel_HScroll", 2), "Next Maintenance time");
    set(104, Encoding::FlagAndList, idx("hide_Check", 3), "Maintenance Enable / action", idx("Edit_Misc_ACsys_Combo", 5));
    scroll(105, idx("High_Water_HScroll", 3), "Gens Over Volts Warn");
    scroll(106, idx("High_Water_HScroll", 5), "Gens Over Frequency Warn");
    scroll(107, idx("High_Water_HScroll", 7), "Percentage OverCurrent Warn");
    scroll(108, idx("High_Water_HScroll", 4), "Gens Under Volts Warn");
    scroll(109, idx("High_Water_HScroll", 6), "Gens Under Frequency Warn");
    scroll(111, idx("High_Water_HScroll", 8), "High Temperature Warn");
    scroll(112, idx("High_Water_HScroll", 9), "Low Oil pressure Warn");
    scroll(115, idx("Load_Timers_HScroll", 10), "Gens Over Volt Delay");
    scroll(116, idx("Load_Timers_HScroll", 11), "Gens Over Freq. Delay");
    m[117].caption = QStringLiteral("calibration coefficient of the battery-bank voltage");
    set(118, Encoding::Check, idx("hide_Check", 6), "Bats Under Volt Start Enable");
    scroll(119, idx("High_Water_HScroll", 10), "Bats Under Volt Start");
    scroll(120, idx("Start_Timers_HScroll", 9), "Bats UV Start Delay");
    scroll(121, idx("High_Water_HScroll", 11), "Bats Normal Volt Stop");
    scroll(122, idx("Start_Timers_HScroll", 10), "Bats Normal Stop Delay");
    scroll(123, idx("Low_Fuel_HScroll", 3), "Self test Delay");
    scroll(124, idx("Low_Fuel_HScroll", 4), "Self test Running Time");
    scroll(125, idx("Start_Timers_HScroll", 11), "Bats Max Time Of Charge");

    static const char *const inputNames[] = {"Engine temperature", "Oil pressure", "Fuel level", "Config sensor"};
    for (int k = cfg::FirstCurveRegister; k < cfg::RegisterCount; ++k) {
        const int rel = k - cfg::FirstCurveRegister;
        const auto input = CurveInput(rel / 16);
        const auto axis = (rel % 16) < 8 ? CurveAxis::X : CurveAxis::Y;
        const int point = rel % 8;
        RegisterInfo &r = m[k];
        r.encoding = axis == CurveAxis::X ? Encoding::CurveX : Encoding::CurveY;
        r.control = CurveStore::tableName(input, axis);
        r.caption = QStringLiteral("%1 curve %2 point %3")
                        .arg(QLatin1String(inputNames[int(input)]), axis == CurveAxis::X ? QStringLiteral("X") : QStringLiteral("Y"))
                        .arg(point);
        r.curveInput = input;
        r.curvePoint = point;
    }
    return m;
}

} // namespace

const RegisterInfo &registerInfo(int k)
{
    static const QVector<RegisterInfo> map = buildMap();
    static const RegisterInfo none{-1, Encoding::Empty, {}, {}, {}};
    return k >= 0 && k < map.size() ? map.at(k) : none;
}

bool hasControl(int k)
{
    return registerInfo(k).encoding != Encoding::Empty;
}

int imageRegister(const QByteArray &image, int k)
{
    if (k < 0 || 2 * k + 4 >= image.size())
        return 0;
    return quint8(image.at(2 * k + 3)) * 256 + quint8(image.at(2 * k + 4));
}

QByteArray makeImage(const QVector<int> &registers)
{
    QByteArray image(cfg::ImageSize, '\0');
    for (int k = 0; k < cfg::RegisterCount && k < registers.size(); ++k) {
        image[2 * k + 3] = char((registers.at(k) >> 8) & 0xFF);
        image[2 * k + 4] = char(registers.at(k) & 0xFF);
    }
    return image;
}

} // namespace krv

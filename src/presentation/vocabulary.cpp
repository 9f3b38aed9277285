#include "presentation/vocabulary.h"
#include "presentation/outputfunction.h"

namespace krv {

namespace {

// An entry of a list: its stable key (what scripts name it by) and its texts.
struct Entry {
    const char *key;
    BiText text;
};

const Entry AcSystemTexts[] = {
    {"three_phase_four_wire", {"3 phase,4 wire", "3相4线"}},
    {"two_phase_three_wire", {"2 phase,3 wire", "2相3线"}},
    {"single_phase_two_wire", {"Single phase,2 wire", "单相2线"}},
    {"three_phase_three_wire", {"3 phase,3 wire", "3相3线"}},
};

const Entry ModuleLanguageTexts[] = {
    {"english", {"English", "英语"}}, {"chinese", {"Chinese", "简体中文"}}, {"spanish", {"Spanish", "西班牙文"}},
    {"russian", {"Russian", "俄文"}}, {"turkish", {"Turkish", "土耳其语"}},
};

const Entry SenderTexts[] = {
    {"not_used", {"Not used", "不使用"}}, {"user_defined", {"User defined resistive type", "自定义电阻型"}},
    {"vdo", {"VDO", "VDO"}}, {"mkt", {"MKT", "MKT"}}, {"mkl", {"MKL", "MKL"}}, {"curtis", {"CURTIS", "CURTIS"}},
    {"datcon", {"DATCON", "DATCON"}}, {"volvo_ec", {"VOLVO-EC", "VOLVO-EC"}}, {"mkz", {"MKZ", "MKZ"}},
    {"reserved", {"Reserved", "保留"}},
};
const BiText OilDatcon = {"DATCON", "DATCON(10Bar电阻型)"};

const Entry FuelSenderTexts[] = {
    {"not_used", {"Not used", "不使用"}}, {"user_defined", {"User defined resistive type", "自定义电阻型"}},
    {"mkt", {"MKT", "MKT"}}, {"mkl", {"MKL", "MKL"}}, {"reserved_4", {"Reserved", "保留"}},
    {"reserved_5", {"Reserved", "保留"}},
};

const Entry OpenCircuitTexts[] = {
    {"indication", {"Indication", "指示"}}, {"warn", {"Warn", "警告"}}, {"shutdown", {"Shutdown", "报警停机"}}};
const Entry FuelInputTexts[] = {{"digital_input", {"Digital Input3 Set", "开关量输入3配置"}},
                                {"fuel_level_sensor", {"Fuel Level Sensor", "液位传感器"}}};
const Entry SensorInputTexts[] = {
    {"digital_input", {"Digital Input4 Set", "开关量输入4配置"}}, {"temperature_sensor", {"Temperature Sensor", "温度传感器"}},
    {"oil_pressure_sensor", {"Oil Pressure Sensor", "压力传感器"}}, {"fuel_level_sensor", {"Fuel Level Sensor", "液位传感器"}},
};
const Entry MaintenanceTexts[] = {{"warn", {"Warn", "警告"}}, {"shutdown", {"Shutdown", "停机"}}};
const Entry ActiveSenseTexts[] = {{"close_to_activate", {"Close to activate", "闭合有效"}},
                                  {"open_to_activate", {"Open to activate", "断开有效"}}};

// Digital input functions: key, list entry (English), monitoring caption (English, null =
// same), Chinese (list and caption alike). Codes 21..31 are built.
struct InputText {
    const char *key;
    const char *en;
    const char *monitorEn;
    const char *zh;
};
const InputText InputTexts[21] = {
    {"not_used", "00 Not used", nullptr, "00 未使用"},
    {"high_temperature", "01 High Temperature input", "01 High temp input", "01 温度高报警输入"},
    {"low_oil_pressure_warning", "02 Low oil pressure warning input", "02 Low pressure input", "02 油压低报警输入"},
    {"auxiliary_warning", "03 Auxiliary warning", "03 Warn input", "03 外部警告输入"},
    {"emergency_stop", "04 Emergency stop input", nullptr, "04 紧急停机报警输入"},
    {"high_temperature_stop", "05 High Temperature stop input", "05 WTH STOP by cool", "05 温度过高时散热停机"},
    {"generator_closed", "06 Generator closed input", "06 Gens closed input", "06 发电合闸状态输入"},
    {"mains_closed", nullptr, nullptr, nullptr}, // 7: the texts depend on the module type
    {"inhibit_high_temperature_stop", "08 Inhibit high temperature stop", "08 Inhibit WTH STOP", "08 温度高停机禁止"},
    {"inhibit_low_oil_pressure_stop", "09 Inhibit low oil pressure stop", "09 Inhibit OPL STOP", "09 油压低停机禁止"},
    {"remote_start", "10 Remote start", nullptr, "10 远端开机输入"},
    {"fuel_level_warning", "11 Fuel level warn", nullptr, "11 燃油位低警告输入"},
    {"coolant_level_warning", "12 Coolant level warn", nullptr, "12 冷却液位低警告输入"},
    {"fuel_level_shutdown", "13 Fuel level shutdown", nullptr, "13 燃油位低停机输入"},
    {"coolant_level_shutdown", "14 Coolant level shutdown", nullptr, "14 冷却液位低停机输入"},
    {"inhibit_auto_start", "15 Inhibit start auto", nullptr, "15 自动开机禁止"},
    {"reserved_16", "16 Reserved", nullptr, "16 保留"},
    {"reserved_17", "17 Reserved", nullptr, "17 保留"},
    {"panel_lock", "18 Panel Lock", nullptr, "18 面板按键禁止"},
    {"manual_auto_switch", "19 Man/Auto Switch", nullptr, "19 手自动模式转换"},
    {"access_control", "20 Access Control", nullptr, "20 门禁"},
};
constexpr int InputCodes = 32;

// Relay output functions: list entry and monitoring caption in both languages (null = same
// as the list entry). Code 6 depends on the module type; 18..25 exist only as captions.
struct OutputText {
    const char *key;
    const char *en;
    const char *monitorEn;
    const char *zh;
    const char *monitorZh;
};
const OutputText OutputTexts[18] = {
    {"not_used", "00 Not used", nullptr, "00 未使用", nullptr},
    {"common_alarm", "01 Common alarm", nullptr, "01 公共报警输出", nullptr},
    {"energized_to_stop", "02 Energized to stop", nullptr, "02 得电停机控制", nullptr},
    {"idle_control", "03 Idle control", nullptr, "03 怠速控制", nullptr},
    {"preheat_control", "04 Preheat control", nullptr, "04 预热控制", nullptr},
    {"close_generator", "05 Close Generator", "05 Close gens", "05 发电合闸", nullptr},
    {"close_mains", nullptr, nullptr, nullptr, nullptr}, // 6: the texts depend on the module type
    {"open_ats", "07 Open ATS", nullptr, "07 分闸", nullptr},
    {"raise_speed", "08 Raise speed enegised", "08 Raise speed", "08 升速控制", nullptr},
    {"drop_speed", "09 Drop speed enegised", "09 Drop speed", "09 降速控制", "9 降速控制"},
    {"generator_run", "10 Generator run output", nullptr, "10 机组运行输出", nullptr},
    {"fuel_pump_control", "11 Fuel pump control", nullptr, "11 燃油泵控制", nullptr},
    {"high_speed_control", "12 High speed control", nullptr, "12 高速控制", nullptr},
    {"in_auto_mode", "13 In auto mode", nullptr, "13 系统在自动模式", nullptr},
    {"fuel_relay", "14 Fuel relay output", nullptr, "14 燃油继电器输出", nullptr},
    {"excite_generator", "15 Excite generator", nullptr, "15 充磁输出", nullptr},
    {"cooler", "16 Cooler output", nullptr, "16 冷却风机输出", nullptr},
    {"louver_control", "17 Louver control", nullptr, "17 百叶窗控制", nullptr},
};
constexpr int OutputListCodes = 18;
static_assert(int(OutputFunction::Louver) == OutputListCodes - 1, "one code for every output list entry");
constexpr int OutputCaptionCodes = 26;

QString twoDigits(int code)
{
    return QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'));
}

template <std::size_t N>
QStringList fromTable(const Entry (&table)[N], Language lang)
{
    QStringList out;
    for (const Entry &t : table)
        out << t.text.text(lang);
    return out;
}

template <std::size_t N>
QStringList keysOf(const Entry (&table)[N])
{
    QStringList out;
    for (const Entry &t : table)
        out << QLatin1String(t.key);
    return out;
}

QString inputListText(int code, Language lang, ModuleType type)
{
    if (code == InputMainsPosition)
        return inputMainsEntry(lang, type);
    if (code > 20)
        return twoDigits(code) + (lang == Language::Chinese ? QStringLiteral(" 保留") : QStringLiteral(" Reserved"));
    const InputText &t = InputTexts[code];
    return QString::fromUtf8(lang == Language::Chinese ? t.zh : t.en);
}

QString outputListText(int code, Language lang, ModuleType type)
{
    if (code == OutputMainsPosition)
        return outputMainsEntry(lang, type);
    const OutputText &t = OutputTexts[code];
    return QString::fromUtf8(lang == Language::Chinese ? t.zh : t.en);
}

} // namespace

QString outputMainsEntry(Language lang, ModuleType type)
{
    return type == ModuleType::AMF ? pick(lang, "06 Mains closed", "06 市电合闸") : pick(lang, "06 Reserve", "06 保留");
}

QString inputMainsEntry(Language lang, ModuleType type)
{
    return type == ModuleType::AMF ? pick(lang, "07 Mains closed input", "07 市电合闸状态输入")
                                   : pick(lang, "07 Reserve", "07 保留");
}

int vocabularySize(Vocab vocab)
{
    switch (vocab) {
    case Vocab::None: return 0;
    case Vocab::AcSystem: return 4;
    case Vocab::ModuleLanguage: return 5;
    case Vocab::SenderType:
    case Vocab::OilSenderType: return 10;
    case Vocab::FuelSenderType: return 6;
    case Vocab::OpenCircuitAction: return 3;
    case Vocab::FuelInputType: return 2;
    case Vocab::SensorInputType: return 4;
    case Vocab::MaintenanceAction: return 2;
    case Vocab::ActiveSense: return 2;
    case Vocab::InputFunction: return InputCodes;
    case Vocab::OutputFunction: return OutputListCodes;
    }
    return 0;
}

QStringList vocabularyKeys(Vocab vocab)
{
    switch (vocab) {
    case Vocab::None: return {};
    case Vocab::AcSystem: return keysOf(AcSystemTexts);
    case Vocab::ModuleLanguage: return keysOf(ModuleLanguageTexts);
    case Vocab::SenderType:
    case Vocab::OilSenderType: return keysOf(SenderTexts);
    case Vocab::FuelSenderType: return keysOf(FuelSenderTexts);
    case Vocab::OpenCircuitAction: return keysOf(OpenCircuitTexts);
    case Vocab::FuelInputType: return keysOf(FuelInputTexts);
    case Vocab::SensorInputType: return keysOf(SensorInputTexts);
    case Vocab::MaintenanceAction: return keysOf(MaintenanceTexts);
    case Vocab::ActiveSense: return keysOf(ActiveSenseTexts);
    case Vocab::InputFunction: {
        QStringList l;
        for (int c = 0; c < InputCodes; ++c)
            l << (c <= 20 ? QString::fromLatin1(InputTexts[c].key) : QStringLiteral("reserved_%1").arg(c));
        return l;
    }
    case Vocab::OutputFunction: {
        QStringList l;
        for (const OutputText &t : OutputTexts)
            l << QLatin1String(t.key);
        return l;
    }
    }
    return {};
}

QStringList vocabularyEntries(Vocab vocab, Language lang, ModuleType type)
{
    switch (vocab) {
    case Vocab::None: return {};
    case Vocab::AcSystem: return fromTable(AcSystemTexts, lang);
    case Vocab::ModuleLanguage: return fromTable(ModuleLanguageTexts, lang);
    case Vocab::SenderType: return fromTable(SenderTexts, lang);
    case Vocab::OilSenderType: {
        QStringList l = fromTable(SenderTexts, lang);
        l[6] = OilDatcon.text(lang);
        return l;
    }
    case Vocab::FuelSenderType: return fromTable(FuelSenderTexts, lang);
    case Vocab::OpenCircuitAction: return fromTable(OpenCircuitTexts, lang);
    case Vocab::FuelInputType: return fromTable(FuelInputTexts, lang);
    case Vocab::SensorInputType: return fromTable(SensorInputTexts, lang);
    case Vocab::MaintenanceAction: return fromTable(MaintenanceTexts, lang);
    case Vocab::ActiveSense: return fromTable(ActiveSenseTexts, lang);
    case Vocab::InputFunction: {
        QStringList l;
        for (int c = 0; c < InputCodes; ++c)
            l << inputListText(c, lang, type);
        return l;
    }
    case Vocab::OutputFunction: {
        QStringList l;
        for (int c = 0; c < OutputListCodes; ++c)
            l << outputListText(c, lang, type);
        return l;
    }
    }
    return {};
}

QString outConfig(qint16 outVal, Language lang, ModuleType type)
{
    if (outVal < 0 || outVal >= OutputCaptionCodes)
        return {};
    const bool zh = lang == Language::Chinese;
    if (outVal >= OutputListCodes)
        return twoDigits(outVal) + (zh ? QStringLiteral(" 保留") : QStringLiteral(" Reserve"));
    if (outVal == OutputMainsPosition) {
        if (zh)
            return outputMainsEntry(lang, type);
        return type == ModuleType::AMF ? QStringLiteral("06 Close mains") : QStringLiteral("06 Not used");
    }
    const OutputText &t = OutputTexts[outVal];
    const char *s = zh ? (t.monitorZh ? t.monitorZh : t.zh) : (t.monitorEn ? t.monitorEn : t.en);
    return QString::fromUtf8(s);
}

QString Display_InputConfig(qint16 InVal, Language lang, ModuleType type)
{
    if (InVal < 0 || InVal >= InputCodes)
        return {};
    if (InVal == InputMainsPosition || InVal > 20 || lang == Language::Chinese)
        return inputListText(InVal, lang, type);
    const InputText &t = InputTexts[InVal];
    return QString::fromUtf8(t.monitorEn ? t.monitorEn : t.en);
}

DisplayCaptions displayCaptionsFromRegisters(const QVector<int> &regs, Language lang, ModuleType type)
{
    auto reg = [&](int j) { return j < regs.size() ? regs.at(j) & 0xFFFF : 0; };
    auto low = [&](int j) { return qint16(reg(j) & 0xFF); };
    DisplayCaptions c;
    for (int i = 1; i <= 4; ++i)
        c.outLabels[i] = outConfig(low(i - 1), lang, type);
    c.outLabels[0] = outConfig(low(4), lang, type);
    const int inputRegs[4] = {6, 8, 10, 12};
    for (int i = 1; i <= 4; ++i)
        c.inputLabels[i] = Display_InputConfig(low(inputRegs[i - 1]), lang, type);
    c.Fuel_Input_Type = quint8(reg(27) >> 8);
    c.Sensor_Input_Type = quint8(reg(27) & 0xFF);
    c.acSystem = low(28);
    return c;
}

DisplayCaptions Set_Display_Caption(const QByteArray &response, Language lang, ModuleType type)
{
    QVector<int> regs(29, 0);
    for (int j = 0; j < 29; ++j) {
        if (2 * j + 4 < response.size())
            regs[j] = quint8(response.at(2 * j + 3)) * 256 + quint8(response.at(2 * j + 4));
    }
    return displayCaptionsFromRegisters(regs, lang, type);
}

} // namespace krv

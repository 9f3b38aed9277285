/*
 * Turns configuration codes into text. Each Entry table pairs a stable key with a BiText, and the
 * public functions pick a table by Vocab and return its keys or its texts in the chosen language.
 * The input and output function lists are longer than their tables: input codes 21..31 are built
 * as numbered reserved entries, and the mains positions (input 7, output 6) take their text from
 * the module type. The monitoring captions prefer a short caption where the table has one.
 * displayCaptionsFromRegisters pulls the output and input function codes, the two input types and
 * the AC system out of registers 52..80.
 */
#include "presentation/vocabulary.h"
#include "presentation/outputfunction.h"

namespace krv {

namespace {

// An entry of a list: its stable key (what scripts name it by) and its texts.
struct Entry {
    // keysOf returns these in table order, so an entry's position in its table is the code its key
    // stands for.
    const char *key;
    BiText text;
};

// Position in each table is the code it stands for, and vocabularySize states each table's length
// by hand, so the two must change together.
const Entry AcSystemTexts[] = {
    {"three_phase_four_wire", {QT_TRANSLATE_NOOP("krv740", "3 phase,4 wire")}},
    {"two_phase_three_wire", {QT_TRANSLATE_NOOP("krv740", "2 phase,3 wire")}},
    {"single_phase_two_wire", {QT_TRANSLATE_NOOP("krv740", "Single phase,2 wire")}},
    {"three_phase_three_wire", {QT_TRANSLATE_NOOP("krv740", "3 phase,3 wire")}},
};

const Entry ModuleLanguageTexts[] = {
    {"english", {QT_TRANSLATE_NOOP("krv740", "English")}}, {"chinese", {QT_TRANSLATE_NOOP("krv740", "Chinese")}}, {"spanish", {QT_TRANSLATE_NOOP("krv740", "Spanish")}},
    {"russian", {QT_TRANSLATE_NOOP("krv740", "Russian")}}, {"turkish", {QT_TRANSLATE_NOOP("krv740", "Turkish")}},
};

// The DATCON entry carries a disambiguation, so its translation can differ from OilDatcon's.
const Entry SenderTexts[] = {
    {"not_used", {QT_TRANSLATE_NOOP("krv740", "Not used")}}, {"user_defined", {QT_TRANSLATE_NOOP("krv740", "User defined resistive type")}},
    {"vdo", {QT_TRANSLATE_NOOP("krv740", "VDO")}}, {"mkt", {QT_TRANSLATE_NOOP("krv740", "MKT")}}, {"mkl", {QT_TRANSLATE_NOOP("krv740", "MKL")}}, {"curtis", {QT_TRANSLATE_NOOP("krv740", "CURTIS")}},
    {"datcon", {QT_TRANSLATE_NOOP3("krv740", "DATCON", "vocabulary")}}, {"volvo_ec", {QT_TRANSLATE_NOOP("krv740", "VOLVO-EC")}}, {"mkz", {QT_TRANSLATE_NOOP("krv740", "MKZ")}},
    {"reserved", {QT_TRANSLATE_NOOP("krv740", "Reserved")}},
};
// Replaces entry 6 of SenderTexts in the oil sender list only; that list keeps the keys of
// SenderTexts.
const BiText OilDatcon = {QT_TRANSLATE_NOOP("krv740", "DATCON")};

// The two reserved entries need distinct keys, hence reserved_4 and reserved_5.
const Entry FuelSenderTexts[] = {
    {"not_used", {QT_TRANSLATE_NOOP("krv740", "Not used")}}, {"user_defined", {QT_TRANSLATE_NOOP("krv740", "User defined resistive type")}},
    {"mkt", {QT_TRANSLATE_NOOP("krv740", "MKT")}}, {"mkl", {QT_TRANSLATE_NOOP("krv740", "MKL")}}, {"reserved_4", {QT_TRANSLATE_NOOP("krv740", "Reserved")}},
    {"reserved_5", {QT_TRANSLATE_NOOP("krv740", "Reserved")}},
};

// Shutdown is disambiguated from the maintenance list's Shutdown, so the two can be translated
// differently.
const Entry OpenCircuitTexts[] = {
    {"indication", {QT_TRANSLATE_NOOP("krv740", "Indication")}}, {"warn", {QT_TRANSLATE_NOOP("krv740", "Warn")}}, {"shutdown", {QT_TRANSLATE_NOOP3("krv740", "Shutdown", "vocabulary")}}};
const Entry FuelInputTexts[] = {{"digital_input", {QT_TRANSLATE_NOOP("krv740", "Digital Input3 Set")}},
                                {"fuel_level_sensor", {QT_TRANSLATE_NOOP("krv740", "Fuel Level Sensor")}}};
const Entry SensorInputTexts[] = {
    {"digital_input", {QT_TRANSLATE_NOOP("krv740", "Digital Input4 Set")}}, {"temperature_sensor", {QT_TRANSLATE_NOOP("krv740", "Temperature Sensor")}},
    {"oil_pressure_sensor", {QT_TRANSLATE_NOOP("krv740", "Oil Pressure Sensor")}}, {"fuel_level_sensor", {QT_TRANSLATE_NOOP("krv740", "Fuel Level Sensor")}},
};
const Entry MaintenanceTexts[] = {{"warn", {QT_TRANSLATE_NOOP("krv740", "Warn")}}, {"shutdown", {QT_TRANSLATE_NOOP("krv740", "Shutdown")}}};
const Entry ActiveSenseTexts[] = {{"close_to_activate", {QT_TRANSLATE_NOOP("krv740", "Close to activate")}},
                                  {"open_to_activate", {QT_TRANSLATE_NOOP("krv740", "Open to activate")}}};

// Digital input functions: key, list entry, monitoring caption (null = the list entry; in
// Chinese the caption is the list entry). Codes 21..31 are built.
struct InputText {
    const char *key;
    BiText list;
    BiText monitor; // null: the list entry
};
// Indexed by codes 0..20. Entry 7 has null texts and is never read for text, because inputListText
// and inputConfigText send code 7 to inputMainsEntry first.
const InputText InputTexts[21] = {
    {"not_used", QT_TRANSLATE_NOOP("krv740", "00 Not used"), nullptr},
    {"high_temperature", QT_TRANSLATE_NOOP("krv740", "01 High Temperature input"), QT_TRANSLATE_NOOP("krv740", "01 High temp input")},
    {"low_oil_pressure_warning", QT_TRANSLATE_NOOP("krv740", "02 Low oil pressure warning input"), QT_TRANSLATE_NOOP("krv740", "02 Low pressure input")},
    {"auxiliary_warning", QT_TRANSLATE_NOOP("krv740", "03 Auxiliary warning"), QT_TRANSLATE_NOOP("krv740", "03 Warn input")},
    {"emergency_stop", QT_TRANSLATE_NOOP("krv740", "04 Emergency stop input"), nullptr},
    {"high_temperature_stop", QT_TRANSLATE_NOOP("krv740", "05 High Temperature stop input"), QT_TRANSLATE_NOOP("krv740", "05 WTH STOP by cool")},
    {"generator_closed", QT_TRANSLATE_NOOP("krv740", "06 Generator closed input"), QT_TRANSLATE_NOOP("krv740", "06 Gens closed input")},
    {"mains_closed", nullptr, nullptr}, // 7: the texts depend on the module type
    {"inhibit_high_temperature_stop", QT_TRANSLATE_NOOP("krv740", "08 Inhibit high temperature stop"), QT_TRANSLATE_NOOP("krv740", "08 Inhibit WTH STOP")},
    {"inhibit_low_oil_pressure_stop", QT_TRANSLATE_NOOP("krv740", "09 Inhibit low oil pressure stop"), QT_TRANSLATE_NOOP("krv740", "09 Inhibit OPL STOP")},
    {"remote_start", QT_TRANSLATE_NOOP("krv740", "10 Remote start"), nullptr},
    {"fuel_level_warning", QT_TRANSLATE_NOOP("krv740", "11 Fuel level warn"), nullptr},
    {"coolant_level_warning", QT_TRANSLATE_NOOP("krv740", "12 Coolant level warn"), nullptr},
    {"fuel_level_shutdown", QT_TRANSLATE_NOOP("krv740", "13 Fuel level shutdown"), nullptr},
    {"coolant_level_shutdown", QT_TRANSLATE_NOOP("krv740", "14 Coolant level shutdown"), nullptr},
    {"inhibit_auto_start", QT_TRANSLATE_NOOP("krv740", "15 Inhibit start auto"), nullptr},
    {"reserved_16", QT_TRANSLATE_NOOP("krv740", "16 Reserved"), nullptr},
    {"reserved_17", QT_TRANSLATE_NOOP("krv740", "17 Reserved"), nullptr},
    {"panel_lock", QT_TRANSLATE_NOOP("krv740", "18 Panel Lock"), nullptr},
    {"manual_auto_switch", QT_TRANSLATE_NOOP("krv740", "19 Man/Auto Switch"), nullptr},
    {"access_control", QT_TRANSLATE_NOOP("krv740", "20 Access Control"), nullptr},
};
// Codes 0..31: the 21 table entries plus the reserved codes 21..31, which are built as they are
// needed.
constexpr int InputCodes = 32;

// Relay output functions: list entry and monitoring caption in both languages (null = same
// as the list entry). Code 6 depends on the module type; 18..25 exist only as captions.
struct OutputText {
    const char *key;
    BiText list;
    BiText monitor; // null: the list entry
};
// Indexed by codes 0..17. Entry 6 has null texts and is never read for text, because
// outputListText and outConfig handle code 6 before indexing.
const OutputText OutputTexts[18] = {
    {"not_used", QT_TRANSLATE_NOOP("krv740", "00 Not used"), nullptr},
    {"common_alarm", QT_TRANSLATE_NOOP("krv740", "01 Common alarm"), nullptr},
    {"energized_to_stop", QT_TRANSLATE_NOOP("krv740", "02 Energized to stop"), nullptr},
    {"idle_control", QT_TRANSLATE_NOOP("krv740", "03 Idle control"), nullptr},
    {"preheat_control", QT_TRANSLATE_NOOP("krv740", "04 Preheat control"), nullptr},
    {"close_generator", QT_TRANSLATE_NOOP("krv740", "05 Close Generator"), QT_TRANSLATE_NOOP("krv740", "05 Close gens")},
    {"close_mains", nullptr, nullptr}, // 6: the texts depend on the module type
    {"open_ats", QT_TRANSLATE_NOOP("krv740", "07 Open ATS"), nullptr},
    {"raise_speed", QT_TRANSLATE_NOOP("krv740", "08 Raise speed enegised"), QT_TRANSLATE_NOOP("krv740", "08 Raise speed")},
    {"drop_speed", QT_TRANSLATE_NOOP("krv740", "09 Drop speed enegised"), QT_TRANSLATE_NOOP("krv740", "09 Drop speed")},
    {"generator_run", QT_TRANSLATE_NOOP("krv740", "10 Generator run output"), nullptr},
    {"fuel_pump_control", QT_TRANSLATE_NOOP("krv740", "11 Fuel pump control"), nullptr},
    {"high_speed_control", QT_TRANSLATE_NOOP("krv740", "12 High speed control"), nullptr},
    {"in_auto_mode", QT_TRANSLATE_NOOP("krv740", "13 In auto mode"), nullptr},
    {"fuel_relay", QT_TRANSLATE_NOOP("krv740", "14 Fuel relay output"), nullptr},
    {"excite_generator", QT_TRANSLATE_NOOP("krv740", "15 Excite generator"), nullptr},
    {"cooler", QT_TRANSLATE_NOOP("krv740", "16 Cooler output"), nullptr},
    {"louver_control", QT_TRANSLATE_NOOP("krv740", "17 Louver control"), nullptr},
};
// Codes 18..25, up to OutputCaptionCodes, appear only as reserved captions in outConfig and never
// in the list.
constexpr int OutputListCodes = 18;
static_assert(int(OutputFunction::Louver) == OutputListCodes - 1, "one code for every output list entry");
constexpr int OutputCaptionCodes = 26;

// Zero-padded to two digits: 5 gives "05" and 21 gives "21".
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

// Expects 0 <= code < InputCodes, because codes 0..20 index InputTexts unchecked. Example: code 23
// gives "23" followed by the translated " Reserved", and code 7 gives the module-type mains entry.
QString inputListText(int code, Language lang, ModuleType type)
{
    if (code == InputMainsPosition)
        return inputMainsEntry(lang, type);
    if (code > 20)
        return twoDigits(code) + (pick(lang, QT_TRANSLATE_NOOP("krv740", " Reserved")));
    return InputTexts[code].list.text(lang);
}

// Expects 0 <= code < OutputListCodes; code 6 never reaches the table.
QString outputListText(int code, Language lang, ModuleType type)
{
    if (code == OutputMainsPosition)
        return outputMainsEntry(lang, type);
    return OutputTexts[code].list.text(lang);
}

} // namespace

// Only an AMF module gets the mains text at position 6; every other type gets the reserve text.
QString outputMainsEntry(Language lang, ModuleType type)
{
    return type == ModuleType::AMF ? pick(lang, QT_TRANSLATE_NOOP("krv740", "06 Mains closed")) : pick(lang, QT_TRANSLATE_NOOP("krv740", "06 Reserve"));
}

QString inputMainsEntry(Language lang, ModuleType type)
{
    return type == ModuleType::AMF ? pick(lang, QT_TRANSLATE_NOOP("krv740", "07 Mains closed input"))
                                   : pick(lang, QT_TRANSLATE_NOOP("krv740", "07 Reserve"));
}

// The numbers must match the table lengths. Both sender lists share the 10 entries of SenderTexts,
// and the function lists count their built codes: 32 inputs and 18 outputs.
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

// Input keys for codes 21..31 are built as reserved_21..reserved_31. Every one of the 32 codes
// therefore has a key, and no key depends on the language or the module type.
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

// Each position is its code, so the result lines up with vocabularyKeys for the same Vocab.
QStringList vocabularyEntries(Vocab vocab, Language lang, ModuleType type)
{
    switch (vocab) {
    case Vocab::None: return {};
    case Vocab::AcSystem: return fromTable(AcSystemTexts, lang);
    case Vocab::ModuleLanguage: return fromTable(ModuleLanguageTexts, lang);
    case Vocab::SenderType: return fromTable(SenderTexts, lang);
    case Vocab::OilSenderType: {
        QStringList l = fromTable(SenderTexts, lang);
        // Index 6 is the DATCON entry. Only its text changes, so the oil list keeps the size and
        // keys of the sender list.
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

// A null monitor caption falls back to the list text. Example: 20 gives "20" plus the translated "
// Reserve". Code 6 gives a close-mains caption on AMF modules and a not-used caption otherwise.
// Code 9 gives the short "09 Drop speed" instead of the list entry.
QString outConfig(qint16 outVal, Language lang, ModuleType type)
{
    if (outVal < 0 || outVal >= OutputCaptionCodes)
        return {};
    if (outVal >= OutputListCodes)
        return twoDigits(outVal) + (pick(lang, QT_TRANSLATE_NOOP("krv740", " Reserve")));
    if (outVal == OutputMainsPosition)
        return type == ModuleType::AMF ? pick(lang, QT_TRANSLATE_NOOP("krv740", "06 Close mains"))
                                       : pick(lang, QT_TRANSLATE_NOOP("krv740", "06 Not used"));
    const OutputText &t = OutputTexts[outVal];
    return (t.monitor.isNull() ? t.list : t.monitor).text(lang);
}

// Codes 7 and 21..31 have no separate monitoring caption, so they reuse the list text. Every other
// code in range prefers the short monitor caption; for example, 1 gives "01 High temp input".
QString inputConfigText(qint16 code, Language lang, ModuleType type)
{
    if (code < 0 || code >= InputCodes)
        return {};
    if (code == InputMainsPosition || code > 20)
        return inputListText(code, lang, type);
    const InputText &t = InputTexts[code];
    return (t.monitor.isNull() ? t.list : t.monitor).text(lang);
}

// Registers missing from regs read as 0, each value is masked to 16 bits, and function codes come
// from the low byte only, so 0x0105 gives code 5. Registers 0..3 fill Out_Label(1..4) and register
// 4 fills Out_Label(0). Registers 6, 8, 10 and 12 give inputs 1..4. Register 27 holds the fuel
// input type in its high byte and the sensor input type in its low byte.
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
        c.inputLabels[i] = inputConfigText(low(inputRegs[i - 1]), lang, type);
    c.fuelInputType = quint8(reg(27) >> 8);
    c.sensorInputType = quint8(reg(27) & 0xFF);
    c.acSystem = low(28);
    return c;
}

// Register j is built big-endian from bytes 2j+3 and 2j+4; for example, bytes 0x01 and 0x2C give
// 300. Registers a short response does not reach stay 0, and nothing is read past its end.
DisplayCaptions decodeDisplayCaptions(const QByteArray &response, Language lang, ModuleType type)
{
    QVector<int> regs(29, 0);
    for (int j = 0; j < 29; ++j) {
        if (2 * j + 4 < response.size())
            regs[j] = quint8(response.at(2 * j + 3)) * 256 + quint8(response.at(2 * j + 4));
    }
    return displayCaptionsFromRegisters(regs, lang, type);
}

} // namespace krv

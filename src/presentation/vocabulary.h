#pragma once
// Code lists that give configuration values their meaning, in both languages, and the
// monitoring captions derived from the configured input and output functions.
#include "domain/language.h"
#include "domain/moduletype.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace krv {

enum class Vocab {
    None,
    AcSystem,          // Edit_Misc_ACsys_Combo(0)
    ModuleLanguage,    // CmbModuleLanguage
    SenderType,        // Edit_TemIn_Combo, Edit_SenIn_Combo (temperature or pressure kind)
    OilSenderType,     // Edit_OilIn_Combo, Edit_SenIn_Combo of the pressure kind ("DATCON(10Bar电阻型)")
    FuelSenderType,    // Edit_FulIn_Combo, Edit_SenIn_Combo of the fuel kind
    OpenCircuitAction, // Combo2(0..3)
    FuelInputType,     // Comb_Fule_Type
    SensorInputType,   // Comb_Sensor_Type
    MaintenanceAction, // Edit_Misc_ACsys_Combo(5)
    ActiveSense,       // Combo1(0..4)
    InputFunction,     // Edit_DIn_Combo(0..4)
    OutputFunction,    // Edit_Out_Combo(0..4)
};

// Entries of a list in the given language. Entry 6 of the output functions and entry 7 of
// the input functions depend on the module type.
QStringList vocabularyEntries(Vocab vocab, Language lang, ModuleType type);
int vocabularySize(Vocab vocab);
// Stable keys of a list's entries, by code ("amf_module" style: lowercase ASCII and '_'),
// the same in both languages and for both module types.
QStringList vocabularyKeys(Vocab vocab);

// The texts the module-type layout puts at the mains positions of the function lists.
QString outputMainsEntry(Language lang, ModuleType type);   // position 6
QString inputMainsEntry(Language lang, ModuleType type);    // position 7
constexpr int OutputMainsPosition = 6;
constexpr int InputMainsPosition = 7;

// Monitoring caption of a relay output function code; empty outside 0..25.
QString outConfig(qint16 outVal, Language lang, ModuleType type);
// Monitoring caption of a digital input function code; empty outside 0..31.
QString inputConfigText(qint16 code, Language lang, ModuleType type);

// What the monitoring page takes from configuration registers 52..80.
struct DisplayCaptions {
    QString outLabels[5];   // Out_Label(0..4): Out_Label(0) is output 5, Out_Label(i) output i
    QString inputLabels[5]; // Input_Label(1..4) at indexes 1..4; index 0 unused (input 5 keeps its caption)
    quint8 fuelInputType = 0;
    quint8 sensorInputType = 0;
    int acSystem = 0;       // low byte of configuration register 80 (0..3 known; others change nothing)
};

// From a 63-byte response to the read of configuration registers 52..80 (register j of the
// response is configuration register 52 + j, high byte at 2j+3). The response must hold at
// least 63 bytes.
DisplayCaptions decodeDisplayCaptions(const QByteArray &response, Language lang, ModuleType type);
// The same from the 29 register values.
DisplayCaptions displayCaptionsFromRegisters(const QVector<int> &regs52to80, Language lang, ModuleType type);

} // namespace krv

#pragma once
// Codes of the relay output functions: the positions of the entries of Edit_Out_Combo(0..4)
// (their texts are in vocabulary.cpp).

namespace krv {

enum class OutputFunction {
    NotUsed = 0,
    CommonAlarm = 1,
    EnergizedToStop = 2,
    IdleControl = 3,
    PreheatControl = 4,
    CloseGenerator = 5,
    CloseMains = 6, // "Reserve" on an auto start module
    OpenAts = 7,
    RaiseSpeed = 8,
    DropSpeed = 9,
    GeneratorRun = 10,
    FuelPump = 11,
    HighSpeed = 12,
    InAutoMode = 13,
    FuelRelay = 14,
    ExciteGenerator = 15,
    Cooler = 16,
    Louver = 17,
};

} // namespace krv

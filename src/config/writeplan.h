#pragma once
// Which registers a write sends, and whether the controller then holds what was sent.
//
// A changed-only write keeps the full write's order and leaves out the registers whose value
// the controller already holds. It sends everything instead when the controller is older than
// version 20 or when the module type itself changes (the layout of the whole block follows it).
#include "config/transfer.h"

#include <QByteArray>
#include <QPair>
#include <QVector>
#include <functional>
#include <optional>

namespace krv {

struct WritePlan {
    QVector<int> registers;                     // in the order they are sent
    WriteFallback fallback = WriteFallback::None; // why everything is sent (changed-only asked)
};

// `fullOrder`: the full write's registers (ConfigWriter::registerOrder). `target(k)`: the value
// the write sends for k (nullopt: it cannot be collected; that register stays in the plan so
// the write stops there as the full write would). `controllerImage`: what the controller holds
// (empty: unknown). `version`: the controller's software version. `targetModuleCode`: the
// module-type code the write stands for (20 AMF, 21 Auto Start).
WritePlan planChangedOnly(const QVector<int> &fullOrder, const std::function<std::optional<int>(int)> &target,
                          const QByteArray &controllerImage, int version, int targetModuleCode);

// True when the module type of an image (bit 0 of register 99's low byte: Auto Start) differs
// from the one of `moduleCode`.
bool moduleTypeDiffers(const QByteArray &controllerImage, int moduleCode);

// Registers a configuration read of a controller of `version` covers (190, or 138 below 20).
int readableRegisters(int version);

// The registers of `expected` (register, value the controller should hold) whose value in
// `readBack` differs. Registers beyond `readable` cannot be read back and are left out (see
// unverifiable()).
QVector<int> verifyMismatches(const QVector<QPair<int, int>> &expected, const QByteArray &readBack, int readable);
QVector<int> unverifiable(const QVector<QPair<int, int>> &sent, int readable);

// What the controller holds after a write that stopped: `before` with every value sent so far,
// and the value in flight when the write stopped without an echo (it may have arrived).
QByteArray imageAfter(const QByteArray &before, const QVector<QPair<int, int>> &sent, int inFlightK = -1,
                      int inFlightValue = -1);

} // namespace krv

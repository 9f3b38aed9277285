/*
 * Decides which registers a configuration write sends and checks what the controller holds
 * afterwards, reading every image through imageRegister. planChangedOnly keeps fullOrder's
 * sequence and drops the registers whose values already match, unless a fallback forces the whole
 * order. verifyMismatches and unverifiable split the sent pairs at the readable count. imageAfter
 * rebuilds the image to expect after a write that stopped partway.
 */
#include "config/writeplan.h"
#include "config/registermap.h"

namespace krv {

bool moduleTypeDiffers(const QByteArray &controllerImage, int moduleCode)
{
    // Only bit 0 of register 99 is compared with bit 0 of the module code. Other bits may differ
    // without causing a fallback.
    const bool controllerAutoStart = imageRegister(controllerImage, 99) & 1;
    return controllerAutoStart != bool(moduleCode & 1);
}

int readableRegisters(int version)
{
    return version < cfg::CurveVersion ? cfg::ShortBlockCount : cfg::RegisterCount;
}

WritePlan planChangedOnly(const QVector<int> &fullOrder, const std::function<std::optional<int>(int)> &target,
                          const QByteArray &controllerImage, int version, int targetModuleCode)
{
    WritePlan plan;
    // The checks run in this order, so a short image reports NoSnapshot even when the version is
    // also too low.
    if (controllerImage.size() < cfg::ImageSize)
        plan.fallback = WriteFallback::NoSnapshot;
    else if (version < cfg::CurveVersion)
        plan.fallback = WriteFallback::VersionBelow20;
    else if (moduleTypeDiffers(controllerImage, targetModuleCode))
        plan.fallback = WriteFallback::ModuleTypeChanges;
    if (plan.fallback != WriteFallback::None) {
        plan.registers = fullOrder;
        return plan;
    }
    for (int k : fullOrder) {
        const std::optional<int> v = target(k);
        if (!v || *v != imageRegister(controllerImage, k))
            plan.registers << k;
    }
    return plan;
}

QVector<int> verifyMismatches(const QVector<QPair<int, int>> &sent, const QByteArray &readBack, int readable)
{
    QVector<int> out;
    for (const auto &[k, v] : sent) {
        // Registers at or above readable are skipped, and a register sent twice is listed only
        // once.
        if (k < readable && imageRegister(readBack, k) != v && !out.contains(k))
            out << k;
    }
    return out;
}

QVector<int> unverifiable(const QVector<QPair<int, int>> &sent, int readable)
{
    QVector<int> out;
    for (const auto &[k, v] : sent) {
        Q_UNUSED(v);
        if (k >= readable)
            out << k;
    }
    return out;
}

QByteArray imageAfter(const QByteArray &before, const QVector<QPair<int, int>> &sent, int inFlightK, int inFlightValue)
{
    QVector<int> regs(cfg::RegisterCount);
    for (int k = 0; k < cfg::RegisterCount; ++k)
        regs[k] = imageRegister(before, k);
    for (const auto &[k, v] : sent)
        regs[k] = v;
    // The in-flight value is applied last, and only when its index is in range and its value is
    // not negative, so the default -1 leaves it out.
    if (inFlightK >= 0 && inFlightK < cfg::RegisterCount && inFlightValue >= 0)
        regs[inFlightK] = inFlightValue;
    return makeImage(regs);
}

} // namespace krv
